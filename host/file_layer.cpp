// The file layer. A name is a path relative to the current folder.
//
// The compressed container: our 8-byte header, then the first 8 bytes of the stream as they are, then the rest of
// the stream as one zlib stream (present only when the stream is longer than 8 bytes). Keeping the head in the clear
// lets a reader that opens the file plainly see the stream's own marker at bytes 8..15. A reader may seek anywhere in
// the stream: it is inflated forwards from where the reader stands or from a checkpoint kept on the way.
//
// The cipher XORs each byte with a keystream byte that depends on the key and the byte's position in the stream
// alone, so a reader may start anywhere. It obscures; it does not protect.
#include "file_layer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace qzv::host {
namespace {

constexpr std::array<unsigned char, 8> container_header{'q', 'z', 'v', 'p', 'a', 'c', 'k', 1};
constexpr std::size_t head_size = 8;  // the stream's first bytes, stored as they are
constexpr std::size_t chunk_size = 16384;

enum class Kind : std::int32_t { plain = 0, compressed_read = 2, compressed_write = 3 };

class Cipher {
public:
    explicit Cipher(const char* key) : on_(key != nullptr && *key != '\0'), seed_(hash(key)) {}

    bool on() const { return on_; }

    // XORs the bytes that sit at `position` onwards in the stream with the keystream there.
    void apply(unsigned char* bytes, std::size_t count, std::uint64_t position) const {
        if (!on_) return;
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t p = position + i;
            if (i == 0 || p % 8 == 0) word = mix(seed_ + (p / 8) * 0x9e3779b97f4a7c15ULL);
            bytes[i] ^= static_cast<unsigned char>(word >> (p % 8 * 8));
        }
    }

private:
    // FNV-1a over the key's bytes.
    static std::uint64_t hash(const char* key) {
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (; key != nullptr && *key != '\0'; ++key) h = (h ^ static_cast<unsigned char>(*key)) * 0x100000001b3ULL;
        return h;
    }
    // The splitmix64 finaliser: every input bit reaches every output bit.
    static std::uint64_t mix(std::uint64_t x) {
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    }

    bool on_;
    std::uint64_t seed_;
};

// A place in a compressed stream to inflate from again: the inflater as it stood there, and where its input stood in
// the file. Some 40 KiB each, most of it the inflater's window.
struct Checkpoint {
    std::uint64_t position = 0;  // in the stream
    long input = 0;              // in the file: the first byte that the inflater had not taken
    z_stream z{};
    bool made = false;

    Checkpoint() = default;
    Checkpoint(const Checkpoint&) = delete;
    Checkpoint& operator=(const Checkpoint&) = delete;
    ~Checkpoint() {
        if (made) inflateEnd(&z);
    }
};

// Laid at every multiple of the spacing as a stream is inflated, once its reader has gone back in it, so that a seek
// inflates less than the spacing more than it moves over. When they are as many as they may be, every other one
// goes and the spacing doubles: the memory stays bounded and a seek costs a bounded share of the stream.
struct Checkpoints {
    static constexpr std::uint64_t first_spacing = std::uint64_t{64} << 10;
    static constexpr std::size_t most = 128;

    std::vector<std::unique_ptr<Checkpoint>> at;  // by position, rising; room for `most` is made at the start
    std::uint64_t spacing = first_spacing;
    std::uint64_t laid_to = 0;  // each multiple of the spacing up to here has one, unless memory ran out
    bool on = false;

    // The next place where one is due.
    std::uint64_t due() const { return (laid_to / spacing + 1) * spacing; }
};

struct OpenFile : HostFile {
    std::FILE* stream = nullptr;
    Cipher cipher;
    bool writing = false;
    bool eof = false;     // a read came up short; cleared by a seek
    bool failed = false;  // a write did not reach the file: close reports it
    // The compressed container.
    std::uint64_t position = 0;  // in the stream
    std::array<unsigned char, head_size> head{};
    std::size_t head_length = 0;  // the head bytes that the file holds, when reading
    z_stream z{};
    bool z_ready = false;
    bool stream_end = false;
    std::optional<std::uint64_t> length;  // of the stream, once its end has been reached
    std::vector<unsigned char> buffer;
    Checkpoints checkpoints;

    OpenFile(Kind k, std::FILE* s, const char* key, bool w) : HostFile{static_cast<std::int32_t>(k)}, cipher(key) {
        stream = s;
        writing = w;
    }
    Kind file_kind() const { return static_cast<Kind>(kind); }
};

OpenFile* open_file(HostFile* file) { return static_cast<OpenFile*>(file); }

bool name_refused(const char* name) { return name == nullptr || *name == '\0'; }

// The last name resolved. Made as the program starts, not at the first call, which a module makes: its exit
// handler would then come after the module's, and keep the C library from reusing theirs.
std::string resolved;

const char* resolve_path(const char* name, std::int32_t mode) {
    if (name_refused(name) || (mode != host_file_read && mode != host_file_write)) return nullptr;
    resolved = name;
    return resolved.c_str();
}

// Any name that the layer opens is fit for every kind of file.
std::int32_t file_name_test(const char* name, const char* /*extension*/) { return name_refused(name) ? -1 : 0; }

void resolve_path_in_place(char** name) {
    if (name == nullptr || resolve_path(*name, host_file_read) == nullptr) return;
    *name = resolved.data();
}

// Compressed writing.

bool fail(OpenFile& f) {
    f.failed = true;
    return false;
}

bool write_out(OpenFile& f, const unsigned char* bytes, std::size_t count) {
    if (count > 0 && std::fwrite(bytes, 1, count, f.stream) != count) f.failed = true;
    return !f.failed;
}

// Deflates the input that z holds, writing what comes out; `flush` Z_FINISH ends the zlib stream.
bool deflate_pending(OpenFile& f, int flush) {
    f.buffer.resize(chunk_size);
    int rc = Z_OK;
    do {
        f.z.next_out = f.buffer.data();
        f.z.avail_out = static_cast<uInt>(chunk_size);
        rc = deflate(&f.z, flush);
        if (rc == Z_STREAM_ERROR) return fail(f);
        if (!write_out(f, f.buffer.data(), chunk_size - f.z.avail_out)) return false;
    } while (f.z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    return true;
}

bool write_compressed(OpenFile& f, const unsigned char* bytes, std::size_t count) {
    const std::size_t raw = f.position < head_size ? std::min(count, head_size - f.position) : 0;
    if (!write_out(f, bytes, raw)) return false;
    f.position += raw;
    if (raw == count) return true;
    if (!f.z_ready) {
        if (deflateInit(&f.z, Z_DEFAULT_COMPRESSION) != Z_OK) return fail(f);
        f.z_ready = true;
    }
    f.z.next_in = const_cast<unsigned char*>(bytes + raw);  // zlib's input is not written to
    f.z.avail_in = static_cast<uInt>(count - raw);
    if (!deflate_pending(f, Z_NO_FLUSH)) return false;
    f.position += count - raw;
    return true;
}

// Compressed reading.

std::atomic<std::uint64_t> inflated{0};

// Inflates up to `count` bytes into `out`; the stream ends where the file or the zlib stream does.
std::size_t inflate_into(OpenFile& f, unsigned char* out, std::size_t count) {
    f.z.next_out = out;
    f.z.avail_out = static_cast<uInt>(count);
    while (f.z.avail_out > 0) {
        if (f.z.avail_in == 0) {
            const std::size_t n = std::fread(f.buffer.data(), 1, chunk_size, f.stream);
            if (n == 0) break;  // a file cut short ends the stream where it ends
            f.z.next_in = f.buffer.data();
            f.z.avail_in = static_cast<uInt>(n);
        }
        const int rc = inflate(&f.z, Z_NO_FLUSH);
        if (rc != Z_OK) break;  // the end of the zlib stream, or damage: the stream ends here
    }
    const std::size_t made = count - f.z.avail_out;
    inflated.fetch_add(made, std::memory_order_relaxed);
    f.position += made;
    if (f.z.avail_out > 0) {
        f.stream_end = true;
        f.length = f.position;
    }
    return made;
}

// A checkpoint where the inflater stands, at a multiple of the spacing; without the memory for it, none.
void lay_checkpoint(OpenFile& f) {
    Checkpoints& c = f.checkpoints;
    if (c.at.size() == Checkpoints::most) {
        c.spacing *= 2;
        std::erase_if(c.at, [&c](const std::unique_ptr<Checkpoint>& p) { return p->position % c.spacing != 0; });
        c.laid_to = f.position;
        if (f.position % c.spacing != 0) return;
    }
    c.laid_to = f.position;
    std::unique_ptr<Checkpoint> p(new (std::nothrow) Checkpoint);
    const long read_to = std::ftell(f.stream);
    if (p == nullptr || read_to < 0 || inflateCopy(&p->z, &f.z) != Z_OK) return;
    p->made = true;
    p->position = f.position;
    p->input = read_to - static_cast<long>(f.z.avail_in);
    c.at.push_back(std::move(p));
}

std::size_t pull(OpenFile& f, unsigned char* out, std::size_t count) {
    std::size_t got = 0;
    while (got < count && f.position < f.head_length) out[got++] = f.head[f.position++];
    if (got == count || f.stream_end) return got;
    f.buffer.resize(chunk_size);
    Checkpoints& c = f.checkpoints;
    while (got < count && !f.stream_end) {
        // Inflation stops where a checkpoint is due, to lay it.
        std::size_t want = count - got;
        if (c.on) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, c.due() - f.position));
        got += inflate_into(f, out + got, want);
        if (c.on && f.position == c.due()) lay_checkpoint(f);
    }
    return got;
}

// Back to the start of the stream.
bool rewind_compressed(OpenFile& f) {
    if (std::fseek(f.stream, static_cast<long>(container_header.size() + f.head_length), SEEK_SET) != 0) return false;
    if (inflateReset(&f.z) != Z_OK) return false;
    f.z.avail_in = 0;
    f.position = 0;
    f.stream_end = f.head_length < head_size;
    return true;
}

// The reader has gone back: from now on the stream keeps checkpoints as it is inflated from its start.
void start_checkpoints(OpenFile& f) {
    try {
        f.checkpoints.at.reserve(Checkpoints::most);
        f.checkpoints.on = true;
    } catch (const std::bad_alloc&) {
        // Without them every seek back inflates from the start again.
    }
}

// The last checkpoint at or before `to`; none before the first.
Checkpoint* checkpoint_before(const OpenFile& f, std::uint64_t to) {
    const auto& at = f.checkpoints.at;
    const auto after = std::upper_bound(at.begin(), at.end(), to,
                                        [](std::uint64_t place, const auto& p) { return place < p->position; });
    return after == at.begin() ? nullptr : std::prev(after)->get();
}

// Inflating again from a checkpoint. When the inflater cannot be copied it starts from the stream's start, and
// when it cannot even be made the stream reads as ended.
bool restart_at(OpenFile& f, Checkpoint& p) {
    if (std::fseek(f.stream, p.input, SEEK_SET) != 0) return false;
    inflateEnd(&f.z);
    if (inflateCopy(&f.z, &p.z) != Z_OK) {
        f.z = z_stream{};
        if (inflateInit(&f.z) != Z_OK) {
            f.stream_end = true;
            return false;
        }
        return rewind_compressed(f);
    }
    f.z.avail_in = 0;
    f.position = p.position;
    f.stream_end = false;
    return true;
}

void skip_compressed(OpenFile& f, std::uint64_t count) {
    std::array<unsigned char, 4096> discard{};
    while (count > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, discard.size()));
        const std::size_t got = pull(f, discard.data(), want);
        count -= got;
        if (got < want) return;
    }
}

std::int32_t seek_compressed(OpenFile& f, std::int64_t offset, std::int32_t whence) {
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(f.position);
    if (whence == SEEK_END) {
        if (!f.length) skip_compressed(f, std::numeric_limits<std::uint64_t>::max());
        base = static_cast<std::int64_t>(f.length.value_or(f.position));
    }
    const std::int64_t target = base + offset;
    if (target < 0) return -1;
    const auto to = static_cast<std::uint64_t>(target);
    // From where the reader stands when that is on the way and no checkpoint lies nearer; else from the nearest
    // checkpoint before the place, or from the start.
    if (to < f.position && !f.checkpoints.on) start_checkpoints(f);
    Checkpoint* nearest = checkpoint_before(f, to);
    const std::uint64_t from = nearest != nullptr ? nearest->position : 0;
    if (to < f.position || from > f.position) {
        const bool restarted = nearest != nullptr ? restart_at(f, *nearest) : rewind_compressed(f);
        if (!restarted) return -1;
    }
    skip_compressed(f, to - f.position);
    if (f.position != to) return -1;
    f.eof = false;
    return 0;
}

// Opening.

OpenFile* open_compressed_reader(std::FILE* stream, const char* key) {
    std::array<unsigned char, 8> header{};
    if (std::fread(header.data(), 1, header.size(), stream) != header.size() || header != container_header) {
        std::fclose(stream);
        return nullptr;
    }
    auto* f = new OpenFile(Kind::compressed_read, stream, key, false);
    f->head_length = std::fread(f->head.data(), 1, head_size, stream);
    f->stream_end = f->head_length < head_size;
    if (f->stream_end) f->length = f->head_length;
    if (inflateInit(&f->z) != Z_OK) {
        std::fclose(stream);
        delete f;
        return nullptr;
    }
    f->z_ready = true;
    return f;
}

HostFile* file_open(const char* name, std::int32_t mode, std::int32_t, const char* key) {
    if (name_refused(name)) return nullptr;
    const bool writing = mode == host_file_write || mode == host_file_write_compressed;
    if (!writing && mode != host_file_read && mode != host_file_read_compressed) return nullptr;
    std::FILE* stream = std::fopen(name, writing ? "wb" : "rb");
    if (stream == nullptr) return nullptr;
    if (mode == host_file_read_compressed) return open_compressed_reader(stream, key);
    const Kind kind = mode == host_file_write_compressed ? Kind::compressed_write : Kind::plain;
    auto* f = new OpenFile(kind, stream, key, writing);
    if (kind == Kind::compressed_write) write_out(*f, container_header.data(), container_header.size());
    return f;
}

// One call moves at most this much, in whole items, so that every count fits zlib's 32-bit counters.
constexpr std::size_t max_move = std::size_t{1} << 30;

// The bytes of `count` items of `size`, or 0 when that is no sensible request.
std::size_t byte_count(const void* buffer, std::int32_t size, std::int32_t count) {
    if (buffer == nullptr || size <= 0 || count <= 0) return 0;
    const auto item = static_cast<std::size_t>(size);
    return std::min(static_cast<std::size_t>(count), max_move / item) * item;
}

std::uint64_t stream_position(OpenFile& f) {
    if (f.file_kind() != Kind::plain) return f.position;
    const long p = std::ftell(f.stream);
    return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

std::int32_t file_read(void* buffer, std::int32_t size, std::int32_t count, std::int32_t decipher, HostFile* file) {
    const std::size_t bytes = byte_count(buffer, size, count);
    if (file == nullptr || bytes == 0 || open_file(file)->writing) return 0;
    OpenFile& f = *open_file(file);
    auto* out = static_cast<unsigned char*>(buffer);
    // Telling a plain file's place may cost a call to the system: only a read that deciphers asks.
    const bool deciphered = decipher == 1 && f.cipher.on();
    const std::uint64_t at = deciphered ? stream_position(f) : 0;
    const std::size_t got = f.file_kind() == Kind::plain ? std::fread(out, 1, bytes, f.stream) : pull(f, out, bytes);
    if (got < bytes) f.eof = true;
    if (deciphered) f.cipher.apply(out, got, at);
    return static_cast<std::int32_t>(got / static_cast<std::size_t>(size));
}

std::int32_t file_write(const void* buffer, std::int32_t size, std::int32_t count, std::int32_t encipher,
                        HostFile* file) {
    const std::size_t bytes = byte_count(buffer, size, count);
    if (file == nullptr || bytes == 0 || !open_file(file)->writing || open_file(file)->failed) return 0;
    OpenFile& f = *open_file(file);
    const auto* in = static_cast<const unsigned char*>(buffer);
    const bool enciphered = encipher == 1 && f.cipher.on();
    std::vector<unsigned char> copy;
    std::size_t done = 0;
    while (done < bytes) {
        const std::size_t n = enciphered ? std::min(bytes - done, chunk_size) : bytes - done;
        const unsigned char* piece = in + done;
        if (enciphered) {
            copy.assign(piece, piece + n);
            f.cipher.apply(copy.data(), n, stream_position(f));
            piece = copy.data();
        }
        const bool ok = f.file_kind() == Kind::plain ? write_out(f, piece, n) : write_compressed(f, piece, n);
        if (!ok) break;
        done += n;
    }
    return static_cast<std::int32_t>(done / static_cast<std::size_t>(size));
}

std::int32_t file_seek(HostFile* file, std::int32_t offset, std::int32_t whence) {
    if (file == nullptr || whence < SEEK_SET || whence > SEEK_END) return -1;
    OpenFile& f = *open_file(file);
    switch (f.file_kind()) {
        case Kind::plain:
            if (std::fseek(f.stream, offset, whence) != 0) return -1;
            f.eof = false;
            return 0;
        case Kind::compressed_read:
            return seek_compressed(f, offset, whence);
        case Kind::compressed_write:
            break;
    }
    return -1;
}

std::int32_t file_tell(HostFile* file) {
    if (file == nullptr) return -1;
    const std::uint64_t p = stream_position(*open_file(file));
    return static_cast<std::int32_t>(std::min<std::uint64_t>(p, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t file_eof(HostFile* file) { return file != nullptr && open_file(file)->eof ? 1 : 0; }

std::int32_t file_close(HostFile* file) {
    if (file == nullptr) return -1;
    OpenFile* f = open_file(file);
    if (f->file_kind() == Kind::compressed_write && f->z_ready && !f->failed) deflate_pending(*f, Z_FINISH);
    if (f->z_ready && f->writing) deflateEnd(&f->z);
    if (f->z_ready && !f->writing) inflateEnd(&f->z);
    bool ok = !f->failed;
    if (f->writing && (std::fflush(f->stream) != 0 || std::ferror(f->stream) != 0)) ok = false;
    if (std::fclose(f->stream) != 0) ok = false;
    delete f;
    return ok ? 0 : -1;
}

std::int32_t file_chunk_sizes(std::int32_t* first, std::int32_t* second, HostFile*) {
    if (first != nullptr) *first = 0;
    if (second != nullptr) *second = 0;
    return 0;
}

}  // namespace

std::uint64_t inflated_bytes() { return inflated.load(std::memory_order_relaxed); }

void install_file_layer(HostSystem& system) {
    system.resolve_path = resolve_path;
    system.file_name_test = file_name_test;
    system.resolve_path_in_place = resolve_path_in_place;
    system.file_open = file_open;
    system.file_read = file_read;
    system.file_write = file_write;
    system.file_seek = file_seek;
    system.file_tell = file_tell;
    system.file_eof = file_eof;
    system.file_close = file_close;
    system.file_chunk_sizes = file_chunk_sizes;
}

}  // namespace qzv::host
