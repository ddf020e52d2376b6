/*
 * Reads TGA files into pictures and writes them back, plain or run-length packed. Reading goes in
 * file order: header, image ID, colour map, then pixels, each step leaving the file where the next
 * begins, while a Placer turns the file's pixel order into the picture's top-first rows. Writing
 * picks a pixel form by depth and sends rows bottom first, through split_runs when packets are
 * asked for. A file cut within its pixels still gives a picture, but one cut earlier gives none.
 */
#include "tga.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "common/files/little_endian.h"
#include "common/graphics/pixels.h"
#include "run_splitter.h"

namespace qzv::graphics2d {
namespace {

using qzv::files::le16;
using qzv::files::put_le16;

constexpr std::size_t header_size = 18;
constexpr std::int32_t palette_entries = 256;
constexpr std::uint8_t packet_is_run = 0x80, packet_count = 0x7f;
// Values after read_header has shifted the descriptor byte right by 4, so they stand for its bits
// 4 and 5.
constexpr std::uint8_t origin_right = 1, origin_top = 2;

enum ImageType : std::uint8_t {
    mapped = 1,
    true_colour = 2,
    grey = 3,
    mapped_rle = 9,
    true_colour_rle = 10,
    grey_rle = 11
};

// read_header fills this by position, so the order of the fields must match its list.
struct Header {
    std::uint8_t id_length = 0, map_type = 0, type = 0;
    std::int32_t map_first = 0, map_length = 0, entry_bits = 0;
    std::int32_t width = 0, height = 0, pixel_bits = 0;
    std::uint8_t origin = 0;
};

// Fifteen-bit values take the room of sixteen.
std::int32_t stored_bits(std::int32_t bits) { return bits == 15 ? 16 : bits; }

bool colour_mapped(std::uint8_t type) { return type == mapped || type == mapped_rle; }
bool greys(std::uint8_t type) { return type == grey || type == grey_rle; }
// Holds for types that fits() has let through; a larger unknown type would also pass this test.
bool run_length(std::uint8_t type) { return type >= mapped_rle; }

// The gate for everything after it: later code relies on whole-byte pixel sizes, on a type that
// agrees with them, and on a map that stays inside the palette.
bool fits(const Header& h) {
    if (h.map_type > 1) return false;
    if (colour_mapped(h.type) && h.map_type != 1) return false;
    const bool true_colour_type = h.type == true_colour || h.type == true_colour_rle;
    if (h.pixel_bits == 8) {
        if (!colour_mapped(h.type) && !greys(h.type)) return false;
    } else if (h.pixel_bits == 16 || h.pixel_bits == 24 || h.pixel_bits == 32) {
        if (!true_colour_type) return false;
    } else {
        return false;
    }
    if (h.map_type == 1) {
        // Keeps read_colour_map inside the palette: first 16 with length 240 just fits, first 17
        // with 240 is refused. This is checked for true-colour files as well, whose map is merely
        // skipped.
        if (h.map_length < 1 || h.map_first + h.map_length > palette_entries) return false;
        if (h.entry_bits != 16 && h.entry_bits != 24 && h.entry_bits != 32) return false;
    }
    return true;
}

std::optional<Header> read_header(StdioFile& file) {
    std::array<std::uint8_t, header_size> b{};
    // A file that did not open reads 0 bytes and fails here, so callers need not test it first.
    if (!file.read_all(b.data(), b.size())) return {};
    Header h{b[0],
             b[1],
             b[2],
             le16(&b[3]),
             le16(&b[5]),
             stored_bits(b[7]),
             le16(&b[12]),
             le16(&b[14]),
             stored_bits(b[16]),
             static_cast<std::uint8_t>((b[17] >> 4) & 3)};
    if (!fits(h)) return {};
    return h;
}

// After the image ID: the colour map of a colour-mapped file into the palette (entry 0 black, the map's range
// from it, the rest kept), the grey ramp for a grey one; another file's map is skipped. False, with the palette
// untouched, when the map is cut short.
bool read_colour_map(StdioFile& file, const Header& h, Palette& palette) {
    const std::size_t entry_bytes = std::size_t(h.entry_bits) / 8;
    // Without a map the entry size is unchecked, so it must not count towards the bytes to skip.
    const std::size_t map_bytes = h.map_type == 1 ? entry_bytes * std::size_t(h.map_length) : 0;
    if (greys(h.type)) {
        for (std::size_t i = 0; i < 256; ++i)
            palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = std::uint8_t(i);
    }
    if (!colour_mapped(h.type)) return file.seek(std::int64_t(map_bytes), SEEK_CUR);
    // Read whole into a buffer of its own before the palette is changed, which is what leaves the
    // palette as it was after a short read.
    std::vector<std::uint8_t> map(map_bytes);
    if (!file.read_all(map.data(), map.size())) return false;
    // Done before the loop, so that a map starting at entry 0 replaces the black.
    palette[0] = palette[1] = palette[2] = 0;
    for (std::size_t k = 0; k < std::size_t(h.map_length); ++k) {
        const std::uint8_t* e = map.data() + k * entry_bytes;
        std::uint8_t* p = palette.data() + 3 * (std::size_t(h.map_first) + k);
        if (entry_bytes == 2) {
            // Each 5-bit part lands in the top of its byte with the low three bits 0: 0x7c00 gives
            // red 0xf8, green 0 and blue 0.
            const std::uint16_t v = le16(e);
            p[0] = (v >> 7) & 0xf8, p[1] = (v >> 2) & 0xf8, p[2] = (v << 3) & 0xf8;
        } else {
            // Entries are stored blue first; the fourth byte of a 32-bit entry is ignored.
            p[0] = e[2], p[1] = e[1], p[2] = e[0];
        }
    }
    return true;
}

std::int32_t depth_of(std::int32_t pixel_bits) { return pixel_bits == 24 ? 32 : pixel_bits; }

// One pixel as the file stores it into the picture's form: 5-5-5 moves up to 5-6-5 (bit 15 dropped), 24-bit
// pixels get an alpha byte of 0.
void put_pixel(const std::uint8_t* in, std::size_t in_bytes, std::uint8_t* out) {
    if (in_bytes == 2) {
        const std::uint16_t v = le16(in);
        // Red and green move up one bit and blue stays, leaving green's new low bit 0: 0x7fff
        // becomes 0xffdf.
        put_le16(out, static_cast<std::uint32_t>((v & 0x7fe0) << 1 | (v & 0x001f)));
    } else if (in_bytes == 3) {
        std::memcpy(out, in, 3);
        out[3] = 0;
    } else {
        std::memcpy(out, in, in_bytes);
    }
}

// Where each pixel of the file lands, in file order: rows come bottom first unless the origin is at the top,
// and run right to left when it is at the right. Placing them there spares a second pass over the picture.
class Placer {
public:
    // Keeps a bare pointer into the picture, whose pixels must outlive it. Width and height must
    // be above 0, as tga_file_read makes sure.
    Placer(Picture& picture, std::uint8_t origin)
        : pixels_(picture.pixels.get()),
          width_(picture.width),
          height_(picture.height),
          pixel_bytes_(std::size_t(picture.depth) / 8),
          top_((origin & origin_top) != 0),
          right_((origin & origin_right) != 0) {
        start_row();
    }
    bool done() const { return row_ == height_; }
    // Must not be called once done() is true, as the row pointer then no longer moves on. In a 3 x
    // 2 picture with origin 0 the first pixel lands in row 1, column 0; with origin_right set it
    // lands in column 2 of that row.
    std::uint8_t* next() {
        std::uint8_t* at = line_ + std::size_t(right_ ? width_ - 1 - column_ : column_) * pixel_bytes_;
        if (++column_ == width_) {
            column_ = 0;
            ++row_;
            start_row();
        }
        return at;
    }

private:
    void start_row() {
        if (done()) return;
        const std::int64_t y = top_ ? row_ : height_ - 1 - row_;
        line_ = pixels_ + std::size_t(y) * std::size_t(width_) * pixel_bytes_;
    }

    std::uint8_t* pixels_;
    std::uint8_t* line_ = nullptr;
    std::int32_t width_, height_;
    std::size_t pixel_bytes_;
    bool top_, right_;
    std::int32_t row_ = 0, column_ = 0;
};

// Rows in file order; a cut row keeps zeros for what is missing, and decoding stops.
void decode_plain(StdioFile& file, Placer& place, std::int32_t width, std::size_t in_bytes) {
    std::vector<std::uint8_t> row(std::size_t(width) * in_bytes);
    while (!place.done()) {
        // Without this, a short read would leave the previous row's pixels in the missing part.
        std::fill(row.begin(), row.end(), 0);
        const std::size_t got = file.read(row.data(), row.size());
        for (std::size_t x = 0; x < std::size_t(width); ++x) put_pixel(&row[x * in_bytes], in_bytes, place.next());
        // The rows not reached keep the zeros that pixel_block gave them.
        if (got < row.size()) return;
    }
}

// Packets over the whole picture, from row to row; what passes the picture is dropped, and the end of the file
// ends the picture.
void decode_packets(ByteStream& in, Placer& place, std::size_t in_bytes) {
    std::array<std::uint8_t, 4> value{};
    while (!place.done()) {
        const int head = in.next();
        if (head == ByteStream::end_of_file) return;
        const bool run = (head & packet_is_run) != 0;
        // A run's pixel is read once and placed repeatedly, while literals are read one by one in
        // the loop.
        if (run && in.take(value.data(), in_bytes) < in_bytes) return;
        // The low seven bits hold the count less one, hence `<=`: 0x82 is a run of three pixels,
        // 0x02 three literal ones.
        for (int k = 0; k <= (head & packet_count) && !place.done(); ++k) {
            if (!run && in.take(value.data(), in_bytes) < in_bytes) return;
            put_pixel(value.data(), in_bytes, place.next());
        }
    }
}

}  // namespace

// The format opens with no signature, so the probe rests on whether the header's fields agree with
// each other.
bool tga_file_probe(const char* name) {
    StdioFile file = StdioFile::for_reading(name);
    return read_header(file).has_value();
}

std::optional<Picture> tga_file_read(const char* name, const ReadContext& context) {
    StdioFile file = StdioFile::for_reading(name);
    const std::optional<Header> h = read_header(file);
    // Tested before the palette is touched, so a picture refused here leaves it alone. The probe
    // accepts an empty picture; this does not.
    if (!h || h->width == 0 || h->height == 0 || h->pixel_bits > context.screen_depth) return {};
    // The length is a single byte, so 255 holds the longest ID.
    std::array<char, 255> id{};
    if (!file.read_all(id.data(), h->id_length)) return {};
    if (!read_colour_map(file, *h, context.palette)) return {};

    Picture picture;
    picture.width = h->width;
    picture.height = h->height;
    picture.depth = depth_of(h->pixel_bits);
    picture.has_alpha = h->pixel_bits == 32 ? 1 : 0;
    // The ID need not end in a zero, so the search for one is bounded by its length.
    picture.description.assign(id.data(), strnlen(id.data(), h->id_length));
    // Zeroed, because a cut file may leave pixels that no decoder writes.
    picture.pixels = pixel_block(picture.width, picture.height, picture.depth);
    if (!picture.pixels) return {};
    Placer place(picture, h->origin);
    const std::size_t in_bytes = std::size_t(h->pixel_bits) / 8;
    if (run_length(h->type)) {
        // Made after the map has been read, so that the stream starts at the first packet.
        ByteStream in(file);
        decode_packets(in, place, in_bytes);
    } else {
        decode_plain(file, place, picture.width, in_bytes);
    }
    return picture;
}

bool tga_palette_read(const char* name, Palette& palette) {
    StdioFile file = StdioFile::for_reading(name);
    const std::optional<Header> h = read_header(file);
    // The ID must be skipped first, since read_colour_map starts at the current position.
    return h && h->pixel_bits == 8 && file.seek(std::int64_t{h->id_length}, SEEK_CUR) &&
           read_colour_map(file, *h, palette);
}

namespace {

// Seven bits of count less one reach 128 pixels.
constexpr RunLimits packet_limits{128, 128};
constexpr std::uint8_t alpha_bits = 8;

// The pixel forms of the file: from `in` bytes of the picture to `out` bytes of the file.
struct Index8 {
    static constexpr std::size_t in = 1, out = 1;
    static void put(const std::uint8_t* s, std::uint8_t* d) { d[0] = s[0]; }
};
struct Rgb565As24 {
    static constexpr std::size_t in = 2, out = 3;
    static void put(const std::uint8_t* s, std::uint8_t* d) {
        const graphics::Rgb c = graphics::rgb565_components(le16(s));
        d[0] = c.b, d[1] = c.g, d[2] = c.r;
    }
};
struct Bgra32As24 {
    static constexpr std::size_t in = 4, out = 3;
    // The picture already has blue first, so dropping the fourth byte is enough.
    static void put(const std::uint8_t* s, std::uint8_t* d) { std::memcpy(d, s, 3); }
};
struct Bgra32 {
    static constexpr std::size_t in = 4, out = 4;
    static void put(const std::uint8_t* s, std::uint8_t* d) { std::memcpy(d, s, 4); }
};

template <class Form>
void form_row(const PictureView& picture, std::int32_t y, std::uint8_t* out) {
    const std::uint8_t* in = picture.pixels + std::int64_t{y} * picture.width * std::int64_t(Form::in);
    for (std::size_t x = 0; x < std::size_t(picture.width); ++x) Form::put(in + x * Form::in, out + x * Form::out);
}

template <class Form>
bool write_plain(StdioFile& file, const PictureView& picture) {
    std::vector<std::uint8_t> row(std::size_t(picture.width) * Form::out);
    bool written = true;
    for (std::int32_t y = picture.height - 1; y >= 0; --y) {
        form_row<Form>(picture, y, row.data());
        // Keeping just the last result loses nothing, as StdioFile::write goes on returning false
        // after a short write.
        written = file.write(row.data(), row.size());
    }
    return written;
}

// A run: its count with the top bit and one pixel; literals: their count and the pixels.
template <std::size_t Size>
struct PacketEmitter {
    // Nothing checks the room here; write_packets sizes the buffer for the worst row.
    std::uint8_t* out;
    std::size_t count = 0;
    void run(std::int32_t length, const std::uint8_t* pixel) {
        // The length must be 1 to 128: a run of 5 gives 0x84, one of 128 gives 0xff.
        out[count++] = static_cast<std::uint8_t>(packet_is_run | (length - 1));
        std::memcpy(out + count, pixel, Size);
        count += Size;
    }
    void literal(const std::uint8_t* pixels, std::int32_t length) {
        out[count++] = static_cast<std::uint8_t>(length - 1);
        std::memcpy(out + count, pixels, std::size_t(length) * Size);
        count += std::size_t(length) * Size;
    }
};

template <class Form>
bool write_packets(StdioFile& file, const PictureView& picture) {
    std::vector<std::uint8_t> row(std::size_t(picture.width) * Form::out);
    // Each packet holds at least one pixel, so a header byte a pixel is the most that a row can need.
    std::vector<std::uint8_t> packets(std::size_t(picture.width) * (Form::out + 1));
    bool written = true;
    for (std::int32_t y = picture.height - 1; y >= 0; --y) {
        form_row<Form>(picture, y, row.data());
        PacketEmitter<Form::out> emit{packets.data()};
        // Each row is split on its own, so no packet crosses into the next. Seven 24-bit pixels,
        // five equal and then two different, make a run of 4 bytes and a literal packet of 7: 11
        // of the 28 bytes set aside.
        split_runs<Form::out>(row.data(), picture.width, packet_limits, emit);
        written = file.write(packets.data(), emit.count);
    }
    return written;
}

std::array<std::uint8_t, header_size> header_of(const PictureView& picture, bool packets) {
    std::array<std::uint8_t, header_size> b{};
    const bool indexed = picture.depth == 8;
    const bool alpha = picture.depth == 32 && picture.has_alpha != 0;
    b[1] = indexed ? 1 : 0;
    b[2] = indexed ? (packets ? mapped_rle : mapped) : (packets ? true_colour_rle : true_colour);
    put_le16(&b[5], indexed ? palette_entries : 0);
    b[7] = indexed ? 24 : 0;
    put_le16(&b[12], static_cast<std::uint32_t>(picture.width));
    put_le16(&b[14], static_cast<std::uint32_t>(picture.height));
    b[16] = indexed ? 8 : alpha ? 32 : 24;
    // Origin bits stay 0 either way, which means bottom row first and left to right, the order in
    // which the row writers go.
    b[17] = alpha ? alpha_bits : 0;
    return b;
}

template <class Form>
bool write_pixels(StdioFile& file, const PictureView& picture, bool packets) {
    return packets ? write_packets<Form>(file, picture) : write_plain<Form>(file, picture);
}

}  // namespace

bool tga_file_write(const char* name, const PictureView& picture, std::int32_t option) {
    const bool packets = option == 1;
    StdioFile file = StdioFile::for_writing(name);
    if (!file) return false;
    const auto header = header_of(picture, packets);
    // Results are not looked at from here on, because close() reports any short write.
    file.write(header.data(), header.size());
    if (picture.depth == 8) {
        static constexpr Palette black{};
        // An indexed picture without a palette is written with an all-black map.
        const Palette& palette = picture.palette != nullptr ? *picture.palette : black;
        std::array<std::uint8_t, std::size_t{3} * palette_entries> map{};
        for (std::size_t i = 0; i < std::size_t(palette_entries); ++i) {
            map[3 * i] = palette[3 * i + 2], map[3 * i + 1] = palette[3 * i + 1], map[3 * i + 2] = palette[3 * i];
        }
        file.write(map.data(), map.size());
        write_pixels<Index8>(file, picture, packets);
    } else if (picture.depth == 16) {
        write_pixels<Rgb565As24>(file, picture, packets);
    } else if (picture.has_alpha != 0) {
        // This form and the next step four bytes a pixel, so the depth must be 32 by now.
        write_pixels<Bgra32>(file, picture, packets);
    } else {
        write_pixels<Bgra32As24>(file, picture, packets);
    }
    return file.close();
}

}  // namespace qzv::graphics2d
