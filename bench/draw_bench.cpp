// Filled rectangles drawn through the graphics module's drawing slot onto a 1280 x 720 ground of 32 bits, against
// pixman's fill of a buffer of the same size, and against memset of the same rows as the limit: squares of 32, 61
// and 256 pixels at random places, some of them clipped by the edges, the same squares at the same places on every
// side.
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;
constexpr std::int32_t place_count = 4096;
constexpr std::uint32_t colour = 0xFF336699;

std::vector<SDL_Rect> squares(std::int32_t side) {
    std::mt19937 random(13);
    std::uniform_int_distribution<std::int32_t> x(-side / 2, width - side / 2), y(-side / 2, height - side / 2);
    std::vector<SDL_Rect> out(place_count);
    for (SDL_Rect& r : out) r = {x(random), y(random), side, side};
    return out;
}

// The part of a square inside the ground, as both sides clip it; empty where it is all outside.
SDL_Rect clipped(const SDL_Rect& r) {
    const std::int32_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const std::int32_t x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

constexpr std::size_t checked_squares = 64;

struct Ours {
    std::unique_ptr<qzv::host::Host> host = qzv::bench::graphics_host(width, height, 32);
    qzv::GraphicsServices& s = *static_cast<qzv::GraphicsServices*>(host->api().graphics_services);
    void fill(const SDL_Rect& r) { s.bitmap_put_srect(s.ground, r.x, r.y, r.w, r.h, colour, 1); }
};

void fill_rect_ours(benchmark::State& state) {
    Ours ours;
    const std::vector<SDL_Rect> at = squares(static_cast<std::int32_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        ours.fill(at[i]);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// Once a size, outside the timed loop: our ground after the first squares is pixman's after the same squares.
bool same_as_ours(benchmark::State& state, const std::vector<std::uint32_t>& theirs, const std::vector<SDL_Rect>& at) {
    return qzv::bench::check_once(state, "fill_rect at " + std::to_string(at[0].w), [&]() -> std::string {
        Ours ours;
        const qzv::Bitmap& g = *ours.s.ground;
        for (std::int32_t y = 0; y < height; ++y) {
            std::memset(static_cast<std::byte*>(g.pixels) + std::ptrdiff_t{y} * g.pitch, 0, std::size_t{width} * 4);
        }
        for (std::size_t i = 0; i < checked_squares; ++i) ours.fill(at[i]);
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::byte*>(g.pixels) +
                                                                     std::ptrdiff_t{y} * g.pitch);
            if (std::memcmp(row, &theirs[static_cast<std::size_t>(y) * width], std::size_t{width} * 4) != 0) {
                return "fill_rect: ours and pixman_fill filled different pixels";
            }
        }
        return {};
    });
}

// pixman_fill of 32-bit words, clipped by the caller as pixman asks: its SIMD solid fill, the fast path for a
// rectangle of one colour, with no image to make or composite to set up.
void fill_rect_pixman(benchmark::State& state) {
    std::vector<std::uint32_t> ground(static_cast<std::size_t>(width) * height);
    const std::vector<SDL_Rect> at = squares(static_cast<std::int32_t>(state.range(0)));
    const auto fill = [&](const SDL_Rect& square) {
        const SDL_Rect r = clipped(square);
        if (r.w > 0 && r.h > 0) pixman_fill(ground.data(), width, 32, r.x, r.y, r.w, r.h, colour);
    };
    for (std::size_t i = 0; i < checked_squares; ++i) fill(at[i]);
    if (!same_as_ours(state, ground, at)) return;
    std::size_t i = 0;
    for (auto _ : state) {
        fill(at[i]);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// The limit: memset of the same rows, clipped in the same way. It stores one byte value, not the colour, so it
// draws no pixels to compare; it is the speed of the stores alone.
void fill_rect_memset(benchmark::State& state) {
    std::vector<std::uint32_t> ground(static_cast<std::size_t>(width) * height);
    const std::vector<SDL_Rect> at = squares(static_cast<std::int32_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const SDL_Rect r = clipped(at[i]);
        for (std::int32_t y = r.y; y < r.y + r.h; ++y) {
            std::memset(&ground[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(r.x)], 0x99,
                        static_cast<std::size_t>(r.w) * 4);
        }
        benchmark::DoNotOptimize(ground.data());
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// fill_rect has two yardsticks, each a case of its own: pixman's fill, and memset as the limit.
const bool registered = [] {
    qzv::bench::pair("fill_rect", "pixman", fill_rect_ours, fill_rect_pixman, {32, 61, 256});
    qzv::bench::pair("fill_rect_memset", "memset", fill_rect_ours, fill_rect_memset, {32, 61, 256});
    return true;
}();

}  // namespace
