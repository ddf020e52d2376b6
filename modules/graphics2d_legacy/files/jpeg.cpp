#include "jpeg.h"

// libjpeg's header needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "cmyk.h"
#include "decoded_rows.h"
#include "grey_ramp.h"
#include "rgb_row.h"
#include "stdio_file.h"

namespace qzv::graphics2d {
namespace {

constexpr unsigned char marker_start = 0xff;
constexpr unsigned char start_of_image = 0xd8;
constexpr int icc_marker = JPEG_APP0 + 2;
constexpr unsigned int longest_marker = 0xffff;
constexpr JDIMENSION largest_side = 65535;
// The library's own working memory is held to the largest pixel block, so that a hostile header that asks
// for more ends in the library's error rather than in an allocation of gigabytes.
constexpr long largest_working_memory = INT32_MAX;
constexpr std::int32_t highest_option = 100;
constexpr int best_quality = 100;
constexpr int rgb_components = 3;
// More scans than any encoder writes. Each scan is a pass over the whole picture, so a large one of thousands of
// scans would hold a load for a minute.
constexpr int most_scans = 500;
// The library writes a row that starts on a multiple of its vector's size with streaming stores, which pass the
// cache by, so that reading the row back would wait for memory. The row buffer starts this far past a multiple of
// the largest vector instead.
constexpr std::uintptr_t row_vector = 32;
constexpr std::uintptr_t row_phase = 8;

// The standard error manager, except that nothing is printed, a fatal error jumps back to the entry point instead
// of ending the program, and the warnings that the data ended early are noted.
struct JpegError {
    jpeg_error_mgr manager;  // first, so that the library's pointer to it is a pointer to the whole
    void (*standard_emit)(j_common_ptr, int);
    std::jmp_buf jump;
    bool ended_early;
};

JpegError& error_of(j_common_ptr common) { return *reinterpret_cast<JpegError*>(common->err); }

[[noreturn]] void jump_back(j_common_ptr common) { std::longjmp(error_of(common).jump, 1); }

void print_nothing(j_common_ptr /*common*/) {}

// The file ended, or a scan's data ran into the end marker, before the picture did: the rest is not there. Data
// that runs into another marker, most often a restart marker after an interval cut short, leaves a gap that the
// library fills before it goes on from that marker, so the picture is whole but for the gap.
bool data_ended(j_common_ptr common) {
    const int code = common->err->msg_code;
    if (code == JWRN_JPEG_EOF) return true;
    return code == JWRN_HIT_MARKER && common->is_decompressor != 0 &&
           reinterpret_cast<j_decompress_ptr>(common)->unread_marker == JPEG_EOI;
}

void note_warning(j_common_ptr common, int level) {
    if (level < 0 && data_ended(common)) error_of(common).ended_early = true;
    error_of(common).standard_emit(common, level);
}

jpeg_error_mgr* start_errors(JpegError& error) {
    jpeg_std_error(&error.manager);
    error.standard_emit = error.manager.emit_message;
    error.manager.error_exit = jump_back;
    error.manager.emit_message = note_warning;
    error.manager.output_message = print_nothing;
    error.ended_early = false;
    return &error.manager;
}

// The library reports its progress as it reads each scan; past the last scan that an encoder would write, the
// file is refused.
void count_scans(j_common_ptr common) {
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > most_scans) jump_back(common);
}

// What a read makes. It lives outside the frame that the library's errors jump back into, so that the jump
// skips no destructor and the cleanup after it sees every store.
struct JpegRead {
    jpeg_decompress_struct cinfo;
    JpegError error;
    jpeg_progress_mgr progress;
    std::uint8_t* pixels;     // from pixels_alloc
    std::uint8_t* row_block;  // from malloc, for colour pictures
    std::uint8_t* row;        // in row_block: one row of red, green and blue bytes
    JOCTET* profile;          // from malloc, by the library
    unsigned int profile_size;
    std::int32_t width, height, depth;
    int components;
};

bool is_cmyk(const JpegRead& r) { return r.cinfo.out_color_space == JCS_CMYK; }

// The colour space asked of the library and the picture's depth, by the file's colour space; false for the
// spaces that have no picture form and for pictures deeper than the screen.
bool choose_output(JpegRead& r, const ReadContext& context) {
    if (r.cinfo.image_width > largest_side || r.cinfo.image_height > largest_side) return false;
    r.depth = 32;
    r.components = 4;
    switch (r.cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            r.cinfo.out_color_space = JCS_GRAYSCALE;
            r.depth = 8;
            r.components = 1;
            break;
        case JCS_RGB:
        case JCS_YCbCr:
            r.cinfo.out_color_space = JCS_RGB;
            r.components = rgb_components;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            r.cinfo.out_color_space = JCS_CMYK;
            break;
        default:
            return false;
    }
    return r.depth <= context.screen_depth;
}

// Each row into its place in the pixel block, top first; false when the file ends before the last row. Grey and
// CMYK rows are the library's own layout, written where they belong; a colour row comes as red, green and blue
// into the row buffer, still in the cache when it is spread to the picture's four bytes a pixel.
bool read_rows(JpegRead& r) {
    const std::size_t stride = std::size_t(r.width) * std::size_t(r.depth / 8);
    while (r.cinfo.output_scanline < r.cinfo.output_height && !r.error.ended_early) {
        std::uint8_t* const at = r.pixels + stride * r.cinfo.output_scanline;
        JSAMPROW row = r.row != nullptr ? r.row : at;
        if (jpeg_read_scanlines(&r.cinfo, &row, 1) != 1) return false;
        if (r.row != nullptr) rgb_to_bgr0(at, r.row, std::size_t(r.width));
    }
    return !r.error.ended_early;
}

// No object with a destructor lives here: the library's errors jump back to the setjmp.
bool decode(JpegRead& r, std::FILE* file, const ReadContext& context) {
    r.cinfo.err = start_errors(r.error);
    if (setjmp(r.error.jump)) return false;
    jpeg_create_decompress(&r.cinfo);
    r.cinfo.mem->max_memory_to_use = largest_working_memory;
    jpeg_stdio_src(&r.cinfo, file);
    jpeg_save_markers(&r.cinfo, icc_marker, longest_marker);
    jpeg_read_header(&r.cinfo, TRUE);
    // A file of one scan has no more to count, and its rows are read without the monitor's call for each.
    if (jpeg_has_multiple_scans(&r.cinfo) != 0) {
        r.progress.progress_monitor = count_scans;
        r.cinfo.progress = &r.progress;
    }
    if (!choose_output(r, context)) return false;
    if (is_cmyk(r)) jpeg_read_icc_profile(&r.cinfo, &r.profile, &r.profile_size);
    jpeg_calc_output_dimensions(&r.cinfo);
    r.width = static_cast<std::int32_t>(r.cinfo.output_width);
    r.height = static_cast<std::int32_t>(r.cinfo.output_height);
    // Every row is written before the picture is handed on, so the block need not be zeroed.
    r.pixels = pixel_block_unzeroed(r.width, r.height, r.depth).release();
    if (r.pixels == nullptr) return false;
    if (r.components == rgb_components) {
        const std::size_t row_bytes = rgb_components * std::size_t(r.width) + decoded_row_slack;
        r.row_block = static_cast<std::uint8_t*>(std::malloc(row_bytes + row_vector));
        if (r.row_block == nullptr) return false;
        const auto start = reinterpret_cast<std::uintptr_t>(r.row_block);
        r.row = r.row_block + ((row_phase - start) & (row_vector - 1));
    }
    jpeg_start_decompress(&r.cinfo);
    if (r.cinfo.output_components != r.components || !read_rows(r)) return false;
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

// CMYK samples turned into colours, through the file's profile when it has a CMYK one.
void convert_cmyk(const JpegRead& r) {
    const std::size_t count = std::size_t(r.width) * std::size_t(r.height);
    cmyk_to_bgr0(r.pixels, count, std::span<const std::uint8_t>(r.profile, r.profile_size));
}

bool read_header(JpegRead& r, std::FILE* file) {
    r.cinfo.err = start_errors(r.error);
    if (setjmp(r.error.jump)) return false;
    jpeg_create_decompress(&r.cinfo);
    jpeg_stdio_src(&r.cinfo, file);
    jpeg_read_header(&r.cinfo, TRUE);
    return true;
}

struct JpegWrite {
    jpeg_compress_struct cinfo;
    JpegError error;
};

// `rgb` holds one row of red, green and blue bytes. No object with a destructor lives here: the library's
// errors jump back to the setjmp.
bool encode(JpegWrite& w, std::FILE* file, const PictureView& picture, std::int32_t option, std::uint8_t* rgb) {
    w.cinfo.err = start_errors(w.error);
    if (setjmp(w.error.jump)) return false;
    jpeg_create_compress(&w.cinfo);
    jpeg_stdio_dest(&w.cinfo, file);
    w.cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    w.cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    w.cinfo.input_components = rgb_components;
    w.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&w.cinfo);
    if (option >= 0 && option <= highest_option) jpeg_set_quality(&w.cinfo, best_quality - option, TRUE);
    jpeg_start_compress(&w.cinfo, TRUE);
    const bool over_white = picture.depth == 32 && picture.has_alpha != 0;
    while (w.cinfo.next_scanline < w.cinfo.image_height) {
        rgb_row(picture, static_cast<std::int32_t>(w.cinfo.next_scanline), rgb, over_white);
        JSAMPROW row = rgb;
        jpeg_write_scanlines(&w.cinfo, &row, 1);
    }
    jpeg_finish_compress(&w.cinfo);
    return true;
}

bool writable(const PictureView& picture) {
    const bool known_depth =
        (picture.depth == 8 && picture.palette != nullptr) || picture.depth == 16 || picture.depth == 32;
    return known_depth && picture.pixels != nullptr && picture.width > 0 && picture.height > 0;
}

}  // namespace

bool jpeg_file_probe(const char* name) {
    StdioFile file = StdioFile::for_reading(name);
    unsigned char bytes[2];
    return file && file.read_all(bytes, sizeof bytes) && bytes[0] == marker_start && bytes[1] == start_of_image;
}

std::optional<Picture> jpeg_file_read(const char* name, const ReadContext& context) {
    StdioFile file = StdioFile::for_reading(name);
    if (!file) return std::nullopt;
    JpegRead r{};
    std::optional<Picture> picture;
    if (decode(r, file.get(), context)) {
        if (is_cmyk(r)) convert_cmyk(r);
        if (r.depth == 8) set_grey_ramp(context.palette);
        picture.emplace();
        picture->width = r.width;
        picture->height = r.height;
        picture->depth = r.depth;
        picture->pixels.reset(std::exchange(r.pixels, nullptr));
    }
    jpeg_destroy_decompress(&r.cinfo);
    std::free(r.profile);
    std::free(r.row_block);
    pixels_free(r.pixels);
    return picture;
}

bool jpeg_palette_read(const char* name, Palette& palette) {
    StdioFile file = StdioFile::for_reading(name);
    if (!file) return false;
    JpegRead r{};
    const bool grey = read_header(r, file.get()) && r.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    jpeg_destroy_decompress(&r.cinfo);
    if (grey) set_grey_ramp(palette);
    return grey;
}

bool jpeg_file_write(const char* name, const PictureView& picture, std::int32_t option) {
    if (!writable(picture)) return false;
    const std::unique_ptr<std::uint8_t[]> rgb(new (std::nothrow) std::uint8_t[3 * std::size_t(picture.width)]);
    if (rgb == nullptr) return false;
    StdioFile file = StdioFile::for_writing(name);
    if (!file) return false;
    JpegWrite w{};
    const bool written = encode(w, file.get(), picture, option, rgb.get());
    jpeg_destroy_compress(&w.cinfo);
    const bool closed = file.close();
    return written && closed;
}

}  // namespace qzv::graphics2d
