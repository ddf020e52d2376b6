// The sprites that the drawing benchmarks share: round sprites of 32, 61 and 256 pixels at random places on a
// 1280 x 720 ground, some of them clipped by the edges, drawn through render_graphic on the loaded graphics
// module, and the same sprites for pixman and SDL's surface blitter.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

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

namespace qzv::bench::sprites {

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;
constexpr std::int32_t sprite_code = 1000;
constexpr std::int32_t place_count = 4096;
const std::vector<std::int64_t> sprite_sizes = {32, 61, 256};

// Places for the sprites' top-left corners, reaching a little past every edge.
inline std::vector<qzv::IntPair> places(std::int32_t side) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> x(-side / 2, width - side / 2), y(-side / 2, height - side / 2);
    std::vector<qzv::IntPair> out(place_count);
    for (qzv::IntPair& p : out) p = {x(random), y(random)};
    return out;
}

// A disc of `side` pixels: coverage 255 inside, falling to 0 over its outer eighth (soft), or cut at the edge.
inline std::uint8_t coverage(std::int32_t x, std::int32_t y, std::int32_t side, bool soft) {
    const float r = static_cast<float>(side) / 2;
    const float dist = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
    if (!soft) return dist < r ? 255 : 0;
    const float edge = std::max(r / 4, 1.0f);
    const float c = std::clamp((r - dist) / edge, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255));
}

inline std::uint32_t colour(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(0x20 + x * 7 % 200) << 16 | static_cast<std::uint32_t>(0x30 + y * 5 % 200) << 8 |
           static_cast<std::uint32_t>(0x90 + (x + y) % 100);
}

// The graphics module on the stand-in host, in a mode of the given depth, with one sprite graphic.
struct Module {
    std::unique_ptr<qzv::host::Host> host;
    qzv::Bitmap* sprite = nullptr;
    std::uint32_t entity_address = 0;
    qzv::host::Pointer entity_pointer;

    Module(std::int32_t depth, std::int32_t side) {
        host = qzv::bench::graphics_host(width, height, depth);
        qzv::GraphicsServices& s = services();
        sprite = s.bitmap_new(qzv::bitmap_type, side, side, depth, 1);
        s.primary_map_store(0, sprite_code, sprite);
        entity_address = host->allocate(sizeof(qzv::RenderEntity));
        entity_pointer = {"TP(render_entity)", entity_address};
    }

    qzv::GraphicsServices& services() { return *static_cast<qzv::GraphicsServices*>(host->api().graphics_services); }

    qzv::RenderEntity& entity() {
        return *reinterpret_cast<qzv::RenderEntity*>(static_cast<std::uintptr_t>(entity_address));
    }

    // Ready to draw the sprite onto the ground with its top-left corner at the position.
    void aim(std::int32_t flags, std::int32_t alpha) {
        qzv::RenderEntity& e = entity();
        e = {};
        e.asset.source = {-1, 0, sprite_code};
        e.asset.target = {-1, 0, -1};
        e.visibility.region = -1;
        e.visibility.visible = 1;
        e.transform.set.anchor = 0;
        e.transform.set.flags = flags;
        e.transform.scale = {100, 100};
        e.fx.alpha = alpha;
    }

    void draw_turned(qzv::IntPair p, std::int32_t angle) {
        entity().transform.rotation.z = angle;
        draw_at(p);
    }

    void draw_at(qzv::IntPair p) {
        entity().transform.position = {p.x, p.y, 0};
        host->call("render_graphic", entity_pointer);
    }
};

inline void draw_sprites(benchmark::State& state, Module& m) {
    const std::vector<qzv::IntPair> at = places(m.sprite->width);
    std::size_t i = 0;
    for (auto _ : state) {
        m.draw_at(at[i]);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

template <class P>
P* pixels_of(qzv::Bitmap* b, std::int32_t y) {
    return reinterpret_cast<P*>(static_cast<std::byte*>(b->pixels) + std::ptrdiff_t{y} * b->pitch);
}

inline void paint_soft(Module& m, std::int32_t side) {
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            pixels_of<std::uint32_t>(m.sprite, y)[x] = std::uint32_t{coverage(x, y, side, true)} << 24 | colour(x, y);
        }
    }
    m.sprite->has_alpha = 1;
    m.services().bitmap_clear(m.services().ground, 0x203040, 0);
}

struct PixmanPicture {
    std::vector<std::uint32_t> words;
    pixman_image_t* image = nullptr;
    PixmanPicture(pixman_format_code_t format, std::int32_t w, std::int32_t h)
        : words(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        image = pixman_image_create_bits(format, w, h, words.data(), w * 4);
    }
    ~PixmanPicture() { pixman_image_unref(image); }
    PixmanPicture(const PixmanPicture&) = delete;
    PixmanPicture& operator=(const PixmanPicture&) = delete;
};

inline void pixman_sprites(benchmark::State& state, pixman_op_t op, pixman_image_t* sprite, std::int32_t side) {
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    std::fill(ground.words.begin(), ground.words.end(), 0x203040u);
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        pixman_image_composite32(op, sprite, nullptr, ground.image, 0, 0, 0, 0, at[i].x, at[i].y, side, side);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// keyN: hard-edged discs whose outside is the key 0, at each depth.
inline std::uint32_t keyed_value(std::int32_t depth, std::int32_t x, std::int32_t y, std::int32_t side) {
    if (coverage(x, y, side, false) == 0) return 0;
    const std::uint32_t c = colour(x, y);
    if (depth == 8) return 1 + (c & 0x7f);
    if (depth == 16) return (c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x1F);
    return c;
}

inline SDL_Surface* sdl_surface(std::int32_t depth, std::int32_t w, std::int32_t h) {
    const Uint32 format = depth == 8    ? SDL_PIXELFORMAT_INDEX8
                          : depth == 16 ? SDL_PIXELFORMAT_RGB565
                                        : SDL_PIXELFORMAT_RGB888;
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, depth, format);
}

// SDL blits the sprite at the places, and both surfaces go after the run.
inline void sdl_sprites(benchmark::State& state, SDL_Surface* sprite, SDL_Surface* ground, std::int32_t side) {
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        SDL_Rect to{at[i].x, at[i].y, side, side};
        SDL_BlitSurface(sprite, nullptr, ground, &to);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(ground);
}

}  // namespace qzv::bench::sprites
