// path_find through the host over a maze of corridors one cell wide, whose destination is walled in, so that the
// search lists every cell that it can reach: cells searched per second on a 2048-square maze against a 512-square
// one. A search that keeps its speed as the map grows gives 1: the yardstick is the same search on a smaller map.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t maze_code = 1000;
constexpr std::int32_t pf_fast = 0;
constexpr std::uint8_t wall = 1;
constexpr std::int32_t route_room = 1024;  // waypoints

// A maze on the odd cells, cut by a depth-first walk; every corridor cell reaches every other.
std::vector<std::uint8_t> maze(std::int32_t side) {
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(side) * side, wall);
    auto at = [&](std::int32_t x, std::int32_t y) -> std::uint8_t& {
        return cells[static_cast<std::size_t>(y) * side + x];
    };
    std::mt19937 random(7);
    std::vector<std::pair<std::int32_t, std::int32_t>> path{{1, 1}};
    at(1, 1) = 0;
    constexpr std::int32_t steps[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    while (!path.empty()) {
        const auto [x, y] = path.back();
        std::int32_t open[4], count = 0;
        for (std::int32_t i = 0; i < 4; ++i) {
            const std::int32_t nx = x + steps[i][0], ny = y + steps[i][1];
            if (nx > 0 && ny > 0 && nx < side - 1 && ny < side - 1 && at(nx, ny) != 0) open[count++] = i;
        }
        if (count == 0) {
            path.pop_back();
            continue;
        }
        const std::int32_t i = open[std::uniform_int_distribution<std::int32_t>(0, count - 1)(random)];
        at(x + steps[i][0] / 2, y + steps[i][1] / 2) = 0;
        at(x + steps[i][0], y + steps[i][1]) = 0;
        path.emplace_back(x + steps[i][0], y + steps[i][1]);
    }
    return cells;
}

// Cells that a search from (1, 1) reaches: the free cells joined to it.
std::int64_t reachable(const std::vector<std::uint8_t>& cells, std::int32_t side) {
    std::vector<std::uint8_t> seen(cells.size(), 0);
    std::vector<std::int32_t> todo{side + 1};
    seen[static_cast<std::size_t>(side) + 1] = 1;
    std::int64_t count = 0;
    while (!todo.empty()) {
        const std::int32_t i = todo.back();
        todo.pop_back();
        ++count;
        for (const std::int32_t n : {i - 1, i + 1, i - side, i + side}) {
            if (cells[static_cast<std::size_t>(n)] == 0 && seen[static_cast<std::size_t>(n)] == 0) {
                seen[static_cast<std::size_t>(n)] = 1;
                todo.push_back(n);
            }
        }
    }
    return count;
}

void searches(benchmark::State& state, std::int32_t side) {
    std::vector<std::uint8_t> cells = maze(side);
    // The destination, a free cell in the far corner, walled in on its four sides.
    const std::int32_t far = side - 3;
    for (const auto& [x, y] : {std::pair{far - 1, far}, {far + 1, far}, {far, far - 1}, {far, far + 1}}) {
        cells[static_cast<std::size_t>(y) * side + x] = wall;
    }
    cells[static_cast<std::size_t>(far) * side + far] = 0;
    const std::int64_t searched = reachable(cells, side);

    const std::unique_ptr<qzv::host::Host> graphics = qzv::bench::graphics_host(320, 240, 8, {"QZV_mod_pathfind2Dlgy"});
    qzv::host::Host& host = *graphics;
    auto& services = *static_cast<qzv::GraphicsServices*>(host.api().graphics_services);
    qzv::Bitmap* map = services.bitmap_new_from_pixels(qzv::bitmap_type, side, side, 8, 0, 1, cells.data());
    services.primary_map_store(0, maze_code, map);
    const qzv::host::Pointer route{"VP", host.allocate(std::size_t{route_room} * 8), 4};
    const auto path_find = host.resolve("path_find", pf_fast, 0, maze_code, 1, 1, 1, far, far, route, route_room * 2);
    std::int64_t found = 0;
    for (auto _ : state) found += path_find(pf_fast, 0, maze_code, 1, 1, 1, far, far, route, route_room * 2);
    if (found != 0) state.SkipWithError("the walled-in destination was reached");
    state.SetItemsProcessed(state.iterations() * searched);
}

const bool registered = [] {
    // The yardstick is our own search on a 512-square maze: no installed library searches this grid, and a search
    // whose cost per cell does not grow with the map is the best that a larger map can ask for.
    qzv::bench::pair(
        "path2048", "path512", [](benchmark::State& s) { searches(s, 2048); },
        [](benchmark::State& s) { searches(s, 512); });
    return true;
}();

}  // namespace
