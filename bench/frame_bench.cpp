// Whole frames: processes with a 32-pixel keyed sprite each are collected, sorted by z, drawn onto the 1280 x 720
// screen and presented, against SDL's software renderer drawing as many textured rectangles onto a surface. And
// the same frame with 50,000 and 1,000 processes, so that the cost per sprite can be compared.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;
constexpr std::int32_t side = 32;
constexpr std::int32_t sprite_code = 1000;

struct Place {
    std::int32_t x, y, z;
};

std::vector<Place> places(std::int64_t count) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> x(-side / 2, width - side / 2), y(-side / 2, height - side / 2);
    std::uniform_int_distribution<std::int32_t> z(-1000, 1000);
    std::vector<Place> out(static_cast<std::size_t>(count));
    for (Place& p : out) p = {x(random), y(random), z(random)};
    return out;
}

// A disc on the key 0.
std::uint32_t sprite_pixel(std::int32_t x, std::int32_t y) {
    const float r = side / 2.0f;
    const float dist = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
    return dist < r ? 0x00406080u + static_cast<std::uint32_t>(x * 4) : 0;
}

void frame_ours(benchmark::State& state, std::int64_t processes) {
    const std::unique_ptr<qzv::host::Host> graphics = qzv::bench::graphics_host(width, height, 32);
    qzv::host::Host& host = *graphics;
    host.call("set_fps", 0, 0);
    auto& services = *static_cast<qzv::GraphicsServices*>(host.api().graphics_services);
    qzv::Bitmap* sprite = services.bitmap_new(qzv::bitmap_type, side, side, 32, 1);
    services.primary_map_store(0, sprite_code, sprite);
    for (std::int32_t y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(sprite->pixels) +
                                                     std::ptrdiff_t{y} * sprite->pitch);
        for (std::int32_t x = 0; x < side; ++x) row[x] = sprite_pixel(x, y);
    }
    if (!qzv::bench::reload_from_file(host, sprite_code)) {  // as a game's sprites come from files
        state.SkipWithError("the sprite could not be saved and loaded again");
        return;
    }
    for (const Place& p : places(processes)) {
        const qzv::ProcessId process = host.spawn(1);
        auto& locals = *reinterpret_cast<qzv::GraphicsLocals*>(static_cast<std::uintptr_t>(process));
        locals.render.asset.source.graph = sprite_code;
        locals.render.transform.set.anchor = 0;
        locals.render.transform.position = {p.x, p.y, p.z};
    }
    host.frame();  // the first frame sets the lists up
    for (auto _ : state) host.frame();
    state.SetItemsProcessed(state.iterations() * processes);
}

// SDL's software renderer as its users drive it: a static ARGB8888 texture made from a surface, blended by its
// alpha (the key as coverage 0, since a texture from a keyed surface turns the key into alpha), one RenderCopy a
// sprite onto a screen of the same format, whose blit is SDL's per-pixel alpha row blitter.
void frame_sdl(benchmark::State& state, std::int64_t processes) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    for (std::int32_t y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(picture->pixels) +
                                                     std::ptrdiff_t{y} * picture->pitch);
        for (std::int32_t x = 0; x < side; ++x) {
            const std::uint32_t p = sprite_pixel(x, y);
            row[x] = p == 0 ? 0 : 0xFF000000u | p;  // the key as coverage 0
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const std::vector<Place> at = places(processes);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Place& p : at) {
            const SDL_Rect to{p.x, p.y, side, side};
            SDL_RenderCopy(renderer, texture, nullptr, &to);
        }
        SDL_RenderPresent(renderer);
    }
    state.SetItemsProcessed(state.iterations() * processes);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

const bool registered = [] {
    const auto ours = [](std::int64_t n) { return [n](benchmark::State& s) { frame_ours(s, n); }; };
    qzv::bench::pair("frame10k", "sdl", ours(10000), [](benchmark::State& s) { frame_sdl(s, 10000); });
    qzv::bench::pair("frame50k", "frame1k", ours(50000), ours(1000));
    return true;
}();

}  // namespace
