// Filled rectangles drawn through the graphics module's drawing slot onto a 1280 x 720 ground of 32 bits, against
// SDL's rectangle fill on a surface of the same size: squares of 32, 61 and 256 pixels at random places, some of
// them clipped by the edges, the same squares at the same places on both sides.
#include <SDL.h>

#include <cstdint>
#include <random>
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

void fill_rect_ours(benchmark::State& state) {
    const auto host = qzv::bench::graphics_host(width, height, 32);
    auto& s = *static_cast<qzv::GraphicsServices*>(host->api().graphics_services);
    const std::vector<SDL_Rect> at = squares(static_cast<std::int32_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const SDL_Rect& r = at[i];
        s.bitmap_put_srect(s.ground, r.x, r.y, r.w, r.h, colour, 1);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

void fill_rect_sdl(benchmark::State& state) {
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::vector<SDL_Rect> at = squares(static_cast<std::int32_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        SDL_FillRect(ground, &at[i], colour);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
    SDL_FreeSurface(ground);
}

const bool registered = [] {
    qzv::bench::pair("fill_rect", "sdl", fill_rect_ours, fill_rect_sdl, {32, 61, 256});
    return true;
}();

}  // namespace
