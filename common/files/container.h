// The containers around FPG, MAP and FNT files, as their readers and writers meet them.
//
// A file may sit inside the host's compressed container, behind its enciphered one, or both. The writers put,
// inside the stream, the compressed file marker (when compressing), then the enciphered file marker and the
// cipher check block (when given a non-empty key), then the format's 8-byte magic and body. Compression and the
// cipher themselves are the host's; this side only writes, reads and compares what is around them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "qzv/host_system.h"

namespace qzv::files {

using Magic = std::array<std::uint8_t, 8>;

inline constexpr Magic compressed_marker{'g', 'z', '!', 0x1a, 0x0d, 0x0a, 0xff, 0x00};
inline constexpr Magic enciphered_marker{'q', 'z', '!', 0x1a, 0x0d, 0x0a, 0xff, 0x00};
// Written enciphered behind the enciphered marker. It only tells that a file opened with an empty key deciphers
// as it should; with a non-empty key it is not compared, since files of other writers may hold another value.
inline constexpr std::array<std::uint8_t, 16> cipher_check{'q', 'z', 'v', ' ', 'c', 'i', 'p', 'h',
                                                           'e', 'r', ' ', 'c', 'h', 'e', 'c', 'k'};

// A format magic ("fpg", 0x1a, 0x0d, depth byte, 0, 0) matches on its first 7 bytes.
bool magic_matches(const Magic& magic, const Magic& expected);

// A key argument: none (the call had no key), an empty text, or a text.
struct Key {
    const char* text = nullptr;
    bool absent() const { return text == nullptr; }
    bool given() const { return text != nullptr && *text != 0; }  // a non-empty text
};

// An open file of the host's file layer; it is closed when it goes.
class HostStream {
public:
    HostStream() = default;
    explicit HostStream(HostFile* file) : file_(file) {}
    HostStream(HostStream&& other) noexcept : file_(other.file_), failed_(other.failed_) { other.file_ = nullptr; }
    HostStream& operator=(HostStream&& other) noexcept;
    HostStream(const HostStream&) = delete;
    HostStream& operator=(const HostStream&) = delete;
    ~HostStream() { close(); }

    static HostStream open(const char* name, std::int32_t mode, Key key);

    explicit operator bool() const { return file_ != nullptr; }
    HostFile* get() const { return file_; }

    // Reads up to `size` bytes; the count read. What a short read leaves is not written.
    std::size_t read(void* buffer, std::size_t size, bool decipher = false);
    bool read_all(void* buffer, std::size_t size, bool decipher = false) {
        return read(buffer, size, decipher) == size;
    }
    bool seek(std::int64_t offset, std::int32_t whence);
    // The stream's place, in bytes from its start; none when the host cannot tell it.
    std::optional<std::int64_t> position();
    // The stream's length in bytes, its place kept; none when the host cannot tell it. A compressed stream is
    // inflated to its end to tell it.
    std::optional<std::int64_t> length();
    // Writes all of `size` bytes; a short write is remembered, and close() then fails.
    bool write(const void* buffer, std::size_t size, bool encipher = false);
    // False when a write came up short or the host could not write or close the file.
    bool close();

private:
    HostFile* file_ = nullptr;
    bool failed_ = false;
};

// How a probe ended when it did not give an open file.
enum class ContainerError {
    not_opened,    // the file cannot be opened
    not_reopened,  // it is compressed, and the compressed stream cannot be opened
    key_refused,   // it is enciphered, and no key, or an empty one that the check block refutes
};

// Whether a key must fit: the readers test it, a probe that only asks for the format does not.
enum class KeyTest { check, skip };

// A file opened by the probe: the stream stands just behind the format's magic.
struct Container {
    HostStream stream;
    Magic magic{};
    bool compressed = false;
    bool enciphered = false;
    bool decipher_pixels = false;  // pixel blocks are read deciphered: enciphered, and a non-empty key
    std::optional<ContainerError> error;
};

// Opens the named file, finds which containers it sits in, tests the key and reads the magic. On an error the
// stream is closed.
Container open_container(const char* name, Key key, KeyTest test = KeyTest::check);

// Opens the named file for writing (inside the compressed container when `compress`) and writes the markers and
// check block that the key asks for; not open when the host refuses. Pixel blocks are then written enciphered
// exactly when key.given().
HostStream create_container(const char* name, bool compress, Key key);

}  // namespace qzv::files
