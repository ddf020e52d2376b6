// What the per-pixel readings of the rules share: the truncated products and quotients by 255 written plainly, and
// a sweep run once on each vector target that the processor has.
#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kernel.h"
#include "vector.h"

namespace qzv::test::renderer {

// x y / 255 and 255 x / v, truncated; the quotient is 0 for v = 0 and above 255.
inline std::uint32_t m(std::uint32_t x, std::uint32_t y) { return x * y / 255; }
inline std::uint32_t dv(std::uint32_t x, std::uint32_t v) { return v == 0 || 255 * x / v > 255 ? 0 : 255 * x / v; }

// Whether a cell takes the MMX driver's own member, as its tables list them: each table by depth, geometry, blit
// alpha 255 or below and key column, with its rows. A 32-bit source with coverage has none.
inline bool mmx_member(const graphics2d::renderer::Cell& c) {
    namespace r = graphics2d::renderer;
    struct Rows {
        std::int32_t first, last;
    };
    struct Table {
        std::int32_t depth;
        r::Geometry geometry;
        bool translucent;
        r::KeyColumn column;
        std::vector<Rows> rows;
    };
    constexpr auto rect = r::Geometry::rect, tiled = r::Geometry::tiled;
    constexpr auto key = r::KeyColumn::key, nokey = r::KeyColumn::nokey;
    static const Table tables[] = {
        {16, rect, false, key, {{0, 0}, {13, 15}, {18, 30}, {38, 38}}},
        {16, rect, false, nokey, {{13, 15}, {25, 30}, {38, 38}}},
        {16, rect, true, key, {{0, 0}, {13, 38}}},
        {16, rect, true, nokey, {{0, 0}, {3, 38}}},
        {16, tiled, false, nokey, {{14, 16}, {18, 30}, {38, 38}}},
        {16, tiled, true, nokey, {{0, 0}, {3, 12}, {14, 20}, {24, 38}}},
        {32, rect, false, key, {{13, 13}}},
        {32, rect, false, nokey, {{13, 13}}},
        {32, tiled, false, key, {{13, 13}}},
        {32, tiled, false, nokey, {{13, 13}}},
    };
    if (c.driver != r::Driver::mmx || c.source_alpha) return false;
    for (const Table& t : tables) {
        if (t.depth != c.depth || t.geometry != c.geometry || t.translucent != (c.alpha < 255) ||
            t.column != c.column) {
            continue;
        }
        for (const Rows& rows : t.rows) {
            if (c.row >= rows.first && c.row <= rows.last) return true;
        }
    }
    return false;
}

template <class Sweep>
void on_every_vector_target(Sweep sweep) {
    namespace r = graphics2d::renderer;
    std::set<std::string> targets;
    for (const std::int64_t target : r::vector_targets()) {
        hwy::SetSupportedTargetsForTest(target);
        targets.insert(r::vector_target_name());
        sweep();
    }
    hwy::SetSupportedTargetsForTest(0);
    EXPECT_EQ(targets.size(), r::vector_targets().size());  // each target really ran
}

}  // namespace qzv::test::renderer
