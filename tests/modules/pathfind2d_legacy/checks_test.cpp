// The checks that path_find, path_line and path_free make of their map and cell size, in their order, with each
// report at its function's own argument positions; and points off the map, which are no error.
#include <gmock/gmock.h>

#include "path_host.h"
#include "qzv/graphics_services.h"

namespace qzv::test::pathfind2d {
namespace {

struct Arguments {
    std::int32_t file, graph, cell_size;
};

struct Outcome {
    std::int32_t result;
    std::vector<Reported> reports;
};

class Checks : public PathHost {
protected:
    // Each function on the same map arguments, from (1, 1) to (2, 2).
    Outcome path_find(const Arguments& a) {
        const std::int32_t r =
            host->call("path_find", pf_fast, a.file, a.graph, a.cell_size, 1, 1, 2, 2, int_array(8), 8);
        return {r, script_errors()};
    }
    Outcome path_line(const Arguments& a) {
        const std::int32_t r = host->call("path_line", a.file, a.graph, a.cell_size, 1, 1, 2, 2);
        return {r, script_errors()};
    }
    Outcome path_free(const Arguments& a) {
        const std::int32_t r = host->call("path_free", a.file, a.graph, a.cell_size, 1, 1);
        return {r, script_errors()};
    }
    GraphicsServices& services() { return *static_cast<GraphicsServices*>(host->api().graphics_services); }
};

TEST_F(Checks, EachRefusalAtItsPlaceInTheOrderOfTheChecks) {
    const std::int32_t code = map({"...", "...", "..."});
    const std::int32_t wide = host->call("map_new", 2049, 1);
    const std::int32_t high = host->call("map_new", 1, 2049);
    struct Case {
        const char* name;
        Arguments arguments;
        std::int32_t code;   // the error, 0 for none
        std::int32_t place;  // of the argument, counted in path_line and path_free
        std::int32_t value;
    };
    const std::vector<Case> cases = {
        {"cell size 0", {0, code, 0}, 151, 3, 0},
        {"cell size 257, before the file", {-1, code, 257}, 151, 3, 257},
        {"cell size -1", {0, code, -1}, 151, 3, -1},
        {"file -1", {-1, code, 1}, 109, 1, -1},
        {"file past the list", {4, 1, 1}, 109, 1, 4},
        {"graph 0", {0, 0, 1}, 110, 2, 0},
        {"graph at the primary capacity", {0, 1256, 1}, 110, 2, 1256},
        {"graph 1000 of a library, before the library", {1, 1000, 1}, 110, 2, 1000},
        {"library not loaded", {1, 5, 1}, 111, 1, 1},
        {"no graphic", {0, code + 10, 1}, 121, 2, code + 10},
        {"2049 wide", {0, wide, 1}, 152, 2, wide},
        {"2049 high", {0, high, 1}, 152, 2, high},
        {"cell size 256", {0, code, 256}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.code == 0) {
            EXPECT_EQ(path_find(c.arguments).reports, std::vector<Reported>{});
            EXPECT_EQ(path_line(c.arguments).result, 1);
            EXPECT_EQ(path_free(c.arguments).result, 1);
            continue;
        }
        // path_find has the mode in front; path_line counts a missing graphic as a blocked line.
        const Outcome found = path_find(c.arguments), line = path_line(c.arguments), free = path_free(c.arguments);
        EXPECT_EQ(found.result, int_min);
        EXPECT_EQ(found.reports, (std::vector<Reported>{{c.code, "PATH_FIND", c.place + 1, c.value}}));
        EXPECT_EQ(line.result, c.code == 121 ? 0 : int_min);
        EXPECT_EQ(line.reports, (std::vector<Reported>{{c.code, "PATH_LINE", c.place, c.value}}));
        EXPECT_EQ(free.result, int_min);
        EXPECT_EQ(free.reports, (std::vector<Reported>{{c.code, "PATH_FREE", c.place, c.value}}));
    }
}

// A bitmap of another type than the engine's, or one without pixels, is refused without a report.
TEST_F(Checks, ABitmapThatIsNoGraphicIsRefusedSilently) {
    const std::int32_t code = map({"...", "...", "..."});
    Bitmap& b = *services().map_slot_get(0, code)->bitmap;
    for (const bool pixels : {true, false}) {
        SCOPED_TRACE(pixels ? "type 1" : "no pixels");
        if (pixels) b.type = 1;
        if (!pixels) services().bitmap_free_pixels(&b);
        const Arguments a{0, code, 1};
        EXPECT_EQ(path_find(a).result, int_min);
        EXPECT_EQ(path_line(a).result, int_min);
        EXPECT_EQ(path_free(a).result, int_min);
        EXPECT_EQ(script_errors(), std::vector<Reported>{});
        b.type = bitmap_type;
    }
}

// Points are world pixels on the map, 0 .. side x cell size - 1: any other gives 0 without a report, on the
// largest map and cell size too.
TEST_F(Checks, PointsOffTheMapGiveZero) {
    screen(8);
    const std::int32_t code = host->call("map_new", 2048, 2048);
    constexpr std::int32_t edge = 2048 * 256 - 1;
    struct Case {
        Waypoint from, to;
        std::int32_t found, line;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {edge, edge}, 1, 1}, {{edge, 0}, {0, edge}, 1, 1},  {{-1, 0}, {5, 5}, 0, 0},
        {{0, -1}, {5, 5}, 0, 0},      {{5, 5}, {edge + 1, 5}, 0, 0}, {{5, 5}, {5, edge + 1}, 0, 0},
        {{int_min, 5}, {5, 5}, 0, 0}, {{5, int_max}, {5, 5}, 0, 0},  {{5, 5}, {int_max, int_min}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to));
        EXPECT_EQ(host->call("path_find", pf_fast, 0, code, 256, c.from.x, c.from.y, c.to.x, c.to.y, int_array(8), 8),
                  c.found);
        EXPECT_EQ(host->call("path_line", 0, code, 256, c.from.y, c.from.x, c.to.x, c.to.y), c.line);
        EXPECT_EQ(host->call("path_free", 0, code, 256, c.from.x, c.from.y) *
                      host->call("path_free", 0, code, 256, c.to.x, c.to.y),
                  c.line);
    }
    EXPECT_EQ(script_errors(), std::vector<Reported>{});
}

}  // namespace
}  // namespace qzv::test::pathfind2d
