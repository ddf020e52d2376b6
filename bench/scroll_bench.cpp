// Two scroll planes moving over the whole 1280 x 720 screen: the scroll's drawing, as the graphics module calls it
// for the frame (the camera step, the few columns and rows that the move uncovers, and both planes composed),
// against SDL's surface blitter drawing the same windows of the same graphics, the background with a plain blit
// and the foreground with a keyed one.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"
#include "qzv/scroll_services.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;
constexpr std::int32_t plane_width = 2048;
constexpr std::int32_t plane_height = 1024;

// A background of colour, and a foreground with holes of the key in a third of its pixels.
std::uint32_t background_pixel(std::int32_t x, std::int32_t y) {
    return 0x204060u + static_cast<std::uint32_t>((x * 3 + y) & 0x3F);
}
std::uint32_t foreground_pixel(std::int32_t x, std::int32_t y) {
    return ((x / 16 + y / 16) % 3 == 0) ? 0u : 0x808000u + static_cast<std::uint32_t>(x & 0xFF);
}

// Where the planes stand at frame i: both move, the foreground faster, back and forth inside the graphics.
struct Positions {
    std::int32_t x0, y0, x1, y1;
};
Positions at(std::int64_t i) {
    const auto swing = [](std::int64_t t, std::int32_t span) {
        const auto p = static_cast<std::int32_t>(t % (std::int64_t{2} * span));
        return p < span ? p : 2 * span - p;
    };
    return {swing(i * 3, plane_width - width), swing(i * 2, plane_height - height), swing(i, plane_width - width),
            swing(i, plane_height - height)};
}

template <class Paint>
void paint(std::uint32_t* pixels, std::int32_t pitch_words, Paint p) {
    for (std::int32_t y = 0; y < plane_height; ++y) {
        for (std::int32_t x = 0; x < plane_width; ++x) pixels[std::int64_t{y} * pitch_words + x] = p(x, y);
    }
}

// The scroll module over the graphics module, with the two planes in a scroll window over the whole screen.
struct Ours {
    std::unique_ptr<qzv::host::Host> host = qzv::bench::graphics_host(width, height, 32, {"QZV_mod_scroll2Dlgy"});
    qzv::GraphicsServices& g = *static_cast<qzv::GraphicsServices*>(host->api().graphics_services);
    std::int32_t* element = nullptr;
    qzv::RenderRecord record{};
    bool started = false;

    Ours() {
        const auto plane = [&](std::int32_t code, auto painter) {
            qzv::Bitmap* b = g.bitmap_new(qzv::bitmap_type, plane_width, plane_height, 32, 1);
            paint(static_cast<std::uint32_t*>(b->pixels), b->pitch / 4, painter);
            g.primary_map_store(0, code, b);
        };
        plane(1000, foreground_pixel);
        plane(1001, background_pixel);
        started = host->call("scroll_start", 0, 0, 1000, 1001, -1, 0) == 0;
        element = reinterpret_cast<std::int32_t*>(&host->global<std::int32_t>("scroll"));
    }

    // The frame's drawing with the planes at p, as the graphics module calls it; whether it drew.
    bool draw(const Positions& p) {
        element[8] = p.x0;
        element[9] = p.y0;
        element[10] = p.x1;
        element[11] = p.y1;
        return g.scroll_services->draw(&record) == 1;
    }
};

void scroll32_ours(benchmark::State& state) {
    Ours ours;
    if (!ours.started) {
        state.SkipWithError("scroll_start refused the planes");
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        if (!ours.draw(at(++i))) {
            state.SkipWithError("the scroll was not drawn");
            break;
        }
    }
    benchmark::DoNotOptimize(ours.g.screen->pixels);
    state.SetItemsProcessed(state.iterations());
}

// Once, outside the timed loop: our screen after a few frames is the SDL screen after the same frames.
bool same_screen(benchmark::State& state, const SDL_Surface* screen) {
    return qzv::bench::check_once(state, "scroll32", [&]() -> std::string {
        Ours ours;
        for (std::int64_t i = 1; i <= 3; ++i) ours.draw(at(i));
        const qzv::Bitmap& mine = *ours.g.screen;
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* a = reinterpret_cast<const std::uint32_t*>(static_cast<const std::byte*>(mine.pixels) +
                                                                   std::ptrdiff_t{y} * mine.pitch);
            const auto* b = reinterpret_cast<const std::uint32_t*>(static_cast<const std::byte*>(screen->pixels) +
                                                                   std::ptrdiff_t{y} * screen->pitch);
            for (std::int32_t x = 0; x < width; ++x) {
                if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF))
                    return "scroll32: ours and SDL's blits drew different pixels";
            }
        }
        return {};
    });
}

void scroll32_sdl(benchmark::State& state) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* front = SDL_CreateRGBSurfaceWithFormat(0, plane_width, plane_height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, plane_width, plane_height, 32, SDL_PIXELFORMAT_RGB888);
    paint(static_cast<std::uint32_t*>(front->pixels), front->pitch / 4, foreground_pixel);
    paint(static_cast<std::uint32_t*>(back->pixels), back->pitch / 4, background_pixel);
    // The foreground keyed with RLE acceleration, the background opaque, no blending, all of one format: SDL's RLE
    // blitter and its plain row copy, the fast paths for a keyed and an opaque plane.
    SDL_SetColorKey(front, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(front, 1);
    SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(back, SDL_BLENDMODE_NONE);
    const auto frame = [&](const Positions& p) {
        SDL_Rect from_back{p.x1, p.y1, width, height};
        SDL_Rect from_front{p.x0, p.y0, width, height};
        return SDL_BlitSurface(back, &from_back, screen, nullptr) == 0 &&
               SDL_BlitSurface(front, &from_front, screen, nullptr) == 0;
    };
    bool drawn = true;
    for (std::int64_t i = 1; i <= 3; ++i) drawn = drawn && frame(at(i));  // the first makes the RLE encoding
    if (!drawn) state.SkipWithError(SDL_GetError());
    if (drawn && same_screen(state, screen)) {
        std::int64_t i = 0;
        for (auto _ : state) {
            if (!frame(at(++i))) {
                state.SkipWithError(SDL_GetError());
                break;
            }
        }
    }
    benchmark::DoNotOptimize(screen->pixels);
    state.SetItemsProcessed(state.iterations());
    SDL_FreeSurface(back);
    SDL_FreeSurface(front);
    SDL_FreeSurface(screen);
}

const bool registered = [] {
    qzv::bench::pair("scroll32", "sdl", scroll32_ours, scroll32_sdl);
    return true;
}();

}  // namespace
