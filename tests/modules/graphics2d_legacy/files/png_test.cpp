/*
 * Checks the PNG reader, palette reader and writer against an outside converter, libpng itself and
 * files built chunk by chunk. Colours are compared as 8-bit RGBA rows, while the test of colour
 * rows compares the picture's raw bytes with those from libpng's own transforms. A test that needs
 * a file from the converter stops when the conversion fails. The fixture's palette is both an
 * input for writing and an output of reading, so the test that looks for entries left alone fills
 * it with a known value beforehand.
 */
#include "png.h"

#include <libpng16/png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "byte_difference.h"
#include "files_support.h"
#include "picture_rgba.h"

namespace qzv::test::files {
namespace {

using graphics2d::ReadContext;

// The 8 signature bytes are followed by the header chunk's length and type, 4 bytes each, then
// width and height, 4 bytes each: 8 + 8 + 8 = 24. The colour type is the next byte.
constexpr std::size_t ihdr_bit_depth = 24;
constexpr std::size_t ihdr_colour_type = 25;
constexpr std::uint8_t untouched = 0x5a;
// The alpha is a ramp along the row, i / w for column i, so the files hold partly clear pixels and
// not only 0 and 255.
const std::string rose_with_alpha = "rose: \\( +clone -fx i/w \\) -alpha off -compose CopyOpacity -composite";

struct Converted {
    const char* what;
    std::string arguments;
    int bit_depth, colour_type;  // as the file's header must say, so that the case tests what it names
    std::int32_t depth;
    std::uint8_t has_alpha;
    int tolerance;  // 16-bit samples that the converter rounds and the reader cuts
};

// The palette 4 case asks for 2 bits, but twelve colours need more, and the file must say 4.
const std::vector<Converted> converted = {
    {"grey 1", "rose: -colorspace gray -threshold 50% -define png:color-type=0 -define png:bit-depth=1", 1, 0, 8, 0, 0},
    {"grey 8", "rose: -colorspace gray -define png:color-type=0 -define png:bit-depth=8", 8, 0, 8, 0, 0},
    {"grey 16", "rose: -colorspace gray -depth 16 -define png:color-type=0 -define png:bit-depth=16", 16, 0, 8, 0, 1},
    {"palette 4", "rose: -colors 12 -type Palette -define png:bit-depth=2", 4, 3, 8, 0, 0},
    {"palette 8", "rose: -colors 200 -define png:color-type=3 -define png:bit-depth=8", 8, 3, 8, 0, 0},
    {"rgb 8", "rose: -define png:color-type=2", 8, 2, 32, 0, 0},
    {"rgb 16", "rose: -depth 16 -define png:color-type=2 -define png:bit-depth=16", 16, 2, 32, 0, 0},
    {"rgb interlaced", "rose: -define png:color-type=2 -interlace PNG", 8, 2, 32, 0, 0},
    {"rgba 8", rose_with_alpha + " -define png:color-type=6", 8, 6, 32, 1, 0},
    {"rgba 16", rose_with_alpha + " -depth 16 -define png:color-type=6 -define png:bit-depth=16", 16, 6, 32, 1, 1},
    {"grey alpha 8", rose_with_alpha + " -colorspace gray -define png:color-type=4", 8, 4, 32, 1, 0},
};

TEST_F(Codecs, PngReadsWhatTheConverterWrites) {
    for (const Converted& c : converted) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(convert(c.arguments + " in.png"));
        const std::vector<std::uint8_t> file = read_bytes("in.png");
        // The converter may choose another format than the arguments ask for. Stopping here keeps
        // a case from passing on a file of some other kind.
        ASSERT_EQ(file[ihdr_bit_depth], c.bit_depth);
        ASSERT_EQ(file[ihdr_colour_type], c.colour_type);
        const auto picture = graphics2d::png_file_read(path("in.png").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->depth, c.depth);
        EXPECT_EQ(picture->has_alpha, c.has_alpha);
        // largest_difference gives 256 for unequal sizes, which is above every tolerance in the
        // table, so a picture of the wrong size fails as well.
        EXPECT_LE(largest_difference(rgba(*picture, palette), rgba_of("in.png")), c.tolerance);
        // rgba puts 255 in place of the fourth byte when there is no alpha, so the comparison
        // above cannot see it; the reader must leave 0 there.
        if (c.depth == 32 && c.has_alpha == 0) {
            EXPECT_EQ(picture->pixels.get()[3], 0);
        }
    }
}

TEST_F(Codecs, PngGreyIsItsOwnRampAndPaletteEntriesBeyondTheFileStay) {
    ASSERT_TRUE(
        convert("rose: -colorspace gray -threshold 50% -define png:color-type=0 -define png:bit-depth=1 g.png"));
    ASSERT_TRUE(convert("rose: -colors 12 -type Palette -define png:bit-depth=2 p.png"));
    ASSERT_TRUE(convert("rose: in.png"));

    // Every byte is marked so that a check can tell an entry that the reader wrote from one that
    // it left.
    palette.fill(untouched);
    const auto grey = graphics2d::png_file_read(path("g.png").c_str(), ReadContext{8, palette});
    ASSERT_TRUE(grey.has_value());
    for (std::int64_t i = 0; i < std::int64_t{grey->width} * grey->height; ++i) {
        // One-bit samples are spread to the full range, 1 becoming 255, because the pixel is an
        // index into a grey ramp.
        ASSERT_TRUE(grey->pixels.get()[i] == 0 || grey->pixels.get()[i] == 255);
    }
    EXPECT_EQ(palette[3 * 200 + 0], 200);
    EXPECT_EQ(palette[3 * 200 + 2], 200);

    palette.fill(untouched);
    const auto indexed = graphics2d::png_file_read(path("p.png").c_str(), ReadContext{8, palette});
    ASSERT_TRUE(indexed.has_value());
    const std::vector<std::uint8_t> file = read_bytes("p.png");
    const std::size_t entries = 13;  // the converter's palette holds one spare entry
    EXPECT_EQ(std::vector<std::uint8_t>(palette.begin() + 3 * entries, palette.end()),
              std::vector<std::uint8_t>(palette.size() - 3 * entries, untouched));

    // read starts from the same mark as palette did, so the two can be compared whole, the entries
    // beyond the file's included.
    Palette read{};
    read.fill(untouched);
    EXPECT_TRUE(graphics2d::png_palette_read(path("p.png").c_str(), read));
    EXPECT_EQ(read, palette);
    EXPECT_TRUE(graphics2d::png_palette_read(path("g.png").c_str(), read));
    EXPECT_EQ(read[3 * 77 + 1], 77);
    const Palette before = read;
    EXPECT_FALSE(graphics2d::png_palette_read(path("in.png").c_str(), read));
    EXPECT_EQ(read, before);
}

TEST_F(Codecs, PngDeeperThanTheScreenIsRefused) {
    ASSERT_TRUE(convert("rose: -define png:color-type=2 rgb.png"));
    ASSERT_TRUE(convert(rose_with_alpha + " -colorspace gray -define png:color-type=4 ga.png"));
    ASSERT_TRUE(convert("rose: -colorspace gray -define png:color-type=0 g.png"));
    ASSERT_TRUE(convert("rose: -colors 200 -define png:color-type=3 p.png"));
    const struct {
        const char* name;
        std::int32_t screen_depth;
        bool read;
    } cases[] = {{"rgb.png", 8, false}, {"rgb.png", 16, false}, {"ga.png", 16, false},
                 {"rgb.png", 32, true}, {"g.png", 8, true},     {"p.png", 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.screen_depth));
        EXPECT_EQ(graphics2d::png_file_read(path(c.name).c_str(), ReadContext{c.screen_depth, palette}).has_value(),
                  c.read);
    }
}

// Three pixels of each depth and the colours that the converter must find in the file.
struct Written {
    std::int32_t depth;
    std::uint8_t has_alpha;
    std::vector<std::uint8_t> pixels;
    int colour_type;
    std::vector<std::uint8_t> rgba;
};

TEST_F(Codecs, PngWritesWhatTheConverterReads) {
    palette[3 * 1 + 0] = 10, palette[3 * 1 + 1] = 20, palette[3 * 1 + 2] = 30;
    palette[3 * 255 + 0] = 250;
    // At 16 bits the writer fills the low bits with 0: 0xf81f has red and blue at 31, and 31 << 3
    // is 0xf8, not the 0xff that the tests' rgba helper would give. At 32 bits without alpha the
    // fourth bytes 4, 8 and 12 are ignored; with alpha they are the file's alpha.
    const std::vector<Written> cases = {
        {8, 0, {1, 255, 0}, 3, {10, 20, 30, 255, 250, 0, 0, 255, 0, 0, 0, 255}},
        {16, 0, {0x1f, 0xf8, 0xe0, 0x07, 0xff, 0xff}, 2, {0xf8, 0, 0xf8, 255, 0, 0xfc, 0, 255, 0xf8, 0xfc, 0xf8, 255}},
        {32, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, {3, 2, 1, 255, 7, 6, 5, 255, 11, 10, 9, 255}},
        {32, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 6, {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.has_alpha != 0 ? " with alpha" : ""));
        // The pixels belong to the caller. The copy shows whether the writer changed them, for
        // example by swapping blue and red in place.
        const std::vector<std::uint8_t> lent = c.pixels;
        ASSERT_TRUE(graphics2d::png_file_write(path("out.png").c_str(),
                                               PictureView{3, 1, c.depth, c.pixels.data(), c.has_alpha, &palette}, -1));
        EXPECT_EQ(c.pixels, lent);
        EXPECT_EQ(read_bytes("out.png")[ihdr_colour_type], c.colour_type);
        EXPECT_EQ(rgba_of("out.png"), c.rgba);
    }
}

TEST_F(Codecs, PngLevelIsTheCompressionLevel) {
    const std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 0x33);
    std::vector<std::size_t> sizes;
    for (std::int32_t level : {0, 9, -1, 12}) {
        ASSERT_TRUE(
            graphics2d::png_file_write(path("out.png").c_str(), PictureView{64, 64, 32, pixels.data(), 0}, level));
        sizes.push_back(read_bytes("out.png").size());
    }
    // A picture without alpha is written with three bytes per pixel, 64 x 64 x 3 = 12288, and
    // stored data also has its framing on top.
    EXPECT_GT(sizes[0], 64u * 64 * 3);  // stored, not compressed
    EXPECT_LT(sizes[1], 1000u);
    EXPECT_EQ(sizes[2], sizes[3]);  // out of range: the default
    EXPECT_LT(sizes[2], 1000u);
}

// The library's own transforms of a colour file to the picture's layout: 8-bit samples, blue first, and a 0 filler
// where the file has no alpha.
std::vector<std::uint8_t> library_bgra(const std::string& path) {
    std::vector<std::uint8_t> out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a value other than 0, which leads
    // to the else branch. The result is then empty, and the caller's size check fails.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_strip_16(png);
        png_set_bgr(png);
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0, PNG_FILLER_AFTER);
        // The transforms must be set before this call and the row size asked for after it, since
        // it brings the info up to date: an 8-bit colour row of 70 pixels goes from 210 to 280
        // bytes.
        png_read_update_info(png, info);
        const std::size_t stride = png_get_rowbytes(png, info), height = png_get_image_height(png, info);
        out.resize(stride * height);
        std::vector<png_bytep> rows(height);
        for (std::size_t y = 0; y < height; ++y) rows[y] = out.data() + y * stride;
        png_read_image(png, rows.data());
    } else {
        out.clear();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return out;
}

// Colour rows come from the library in the file's order and are turned into the picture's here: each pixel is
// what the library's own transforms give, at widths below, about and past a vector's pixels.
TEST_F(Codecs, PngColourRowsAreTheLibrarysOwnTransforms) {
    const std::string rgba =
        " \\( +clone -fx i/w \\) -alpha off -compose CopyOpacity -composite -define png:color-type=6";
    const std::string kinds[] = {" -define png:color-type=2", " -depth 16 -define png:color-type=2", rgba,
                                 " -depth 16" + rgba};
    for (const std::string& kind : kinds) {
        for (const int width : {1, 5, 8, 9, 17, 33, 70}) {
            SCOPED_TRACE(testing::Message() << kind << ", " << width << " wide");
            ASSERT_TRUE(convert("rose: -resize " + std::to_string(width) + "x9!" + kind + " in.png"));
            const auto picture = graphics2d::png_file_read(path("in.png").c_str(), ReadContext{32, palette});
            ASSERT_TRUE(picture.has_value());
            ASSERT_EQ(picture->width, width);
            const std::vector<std::uint8_t> expected = library_bgra(path("in.png"));
            // The comparison below runs over the length of expected and does not look at the
            // picture's, so the sizes must be known to agree first.
            ASSERT_EQ(expected.size(), 4 * std::size_t(width) * std::size_t(picture->height));
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), picture->pixels.get()));
        }
    }
}

// A file of our own: the signature, a header and one data chunk of zero rows.
std::vector<std::uint8_t> handmade_png(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type,
                                       std::size_t bytes_per_pixel, std::size_t rows) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&out](const char* type, const std::vector<std::uint8_t>& data) {
        const auto size = static_cast<std::uint32_t>(data.size());
        out.insert(out.end(),
                   {std::uint8_t(size >> 24), std::uint8_t(size >> 16), std::uint8_t(size >> 8), std::uint8_t(size)});
        // The checksum covers the type and the data but not the length, so those two are joined
        // first.
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const auto crc = static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size())));
        out.insert(out.end(),
                   {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
    };
    auto be = [](std::uint32_t v) {
        return std::vector<std::uint8_t>{std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                                         std::uint8_t(v)};
    };
    std::vector<std::uint8_t> header = be(width);
    const std::vector<std::uint8_t> h = be(height);
    header.insert(header.end(), h.begin(), h.end());
    header.insert(header.end(), {8, colour_type, 0, 0, 0});
    chunk("IHDR", header);
    // Each row starts with a filter byte, 0 for none, hence 1 + width * bytes_per_pixel. rows may
    // be less than the height in the header, so a file can claim a huge picture and stay small.
    const std::vector<std::uint8_t> raw(rows * (1 + width * bytes_per_pixel), 0);
    std::vector<std::uint8_t> packed(::compressBound(static_cast<uLong>(raw.size())));
    // On the way in this is the room in packed, on the way out the bytes used, to which packed is
    // then cut.
    uLongf packed_size = static_cast<uLongf>(packed.size());
    ::compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packed_size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

TEST_F(Codecs, PngBrokenOrHugeFilesGiveNothing) {
    ASSERT_TRUE(convert("rose: -define png:color-type=2 in.png"));
    const std::vector<std::uint8_t> good = read_bytes("in.png");
    std::vector<std::uint8_t> corrupt = good;
    // XOR with 0x55 changes every byte that it meets, so the damage is certain whatever the data
    // holds, and the length stays the same.
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i) corrupt[i] ^= 0x55;
    const std::uint8_t grey = 0, rgba = 6;
    // The cut at 20 leaves the signature, the chunk's length and type and the width, but no
    // height. The case with a side of 70000 has all 10 of its rows, so lack of data is no reason
    // to refuse it.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"signature only", {good.begin(), good.begin() + 8}},
        {"cut in the header", {good.begin(), good.begin() + 20}},
        {"cut in the data", {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)}},
        {"corrupt data", corrupt},
        {"side above the limit", handmade_png(70000, 10, grey, 1, 10)},
        // 32768 x 32769 x 4 bytes passes 2^32 by only 131072: a 32-bit size would be small.
        {"more than 2^31 bytes", handmade_png(32768, 32769, rgba, 4, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("bad.png", c.bytes);
        EXPECT_FALSE(graphics2d::png_file_read(path("bad.png").c_str(), ReadContext{32, palette}).has_value());
    }
    EXPECT_TRUE(graphics2d::png_file_read(path("in.png").c_str(), ReadContext{32, palette}).has_value());
    EXPECT_FALSE(graphics2d::png_file_read(path("missing.png").c_str(), ReadContext{32, palette}).has_value());
    EXPECT_FALSE(graphics2d::png_palette_read(path("missing.png").c_str(), palette));
}

}  // namespace
}  // namespace qzv::test::files
