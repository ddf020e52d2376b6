// Draw objects when memory runs out: the DRAW2D list that cannot grow stays as it was, and an object for which
// the frame's render list has no record is left out of that frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine_support.h"
#include "failing_allocation.h"

namespace qzv::test::graphics2d {
namespace {

constexpr std::int32_t line = 1, filled_box = 3;
// A DRAW2D record: four flag bytes and eleven ints.
constexpr std::size_t draw_record_bytes = 48;
// Render list 0 starts with 1024 records and grows by 256 once it would be full. Its arrays then double, or take
// just the step when twice as much cannot be had.
constexpr std::size_t list0_start = 1024, list0_step = 256;

class DrawListGrowthTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        while (host->global<std::int32_t>("fading") != 0) host->frame();
        host->global<std::int32_t>("restore_type") = -1;
        host->clear_reports();
    }
    std::int32_t draw(std::int32_t type, std::uint32_t colour, std::int32_t x0, std::int32_t y0) {
        return host->call("draw_new", type, colour, 15, 0, x0, y0, x0, y0);
    }
    std::uint32_t at(std::int32_t x, std::int32_t y) { return read_pixel(*services().screen, x, y); }

    std::vector<std::string> engine_errors() {
        std::vector<std::string> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::engine_error) out.push_back(r.text);
        }
        return out;
    }
};

TEST_F(DrawListGrowthTest, AListThatCannotGrowKeepsItsObjects) {
    for (std::int32_t i = 0; i < 16; ++i) ASSERT_EQ(draw(line, 1, i, 0), 2 * i + 1);
    fail_allocation_of(32 * draw_record_bytes);
    EXPECT_EQ(draw(filled_box, 1, 0, 0), INT_MIN);
    ASSERT_TRUE(allocation_failed());
    EXPECT_EQ(engine_errors(), std::vector<std::string>{"ENGINE 2D: Error to Resize DRAW2D list"});
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{172, "DRAW_NEW", 1, filled_box}}));
    EXPECT_EQ(host->call("graphiclib_get_drawspainted"), 16);
    EXPECT_EQ(host->call("draw_get_x0", 31), 15);
    EXPECT_EQ(draw(filled_box, 1, 0, 0), 33);
}

TEST_F(DrawListGrowthTest, AnObjectWithoutARenderRecordIsLeftOutOfTheFrame) {
    // The list takes one record fewer than it holds before it grows.
    const std::int32_t fitting = static_cast<std::int32_t>(list0_start) - 1;
    for (std::int32_t i = 0; i < fitting; ++i) draw(line, 1, i % 320, 0);
    draw(line, 2, 5, 5);
    services().bitmap_clear(services().screen, 0, 0);
    fail_allocation_of(2 * list0_start * sizeof(RenderRecord));
    also_fail_allocation_of((list0_start + list0_step) * sizeof(RenderRecord));
    host->frame();
    ASSERT_TRUE(allocation_failed());
    EXPECT_EQ(at(7, 0), 1u);
    EXPECT_EQ(at(5, 5), 0u);
    host->frame();
    EXPECT_EQ(at(5, 5), 2u);
}

TEST_F(DrawListGrowthTest, WithoutRoomForTwiceTheRecordsTheListStillGrowsByItsStep) {
    const std::int32_t fitting = static_cast<std::int32_t>(list0_start) - 1;
    for (std::int32_t i = 0; i < fitting; ++i) draw(line, 1, i % 320, 0);
    draw(line, 2, 5, 5);
    services().bitmap_clear(services().screen, 0, 0);
    fail_allocation_of(2 * list0_start * sizeof(RenderRecord));
    host->frame();
    ASSERT_TRUE(allocation_failed());
    EXPECT_TRUE(engine_errors().empty());
    EXPECT_EQ(at(5, 5), 2u);
    EXPECT_EQ(services().render_list_descriptor_get(0)->capacity, list0_start + list0_step);
}

}  // namespace
}  // namespace qzv::test::graphics2d
