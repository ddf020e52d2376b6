/*
 * Reads Windows bitmaps into top-down pictures of 8, 16 or 32 bits a pixel and writes such
 * pictures back. A read takes the header, then the colour table or the masks, then seeks to the
 * pixel data, where decode_rows or decode_rle fills the picture through a Target that maps file
 * rows to picture rows. The masks must be settled before any row is converted. A write builds its
 * headers in memory, adds the rows bottom first, and goes back at the end to fill in the file
 * size.
 */
#include "bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "byte_stream.h"
#include "common/files/little_endian.h"
#include "run_splitter.h"
#include "stdio_file.h"

namespace qzv::graphics2d {
namespace {

using qzv::files::le16;
using qzv::files::le32;
using qzv::files::put_le16;
using qzv::files::put_le32;

constexpr std::int64_t file_header_size = 14;
constexpr std::int64_t size_offset = 2, data_offset_offset = 10;
constexpr std::int32_t largest_side = 65535;
constexpr std::size_t mask_count = 4;  // red, green, blue, alpha

enum Compression : std::uint32_t { plain = 0, rle8 = 1, rle4 = 2, bit_fields = 3 };

// How each accepted info header is read: the field bytes after its size, the bytes of a colour table entry, and
// whether it carries the masks itself. Only the core header, with its 16-bit sides, has 3-byte entries; the short
// and long extended headers (16 and 64 bytes) have 4-byte ones, as the standard header does.
struct InfoLayout {
    std::uint32_t size;
    // May be less than the header holds: 36 of the 64-byte one's fields are read, so later parts
    // are found by seeking from `size`, not from where reading stopped.
    std::size_t fields;
    std::size_t entry_size;
    bool masks;
};
constexpr std::array<InfoLayout, 6> layouts{{
    {12, 8, 3, false},
    {16, 12, 4, false},
    {40, 36, 4, false},
    {56, 52, 4, true},
    {64, 36, 4, false},
    {72, 52, 4, true},
}};
constexpr std::uint32_t core_size = 12;      // the header with 16-bit sides
constexpr std::size_t size_field = 4;        // the info header's size, before its fields
constexpr std::size_t standard_fields = 36;  // up to colours important; the masks follow
// Sizes the buffer in read_header, 14 + 4 + 52 = 70 bytes, so no layout may list more field bytes
// than this.
constexpr std::size_t largest_fields = 52;

constexpr std::uint32_t mask_555_red = 0x7c00, mask_555_green = 0x03e0, mask_555_blue = 0x001f;
constexpr std::uint32_t mask_444_red = 0x0f00, mask_444_green = 0x00f0, mask_444_blue = 0x000f;

struct Header {
    InfoLayout layout{};
    std::int64_t width = 0, height = 0;  // height < 0: top row first
    std::uint32_t bit_count = 0, compression = 0, colours_used = 0;
    std::array<std::uint32_t, mask_count> masks{};
    std::uint32_t data_offset = 0;
};

bool accepted_bit_count(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Reads in two steps, because the header's size decides how many field bytes follow. A size not in
// `layouts`, a short file or an unknown compression gives nothing; the sides are left for
// bmp_file_read to check.
std::optional<Header> read_header(StdioFile& file) {
    std::array<std::uint8_t, file_header_size + size_field + largest_fields> bytes{};
    if (!file.read_all(bytes.data(), file_header_size + size_field) || bytes[0] != 'B' || bytes[1] != 'M') return {};
    Header h;
    const std::uint32_t size = le32(bytes.data() + file_header_size);
    const auto* layout = std::find_if(layouts.begin(), layouts.end(), [size](auto& l) { return l.size == size; });
    if (layout == layouts.end()) return {};
    h.layout = *layout;
    std::uint8_t* f = bytes.data() + file_header_size + size_field;
    if (!file.read_all(f, h.layout.fields)) return {};
    if (size == core_size) {
        // The core header's sides are taken as signed 16-bit numbers, so a height of 0xfffe reads
        // as -2: two rows, top row first.
        h.width = static_cast<std::int16_t>(le16(f));
        h.height = static_cast<std::int16_t>(le16(f + 2));
        h.bit_count = le16(f + 6);
    } else {
        h.width = static_cast<std::int32_t>(le32(f));
        h.height = static_cast<std::int32_t>(le32(f + 4));
        h.bit_count = le16(f + 10);
    }
    // The two shorter layouts end before these fields, which then stay zero: plain pixels and a
    // full colour table.
    if (h.layout.fields >= standard_fields) h.compression = le32(f + 12), h.colours_used = le32(f + 28);
    if (h.layout.masks) {
        for (std::size_t i = 0; i < mask_count; ++i) h.masks[i] = le32(f + standard_fields + 4 * i);
    }
    h.data_offset = le32(bytes.data() + data_offset_offset);
    if (!accepted_bit_count(h.bit_count) || h.compression > bit_fields) return {};
    return h;
}

// The colour table into the palette: entry 0 black, then the file's entries; the rest keep their values. False,
// with the palette untouched, when the table is cut short.
bool read_colour_table(StdioFile& file, const Header& h, Palette& palette) {
    // Gives 2, 16 or 256 entries, and caps the file's own count. Callers rule out larger bit
    // counts first, as a shift by 32 would be undefined.
    const std::uint32_t most = 1u << h.bit_count;
    const std::uint32_t count = h.colours_used == 0 ? most : std::min(h.colours_used, most);
    std::vector<std::uint8_t> table(count * h.layout.entry_size);
    // The table is read whole before the palette is touched, so a short file cannot leave it half
    // changed.
    if (!file.seek(file_header_size + h.layout.size) || !file.read_all(table.data(), table.size())) return false;
    palette[0] = palette[1] = palette[2] = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table.data() + i * h.layout.entry_size;
        const std::size_t at = 3 * std::size_t{i};
        palette[at] = e[2], palette[at + 1] = e[1], palette[at + 2] = e[0];
    }
    return true;
}

// The red, green, blue and alpha masks of a 16- or 32-bit file; 16-bit files without bit fields are 5-5-5.
bool read_masks(StdioFile& file, Header& h) {
    if (h.compression != bit_fields) {
        if (h.bit_count == 16) h.masks = {mask_555_red, mask_555_green, mask_555_blue, 0};
        return true;
    }
    if (h.layout.masks) return true;
    std::array<std::uint8_t, 12> bytes{};
    // The three masks follow the header, at offset 54 after the 40-byte one. Alpha stays 0, so
    // has_alpha answers no.
    if (!file.seek(file_header_size + h.layout.size) || !file.read_all(bytes.data(), bytes.size())) return false;
    h.masks = {le32(bytes.data()), le32(bytes.data() + 4), le32(bytes.data() + 8), 0};
    return true;
}

// Where the rows of the file land in the picture.
struct Target {
    Picture& picture;
    bool bottom_up;
    // In a bottom-up picture of 3 rows, file row 0 lands in picture row 2. The caller keeps
    // file_row from 0 to height - 1, as nothing is checked here.
    std::uint8_t* row(std::int64_t file_row) const {
        const std::int64_t y = bottom_up ? picture.height - 1 - file_row : file_row;
        return picture.pixels.get() + y * picture.width * (picture.depth / 8);
    }
};

// A channel of a bit-field pixel, moved down by its mask's lowest bit; 0 for an empty mask.
std::uint32_t channel(std::uint32_t p, std::uint32_t mask) {
    // The empty mask is set apart because countr_zero(0) is 32, and a shift by the full width is
    // undefined. With mask 0x00ff0000, pixel 0x00123456 gives 0x12.
    return mask == 0 ? 0 : (p & mask) >> std::countr_zero(mask);
}

// Brings 4-4-4 and 5-5-5 pixels to 5-6-5, the 16-bit layout that is also written. Each channel
// moves to the top of its field and new low bits are zero: 0x0fff in 4-4-4 becomes 0xf79e, 0x7fff
// in 5-5-5 becomes 0xffdf. With other masks the value passes unchanged.
std::uint16_t to_565(std::uint16_t v, const Header& h) {
    if (h.masks[0] == mask_444_red && h.masks[1] == mask_444_green && h.masks[2] == mask_444_blue) {
        return static_cast<std::uint16_t>((v & 0x0f00) << 4 | (v & 0x00f0) << 3 | (v & 0x000f) << 1);
    }
    if (h.masks[0] == mask_555_red && h.masks[1] == mask_555_green && h.masks[2] == mask_555_blue) {
        return static_cast<std::uint16_t>((v & 0xffe0) << 1 | (v & 0x001f));
    }
    return v;
}

// Widens one file row to the picture's depth: an index byte for up to 8 bits, a 16-bit value, or
// four bytes in the order blue, green, red, alpha.
void convert_row(const std::uint8_t* in, std::uint8_t* out, std::int32_t width, const Header& h) {
    switch (h.bit_count) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted down by 5.
            for (std::int32_t x = 0; x < width; ++x) out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (std::int32_t x = 0; x < width; ++x) out[x] = (x & 1) != 0 ? in[x >> 1] & 0x0f : in[x >> 1] >> 4;
            break;
        case 8:
            std::memcpy(out, in, std::size_t(width));
            break;
        case 16:
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint16_t v = to_565(le16(in + 2 * std::size_t(x)), h);
                std::memcpy(out + 2 * std::size_t(x), &v, 2);
            }
            break;
        case 24:
            for (std::int32_t x = 0; x < width; ++x) {
                std::memcpy(out + 4 * std::size_t(x), in + 3 * std::size_t(x), 3);
                out[4 * std::size_t(x) + 3] = 0;
            }
            break;
        default:
            if (h.compression != bit_fields) {
                std::memcpy(out, in, 4 * std::size_t(width));
                break;
            }
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t p = le32(in + 4 * std::size_t(x));
                const std::uint32_t v = channel(p, h.masks[3]) << 24 | channel(p, h.masks[0]) << 16 |
                                        channel(p, h.masks[1]) << 8 | channel(p, h.masks[2]);
                put_le32(out + 4 * std::size_t(x), v);
            }
            break;
    }
}

// Rows of whole 32-bit words; a row cut by the end of the file keeps zeros for what is missing, and decoding stops.
void decode_rows(StdioFile& file, const Header& h, const Target& target) {
    // The row length in bytes, rounded up to a multiple of 4: 5 pixels of 24 bits are 120 bits,
    // (120 + 31) / 32 = 4 words, 16 bytes.
    const std::int64_t stride = (std::int64_t{h.bit_count} * target.picture.width + 31) / 32 * 4;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    for (std::int64_t y = 0; y < target.picture.height; ++y) {
        // Without this, the bytes missing from a short read would be those of the row before.
        std::fill(row.begin(), row.end(), 0);
        const std::size_t got = file.read(row.data(), row.size());
        convert_row(row.data(), target.row(y), target.picture.width, h);
        if (got < row.size()) return;
    }
}

// The second byte of a code whose count is 0. From 3 up, that byte is the length of a literal
// stretch instead.
enum Escape { end_of_line = 0, end_of_bitmap = 1, delta = 2 };

// RLE8 and RLE4 codes. Pixels that land outside the picture are dropped; the end of the file ends the picture.
void decode_rle(ByteStream& in, const Target& target, bool four_bit) {
    const std::int64_t width = target.picture.width, height = target.picture.height;
    std::int64_t x = 0, y = 0;
    const auto put = [&](int value) {
        // The row needs no check: y changes only at an end of line or a delta, and the loop tests
        // it before the next code. x counts on past the edge, so a long run does not wrap.
        if (x < width) target.row(y)[x] = static_cast<std::uint8_t>(value);
        ++x;
    };
    std::array<std::uint8_t, 255> literal{};
    while (y < height) {
        // The count is read before the value, so a file that ends at either one leaves end_of_file
        // in the value, and one test covers both.
        const int count = in.next(), value = in.next();
        if (value == ByteStream::end_of_file) return;
        if (count > 0) {
            // An RLE4 run alternates the two halves of its value, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i) put(!four_bit ? value : (i & 1) != 0 ? value & 0x0f : value >> 4);
            continue;
        }
        if (value == end_of_line) {
            ++y, x = 0;
        } else if (value == end_of_bitmap) {
            return;
        } else if (value == delta) {
            // Both are unsigned, so a delta moves right and on to later file rows, not back.
            // Testing dy also catches a file that ended at dx.
            const int dx = in.next(), dy = in.next();
            if (dy == ByteStream::end_of_file) return;
            x += dx, y += dy;
        } else {
            // Five RLE4 pixels take 3 bytes and then a pad byte, as a literal stretch fills whole
            // 16-bit words. `value` is at most 255, which `literal` can hold at one byte a pixel.
            const std::size_t bytes = four_bit ? std::size_t(value + 1) / 2 : std::size_t(value);
            const std::size_t got = in.take(literal.data(), bytes);
            const std::size_t pixels = four_bit ? std::min<std::size_t>(value, 2 * got) : got;
            for (std::size_t i = 0; i < pixels; ++i) {
                put(!four_bit ? literal[i] : (i & 1) != 0 ? literal[i / 2] & 0x0f : literal[i / 2] >> 4);
            }
            if (got < bytes) return;
            if ((bytes & 1) != 0) in.next();
        }
    }
}

// A plain 32-bit file counts as having alpha whatever its fourth bytes hold; with bit fields the
// alpha mask decides.
bool has_alpha(const Header& h) { return h.bit_count == 32 && (h.compression != bit_fields || h.masks[3] != 0); }

std::int32_t depth_of(std::uint32_t bit_count) { return bit_count <= 8 ? 8 : bit_count == 16 ? 16 : 32; }

}  // namespace

bool bmp_file_probe(const char* name) {
    StdioFile file = StdioFile::for_reading(name);
    std::array<std::uint8_t, 2> magic{};
    return file.read_all(magic.data(), magic.size()) && magic[0] == 'B' && magic[1] == 'M';
}

// Nothing comes back for a file deeper than the screen or with a side outside 1 to 65535. Pixel
// data that ends early does not fail the read: the picture is returned with the rows decoded so
// far.
std::optional<Picture> bmp_file_read(const char* name, const ReadContext& context) {
    StdioFile file = StdioFile::for_reading(name);
    std::optional<Header> h = read_header(file);
    if (!h || std::int64_t{h->bit_count} > context.screen_depth) return {};
    // In 64 bits, so that a height of INT_MIN is too high rather than negative.
    const std::int64_t height = h->height < 0 ? -h->height : h->height;
    if (h->width < 1 || h->width > largest_side || height < 1 || height > largest_side) return {};
    if (h->bit_count < 16 && !read_colour_table(file, *h, context.palette)) return {};
    if (!read_masks(file, *h) || !file.seek(h->data_offset)) return {};

    Picture picture;
    picture.width = static_cast<std::int32_t>(h->width);
    picture.height = static_cast<std::int32_t>(height);
    picture.depth = depth_of(h->bit_count);
    picture.has_alpha = has_alpha(*h) ? 1 : 0;
    picture.pixels = pixel_block(picture.width, picture.height, picture.depth);
    if (!picture.pixels) return {};
    const Target target{picture, h->height > 0};
    // An RLE compression paired with a bit count other than its own is read as plain rows.
    const bool rle = (h->compression == rle8 && h->bit_count == 8) || (h->compression == rle4 && h->bit_count == 4);
    if (rle) {
        ByteStream in(file);
        decode_rle(in, target, h->bit_count == 4);
    } else {
        decode_rows(file, *h, target);
    }
    return picture;
}

// Sides and screen depth are not checked, as no pixels are decoded.
bool bmp_palette_read(const char* name, Palette& palette) {
    StdioFile file = StdioFile::for_reading(name);
    std::optional<Header> h = read_header(file);
    return h && h->bit_count <= 8 && read_colour_table(file, *h, palette);
}

namespace {

constexpr RunLimits rle8_limits{255, 254};
constexpr std::uint32_t info_size = 40;
constexpr std::uint32_t colour_table_size = 256 * 4;
constexpr std::uint32_t mask_bytes = 12;
constexpr std::array<std::uint8_t, 2> end_of_line_code{0, end_of_line}, end_of_bitmap_code{0, end_of_bitmap};

// One pixel byte: a run code; a literal stretch: single runs for one or two bytes, an absolute run from three,
// padded to a whole word.
struct Rle8Emitter {
    std::uint8_t* out;
    std::int32_t count = 0;
    void run(std::int32_t length, const std::uint8_t* pixel) {
        out[count++] = static_cast<std::uint8_t>(length);
        out[count++] = *pixel;
    }
    // One or two pixels cannot form an absolute run, since 0, 1 and 0, 2 mean end of bitmap and
    // delta. Pixels 1, 2, 3 come out as 0, 3, 1, 2, 3, 0: two bytes a pixel, the most that any
    // length costs.
    void literal(const std::uint8_t* pixels, std::int32_t length) {
        if (length < 3) {
            for (std::int32_t i = 0; i < length; ++i) run(1, pixels + i);
            return;
        }
        out[count++] = 0;
        out[count++] = static_cast<std::uint8_t>(length);
        std::memcpy(out + count, pixels, std::size_t(length));
        count += length;
        if ((length & 1) != 0) out[count++] = 0;
    }
};

// Builds all that precedes the pixels, which start at 1078 with a colour table, 66 with masks and
// 54 otherwise. Fields not set here stay zero, among them the file size, filled in later by
// bmp_file_write, and the colour count, which read_colour_table takes as a full table.
std::vector<std::uint8_t> headers(const PictureView& picture, std::uint32_t bit_count, std::uint32_t compression) {
    const std::uint32_t data_offset = file_header_size + info_size + (picture.depth == 8 ? colour_table_size : 0) +
                                      (picture.depth == 16 ? mask_bytes : 0);
    std::vector<std::uint8_t> bytes(data_offset);
    std::uint8_t* b = bytes.data();
    b[0] = 'B', b[1] = 'M';
    put_le32(b + data_offset_offset, data_offset);
    std::uint8_t* info = b + file_header_size;
    put_le32(info, info_size);
    put_le32(info + 4, static_cast<std::uint32_t>(picture.width));
    put_le32(info + 8, static_cast<std::uint32_t>(picture.height));
    put_le16(info + 12, 1);
    put_le16(info + 14, bit_count);
    put_le32(info + 16, compression);
    std::uint8_t* after = info + info_size;
    if (picture.depth == 16) put_le32(after, 0xf800), put_le32(after + 4, 0x07e0), put_le32(after + 8, 0x001f);
    if (picture.depth == 8) {
        static constexpr Palette black{};
        const Palette& palette = picture.palette != nullptr ? *picture.palette : black;
        for (std::size_t i = 0; i < 256; ++i) {
            after[4 * i] = palette[3 * i + 2], after[4 * i + 1] = palette[3 * i + 1], after[4 * i + 2] = palette[3 * i];
        }
    }
    return bytes;
}

const std::uint8_t* picture_row(const PictureView& picture, std::int32_t y) {
    return picture.pixels + std::int64_t{y} * picture.width * (picture.depth / 8);
}

// Rows bottom first, padded with zeros to whole words. The bytes written.
std::int64_t write_rows(StdioFile& file, const PictureView& picture, std::uint32_t bit_count) {
    const std::int64_t stride = (std::int64_t{bit_count} * picture.width + 31) / 32 * 4;
    // Zeroed once: the copies cover the same leading bytes in each row, so the padding behind them
    // stays zero.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    for (std::int32_t y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* in = picture_row(picture, y);
        if (bit_count == 24) {
            for (std::int32_t x = 0; x < picture.width; ++x)
                std::memcpy(&row[3 * std::size_t(x)], in + 4 * std::size_t(x), 3);
        } else {
            std::memcpy(row.data(), in, std::size_t(picture.width) * (bit_count / 8));
        }
        file.write(row.data(), row.size());
    }
    return stride * picture.height;
}

std::int64_t write_rle8_rows(StdioFile& file, const PictureView& picture) {
    // Room for the worst case of two bytes a pixel, and for the end code added after them.
    std::vector<std::uint8_t> codes(2 * std::size_t(picture.width) + end_of_line_code.size());
    std::int64_t written = 0;
    for (std::int32_t y = picture.height - 1; y >= 0; --y) {
        const std::int32_t count = bmp_rle8_encode_row(picture_row(picture, y), picture.width, codes.data());
        // Picture row 0 is written last and takes the end of bitmap code in place of an end of
        // line.
        const auto& end = y == 0 ? end_of_bitmap_code : end_of_line_code;
        std::memcpy(codes.data() + count, end.data(), end.size());
        file.write(codes.data(), std::size_t(count) + end.size());
        written += count + std::int64_t(end.size());
    }
    return written;
}

}  // namespace

std::int32_t bmp_rle8_encode_row(const std::uint8_t* row, std::int32_t width, std::uint8_t* out) {
    Rle8Emitter emit{out};
    split_runs<1>(row, width, rle8_limits, emit);
    return emit.count;
}

bool bmp_file_write(const char* name, const PictureView& picture, std::int32_t option) {
    const bool rle = picture.depth == 8 && option == 1;
    // A 32-bit picture without alpha is stored in 24 bits. One with alpha is stored as plain 32
    // bits, which has_alpha recognises when the file is read back.
    const std::uint32_t bit_count = picture.depth == 32 && picture.has_alpha == 0 ? 24 : picture.depth;
    const std::uint32_t compression = picture.depth == 16 ? bit_fields : rle ? rle8 : plain;
    const std::vector<std::uint8_t> head = headers(picture, bit_count, compression);
    StdioFile file = StdioFile::for_writing(name);
    if (!file) return false;
    file.write(head.data(), head.size());
    const std::int64_t rows = rle ? write_rle8_rows(file, picture) : write_rows(file, picture, bit_count);
    std::array<std::uint8_t, 4> size{};
    // Known only after the rows, because the length of RLE codes depends on the pixels. For 5 x 2
    // pixels of 24 bits it is 54 + 2 x 16 = 86.
    put_le32(size.data(), static_cast<std::uint32_t>(std::int64_t(head.size()) + rows));
    if (!file.seek(size_offset)) return false;
    file.write(size.data(), size.size());
    return file.close();
}

}  // namespace qzv::graphics2d
