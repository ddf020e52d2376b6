// Whole frames: processes with a 32-pixel keyed sprite each are collected, sorted by z, drawn onto the 1280 x 720
// screen and presented, against SDL's software renderer drawing as many textured rectangles onto a surface in the
// same order. And the same frame with 50,000 and 1,000 processes, so that the cost per sprite can be compared.
#include <SDL.h>

#include <algorithm>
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
#include "sprites.h"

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

// A host whose processes each show the sprite at one of the places, after the first frame, which sets the lists
// up; null after the reason for the state when the sprite cannot be had.
std::unique_ptr<qzv::host::Host> our_frame(benchmark::State& state, std::int64_t processes) {
    std::unique_ptr<qzv::host::Host> graphics = qzv::bench::graphics_host(width, height, 32);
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
        return nullptr;
    }
    for (const Place& p : places(processes)) {
        const qzv::ProcessId process = host.spawn(1);
        auto& locals = *reinterpret_cast<qzv::GraphicsLocals*>(static_cast<std::uintptr_t>(process));
        locals.render.asset.source.graph = sprite_code;
        locals.render.transform.set.anchor = 0;
        locals.render.transform.position = {p.x, p.y, p.z};
    }
    host.frame();
    return graphics;
}

void frame_ours(benchmark::State& state, std::int64_t processes) {
    const std::unique_ptr<qzv::host::Host> host = our_frame(state, processes);
    if (host == nullptr) return;
    for (auto _ : state) host->frame();
    state.SetItemsProcessed(state.iterations() * processes);
}

// The places in the order that our frame draws them: the highest z first, places of one z in the order of their
// processes.
std::vector<Place> drawing_order(std::int64_t processes) {
    std::vector<Place> at = places(processes);
    std::stable_sort(at.begin(), at.end(), [](const Place& a, const Place& b) { return a.z > b.z; });
    return at;
}

// Our screen after its first frame against SDL's, once, outside the timed loop: the key and full coverage both
// copy, so the colours must be the same to the bit.
bool same_frame(benchmark::State& state, std::int64_t processes, SDL_Surface* theirs) {
    const std::unique_ptr<qzv::host::Host> host = our_frame(state, processes);
    if (host == nullptr) return false;
    const auto& services = *static_cast<qzv::GraphicsServices*>(host->api().graphics_services);
    namespace sprites = qzv::bench::sprites;
    return sprites::same_grounds(state, "frame10k", side, sprites::ground_of(services.screen),
                                 sprites::ground_of(theirs), 0, {.mask = 0xFFFFFF});
}

// SDL's software renderer as its users drive it: a static ARGB8888 texture made from a surface, blended by its
// alpha (the key as coverage 0, since a texture from a keyed surface turns the key into alpha), one RenderCopy a
// sprite onto a screen of the same format, whose blit is SDL's per-pixel alpha row blitter. Its present onto a
// surface has nothing to show, where ours still converts its screen into the display's buffer every frame.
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
    const std::vector<Place> at = drawing_order(processes);
    const auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Place& p : at) {
            const SDL_Rect to{p.x, p.y, side, side};
            SDL_RenderCopy(renderer, texture, nullptr, &to);
        }
        SDL_RenderPresent(renderer);
    };
    frame();
    if (same_frame(state, processes, screen)) {
        for (auto _ : state) frame();
        state.SetItemsProcessed(state.iterations() * processes);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

const bool registered = [] {
    const auto ours = [](std::int64_t n) { return [n](benchmark::State& s) { frame_ours(s, n); }; };
    qzv::bench::pair("frame10k", "sdl", ours(10000), [](benchmark::State& s) { frame_sdl(s, 10000); });
    // Our own frame of 1,000 processes, per sprite: a frame fifty times as full should cost each sprite about as much.
    qzv::bench::pair("frame50k", "frame1k", ours(50000), ours(1000));
    return true;
}();

}  // namespace
