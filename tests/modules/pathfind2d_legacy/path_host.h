// A host with the path-finding module loaded over the graphics module, and obstacle maps drawn from rows of text
// through the graphics module's script functions, as a game program would make them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/script/arith.h"
#include "qzv_host/host.h"
#include "tests/support/script_errors.h"
#include "tests/support/test_host.h"

namespace qzv::test::pathfind2d {

inline constexpr std::int32_t mode_donotfade = 64;
inline constexpr std::int32_t pf_fast = 0;
inline constexpr std::int32_t pf_accurate = 1;
inline constexpr std::int32_t pf_fast_nodiag = 2;
inline constexpr std::int32_t pf_accurate_nodiag = 3;

// A wall pixel at each depth: any value but 0, opaque black at 32 bits.
inline std::uint32_t wall_value(std::int32_t depth) {
    switch (depth) {
        case 8:
            return 7;
        case 16:
            return 0xf800;
        default:
            return 0xff000000;
    }
}

struct Waypoint {
    std::int32_t x, y;
    friend bool operator==(const Waypoint&, const Waypoint&) = default;
};
inline void PrintTo(const Waypoint& w, std::ostream* os) { *os << "{" << w.x << ", " << w.y << "}"; }

using Waypoints = std::vector<Waypoint>;

// What path_find gave: its result and the waypoints that it wrote, as many as the result says.
struct Found {
    std::int32_t result;
    Waypoints waypoints;
    friend bool operator==(const Found&, const Found&) = default;
};
inline void PrintTo(const Found& f, std::ostream* os) {
    *os << f.result << ":";
    for (const Waypoint& w : f.waypoints) *os << " {" << w.x << ", " << w.y << "}";
}

class PathHost : public ::testing::Test {
protected:
    void SetUp() override {
        host = host_with({"QZV_mod_pathfind2Dlgy"});
        host->start();
        screen(32);
    }

    void screen(std::int32_t depth) { ASSERT_EQ(host->call("mode_set", 320, 240, depth, mode_donotfade), 1); }

    // A graphic of library 0 at the screen's depth: '#' a wall, anything else free ground.
    std::int32_t map(const std::vector<std::string>& rows, std::uint32_t wall = 0) {
        const std::int32_t depth = host->call("mode_get_bpp");
        const auto width = static_cast<std::int32_t>(rows.at(0).size());
        const std::int32_t code = host->call("map_new", width, static_cast<std::int32_t>(rows.size()));
        EXPECT_GT(code, 0);
        const std::uint32_t value = wall != 0 ? wall : wall_value(depth);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                if (rows[y][x] != '#') continue;
                host->call("map_put_pixel", 0, code, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), value);
            }
        }
        return code;
    }

    // An int array of script memory, `elements` long.
    host::Pointer int_array(std::int32_t elements) {
        return {"VP", host->allocate(static_cast<std::size_t>(elements) * 4), 4};
    }

    // The waypoints that a result says were written at the front of the array.
    Found read(std::int32_t result, const host::Pointer& array) const {
        Found f{result, {}};
        const auto* words = reinterpret_cast<const std::int32_t*>(static_cast<std::uintptr_t>(array.address));
        const auto count = static_cast<std::size_t>(result > 0 ? result : 0);
        for (std::size_t i = 0; i < count; ++i) f.waypoints.push_back({words[2 * i], words[2 * i + 1]});
        return f;
    }

    // path_find from (x0, y0) to (x1, y1) on graph `code` of library 0, into an int array of room for `room`
    // waypoints.
    Found find(std::int32_t mode, std::int32_t code, std::int32_t cell_size, Waypoint from, Waypoint to,
               std::int32_t room = 64) {
        const host::Pointer array = int_array(2 * room);
        const std::int32_t r =
            host->call("path_find", mode, 0, code, cell_size, from.x, from.y, to.x, to.y, array, 2 * room);
        return read(r, array);
    }

    // The script errors since the last call of this; none of them names a text.
    std::vector<Reported> script_errors() { return take_script_errors(*host); }

    std::unique_ptr<host::Host> host;
};

}  // namespace qzv::test::pathfind2d
