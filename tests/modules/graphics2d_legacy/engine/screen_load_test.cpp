// screen_load as a game program calls it: a picture drawn over the cleared ground, by its control point 0 when it
// has the screen's size and at the middle of the screen otherwise, and gone from the library again.
#include <gmock/gmock.h>

#include <climits>

#include "image_support.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::IsEmpty;

// Loads pictures onto the ground with screen_load and compares the ground with the colours
// expected, pixel by pixel. The picture files are made first, then restart() picks the depth, and
// the checks read the ground through ground_at(), which turns a pixel into a colour comparable
// across depths. Successful and failed loads alike must leave the count of loaded maps as it was.
class ScreenLoad : public Images {
protected:
    // What a pixel of the ground shows.
    std::uint32_t ground_at(std::int32_t x, std::int32_t y) {
        const Bitmap& g = *services().ground;
        return colour(g.depth, read_pixel(g, x, y));
    }
    // Row by row from the top left, the order in which converted() lists a picture, so the two can
    // be compared whole.
    Colours ground_colours() {
        Colours out;
        for (std::int32_t y = 0; y < 200; ++y) {
            for (std::int32_t x = 0; x < 320; ++x) out.push_back(ground_at(x, y));
        }
        return out;
    }
};

TEST_F(ScreenLoad, APictureOfTheScreensSizeCoversTheGround) {
    ASSERT_TRUE(convert("-size 320x200 radial-gradient:yellow-navy PNG8:full.png"));
    const Colours picture = converted("full.png");
    for (const std::int32_t depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        restart(depth);
        // A mirrored put leaves its flags in the shared blit record first.
        ASSERT_EQ(call("map_new", 8, 8, 1), 1000);
        ASSERT_EQ(call("ground_xput", 0, 1000, 4, 4, 0, 100, 1, 0), 1);
        // Counted after map_new, so the map made above is included. Code 1001, the next after it,
        // must stay free once the picture is drawn.
        const std::int32_t loaded = call("graphiclib_get_mapsloaded");
        EXPECT_EQ(host->call("screen_load", "full.png"), 1);
        EXPECT_EQ(call("graphiclib_get_mapsloaded"), loaded);
        EXPECT_EQ(call("map_exists", 0, 1001), 0);
        Colours want = picture;
        if (depth == 16) {
            // Cuts the expected colour to 5, 6 and 5 bits, then widens it again as ground_at does:
            // 0xFFFF00 packs to 0xFFE0. The other two depths must show the picture unchanged.
            for (std::uint32_t& w : want) w = colour(16, (w >> 8 & 0xf800) | (w >> 5 & 0x07e0) | (w & 0xff) >> 3);
        }
        EXPECT_EQ(ground_colours(), want);
        EXPECT_THAT(failures(), IsEmpty());
    }
    settle();
    host->frame();
    write_shown("screen_load_full");
}

TEST_F(ScreenLoad, APictureOfAnotherSizeIsDrawnAtTheMiddleOverTheScreenColour) {
    ASSERT_TRUE(convert("-size 100x60 radial-gradient:yellow-navy PNG24:small.png"));
    const Colours picture = converted("small.png");
    // Its point 0 at its top left corner.
    write_file("corner.map",
               MapBytes(0x32, 2, 1).description("").points(1, {{0, 0}}).pixels({1, 2, 3, 0, 4, 5, 6, 0}).bytes());
    restart(32);
    ASSERT_EQ(call("screen_set_color", 0x203040), 1);
    EXPECT_EQ(host->call("load_screen", "small.png"), 1);
    settle();
    host->frame();
    write_shown("screen_load_small");
    for (std::int32_t y = 0; y < 200; ++y) {
        for (std::int32_t x = 0; x < 320; ++x) {
            // 100 by 60 around the middle 160, 100 starts at 110, 70 and ends before 210, 130.
            const bool inside = x >= 110 && x < 210 && y >= 70 && y < 130;
            const std::uint32_t want = inside ? picture[static_cast<std::size_t>((y - 70) * 100 + x - 110)] : 0x203040;
            ASSERT_EQ(ground_at(x, y), want) << x << ", " << y;
        }
    }
    EXPECT_EQ(host->call("screen_load", "corner.map"), 1);
    // Point 0 lies on the left pixel, so that one lands on 160, 100 and the picture extends to the
    // right only. The bytes 1, 2, 3 read as 0x030201, lowest byte first.
    EXPECT_EQ(ground_at(160, 100), 0x030201u);
    EXPECT_EQ(ground_at(161, 100), 0x060504u);
    EXPECT_EQ(ground_at(159, 100), 0x203040u);
    EXPECT_EQ(ground_at(110, 70), 0x203040u) << "the ground was cleared first";
    EXPECT_THAT(failures(), IsEmpty());
}

TEST_F(ScreenLoad, FailuresAreTheLoadersOwnAndAKeyIsForMapFilesAlone) {
    ASSERT_TRUE(convert("-size 4x4 xc:red PNG24:p.png"));
    Bytes cut = read_file("p.png");
    cut.resize(cut.size() / 2);
    write_file("cut.png", cut);
    write_file("text.txt", {'n', 'o', 'n', 'e'});
    write_file("short.map", MapBytes(0x32, 2, 1).bytes());
    restart(32);
    ASSERT_EQ(host->call("map_save", 0, call("map_new", 2, 2, 0x112233), "k.map", 0, "key"), 1);
    ASSERT_EQ(call("map_unload", -1), 1);
    ASSERT_EQ(call("screen_set_color", 0x445566), 1);
    // Deliberately not the screen colour: a failed load that had already cleared the ground would
    // show 0x445566 instead of 0x778899.
    services().bitmap_clear(services().ground, 0x778899, 0);
    struct Case {
        const char* name;
        const char* key;  // null: none given
        std::int32_t result;
        std::vector<Failure> reported;
        std::uint32_t middle;  // the ground's middle after it
    };
    // The order matters, as the cases share one ground: the failures come first and expect it
    // untouched, then the two that draw. A missing file and one of no known kind give INT_MIN; a
    // damaged picture or map gives 0 with the loader's own report. A key given for a PNG gives 0
    // and no report.
    const Case cases[] = {
        {"missing.png", nullptr, INT_MIN, {{143, "SCREEN_LOAD", 1, "missing.png"}}, 0x778899},
        {"text.txt", nullptr, INT_MIN, {{143, "SCREEN_LOAD", 1, "text.txt"}}, 0x778899},
        {"cut.png", nullptr, 0, {{144, "IMAGE_LOAD", 1, "cut.png"}}, 0x778899},
        {"short.map", nullptr, 0, {{144, "MAP_LOAD", 1, "short.map"}}, 0x778899},
        {"p.png", "key", 0, {}, 0x778899},
        {"k.map", nullptr, 0, {{194, "MAP_LOAD", 1, "k.map"}}, 0x778899},
        {"k.map", "key", 1, {}, 0x112233},
        {"p.png", nullptr, 1, {}, 0xff0000},
    };
    const std::int32_t loaded = call("graphiclib_get_mapsloaded");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.key != nullptr ? " with a key" : ""));
        const std::int32_t result =
            c.key != nullptr ? host->call("screen_load", c.name, c.key) : host->call("screen_load", c.name);
        EXPECT_EQ(result, c.result);
        // Each row lists its own reports alone, so this relies on failures() not returning those
        // of earlier cases again.
        EXPECT_EQ(failures(), c.reported);
        EXPECT_EQ(ground_at(160, 100), c.middle);
        EXPECT_EQ(call("graphiclib_get_mapsloaded"), loaded);
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
