// A frame of a scroll with two planes and processes, left in the build folder as a picture to look at: a sky
// that repeats behind hills with holes of the key, two balls standing on the hills and one behind them, in the
// window of region 1.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

#include "scroll_host.h"
#include "tests/support/picture_output.h"

namespace qzv::test::scroll2d {
namespace {

std::uint32_t sky(std::int32_t x, std::int32_t y) {
    const auto band = static_cast<std::uint32_t>(40 + y * 2);
    return (band << 8) | (0x80u + static_cast<std::uint32_t>((x / 8 + y / 8) % 2) * 0x30u) | 0x200000u;
}
std::uint32_t hills(std::int32_t x, std::int32_t y) {
    const double top = 90 + 25 * std::sin(x / 23.0) + 10 * std::sin(x / 7.0);
    if (y < top) return 0;
    if (((x / 10) + (y / 10)) % 5 == 0) return 0;  // holes of the key that show the sky
    return 0x206020u + (static_cast<std::uint32_t>(y - static_cast<std::int32_t>(top)) << 17);
}
std::uint32_t ball(std::int32_t x, std::int32_t y) {
    const double d = std::hypot(x - 11.5, y - 11.5);
    return d < 12 ? 0xE04040u + static_cast<std::uint32_t>(d * 8) : 0u;
}

TEST(ScrollPicture, TwoPlanesAndProcesses) {
    ScrollHost h;
    const std::int32_t back = h.graphic(64, 48, sky);
    const std::int32_t front = h.graphic(600, 160, hills);
    const std::int32_t sprite = h.graphic(24, 24, ball);
    h.region(1, 20, 20, 280, 160);
    ASSERT_EQ(h.host->call("scroll_start", 0, 0, front, back, 1, 1), 0);
    const struct { std::int32_t x, y, z; } balls[] = {{150, 80, 0}, {260, 70, 0}, {200, 40, 1000}};
    for (const auto& b : balls) {
        const ProcessId p = h.host->spawn(1);
        RenderEntity& r = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(p))->render;
        r.visibility.ctype = 1;
        r.asset.source.graph = sprite;
        r.transform.position = {b.x, b.y, b.z};
    }
    h.element(0).x0 = 100;
    h.element(0).x1 = -20;
    h.host->frame();
    const Bitmap& s = h.screen();
    EXPECT_EQ(read_pixel(s, 0, 0), 0u);  // outside the window
    EXPECT_EQ(read_pixel(s, 20 + 150 - 100, 20 + 80) & 0xFFFFFFu, ball(12, 12));
    write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "scroll2d", "two_planes", s.width, s.height,
                  [&](std::int32_t x, std::int32_t y) { return read_pixel(s, x, y) & 0xFFFFFFu; });
}

}  // namespace
}  // namespace qzv::test::scroll2d
