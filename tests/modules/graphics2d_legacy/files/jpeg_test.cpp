#include "jpeg.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "byte_difference.h"
#include "files_support.h"
#include "picture_rgba.h"

namespace qzv::test::files {
namespace {

using graphics2d::ReadContext;

using Samples = std::array<std::uint8_t, 4>;
using Rgb = std::array<std::uint8_t, 3>;
constexpr std::int32_t block = 16;  // a whole block of every component, so a uniform block decodes uniform
constexpr std::uint8_t untouched = 0x5a;

// A JPEG of uniform blocks side by side, one for each sample set, at quality 100 without subsampling. CMYK and
// YCCK take the four samples as they are to be stored (255 is no ink), RGB the first three.
void write_blocks(const std::string& path, J_COLOR_SPACE stored, const std::vector<Samples>& blocks,
                  const std::vector<std::uint8_t>& profile = {}) {
    const bool four = stored == JCS_CMYK || stored == JCS_YCCK;
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_stdio_dest(&c, file);
    c.image_width = static_cast<JDIMENSION>(block * blocks.size());
    c.image_height = block;
    c.input_components = four ? 4 : 3;
    c.in_color_space = four ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, stored);
    jpeg_set_quality(&c, 100, TRUE);
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    if (!profile.empty()) jpeg_write_icc_profile(&c, profile.data(), static_cast<unsigned>(profile.size()));
    std::vector<std::uint8_t> row;
    for (const Samples& s : blocks) {
        for (std::int32_t x = 0; x < block; ++x) row.insert(row.end(), s.begin(), s.begin() + c.input_components);
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

// The colour in the middle of each block.
std::vector<Rgb> block_colours(const std::vector<std::uint8_t>& rgba, std::size_t width) {
    std::vector<Rgb> out;
    for (std::size_t x = block / 2; x < width; x += block) {
        const std::size_t at = 4 * ((block / 2) * width + x);
        out.push_back({rgba[at], rgba[at + 1], rgba[at + 2]});
    }
    return out;
}

int largest_colour_difference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) largest = std::max(largest, std::abs(int{a[i][k]} - int{b[i][k]}));
    }
    return largest;
}

std::vector<std::uint8_t> saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

std::vector<std::uint8_t> srgb_profile() { return saved(cmsCreate_sRGBProfile()); }

// A CMYK printer profile far from the plain formula: lightness falls with black ink and cyan, magenta turns the
// colour green and yellow turns it blue.
std::vector<std::uint8_t> cmyk_profile() {
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);  // a bare colour table is a version 2 form
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    std::vector<cmsUInt16Number> table;
    for (int point = 0; point < 16; ++point) {  // the first input varies slowest
        const double c = point >> 3 & 1, m = point >> 2 & 1, y = point >> 1 & 1, k = point & 1;
        const double lightness = 90 * (1 - k) * (1 - 0.4 * c), a = -50 * m, b = -50 * y;
        table.push_back(static_cast<cmsUInt16Number>(lightness / 100 * 0xffff));
        table.push_back(static_cast<cmsUInt16Number>((a + 128) * 257));
        table.push_back(static_cast<cmsUInt16Number>((b + 128) * 257));
    }
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, table.data()));
    cmsWriteTag(profile, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    return saved(profile);
}

// What Little CMS makes of stored samples through a CMYK profile.
std::vector<Rgb> through_profile(const std::vector<std::uint8_t>& bytes, const std::vector<Samples>& blocks) {
    cmsHPROFILE file = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(file, TYPE_CMYK_8_REV, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::vector<Rgb> out;
    if (t != nullptr) {
        out.resize(blocks.size());
        cmsDoTransform(t, blocks.data(), out.data(), static_cast<cmsUInt32Number>(blocks.size()));
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(file);
    cmsCloseProfile(srgb);
    return out;
}

std::vector<Rgb> colours_read(const Picture& picture, const Palette& palette) {
    return block_colours(rgba(picture, palette), std::size_t(picture.width));
}

TEST_F(Codecs, JpegReadsWhatTheConverterWrites) {
    const struct {
        const char* arguments;
        std::int32_t depth;
    } cases[] = {{"rose: -quality 95", 32}, {"rose: -colorspace gray -quality 95", 8}, {"rose: -colorspace CMYK", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_TRUE(convert(std::string(c.arguments) + " in.jpg"));
        const auto picture = graphics2d::jpeg_file_read(path("in.jpg").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->depth, c.depth);
        EXPECT_EQ(picture->has_alpha, 0);
        EXPECT_LE(largest_difference(rgba(*picture, palette), rgba_of("in.jpg")), 2);
        if (c.depth == 32) {
            EXPECT_EQ(picture->pixels.get()[3], 0);
        }
    }
}

// The library's own four-byte output of a colour file, blue, green, red and a filler byte, with the filler made 0.
std::vector<std::uint8_t> library_bgr0(const std::string& path) {
    std::vector<std::uint8_t> out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return out;
    jpeg_decompress_struct d{};
    jpeg_error_mgr errors{};
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, file);
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    const std::size_t stride = 4 * std::size_t(d.output_width);
    out.resize(stride * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.data() + stride * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(file);
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 0;
    return out;
}

// A colour row comes from the library as red, green and blue and is spread to four bytes here: each pixel is what
// the library's own four-byte output gives, at widths below, about and past a vector's pixels.
TEST_F(Codecs, JpegColourRowsAreTheLibrarysOwnFourBytePixels) {
    for (const char* kind : {"-sampling-factor 2x2", "-sampling-factor 1x1", "-interlace JPEG"}) {
        for (const int width : {1, 5, 8, 9, 17, 33, 70}) {
            SCOPED_TRACE(testing::Message() << kind << ", " << width << " wide");
            ASSERT_TRUE(convert("rose: -resize " + std::to_string(width) + "x23! -quality 90 " + kind + " in.jpg"));
            const auto picture = graphics2d::jpeg_file_read(path("in.jpg").c_str(), ReadContext{32, palette});
            ASSERT_TRUE(picture.has_value());
            ASSERT_EQ(picture->width, width);
            const std::vector<std::uint8_t> expected = library_bgr0(path("in.jpg"));
            ASSERT_EQ(expected.size(), 4 * std::size_t(width) * std::size_t(picture->height));
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), picture->pixels.get()));
        }
    }
}

// Black, white, magenta and a colour whose channels tell which ink feeds which.
const std::vector<Samples> inks = {{0, 0, 0, 0}, {255, 255, 255, 255}, {255, 0, 255, 255}, {200, 40, 120, 230}};
const std::vector<Rgb> by_formula = {{0, 0, 0}, {255, 255, 255}, {255, 0, 255}, {180, 36, 108}};

TEST_F(Codecs, JpegCmykWithoutACmykProfileTakesTheFormula) {
    const struct {
        const char* what;
        J_COLOR_SPACE stored;
        std::vector<std::uint8_t> profile;
    } cases[] = {
        {"cmyk", JCS_CMYK, {}}, {"ycck", JCS_YCCK, {}}, {"cmyk with an rgb profile", JCS_CMYK, srgb_profile()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_blocks(path("in.jpg"), c.stored, inks, c.profile);
        const auto picture = graphics2d::jpeg_file_read(path("in.jpg").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture.has_value());
        EXPECT_LE(largest_colour_difference(colours_read(*picture, palette), by_formula), 2);
        EXPECT_EQ(picture->pixels.get()[3], 0);
    }
}

TEST_F(Codecs, JpegCmykWithACmykProfileGoesThroughIt) {
    const std::vector<std::uint8_t> profile = cmyk_profile();
    const std::vector<Rgb> expected = through_profile(profile, inks);
    ASSERT_GT(largest_colour_difference(expected, by_formula), 40);
    for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
        write_blocks(path("in.jpg"), stored, inks, profile);
        const auto picture = graphics2d::jpeg_file_read(path("in.jpg").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture.has_value());
        EXPECT_LE(largest_colour_difference(colours_read(*picture, palette), expected), 3);
        EXPECT_EQ(picture->pixels.get()[4 * 40 + 3], 0);
    }
}

TEST_F(Codecs, JpegGreyOnEveryScreenColourOnlyOn32Bits) {
    ASSERT_TRUE(convert("rose: -colorspace gray grey.jpg"));
    ASSERT_TRUE(convert("rose: colour.jpg"));
    write_blocks(path("cmyk.jpg"), JCS_CMYK, inks);
    const struct {
        const char* name;
        std::int32_t screen_depth;
        bool read;
    } cases[] = {{"grey.jpg", 8, true},     {"grey.jpg", 16, true},  {"colour.jpg", 8, false},
                 {"colour.jpg", 16, false}, {"cmyk.jpg", 16, false}, {"colour.jpg", 32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.screen_depth));
        palette.fill(untouched);
        const auto picture = graphics2d::jpeg_file_read(path(c.name).c_str(), ReadContext{c.screen_depth, palette});
        EXPECT_EQ(picture.has_value(), c.read);
        if (picture.has_value() && picture->depth == 8) {
            EXPECT_EQ(palette[3 * 255 + 0], 255);
            EXPECT_EQ(palette[3 * 90 + 1], 90);
        }
    }
    palette.fill(untouched);
    EXPECT_FALSE(graphics2d::jpeg_palette_read(path("colour.jpg").c_str(), palette));
    EXPECT_EQ(palette[3 * 90 + 0], untouched);
    EXPECT_TRUE(graphics2d::jpeg_palette_read(path("grey.jpg").c_str(), palette));
    EXPECT_EQ(palette[3 * 90 + 2], 90);
}

// Three uniform blocks of each depth and the colours that the converter must find in the file.
struct Written {
    std::int32_t depth;
    std::uint8_t has_alpha;
    std::array<std::uint32_t, 3> pixels;  // one a block: an index, an RGB565 word or a 32-bit pixel
    std::vector<Rgb> colours;
};

std::vector<std::uint8_t> blocks_of(const Written& w) {
    std::vector<std::uint8_t> out;
    const std::size_t bytes = std::size_t(w.depth / 8);
    for (std::int32_t y = 0; y < block; ++y) {
        for (std::uint32_t pixel : w.pixels) {
            for (std::int32_t x = 0; x < block; ++x) {
                for (std::size_t i = 0; i < bytes; ++i) out.push_back(std::uint8_t(pixel >> (8 * i)));
            }
        }
    }
    return out;
}

TEST_F(Codecs, JpegWritesWhatTheConverterReads) {
    palette[3 * 1 + 0] = 10, palette[3 * 1 + 1] = 200, palette[3 * 1 + 2] = 30;
    palette[3 * 255 + 0] = 250;
    const std::vector<Written> cases = {
        {8, 0, {1, 255, 0}, {{10, 200, 30}, {250, 0, 0}, {0, 0, 0}}},
        {16, 0, {0xf800, 0x07e0, 0x841f}, {{0xf8, 0, 0}, {0, 0xfc, 0}, {0x80, 0x80, 0xf8}}},
        {32, 0, {0x00c81e64, 0xff102030, 0x80ffffff}, {{200, 30, 100}, {16, 32, 48}, {255, 255, 255}}},
        // laid over white: 255 + floor((c - 255) x a / 256)
        {32, 1, {0x00000000, 0xffc81e64, 0x80c81e64}, {{255, 255, 255}, {200, 30, 101}, {227, 142, 177}}},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.has_alpha != 0 ? " with alpha" : ""));
        const std::vector<std::uint8_t> pixels = blocks_of(c);
        ASSERT_TRUE(graphics2d::jpeg_file_write(
            path("out.jpg").c_str(), PictureView{3 * block, block, c.depth, pixels.data(), c.has_alpha, &palette}, 0));
        EXPECT_EQ(pixels, blocks_of(c));
        EXPECT_LE(largest_colour_difference(block_colours(rgba_of("out.jpg"), 3 * std::size_t{block}), c.colours), 3);
    }
}

TEST_F(Codecs, JpegOptionIsOneHundredLessTheQuality) {
    const std::vector<std::uint8_t> pixels = blocks_of(Written{32, 0, {0x00c81e64, 0x00102030, 0x0080ffff}, {}});
    std::string qualities;
    for (std::int32_t option : {-1, 0, 1, 30, 101}) {
        ASSERT_TRUE(graphics2d::jpeg_file_write(path("out.jpg").c_str(),
                                                PictureView{3 * block, block, 32, pixels.data(), 0}, option));
        ASSERT_TRUE(convert("out.jpg -format '%Q ' info:quality.txt"));
        const std::vector<std::uint8_t> text = read_bytes("quality.txt");
        qualities.append(text.begin(), text.end());
    }
    EXPECT_EQ(qualities, "75 100 99 70 75 ");
}

// The library refuses a side above its limit with an error of its own, which must come back as false.
TEST_F(Codecs, JpegWriterRefusesASideAboveTheLibraryLimit) {
    const std::vector<std::uint8_t> pixels(std::size_t{70000} * 4, 0x40);
    EXPECT_FALSE(
        graphics2d::jpeg_file_write(path("wide.jpg").c_str(), PictureView{70000, 1, 32, pixels.data(), 0}, -1));
    EXPECT_TRUE(graphics2d::jpeg_file_write(path("narrow.jpg").c_str(), PictureView{4, 1, 32, pixels.data(), 0}, -1));
}

// A small file whose frame header says another size.
std::vector<std::uint8_t> with_size(std::vector<std::uint8_t> bytes, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {
            bytes[i + 5] = std::uint8_t(height >> 8), bytes[i + 6] = std::uint8_t(height);
            bytes[i + 7] = std::uint8_t(width >> 8), bytes[i + 8] = std::uint8_t(width);
            break;
        }
    }
    return bytes;
}

TEST_F(Codecs, JpegBrokenOrHugeFilesGiveNothing) {
    ASSERT_TRUE(convert("rose: -quality 95 in.jpg"));
    const std::vector<std::uint8_t> good = read_bytes("in.jpg");
    write_blocks(path("small.jpg"), JCS_YCbCr, {{1, 2, 3, 0}});
    const std::vector<std::uint8_t> small = read_bytes("small.jpg");
    std::vector<std::uint8_t> cut_then_end(good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3));
    cut_then_end.insert(cut_then_end.end(), {0xff, 0xd9});
    std::vector<std::uint8_t> corrupt = good;
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i) corrupt[i] = std::uint8_t(i * 37);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool read;
    } cases[] = {
        {"start marker only", {0xff, 0xd8}, false},
        {"cut in the header", {good.begin(), good.begin() + 200}, false},
        {"cut in the scan", {good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3)}, false},
        {"cut in the scan, then the end marker", cut_then_end, false},
        {"side above the library's limit", with_size(small, 65535, 16), false},
        // 32768 x 32769 x 4 bytes passes 2^32 by only 131072: a 32-bit size would be small.
        {"more than 2^31 bytes", with_size(small, 32768, 32769), false},
        {"corrupt scan data, which the library mends", corrupt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("bad.jpg", c.bytes);
        const auto picture = graphics2d::jpeg_file_read(path("bad.jpg").c_str(), ReadContext{32, palette});
        EXPECT_EQ(picture.has_value(), c.read);
    }
    EXPECT_FALSE(graphics2d::jpeg_file_read(path("missing.jpg").c_str(), ReadContext{32, palette}).has_value());
    write_bytes("bad.jpg", {good.begin(), good.begin() + 100});
    EXPECT_FALSE(graphics2d::jpeg_palette_read(path("bad.jpg").c_str(), palette));
}

// A grey picture of fine texture, so that every 8 x 8 block's data takes many bytes.
std::vector<std::uint8_t> grey_jpeg(JDIMENSION width, JDIMENSION height, unsigned restart_interval, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &memory, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    c.restart_interval = restart_interval;
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(width);
    while (c.next_scanline < c.image_height) {
        for (JDIMENSION x = 0; x < width; ++x) row[x] = std::uint8_t(x * 37 + c.next_scanline * 91 + x * x * 13);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> bytes(memory, memory + size);
    std::free(memory);
    return bytes;
}

// Where each marker of the given codes starts. Inside scan data a 0xff byte is followed by 0 or a restart code, so
// the search finds the markers alone.
std::vector<std::size_t> markers(const std::vector<std::uint8_t>& bytes, std::uint8_t first, std::uint8_t last) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xff && bytes[i + 1] >= first && bytes[i + 1] <= last) at.push_back(i);
    }
    return at;
}

// The data of one restart interval cut down to its first byte; `end` is where the interval's data ends.
std::vector<std::uint8_t> cut_interval(std::vector<std::uint8_t> bytes, std::size_t begin, std::size_t end) {
    bytes.erase(bytes.begin() + std::ptrdiff_t(begin + 1), bytes.begin() + std::ptrdiff_t(end));
    return bytes;
}

// A restart after every block: the library mends an interval whose data runs into the next restart, and the rest
// of the picture decodes as it would without the damage; data that runs into the end of the picture is a cut file.
TEST_F(Codecs, JpegShortRestartIntervalLoadsShortLastIntervalDoesNot) {
    constexpr std::int32_t width = 32, height = 16, damaged = 2;  // blocks, in file order
    const std::vector<std::uint8_t> good = grey_jpeg(width, height, 1, false);
    const std::vector<std::size_t> restarts = markers(good, 0xd0, 0xd7);
    ASSERT_EQ(restarts.size(), std::size_t{width / 8 * height / 8 - 1});
    ASSERT_GT(restarts[damaged] - (restarts[damaged - 1] + 2), 2u);
    ASSERT_GT(good.size() - 2 - (restarts.back() + 2), 2u);
    write_bytes("good.jpg", good);
    const auto whole = graphics2d::jpeg_file_read(path("good.jpg").c_str(), ReadContext{8, palette});
    ASSERT_TRUE(whole.has_value());
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool read;
    } cases[] = {
        {"an interval in the middle", cut_interval(good, restarts[damaged - 1] + 2, restarts[damaged]), true},
        {"the last interval", cut_interval(good, restarts.back() + 2, good.size() - 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("bad.jpg", c.bytes);
        const auto picture = graphics2d::jpeg_file_read(path("bad.jpg").c_str(), ReadContext{8, palette});
        ASSERT_EQ(picture.has_value(), c.read);
        if (!picture.has_value()) continue;
        ASSERT_EQ(picture->width, width);
        ASSERT_EQ(picture->height, height);
        int differ_outside = 0;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const bool in_damaged = y < 8 && x / 8 == damaged;
                const std::size_t at = std::size_t(y) * std::size_t{width} + std::size_t(x);
                if (!in_damaged && picture->pixels.get()[at] != whole->pixels.get()[at]) ++differ_outside;
            }
        }
        EXPECT_EQ(differ_outside, 0);
    }
}

// The final scan repeated until the file has the number of scans asked.
std::vector<std::uint8_t> with_scans(const std::vector<std::uint8_t>& progressive, std::size_t scans) {
    const std::vector<std::size_t> starts = markers(progressive, 0xda, 0xda);
    const std::size_t end = progressive.size() - 2;  // the end marker
    std::vector<std::uint8_t> out(progressive.begin(), progressive.begin() + std::ptrdiff_t(end));
    for (std::size_t n = starts.size(); n < scans; ++n) {
        out.insert(out.end(), progressive.begin() + std::ptrdiff_t(starts.back()),
                   progressive.begin() + std::ptrdiff_t(end));
    }
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

// No encoder writes more than a few dozen scans, while each scan is a pass over the whole picture: a file of
// thousands would hold the load for a minute.
TEST_F(Codecs, JpegRefusesMoreScansThanAnEncoderWrites) {
    const std::vector<std::uint8_t> progressive = grey_jpeg(16, 16, 0, true);
    ASSERT_LT(markers(progressive, 0xda, 0xda).size(), 20u);
    const struct {
        std::size_t scans;
        bool read;
    } cases[] = {{20, true}, {500, true}, {501, false}, {5000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scans);
        const std::vector<std::uint8_t> bytes = with_scans(progressive, c.scans);
        ASSERT_EQ(markers(bytes, 0xda, 0xda).size(), c.scans);
        write_bytes("scans.jpg", bytes);
        EXPECT_EQ(graphics2d::jpeg_file_read(path("scans.jpg").c_str(), ReadContext{8, palette}).has_value(), c.read);
    }
}

// The library's warnings and errors stay inside the reader and the writer: a refusal is the caller's to report.
TEST_F(Codecs, JpegPrintsNothing) {
    const std::vector<std::uint8_t> good = grey_jpeg(32, 16, 1, false);
    std::vector<std::uint8_t> corrupt = good;
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 20; ++i) corrupt[i] = std::uint8_t(i * 37);
    const std::vector<std::size_t> restarts = markers(good, 0xd0, 0xd7);
    write_bytes("corrupt.jpg", corrupt);
    write_bytes("short.jpg", cut_interval(good, restarts[1] + 2, restarts[2]));
    write_bytes("cut.jpg", {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)});
    write_bytes("header.jpg", {good.begin(), good.begin() + 40});
    write_bytes("scans.jpg", with_scans(grey_jpeg(16, 16, 0, true), 600));
    const std::vector<std::uint8_t> pixels(std::size_t{70000} * 4);
    testing::internal::CaptureStderr();
    for (const char* name : {"corrupt.jpg", "short.jpg", "cut.jpg", "header.jpg", "scans.jpg"}) {
        graphics2d::jpeg_file_read(path(name).c_str(), ReadContext{32, palette});
        graphics2d::jpeg_palette_read(path(name).c_str(), palette);
    }
    const bool written =
        graphics2d::jpeg_file_write(path("wide.jpg").c_str(), PictureView{70000, 1, 32, pixels.data(), 0}, -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(written);
}

}  // namespace
}  // namespace qzv::test::files
