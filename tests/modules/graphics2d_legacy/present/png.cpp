// A PNG writer small enough to trust: 8-bit RGB, no filtering, deflate in stored blocks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "present_support.h"

namespace qzv::graphics2d::present::check {
namespace {

// Builds a whole PNG in memory and writes it to disk in one go. The canvas becomes rows of RGB
// bytes, these are wrapped in a zlib stream without compression, and each part is framed as a
// chunk with its length and checksum. The checksum function returns its register before the final
// inversion, which the chunk writer applies.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xffffffffu) {
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data, hence the start
// taken after the length.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start) ^ 0xffffffffu);
}

// A zlib stream of stored blocks.
std::vector<std::uint8_t> stored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // The two Adler-32 sums over the uncompressed bytes; a starts at 1, not 0.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t at = 0;
    // Tested at the end, so that empty input still yields one final block.
    do {
        // A stored block has a 16-bit length: 70000 bytes go out as 65535 and 4465.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    put32(z, b << 16 | a);
    return z;
}

}  // namespace

void write_png(const char* path, const Canvas& picture) {
    std::vector<std::uint8_t> raw;
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        // Each row starts with its filter type, 0 for none.
        raw.push_back(0);
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            const std::uint32_t v = picture.at(x, y);
            raw.insert(raw.end(), {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v)});
        }
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(picture.width()));
    put32(header, static_cast<std::uint32_t>(picture.height()));
    // 8 bits a channel, colour type 2 (RGB), then default compression and filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", stored(raw));
    chunk(png, "IEND", {});
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
}

}  // namespace qzv::graphics2d::present::check
