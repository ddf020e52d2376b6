// The text module's texts and the input module's pointer inside scrolls, with both modules loaded: render_text's
// records in the scrolls' lists, texts that follow a plane, what a scroll that is not drawn leaves of a text, and
// the pointer clipped to a scroll's window.
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::uint32_t plane_colour = 0x203040u;
constexpr std::uint32_t sprite_colour = 0xFF8000u;
constexpr std::uint32_t colour_bits = 0xFFFFFFu;

// Screen boxes, inclusive.
struct Box {
    std::int32_t x0, x1, y0, y1;
    bool holds(std::int32_t x, std::int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class ScrollsWithOtherModules : public ::testing::Test, protected ScrollHost {
protected:
    explicit ScrollsWithOtherModules(const char* module) : ScrollHost(320, 200, 32, {module}) {
        plane = graphic(640, 480, [](std::int32_t, std::int32_t) { return plane_colour; });
    }

    // Scroll n over the window of region n + 1 on the screen, with its plane at (30, 20): its offset is the
    // window's corner less (30, 20).
    void start(std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        region(n + 1, x, y, w, h);
        ASSERT_EQ(host->call("scroll_start", n, 0, plane, 0, n + 1, 0), n);
        element(n).x0 = 30;
        element(n).y0 = 20;
    }

    // Every pixel of the box against `expected`: the first few that differ are reported, and the count of those
    // that do.
    std::int32_t differences(const Box& box, const std::function<std::uint32_t(std::int32_t, std::int32_t)>& expected) {
        std::int32_t wrong = 0;
        for (std::int32_t y = box.y0; y <= box.y1; ++y) {
            for (std::int32_t x = box.x0; x <= box.x1; ++x) {
                const std::uint32_t got = read_pixel(screen(), x, y) & colour_bits;
                const std::uint32_t want = expected(x, y);
                if (got != want && ++wrong <= 3) ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << got;
            }
        }
        return wrong;
    }

    std::int32_t plane = 0;
};

class TextsInScrolls : public ScrollsWithOtherModules {
protected:
    TextsInScrolls() : ScrollsWithOtherModules("QZV_mod_text2Dlgy") {
        const std::uint32_t at = host->allocate(sizeof(RenderEntity));
        entity_ = reinterpret_cast<RenderEntity*>(static_cast<std::uintptr_t>(at));
        pointer_ = {"TP(render_entity)", at, 0};
        RenderEntity& e = *entity_;
        e.asset.source = {0, 0, 'A'};
        e.asset.target = {-1, 0, 0};
        e.visibility = {1, 0, 0, 1};
        e.transform.set.anchor = 0;
        e.transform.scale = {100, 100};
        e.fx.alpha = 255;
    }
    RenderEntity& entity() { return *entity_; }
    std::int32_t render_text(const char* text) { return host->call("render_text", pointer_, text); }

    // What the window shows with the system font's 'A' at screen (x, y), cut to the clip box.
    std::function<std::uint32_t(std::int32_t, std::int32_t)> glyph_at(std::int32_t x, std::int32_t y, Box clip) {
        const Bitmap& a = *graphics().glyph_get(0, 'A');
        return [&a, x, y, clip](std::int32_t sx, std::int32_t sy) {
            const std::int32_t gx = sx - x, gy = sy - y;
            if (!clip.holds(sx, sy) || gx < 0 || gy < 0 || gx >= a.width || gy >= a.height) return plane_colour;
            const std::uint32_t p = read_pixel(a, gx, gy) & colour_bits;
            return p != 0 ? p : plane_colour;
        };
    }
    static std::uint32_t plane_only(std::int32_t, std::int32_t) { return plane_colour; }

private:
    RenderEntity* entity_ = nullptr;
    host::Pointer pointer_;
};

constexpr Box window0{0, 99, 0, 99}, window1{100, 199, 0, 99}, window2{200, 299, 0, 99};

// The mask takes scrolls 0, 2 and 3, of which 3 has stopped: two records, each drawn at the plane position plus
// its scroll's offset and clipped by the text's region moved the same way.
TEST_F(TextsInScrolls, RenderTextGoesIntoTheSelectedRunningScrolls) {
    start(0, 0, 0, 100, 100);
    start(1, 100, 0, 100, 100);
    start(2, 200, 0, 100, 100);
    start(3, 0, 100, 100, 100);
    ASSERT_EQ(host->call("scroll_stop", 3), 1);
    host->frame();
    region(5, 40, 30, 3, 100);  // columns 40 .. 42 of the plane
    entity().visibility.cnumber = 1 | 4 | 8;
    entity().visibility.region = 5;
    entity().transform.position = {40, 30, 0};
    EXPECT_EQ(render_text("A"), 2);
    host->frame();
    EXPECT_EQ(differences(window0, glyph_at(10, 10, {10, 12, 0, 99})), 0);
    EXPECT_EQ(differences(window1, plane_only), 0);
    EXPECT_EQ(differences(window2, glyph_at(210, 10, {210, 212, 0, 99})), 0);
    host->frame();
    EXPECT_EQ(differences(window0, plane_only), 0);
    EXPECT_TRUE(script_errors().empty());
}

// A text of the write family among the scroll planes is drawn at its place plus the offset of each scroll of its
// mask, and follows the plane as it moves.
TEST_F(TextsInScrolls, AWrittenTextFollowsThePlane) {
    start(0, 0, 0, 100, 100);
    start(1, 100, 0, 100, 100);
    host->global<RenderEntity>("texts").visibility.ctype = 1;
    host->global<RenderEntity>("texts").visibility.cnumber = 2;
    ASSERT_GT(host->call("write", 0, 40, 30, 0, host->string("A")), 0);
    host->frame();
    EXPECT_EQ(differences(window0, plane_only), 0);
    EXPECT_EQ(differences(window1, glyph_at(110, 10, window1)), 0);
    element(1).x0 = 35;
    element(1).y0 = 27;
    host->frame();
    EXPECT_EQ(differences(window1, glyph_at(105, 3, window1)), 0);
    EXPECT_TRUE(script_errors().empty());
}

// A text queued into a scroll that is then not drawn is never drawn later, and its copy goes with its frames.
TEST_F(TextsInScrolls, ATextQueuedIntoAScrollThatIsNotDrawnIsNeverDrawn) {
    struct Case {
        const char* what;
        std::function<void()> miss;
    };
    const Case cases[] = {
        {"made invisible", [&] { frame_hiding(0); }},
        {"stopped",
         [&] {
             EXPECT_EQ(host->call("scroll_stop", 0), 1);
             start(0, 0, 0, 100, 100);
         }},
        {"skipped", [&] { skipped_frame(); }},
    };
    start(0, 0, 0, 100, 100);
    entity().transform.position = {40, 30, 0};
    for (const Case& c : cases) {
        host->frame();
        ASSERT_EQ(render_text("A"), 1) << c.what;
        c.miss();
        for (int frame = 0; frame < 3; ++frame) {
            host->frame();
            EXPECT_EQ(differences(window0, plane_only), 0) << c.what << ", frame " << frame;
        }
    }
    EXPECT_TRUE(script_errors().empty());
}

class PointerInScrolls : public ScrollsWithOtherModules {
protected:
    PointerInScrolls() : ScrollsWithOtherModules("QZV_mod_inputlgy") {
        sprite = graphic(8, 8, [](std::int32_t, std::int32_t) { return sprite_colour; });
    }
    RenderEntity& pointer() { return host->global<RenderEntity>("mouse.render"); }
    std::int32_t sprite = 0;
};

// The pointer among the scroll planes is drawn where it stands on the screen, clipped to the window of each running
// scroll of its mask.
TEST_F(PointerInScrolls, ThePointerIsClippedToTheWindowsOfItsScrolls) {
    start(0, 40, 30, 100, 80);
    const Box window{40, 139, 30, 109};
    RenderEntity& p = pointer();
    p.asset.source.graph = sprite;
    p.visibility.ctype = 1;
    p.transform.set.anchor = 0;
    struct Case {
        std::int32_t cnumber;
        Box drawn;  // empty when x1 < x0
    };
    const Case cases[] = {{1, {136, 139, 50, 57}}, {0, {136, 139, 50, 57}}, {2, {0, -1, 0, -1}}};
    for (const Case& c : cases) {
        p.visibility.cnumber = c.cnumber;
        p.transform.position.x = 136;
        p.transform.position.y = 50;
        clear_screen();
        host->frame();
        const auto drawn = [&](std::int32_t x, std::int32_t y) {
            return c.drawn.holds(x, y) ? sprite_colour : window.holds(x, y) ? plane_colour : 0u;
        };
        EXPECT_EQ(differences({30, 159, 20, 119}, drawn), 0) << "cnumber " << c.cnumber;
    }
}

}  // namespace
}  // namespace qzv::test::scroll2d
