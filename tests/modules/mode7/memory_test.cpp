// A list of the plane's processes that cannot grow: reported once, and nothing of that plane's processes drawn in
// that frame; the next frame draws them. One allocation fails on demand, so this program runs alone.
#include <gmock/gmock.h>

#include <vector>

#include "mode7_host.h"
#include "modules/mode7/state.h"
#include "tests/modules/graphics2d_legacy/engine/failing_allocation.h"

namespace qzv::test::mode7 {
namespace {

constexpr std::uint32_t red = 0xff0000, background = 0x404040;
constexpr std::int32_t sprites = 20;  // the list grows to 32 entries for the last four
constexpr std::size_t grown_list = sizeof(qzv::mode7::Listed) * 32;

bool shows(Mode7Host& m, std::uint32_t colour) {
    for (std::int32_t y = 0; y < m.screen().height; ++y) {
        for (std::int32_t x = 0; x < m.screen().width; x += 2) {
            if (m.rgb(x, y) == colour) return true;
        }
    }
    return false;
}

TEST(Mode7Memory, AProcessListThatCannotGrowIsReported) {
    Mode7Host m;
    m.graphic(0, 300, 64, 64, checker(64, 0x808080, 0x808080));
    m.graphic(0, 310, 16, 32, checker(32, red, red));
    ASSERT_EQ(m.host().call("mode7_start", 0, 0, 300, 0, -1, 40), 0);
    m.camera(0, 32.0f, 100.0f, 90000.0f);
    for (std::int32_t i = 0; i < sprites; ++i) m.sprite(20.0f + static_cast<float>(i), 60.0f, 310);
    m.host().clear_reports();
    fail_allocation_of(grown_list);
    m.frame(background);
    EXPECT_TRUE(allocation_failed());
    EXPECT_EQ(m.script_errors(), (std::vector<Reported>{{100, "QZV_mod_mode72D internal MODE7 PROCESS", 0, 0}}));
    EXPECT_FALSE(shows(m, red));
    m.frame(background);
    EXPECT_TRUE(m.script_errors().empty());
    EXPECT_TRUE(shows(m, red));
}

}  // namespace
}  // namespace qzv::test::mode7
