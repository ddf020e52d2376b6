// The image script functions as a game program calls them: pictures of every format that the converter makes,
// loaded at each screen depth and compared with its reading of them; graphics saved and read back by it; the
// kinds of loose graphic that each unload function takes; and the refusals.
#include <gmock/gmock.h>

#include <climits>

#include "image_support.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* gradient = "-size 9x7 gradient:red-blue";

class ImageFunctions : public Images {};

TEST_F(ImageFunctions, PicturesOfEveryFormatLoadAtEachDepthAsTheConverterReadsThem) {
    struct Case {
        const char* name;
        const char* made_with;
        std::int32_t depth;  // of the picture that the reader delivers
        int tolerance;       // per channel, for a lossy format
        bool alpha;          // the file's alpha is kept
    };
    const Case cases[] = {
        {"p8.bmp", "-type Palette BMP3:p8.bmp", 8, 0, false},
        {"rgb.bmp", "-type TrueColor BMP3:rgb.bmp", 32, 0, false},
        {"p8.pcx", "-type Palette p8.pcx", 8, 0, false},
        {"rgb.pcx", "-type TrueColor rgb.pcx", 32, 0, false},
        {"p8.png", "PNG8:p8.png", 8, 0, false},
        {"rgba.png", "-alpha set -channel A -evaluate set 40% +channel PNG32:rgba.png", 32, 0, true},
        {"p8.tga", "-type Palette -compress None p8.tga", 8, 0, false},
        {"rle.tga", "-type TrueColor -compress RLE rle.tga", 32, 0, false},
        {"grey.jpg", "-colorspace Gray grey.jpg", 8, 2, false},
        {"rgb.jpg", "rgb.jpg", 32, 2, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(convert(std::string(gradient) + " " + c.made_with)) << c.name;
        std::vector<std::uint8_t> alpha;
        const Colours expected = converted(c.name, &alpha);
        ASSERT_EQ(expected.size(), 63u) << c.name;
        for (const std::int32_t depth : {8, 16, 32}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
            restart(depth);
            const std::int32_t code = host->call("image_load", c.name);
            if (c.depth > depth) {
                EXPECT_EQ(code, INT_MIN);
                EXPECT_THAT(failures(), ElementsAre(Failure{144, "IMAGE_LOAD", 1, c.name}));
                continue;
            }
            ASSERT_EQ(code, 1000);
            EXPECT_EQ(loose(code).depth, depth);
            Colours want = expected;
            if (depth == 16) {
                // Widened from the file's palette with the low bits dropped.
                for (std::uint32_t& w : want) w = colour(16, (w >> 8 & 0xf800) | (w >> 5 & 0x07e0) | (w & 0xff) >> 3);
            }
            EXPECT_LE(largest_difference(colours_of(code), want), c.tolerance);
            EXPECT_EQ(call("map_has_alphachannel", 0, code), c.alpha && depth == 32 ? 1 : 0);
            if (c.alpha || (c.depth == 8 && depth == 32)) {
                // The file's alpha, or none after widening.
                EXPECT_EQ(read_pixel(loose(code), 4, 3) >> 24, c.alpha ? alpha[3 * 9 + 4] : 0u);
            }
            EXPECT_EQ(call("map_get_memoryusage", 0, code), 608 + 63 * depth / 8);
            EXPECT_THAT(failures(), IsEmpty());
        }
    }
}

// Each depth's graphic, saved in each format, reads back in the converter as the colours that the graphic shows.
TEST_F(ImageFunctions, SavedGraphicsReadBackInTheConverter) {
    struct Case {
        const char* name;
        std::int32_t format, option;
        int tolerance;  // per channel: JPEG is lossy, and 16-bit channels may be widened another way
    };
    const Case cases[] = {
        {"plain.bmp", 2, -1, 0},    {"rle.bmp", 2, 1, 0},   {"q100.jpg", 3, 0, 8},
        {"default.jpg", 3, -1, 24}, {"p.pcx", 4, 0, 0},     {"p.png", 5, -1, 0},
        {"fast.png", 5, 1, 0},      {"plain.tga", 6, 0, 0}, {"rle.tga", 6, 1, 0},
    };
    // Gentle enough that JPEG's halved chroma costs little.
    ASSERT_TRUE(convert("-size 32x24 gradient:red-blue PNG8:p8.png"));
    ASSERT_TRUE(convert("-size 32x24 gradient:red-blue PNG24:rgb.png"));
    for (const std::int32_t depth : {8, 16, 32}) {
        restart(depth);
        const std::int32_t code = host->call("image_load", depth == 32 ? "rgb.png" : "p8.png");
        ASSERT_EQ(code, 1000);
        const Colours shown = colours_of(code);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
            ASSERT_EQ(host->call("image_save", 0, code, c.name, c.format, c.option), 1);
            const int tolerance = c.tolerance + (depth == 16 ? 7 : 0);
            EXPECT_LE(largest_difference(converted(c.name), shown), tolerance);
        }
        EXPECT_EQ(host->call("image_save", 0, code, "three.png", 5), 1) << "the option left out";
        EXPECT_EQ(host->call("save_pcx", 0, code, "old.pcx"), 1);
        EXPECT_EQ(largest_difference(converted("old.pcx"), shown), depth == 16 ? 7 : 0);
        EXPECT_THAT(failures(), IsEmpty());
    }
}

// A MAP file keeps what the others do not: the description, the number kept with the graphic and the points.
TEST_F(ImageFunctions, AGraphicSavedAsMapLoadsBackWhole) {
    write_file("in.map", MapBytes(0x16, 3, 2, 77)
                             .description("kept")
                             .points(0x1002, {{1, 1}, {2, 0}})
                             .pixels({1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0})
                             .bytes());
    restart(16);
    const std::int32_t code = host->call("image_load", "in.map");
    ASSERT_EQ(code, 1000);
    for (const std::int32_t option : {-1, 0, 1}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(host->call("image_save", 0, code, "out.map", 1, option, ""), 1);
        const Bytes file = read_file("out.map");
        EXPECT_EQ(file[8] == 'g' && file[9] == 'z', option == 1) << "1 is the compressed container";
        const std::int32_t again = host->call("image_load", "out.map");
        EXPECT_EQ(pixels_of(again), pixels_of(code));
        EXPECT_EQ(host->call<std::string>("map_get_desc", 0, again), "kept");
        EXPECT_EQ(slot(again).second_code, 77);
        EXPECT_EQ(call("map_get_numcpoints", 0, again), 2);
        EXPECT_EQ(call("map_has_alphachannel", 0, again), 1);
        EXPECT_EQ(call("map_get_memoryusage", 0, again), 608 + 2 * 12 + 12);
        EXPECT_EQ(call("map_unload", again), 1);
    }
    ASSERT_EQ(host->call("image_save", 0, code, "keyed.map", 1, 0, "key"), 1);
    EXPECT_EQ(host->call("image_load", "keyed.map"), INT_MIN) << "the key is needed";
    EXPECT_EQ(host->call("image_load", "keyed.map", "key"), 1001);
    EXPECT_THAT(failures(), ElementsAre(Failure{144, "IMAGE_LOAD", 1, "keyed.map"}));
}

}  // namespace
}  // namespace qzv::test::graphics2d
