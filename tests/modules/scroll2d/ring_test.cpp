// The plane cache as the game program sees it: it shows a graphic as it stood when each pixel was fetched, so an
// edit of the graphic shows only where a move uncovers it, or everywhere after a jump or a refresh.
#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>

#include "scroll_host.h"

namespace qzv::test::scroll2d {
namespace {

constexpr std::int32_t window_x = 20, window_y = 10, window_width = 100, window_height = 50;
constexpr std::int32_t start = 100;  // the plane's position before each case's move

// Pixel (x, y) of the graphic as edition e paints it.
std::uint32_t painted(std::int32_t x, std::int32_t y, std::uint32_t e) {
    return e << 20 | static_cast<std::uint32_t>(y) << 10 | static_cast<std::uint32_t>(x);
}

class RingCache : public ::testing::Test, protected ScrollHost {
protected:
    RingCache() {
        plane = graphic(400, 300, [](std::int32_t x, std::int32_t y) { return painted(x, y, 1); });
        region(1, window_x, window_y, window_width, window_height);
    }
    void paint(std::uint32_t edition) {
        for (std::int32_t y = 0; y < 300; ++y) {
            for (std::int32_t x = 0; x < 400; ++x) write_pixel(bitmap(0, plane), x, y, painted(x, y, edition));
        }
    }
    std::int32_t plane = 0;
};

TEST_F(RingCache, AnEditShowsWhereAMoveUncoversItOrAfterAJumpOrARefresh) {
    struct Case {
        const char* what;
        std::int32_t dx, dy;
        bool refresh;
    };
    const Case cases[] = {
        {"no move", 0, 0, false},
        {"10 right", 10, 0, false},
        {"7 up", 0, -7, false},
        {"half the window left", -window_width / 2, 0, false},
        {"one past half the window left", -window_width / 2 - 1, 0, false},
        {"half the window down", 0, window_height / 2, false},
        {"one past half the window down", 0, window_height / 2 + 1, false},
        {"a refresh", 0, 0, true},
    };
    for (const Case& c : cases) {
        paint(1);
        ASSERT_EQ(host->call("scroll_start", 0, 0, plane, 0, 1, 0), 0);
        element(0).x0 = element(0).y0 = start;
        host->frame();
        paint(2);
        element(0).x0 += c.dx;
        element(0).y0 += c.dy;
        if (c.refresh) {
            ASSERT_EQ(host->call("scroll_refresh", 0), 1);
        }
        host->frame();
        const bool jump = std::abs(c.dx) > window_width / 2 || std::abs(c.dy) > window_height / 2;
        std::int32_t wrong = 0, edited = 0;
        for (std::int32_t r = 0; r < window_height; ++r) {
            for (std::int32_t col = 0; col < window_width; ++col) {
                const bool uncovered = (c.dx > 0 && col >= window_width - c.dx) || (c.dx < 0 && col < -c.dx) ||
                                       (c.dy > 0 && r >= window_height - c.dy) || (c.dy < 0 && r < -c.dy);
                const std::uint32_t edition = jump || c.refresh || uncovered ? 2 : 1;
                edited += edition == 2 ? 1 : 0;
                wrong += read_pixel(screen(), window_x + col, window_y + r) !=
                         painted(start + c.dx + col, start + c.dy + r, edition);
            }
        }
        EXPECT_EQ(wrong, 0) << c.what << ", " << edited << " pixels of the edit";
    }
}

}  // namespace
}  // namespace qzv::test::scroll2d
