// The drawing slots of the service table as other modules call them: filled at every depth, addressing each
// bitmap by its own depth, and marking the ground as in use only when they count as having drawn there, which
// the next frame shows by restoring the screen from the ground rather than clearing it.
#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

class DrawingServices : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        while (host->global<std::int32_t>("fading") != 0) host->frame();
        host->global<std::int32_t>("restore_type") = 1;  // every frame starts from the whole screen
        host->frame();
    }

    // Whether the next frame shows a marker that stands in the ground beside whatever the call drew.
    bool ground_restored_after(void (*draw)(GraphicsServices&)) {
        GraphicsServices& s = services();
        s.ground_clear();
        write_pixel(*s.ground, 0, 0, 5);
        draw(s);
        host->frame();
        host->frame();
        return read_pixel(*s.screen, 0, 0) == 5;
    }
};

TEST_F(DrawingServices, AddressEveryBitmapByItsOwnDepth) {
    GraphicsServices& s = services();
    ASSERT_EQ(mode().depth, 8);
    for (const std::int32_t depth : {8, 16, 32}) {
        Bitmap* b = s.bitmap_new(bitmap_type, 5, 3, depth, 1);
        ASSERT_NE(b, nullptr);
        s.bitmap_clear(b, 0, 0);
        s.bitmap_put_srect(b, 1, 1, 10, 10, 0x87654321, 1);
        s.bitmap_put_line(b, 0, 0, 4, 0, 0xABCDEF12);
        const std::uint32_t mask = depth == 32 ? ~0u : (1u << depth) - 1;
        EXPECT_EQ(s.bitmap_get_pixel(b, 4, 2), 0x87654321u & mask) << depth;
        EXPECT_EQ(s.bitmap_get_pixel(b, 2, 0), 0xABCDEF12u & mask) << depth;
        EXPECT_EQ(s.bitmap_get_pixel(b, 0, 1), 0u) << depth;
        s.bitmap_destroy(b);
    }
}

TEST_F(DrawingServices, StayFilledAcrossDepthChanges) {
    const auto put_rect = services().bitmap_put_rect;
    ASSERT_NE(put_rect, nullptr);
    for (const std::int32_t depth : {16, 32, 8}) {
        ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1);
        GraphicsServices& s = services();
        EXPECT_EQ(s.bitmap_put_rect, put_rect);
        s.bitmap_put_circle(s.ground, 160, 100, 10, 3, 1);
        EXPECT_EQ(read_pixel(*s.ground, 160, 100), 3u) << depth;
    }
}

TEST_F(DrawingServices, MarkTheGroundOnlyWhenTheyCountAsDrawing) {
    struct Case {
        const char* name;
        void (*draw)(GraphicsServices&);
        bool restored;
    };
    const Case cases[] = {
        {"nothing", [](GraphicsServices&) {}, false},
        {"a pixel", [](GraphicsServices& s) { s.bitmap_put_pixel(s.ground, 9, 9, 1, 0); }, true},
        {"a pixel off the ground", [](GraphicsServices& s) { s.bitmap_put_pixel(s.ground, -1, 9, 1, 0); }, false},
        {"a row of the ground, span off it", [](GraphicsServices& s) { s.bitmap_put_hline(s.ground, -9, -1, 3, 1); },
         true},
        {"a rectangle wholly off it", [](GraphicsServices& s) { s.bitmap_put_rect(s.ground, -9, 0, -1, 9, 1, 1); },
         false},
        {"a line wholly off it", [](GraphicsServices& s) { s.bitmap_put_line(s.ground, -9, 0, -1, 9, 1); }, true},
        {"an ellipse too high", [](GraphicsServices& s) { s.bitmap_put_ellipse(s.ground, 0, 0, 9, 5000, 1, 1); },
         false},
        {"a circle far off", [](GraphicsServices& s) { s.bitmap_put_circle(s.ground, -99, -99, 5, 1, 1); }, true},
        {"a pixel on the screen", [](GraphicsServices& s) { s.bitmap_put_pixel(s.screen, 9, 9, 1, 0); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ground_restored_after(c.draw), c.restored) << c.name;
}

}  // namespace
}  // namespace qzv::test::graphics2d
