#include "png.h"

#include <libpng16/png.h>

#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "decoded_rows.h"
#include "grey_ramp.h"
#include "rgb_row.h"
#include "stdio_file.h"

namespace qzv::graphics2d {
namespace {

constexpr std::size_t signature_bytes = 8;
constexpr png_uint_32 largest_side = 65535;
constexpr png_uint_32 filler_alpha = 0;
constexpr int default_level = -1;  // zlib's own choice
constexpr int largest_level = 9;
constexpr int palette_entries = 256;
constexpr int written_bit_depth = 8;
constexpr int no_colour_type = -1;

// What a read makes. It lives outside the frame that libpng's errors jump back into, so that the jump skips no
// destructor and the cleanup after it sees every store.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint8_t* pixels = nullptr;  // from pixels_alloc
    png_bytep* rows = nullptr;       // from calloc
    std::uint8_t* row = nullptr;     // from malloc: one row as the file orders it, for the rows converted here
    std::int32_t width = 0, height = 0, depth = 8;
    std::uint8_t has_alpha = 0;
    int colour_type = 0;
    int row_bytes = 0;  // a pixel's bytes in `row`; 0 when the library writes the picture's own layout
};

bool create_reader(PngRead& r) {
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (r.png != nullptr) r.info = png_create_info_struct(r.png);
    return r.info != nullptr;
}

void release(PngRead& r) {
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    std::free(static_cast<void*>(r.rows));
    std::free(r.row);
    pixels_free(r.pixels);
}

bool has_signature(StdioFile& file) {
    png_byte bytes[signature_bytes];
    return file && file.read_all(bytes, signature_bytes) && png_sig_cmp(bytes, 0, signature_bytes) == 0;
}

// Everything up to the first image data. libpng's errors jump out of here to the caller's return point.
void start_reading(PngRead& r, std::FILE* file) {
    png_init_io(r.png, file);
    png_set_sig_bytes(r.png, signature_bytes);
    png_set_user_limits(r.png, largest_side, largest_side);
    png_read_info(r.png, r.info);
    r.width = static_cast<std::int32_t>(png_get_image_width(r.png, r.info));
    r.height = static_cast<std::int32_t>(png_get_image_height(r.png, r.info));
    r.colour_type = png_get_color_type(r.png, r.info);
}

// The transforms that make each colour type come out in the picture's own layout, and the depth that it gets. Rows
// of red, green and blue, with or without alpha, that come one at a time are left in the file's order, and are
// turned into the picture's here, faster than the library's own byte-at-a-time transforms do it.
void set_transforms(PngRead& r) {
    const int bits = png_get_bit_depth(r.png, r.info);
    if (bits == 16) png_set_strip_16(r.png);
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    r.depth = 32;
    r.has_alpha = 0;
    r.row_bytes = 0;
    switch (r.colour_type) {
        case PNG_COLOR_TYPE_GRAY:
            png_set_expand_gray_1_2_4_to_8(r.png);
            r.depth = 8;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:  // red, green and blue alike, so their order does not matter
            png_set_expand_gray_1_2_4_to_8(r.png);
            png_set_gray_to_rgb(r.png);
            r.has_alpha = 1;
            break;
        case PNG_COLOR_TYPE_RGB:
            if (interlaced) {
                png_set_bgr(r.png);
                png_set_filler(r.png, filler_alpha, PNG_FILLER_AFTER);
            } else {
                r.row_bytes = 3;
            }
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            if (interlaced) {
                png_set_bgr(r.png);
            } else {
                r.row_bytes = 4;
            }
            r.has_alpha = 1;
            break;
        default:  // palette
            if (bits < 8) png_set_packing(r.png);
            r.depth = 8;
            break;
    }
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
}

// Each row through `row` into its place, top first, turned into the picture's pixels while it is in the cache.
void read_converted_rows(PngRead& r, std::size_t stride) {
    for (std::int32_t y = 0; y < r.height; ++y) {
        png_read_row(r.png, r.row, nullptr);
        std::uint8_t* const to = r.pixels + std::size_t(y) * stride;
        if (r.row_bytes == 3) {
            rgb_to_bgr0(to, r.row, std::size_t(r.width));
        } else {
            rgba_to_bgra(to, r.row, std::size_t(r.width));
        }
    }
}

// No object with a destructor lives here: libpng's errors jump back to the setjmp.
bool decode(PngRead& r, std::FILE* file, const ReadContext& context) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    start_reading(r, file);
    set_transforms(r);
    const std::size_t stride = std::size_t(r.width) * std::size_t(r.depth / 8);
    const std::size_t file_row = r.row_bytes != 0 ? std::size_t(r.width) * std::size_t(r.row_bytes) : stride;
    if (r.depth > context.screen_depth || png_get_rowbytes(r.png, r.info) != file_row) return false;
    // One pass writes every row whole, or stops with an error before the picture is handed on, so its block need
    // not be zeroed; the passes of an interlaced file each write only their own pixels.
    const bool one_pass = png_get_interlace_type(r.png, r.info) == PNG_INTERLACE_NONE;
    r.pixels = (one_pass ? pixel_block_unzeroed : pixel_block)(r.width, r.height, r.depth).release();
    if (r.pixels == nullptr) return false;
    if (r.row_bytes != 0) {
        r.row = static_cast<std::uint8_t*>(std::malloc(file_row + decoded_row_slack));
        if (r.row == nullptr) return false;
        read_converted_rows(r, stride);
    } else {
        r.rows = static_cast<png_bytep*>(std::calloc(std::size_t(r.height), sizeof(png_bytep)));
        if (r.rows == nullptr) return false;
        for (std::int32_t y = 0; y < r.height; ++y) r.rows[y] = r.pixels + std::size_t(y) * stride;
        png_read_image(r.png, r.rows);
    }
    png_read_end(r.png, nullptr);
    return true;
}

bool read_info(PngRead& r, std::FILE* file) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    start_reading(r, file);
    return true;
}

// The grey ramp, or the file's palette entries over the first ones; false for the true-colour types.
bool take_palette(const PngRead& r, Palette& palette) {
    if (r.colour_type == PNG_COLOR_TYPE_GRAY) {
        set_grey_ramp(palette);
        return true;
    }
    png_colorp entries = nullptr;
    int count = 0;
    if (r.colour_type != PNG_COLOR_TYPE_PALETTE || png_get_PLTE(r.png, r.info, &entries, &count) == 0) return false;
    for (int i = 0; i < count && i < palette_entries; ++i) {
        palette[3 * std::size_t(i)] = entries[i].red;
        palette[3 * std::size_t(i) + 1] = entries[i].green;
        palette[3 * std::size_t(i) + 2] = entries[i].blue;
    }
    return true;
}

struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

int colour_type_for(const PictureView& picture) {
    switch (picture.depth) {
        case 8:
            return picture.palette == nullptr ? no_colour_type : PNG_COLOR_TYPE_PALETTE;
        case 16:
            return PNG_COLOR_TYPE_RGB;
        case 32:
            return picture.has_alpha != 0 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        default:
            return no_colour_type;
    }
}

void set_palette(const PngWrite& w, const Palette& palette) {
    png_color entries[palette_entries];
    for (std::size_t i = 0; i < palette_entries; ++i) {
        entries[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    }
    png_set_PLTE(w.png, w.info, entries, palette_entries);
}

// `rgb` holds one row of red, green and blue bytes for 16-bit pictures. No object with a destructor lives
// here: libpng's errors jump back to the setjmp.
bool encode(const PngWrite& w, std::FILE* file, const PictureView& picture, int level, std::uint8_t* rgb) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, file);
    png_set_compression_level(w.png, level);
    png_set_IHDR(w.png, w.info, png_uint_32(picture.width), png_uint_32(picture.height), written_bit_depth,
                 colour_type_for(picture), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.depth == 8) set_palette(w, *picture.palette);
    png_write_info(w.png, w.info);
    if (picture.depth == 32) {
        png_set_bgr(w.png);
        if (picture.has_alpha == 0) png_set_filler(w.png, filler_alpha, PNG_FILLER_AFTER);
    }
    const std::size_t stride = std::size_t(picture.width) * std::size_t(picture.depth / 8);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        if (picture.depth == 16) {
            rgb_row(picture, y, rgb, false);
            png_write_row(w.png, rgb);
        } else {
            png_write_row(w.png, picture.pixels + std::size_t(y) * stride);
        }
    }
    png_write_end(w.png, w.info);
    return true;
}

}  // namespace

bool png_file_probe(const char* name) {
    StdioFile file = StdioFile::for_reading(name);
    return has_signature(file);
}

std::optional<Picture> png_file_read(const char* name, const ReadContext& context) {
    StdioFile file = StdioFile::for_reading(name);
    if (!has_signature(file)) return std::nullopt;
    PngRead r;
    std::optional<Picture> picture;
    if (create_reader(r) && decode(r, file.get(), context)) {
        if (r.depth == 8) take_palette(r, context.palette);
        picture.emplace();
        picture->width = r.width;
        picture->height = r.height;
        picture->depth = r.depth;
        picture->has_alpha = r.has_alpha;
        picture->pixels.reset(std::exchange(r.pixels, nullptr));
    }
    release(r);
    return picture;
}

bool png_palette_read(const char* name, Palette& palette) {
    StdioFile file = StdioFile::for_reading(name);
    if (!has_signature(file)) return false;
    PngRead r;
    const bool read = create_reader(r) && read_info(r, file.get()) && take_palette(r, palette);
    release(r);
    return read;
}

bool png_file_write(const char* name, const PictureView& picture, std::int32_t level) {
    if (colour_type_for(picture) == no_colour_type || picture.pixels == nullptr || picture.width <= 0 ||
        picture.height <= 0) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> rgb;
    if (picture.depth == 16) {
        rgb.reset(new (std::nothrow) std::uint8_t[3 * std::size_t(picture.width)]);
        if (rgb == nullptr) return false;
    }
    StdioFile file = StdioFile::for_writing(name);
    if (!file) return false;
    PngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png != nullptr) w.info = png_create_info_struct(w.png);
    const int zlib_level = level >= 0 && level <= largest_level ? level : default_level;
    const bool written = w.info != nullptr && encode(w, file.get(), picture, zlib_level, rgb.get());
    png_destroy_write_struct(&w.png, &w.info);
    const bool closed = file.close();
    return written && closed;
}

}  // namespace qzv::graphics2d
