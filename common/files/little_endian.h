// Little-endian fields, read from bytes that may end too soon and written into a growing buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace qzv::files {

// Fields at a known place in a header already read.
inline std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
inline void put_le16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_le32(std::uint8_t* p, std::uint32_t v) {
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}

// A cursor over bytes that reads zeros past their end, so that a cut header reads as one whose missing fields
// are 0.
class LittleEndian {
public:
    explicit LittleEndian(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // Copies `out.size()` bytes, zeros past the end.
    void bytes(std::span<std::uint8_t> out) {
        for (std::uint8_t& b : out) b = u8();
    }
    void skip(std::size_t count) { at_ += count; }
    std::size_t position() const { return at_; }

private:
    std::uint64_t take(std::size_t count) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < count; ++i, ++at_) {
            if (at_ < bytes_.size()) v |= std::uint64_t{bytes_[at_]} << (8 * i);
        }
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Fields appended to a buffer in file order.
class LittleEndianWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // A text in a field of `size` bytes, cut to leave at least its terminator and zero-filled.
    void text(std::string_view t, std::size_t size) {
        const std::size_t n = t.size() < size ? t.size() : size - 1;
        out_.insert(out_.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
        out_.insert(out_.end(), size - n, 0);
    }
    void zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

    const std::vector<std::uint8_t>& data() const { return out_; }
    void clear() { out_.clear(); }

private:
    void put(std::uint32_t v, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> out_;
};

}  // namespace qzv::files
