/*
 * Reads and writes container files through the host's file calls, which HostStream wraps around a
 * single file handle. open_container finds out from the leading bytes whether a file is compressed
 * or enciphered and leaves the stream just after its magic; create_container writes the same
 * prefixes in the order in which they are read back. A failed write is remembered in the stream,
 * so a caller may write on and learn the outcome from close.
 */
#include "container.h"

#include <algorithm>
#include <climits>

#include "common/script/script_types.h"

namespace qzv::files {
namespace {

constexpr std::int32_t flags = 1;
constexpr std::int32_t seek_set = 0;
constexpr std::int32_t seek_end = 2;

const HostSystem* host_system() { return host_api == nullptr ? nullptr : host_api->host_system; }

// Takes the container by value and closes its stream, so a caller that gets an error holds no open
// file.
Container failed(Container c, ContainerError error) {
    c.stream.close();
    c.error = error;
    return c;
}

// The host moves at most INT_MAX bytes a call.
constexpr std::size_t call_limit = INT_MAX;

}  // namespace

bool magic_matches(const Magic& magic, const Magic& expected) {
    // Compares the first 7 bytes alone; a difference in the last one still matches.
    return std::equal(magic.begin(), magic.begin() + 7, expected.begin());
}

HostStream& HostStream::operator=(HostStream&& other) noexcept {
    if (this != &other) {
        close();
        file_ = other.file_;
        failed_ = other.failed_;
        // Leaves the handle with one owner, so that it is not closed twice.
        other.file_ = nullptr;
    }
    return *this;
}

HostStream HostStream::open(const char* name, std::int32_t mode, Key key) {
    const HostSystem* system = host_system();
    // The other methods test file_ alone before they use the host: a handle exists only if the
    // host was found here.
    if (system == nullptr || system->file_open == nullptr || name == nullptr) return HostStream();
    return HostStream(system->file_open(name, mode, flags, key.text));
}

std::size_t HostStream::read(void* buffer, std::size_t size, bool decipher) {
    if (file_ == nullptr) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const auto part = static_cast<std::int32_t>(std::min(size - done, call_limit));
        const std::int32_t got = host_system()->file_read(out + done, 1, part, decipher ? 1 : 0, file_);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
        // A short count ends the read, and the caller gets the bytes read so far. 3 GiB takes two
        // calls, of 2147483647 and 1073741825 bytes.
        if (got < part) break;
    }
    return done;
}

bool HostStream::seek(std::int64_t offset, std::int32_t whence) {
    // The host takes a 32-bit offset, so a larger one is refused before the cast could change it.
    if (file_ == nullptr || offset < INT_MIN || offset > INT_MAX) return false;
    return host_system()->file_seek(file_, static_cast<std::int32_t>(offset), whence) == 0;
}

std::optional<std::int64_t> HostStream::position() {
    if (file_ == nullptr) return std::nullopt;
    const std::int32_t place = host_system()->file_tell(file_);
    if (place < 0) return std::nullopt;
    return place;
}

std::optional<std::int64_t> HostStream::length() {
    if (file_ == nullptr) return std::nullopt;
    const HostSystem& system = *host_system();
    const std::int32_t place = system.file_tell(file_);
    if (place < 0 || system.file_seek(file_, 0, seek_end) != 0) return std::nullopt;
    const std::int32_t end = system.file_tell(file_);
    // The old position is restored even when the end could not be told; if that fails there is no
    // length, since the stream is no longer where the caller left it.
    if (system.file_seek(file_, place, seek_set) != 0 || end < 0) return std::nullopt;
    return end;
}

bool HostStream::write(const void* buffer, std::size_t size, bool encipher) {
    if (file_ == nullptr) return false;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::size_t done = 0; done < size && !failed_;) {
        const auto part = static_cast<std::int32_t>(std::min(size - done, call_limit));
        const std::int32_t put = host_system()->file_write(in + done, 1, part, encipher ? 1 : 0, file_);
        // Once set, this makes later writes return false without calling the host.
        if (put != part) failed_ = true;
        done += static_cast<std::size_t>(part);
    }
    return !failed_;
}

bool HostStream::close() {
    if (file_ == nullptr) return false;
    const bool closed = host_system()->file_close(file_) == 0;
    file_ = nullptr;
    // False also when an earlier write failed, even if the host closed the file well.
    return closed && !failed_;
}

Container open_container(const char* name, Key key, KeyTest test) {
    Container c;
    c.stream = HostStream::open(name, host_file_read, key);
    if (!c.stream) return failed(std::move(c), ContainerError::not_opened);
    // Bytes 8 .. 15 of the file are where the compressed container shows the marker that it starts with; a file
    // shorter than 16 bytes is never compressed.
    Magic at_eight{};
    // This read only moves past bytes 0 .. 7; the next one overwrites the buffer with bytes 8 ..
    // 15.
    c.stream.read(at_eight.data(), at_eight.size());
    const bool whole = c.stream.read_all(at_eight.data(), at_eight.size());
    if (whole && at_eight == compressed_marker) {
        c.stream.close();
        c.stream = HostStream::open(name, host_file_read_compressed, key);
        if (!c.stream) return failed(std::move(c), ContainerError::not_reopened);
        c.compressed = true;
        Magic dropped{};
        // Skips the marker that create_container writes first into a compressed stream, so that
        // both branches go on at the same place.
        c.stream.read(dropped.data(), dropped.size());
    } else {
        c.stream.seek(0, seek_set);
    }
    c.stream.read(c.magic.data(), c.magic.size());
    if (c.magic != enciphered_marker) return c;
    std::array<std::uint8_t, cipher_check.size()> check{};
    // Needed even when no key is tested, as it moves the stream on to the real magic behind the
    // check bytes.
    c.stream.read(check.data(), check.size(), true);
    // The check bytes decide only for a key that is neither absent nor given; an absent one is
    // refused whatever they hold.
    const bool refused = test == KeyTest::check && (key.absent() || (!key.given() && check != cipher_check));
    if (refused) return failed(std::move(c), ContainerError::key_refused);
    c.magic = {};
    c.stream.read(c.magic.data(), c.magic.size());
    c.enciphered = true;
    c.decipher_pixels = key.given();
    return c;
}

HostStream create_container(const char* name, bool compress, Key key) {
    HostStream s = HostStream::open(name, compress ? host_file_write_compressed : host_file_write, key);
    if (!s) return s;
    // The results of these writes can be dropped, because the stream keeps the failure.
    if (compress) s.write(compressed_marker.data(), compressed_marker.size());
    if (key.given()) {
        s.write(enciphered_marker.data(), enciphered_marker.size());
        s.write(cipher_check.data(), cipher_check.size(), true);
    }
    return s;
}

}  // namespace qzv::files
