/*
 * Turns run-length coded scan lines into picture rows and back. Reading checks the header, fetches
 * the palette of a 1-plane file from the file's end, returns to the first line and then lets
 * decode_line unpack each line for put_row to lay out as pixels. Writing goes the other way:
 * header, then each row plane by plane through pcx_rle_encode, then the palette. Both directions
 * go line by line through one reused buffer, whose zero bytes stand for whatever a file or a row
 * does not supply.
 */
#include "pcx.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "byte_stream.h"
#include "common/files/little_endian.h"
#include "rgb_row.h"
#include "stdio_file.h"

namespace qzv::graphics2d {
namespace {

using qzv::files::le16;
using qzv::files::put_le16;

constexpr std::size_t header_size = 128;
constexpr std::uint8_t manufacturer = 0x0a, version = 5, run_length = 1, bits_per_plane = 8;
constexpr std::uint8_t palette_marker = 0x0c;
constexpr std::int64_t palette_tail = 1 + 768;  // the marker and the palette, at the end of 1-plane files
constexpr std::int32_t largest_side = 65535;
constexpr std::int32_t largest_line = 65535;  // bytes per line is a 16-bit field
constexpr std::uint8_t count_bits = 0xc0;     // a byte with both is a run count
constexpr std::int32_t longest_run = 63;

// bytes_per_line counts one plane, so a scan line holds planes x bytes_per_line bytes. Width and
// height come unchecked from the file's corners, and pcx_file_read tests their range.
struct Header {
    std::int32_t planes = 0, width = 0, height = 0, bytes_per_line = 0;
};

// The header checks of the reader and the palette reader.
std::optional<Header> read_header(StdioFile& file) {
    std::array<std::uint8_t, header_size> b{};
    if (!file.read_all(b.data(), b.size())) return {};
    if (b[0] != manufacturer || b[1] != version || b[2] != run_length || b[3] != bits_per_plane) return {};
    if (b[65] != 1 && b[65] != 3) return {};
    // The corners are inclusive: 0 and 319 give a width of 320. The subtraction is done in int, so
    // corners in the wrong order, such as 20 and 10, give -9 and not a huge size.
    return Header{b[65], le16(b.data() + 8) - le16(b.data() + 4) + 1, le16(b.data() + 10) - le16(b.data() + 6) + 1,
                  le16(b.data() + 66)};
}

// The 256-colour palette after the marker at the end of the file; false, with the palette untouched, without it.
bool read_tail_palette(StdioFile& file, Palette& palette) {
    std::array<std::uint8_t, palette_tail> tail{};
    const std::int64_t size = file.size();
    if (size < palette_tail || !file.seek(size - palette_tail) || !file.read_all(tail.data(), tail.size()) ||
        tail[0] != palette_marker) {
        return false;
    }
    std::memcpy(palette.data(), tail.data() + 1, palette.size());
    return true;
}

// One scan line of data bytes. A run stops at the end of the line; the end of the file leaves the rest 0.
bool decode_line(ByteStream& in, std::uint8_t* line, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        const int b = in.next();
        if (b == ByteStream::end_of_file) return false;
        if ((b & count_bits) != count_bits) {
            line[at++] = static_cast<std::uint8_t>(b);
            continue;
        }
        const int value = in.next();
        if (value == ByteStream::end_of_file) return false;
        // The low six bits are the count: 0xc5 0x07 gives five bytes of 7, or two when only two
        // are left in the line. A count of 0 uses up its value byte and stores nothing.
        const std::size_t n = std::min<std::size_t>(std::size_t(b & ~count_bits), size - at);
        std::memset(line + at, value, n);
        at += n;
    }
    return true;
}

// The planes lie one after the other as red, green and blue. With 4 bytes per line, pixel 1 takes
// red from byte 1, green from 5 and blue from 9; bytes from the width on are padding and are
// skipped.
void put_row(const Header& h, const std::uint8_t* line, std::uint8_t* row) {
    if (h.planes == 1) {
        std::memcpy(row, line, std::size_t(h.width));
        return;
    }
    const std::size_t plane = std::size_t(h.bytes_per_line);
    for (std::int32_t x = 0; x < h.width; ++x) {
        const std::uint8_t bgra[4] = {line[2 * plane + x], line[plane + x], line[x], 0};
        std::memcpy(row + 4 * std::size_t(x), bgra, 4);
    }
}

}  // namespace

// Looser than read_header: versions below 5 pass here and are refused by the reader, so a hit does
// not promise a picture.
bool pcx_file_probe(const char* name) {
    StdioFile file = StdioFile::for_reading(name);
    std::array<std::uint8_t, 2> start{};
    return file.read_all(start.data(), start.size()) && start[0] == manufacturer && start[1] <= version;
}

std::optional<Picture> pcx_file_read(const char* name, const ReadContext& context) {
    StdioFile file = StdioFile::for_reading(name);
    const std::optional<Header> h = read_header(file);
    if (!h || h->planes * 8 > context.screen_depth) return {};
    if (h->width < 1 || h->width > largest_side || h->height < 1 || h->height > largest_side) return {};
    // A line shorter than the row would leave the row's end unread.
    if (h->bytes_per_line < h->width) return {};
    if (h->planes == 1 && !read_tail_palette(file, context.palette)) return {};
    // Fetching the palette left the file at its end; the lines start right after the header.
    if (!file.seek(header_size)) return {};

    Picture picture;
    picture.width = h->width;
    picture.height = h->height;
    picture.depth = h->planes == 1 ? 8 : 32;
    picture.pixels = pixel_block(h->width, h->height, picture.depth);
    if (!picture.pixels) return {};
    std::vector<std::uint8_t> line(std::size_t(h->planes) * std::size_t(h->bytes_per_line));
    ByteStream in(file);
    const std::size_t row_bytes = std::size_t(h->width) * std::size_t(picture.depth / 8);
    for (std::int32_t y = 0; y < h->height; ++y) {
        // Without this, a line cut by the end of the file would show the previous row's bytes in
        // its missing part. The cut row is still stored, and the rows after it stay 0 from
        // pixel_block.
        std::fill(line.begin(), line.end(), 0);
        const bool whole = decode_line(in, line.data(), line.size());
        put_row(*h, line.data(), picture.pixels.get() + y * row_bytes);
        if (!whole) break;
    }
    return picture;
}

bool pcx_palette_read(const char* name, Palette& palette) {
    StdioFile file = StdioFile::for_reading(name);
    const std::optional<Header> h = read_header(file);
    return h && h->planes == 1 && read_tail_palette(file, palette);
}

// Seventy bytes of 5 become 0xff 5 and 0xc7 5, runs of 63 and 7. A lone byte with both count bits,
// such as 0xc1, needs a count of one before it, or it would be read as a count itself; a line of
// such bytes doubles in size, the most that out must hold.
std::int32_t pcx_rle_encode(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < count;) {
        std::int32_t run = 1;
        while (run < longest_run && i + run < count && in[i + run] == in[i]) ++run;
        if (run > 1 || (in[i] & count_bits) == count_bits) out[n++] = static_cast<std::uint8_t>(count_bits | run);
        out[n++] = in[i];
        i += run;
    }
    return n;
}

namespace {

constexpr std::uint16_t resolution = 72;
constexpr std::size_t colour_map_offset = 16, colour_map_entries = 16;

std::array<std::uint8_t, header_size> header_of(const PictureView& picture, std::int32_t bytes_per_line) {
    std::array<std::uint8_t, header_size> b{};
    b[0] = manufacturer, b[1] = version, b[2] = run_length, b[3] = bits_per_plane;
    put_le16(&b[8], static_cast<std::uint32_t>(picture.width - 1));
    put_le16(&b[10], static_cast<std::uint32_t>(picture.height - 1));
    put_le16(&b[12], resolution);
    put_le16(&b[14], resolution);
    // Without a palette to copy from, the 16 entries run from 15 down to 0, the same value for all
    // three components: i = 4 belongs to entry 1 and gives 14.
    for (std::size_t i = 0; i < 3 * colour_map_entries; ++i) {
        b[colour_map_offset + i] = picture.depth == 8 && picture.palette != nullptr
                                       ? (*picture.palette)[i]
                                       : static_cast<std::uint8_t>(colour_map_entries - 1 - i / 3);
    }
    b[65] = picture.depth == 8 ? 1 : 3;
    put_le16(&b[66], static_cast<std::uint32_t>(bytes_per_line));
    put_le16(&b[68], 1);
    return b;
}

}  // namespace

bool pcx_file_write(const char* name, const PictureView& picture, std::int32_t /*option*/) {
    const std::int32_t bytes_per_line = picture.width + (picture.width & 1);
    // Tested after rounding up to an even count, so 65534 is the widest picture: 65535 would need
    // 65536 bytes. No file has been created yet at this point.
    if (bytes_per_line > largest_line) return false;
    StdioFile file = StdioFile::for_writing(name);
    if (!file) return false;
    const auto header = header_of(picture, bytes_per_line);
    file.write(header.data(), header.size());

    const std::size_t line = std::size_t(bytes_per_line);
    const std::size_t planes = picture.depth == 8 ? 1 : 3;
    // lines starts as zeros and each row overwrites just width bytes per plane, so the padding
    // byte of an odd width stays 0. codes has room for every byte taking two.
    std::vector<std::uint8_t> lines(planes * line), rgb(3 * std::size_t(picture.width)), codes(2 * planes * line);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        if (planes == 1) {
            std::memcpy(lines.data(), picture.pixels + std::int64_t{y} * picture.width, std::size_t(picture.width));
        } else {
            rgb_row(picture, y, rgb.data(), picture.depth == 32 && picture.has_alpha != 0);
            for (std::size_t x = 0; x < std::size_t(picture.width); ++x) {
                for (std::size_t c = 0; c < 3; ++c) lines[c * line + x] = rgb[3 * x + c];
            }
        }
        std::size_t n = 0;
        for (std::size_t c = 0; c < planes; ++c) {
            // Each plane is encoded by itself, so no run crosses from one into the next, and n is
            // where the next plane's codes begin.
            n += std::size_t(pcx_rle_encode(lines.data() + c * line, codes.data() + n, bytes_per_line));
        }
        file.write(codes.data(), n);
    }
    if (planes == 1) {
        // The marker is written even without a palette, with 768 zeros after it, since
        // read_tail_palette refuses a 1-plane file that lacks it.
        std::array<std::uint8_t, palette_tail> tail{palette_marker};
        if (picture.palette != nullptr) std::memcpy(tail.data() + 1, picture.palette->data(), 768);
        file.write(tail.data(), tail.size());
    }
    return file.close();
}

}  // namespace qzv::graphics2d
