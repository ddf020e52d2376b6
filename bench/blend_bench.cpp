// The blend modes on the renderer's sprites (sprites.h): add against pixman's ADD, multiply against our own add (its
// pixels checked once against SDL's multiply blend), a translucent 16-bit copy against SDL's surface alpha, and the
// slowest of all 32-bit rectangle cells against a plain copy of the same rows.
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "qzv/render.h"
#include "ratio.h"
#include "sprites.h"

namespace {

using namespace qzv::bench::sprites;

constexpr std::int32_t fx_blend_add = 13;
constexpr std::int32_t fx_blend_multiply = 15;
constexpr std::int32_t fx_advanced = 0x3fffffff;
constexpr std::int32_t flags_key = 0, flags_transparency = 4, flags_nokey = 8;
constexpr std::int32_t translucent = 100;

// Pixel (x, y) of rows `row` pixels long.
std::size_t index(std::int32_t x, std::int32_t y, std::int32_t row) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(row) + static_cast<std::size_t>(x);
}

// Keyed discs of every depth's colours, drawn in a blend mode.
template <std::int32_t Mode>
void keyed_set_up(Module& m, std::int32_t side) {
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) pixels_of<std::uint32_t>(m.sprite, y)[x] = keyed_value(32, x, y, side);
    }
    m.services().bitmap_clear(m.services().ground, 0x203040, 0);
    m.aim(flags_key, 255);
    m.entity().fx.mode = Mode;
}

template <std::int32_t Mode>
void keyed_in_mode(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    keyed_set_up<Mode>(m, side);
    draw_sprites(state, m);
}

void add32_ours(benchmark::State& state) { keyed_in_mode<fx_blend_add>(state); }

// pixman adds the same discs, whose outside 0 adds nothing: a8r8g8b8 ADD onto a8r8g8b8, pixman's SIMD add_8888_8888
// fast path. The discs' top byte and the ground's are 0, so the pixels are those of an add of the colours alone.
void add32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PixmanPicture sprite(PIXMAN_a8r8g8b8, side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            sprite.words[index(x, y, side)] = keyed_value(32, x, y, side);
        }
    }
    pixman_sprites(
        state, PIXMAN_OP_ADD, sprite.image, side,
        [&](const Ground& g) { return same_as_ours(state, "add32", 32, side, keyed_set_up<fx_blend_add>, g); },
        PIXMAN_a8r8g8b8);
}

// multiply32 against our own add32 at the same sizes: no installed library multiplies keyed sprites by a fast path,
// and a multiply should cost about what an add costs. Its pixels are checked against SDL's multiply of the same
// discs, keyed by 0, once and outside the timed loops.
void multiply32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    const bool same = qzv::bench::check_once(state, "multiply32 at " + std::to_string(side), [&] {
        SDL_Surface* ground = sdl_surface(32, width, height);
        SDL_Surface* sprite = sdl_surface(32, side, side);
        for (std::int32_t y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(sprite->pixels) +
                                                         std::ptrdiff_t{y} * sprite->pitch);
            for (std::int32_t x = 0; x < side; ++x) row[x] = keyed_value(32, x, y, side);
        }
        SDL_SetColorKey(sprite, SDL_TRUE, 0);
        SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_MUL);
        ground_of(ground).fill(check_fill(32));
        const std::vector<qzv::IntPair> at = places(side);
        for (const std::size_t i : checked_sprites(at, side)) {
            SDL_Rect to{at[i].x, at[i].y, side, side};
            SDL_BlitSurface(sprite, nullptr, ground, &to);
        }
        std::string differs =
            ours_differ("multiply32", 32, side, keyed_set_up<fx_blend_multiply>, ground_of(ground), {0xFFFFFF, 0}, at,
                        [](Module& m, const std::vector<qzv::IntPair>& p, std::size_t i) { m.draw_at(p[i]); });
        SDL_FreeSurface(sprite);
        SDL_FreeSurface(ground);
        return differs;
    });
    if (same) keyed_in_mode<fx_blend_multiply>(state);
}

// alpha16: opaque square sprites at 16 bits laid over at a blit alpha, without key.
std::uint16_t colour565(std::int32_t x, std::int32_t y) {
    const std::uint32_t c = colour(x, y);
    return static_cast<std::uint16_t>((c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x1F));
}

void alpha16_set_up(Module& m, std::int32_t side) {
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) pixels_of<std::uint16_t>(m.sprite, y)[x] = colour565(x, y);
    }
    m.aim(flags_nokey, translucent);
}

void alpha16_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(16, side);
    alpha16_set_up(m, side);
    draw_sprites(state, m);
}

void alpha16_sdl(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    SDL_Surface* ground = sdl_surface(16, width, height);
    SDL_Surface* sprite = sdl_surface(16, side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::byte*>(sprite->pixels) +
                                                     std::ptrdiff_t{y} * sprite->pitch);
        for (std::int32_t x = 0; x < side; ++x) row[x] = colour565(x, y);
    }
    // A surface alpha without per-pixel alpha or key, RGB565 onto RGB565: SDL's Blit565to565SurfaceAlpha, its
    // fast path for a translucent 16-bit copy.
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(sprite, translucent);
    sdl_sprites(state, sprite, ground, side, [&](const Ground& g) {
        // A 16-bit blend rounds each field in its own way, and SDL's surface alpha keeps 5 bits of the alpha.
        return same_as_ours(state, "alpha16", 16, side, alpha16_set_up, g, {0xFFFF, 1, 0, true});
    });
}

// slowest32: every 32-bit rectangle cell is timed over a few soft sprites first, and the slowest one is measured.
struct RectCell {
    std::int32_t mode, flags, alpha;
    bool source_alpha, destination_alpha;
};

std::vector<RectCell> rect_cells32() {
    std::vector<std::int32_t> modes;
    for (std::int32_t m = 0; m <= 23; ++m) {
        if (m != 2) modes.push_back(m);
    }
    for (std::int32_t m = 1001; m <= 1014; ++m) modes.push_back(m);
    modes.push_back(fx_advanced);
    std::vector<RectCell> cells;
    for (const std::int32_t mode : modes) {
        for (const std::int32_t flags : {flags_key, flags_transparency, flags_nokey}) {
            for (const std::int32_t alpha : {255, translucent}) {
                for (int coverage = 0; coverage < 4; ++coverage) {
                    cells.push_back({mode, flags, alpha, (coverage & 1) != 0, (coverage & 2) != 0});
                }
            }
        }
    }
    return cells;
}

// The module ready to draw the soft sprites in a cell, with the tint record that it keeps for the tint; whether the
// cell draws a sprite laid wholly inside the ground.
bool aim_at(Module& m, const RectCell& c, std::uint32_t tint) {
    *reinterpret_cast<qzv::TintFx*>(static_cast<std::uintptr_t>(tint)) = {0, 0x00C08040, 150};
    m.sprite->has_alpha = c.source_alpha ? 1 : 0;
    m.services().ground->has_alpha = c.destination_alpha ? 1 : 0;
    m.aim(c.flags, c.alpha);
    m.entity().fx.mode = c.mode;
    m.entity().fx.fxref = qzv::script_ptr<void>::from_address(tint);
    m.entity().transform.position = {0, 0, 0};
    return m.render_graphic(m.entity_pointer) == 1;
}

const RectCell& slowest_cell() {
    constexpr std::int32_t trial_side = 61;
    constexpr std::size_t trial_sprites = 64;
    constexpr int trial_rounds = 5;
    static const std::vector<RectCell> cells = rect_cells32();
    static const std::size_t slowest = [] {
        Module m(32, trial_side);
        paint_soft(m, trial_side);
        const std::uint32_t tint = m.host->allocate(sizeof(qzv::TintFx));
        const std::vector<qzv::IntPair> at = places(trial_side);
        std::size_t worst = 0;
        double worst_time = 0;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (!aim_at(m, cells[k], tint)) continue;  // a cell that draws nothing is no candidate
            // The quickest of a few rounds, which a busy machine can only slow down.
            double time = 1e9;
            for (int round = 0; round < trial_rounds; ++round) {
                const auto start = std::chrono::steady_clock::now();
                for (std::size_t i = 0; i < trial_sprites; ++i) m.draw_at(at[i]);
                time = std::min(time, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            if (time > worst_time) worst_time = time, worst = k;
        }
        const RectCell& c = cells[worst];
        std::printf("slowest32: mode %d, flags %d, alpha %d, source alpha %d, destination alpha %d\n", c.mode, c.flags,
                    c.alpha, c.source_alpha ? 1 : 0, c.destination_alpha ? 1 : 0);
        return worst;
    }();
    return cells[slowest];
}

void slowest32_ours(benchmark::State& state) {
    const RectCell& c = slowest_cell();
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    paint_soft(m, side);
    if (!aim_at(m, c, m.host->allocate(sizeof(qzv::TintFx)))) {
        state.SkipWithError("the slowest cell draws nothing");
        return;
    }
    draw_sprites(state, m);
}

// The limit: the same rows copied by memcpy, clipped as the sprites are. It draws no blend, so no pixels compare.
void slowest32_memcpy(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    std::vector<std::uint32_t> ground(static_cast<std::size_t>(width * height));
    std::vector<std::uint32_t> sprite(static_cast<std::size_t>(side * side), 0x80808080u);
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        const qzv::IntPair p = at[i];
        const std::int32_t x0 = std::max(p.x, 0), x1 = std::min(p.x + side, width);
        for (std::int32_t y = std::max(p.y, 0); y < std::min(p.y + side, height); ++y) {
            std::memcpy(&ground[index(x0, y, width)], &sprite[index(x0 - p.x, y - p.y, side)],
                        static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
        }
        benchmark::DoNotOptimize(ground.data());
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

const bool registered = [] {
    qzv::bench::pair("add32", "pixman", add32_ours, add32_pixman, sprite_sizes);
    qzv::bench::pair("multiply32", "add32", multiply32_ours, add32_ours, sprite_sizes);
    qzv::bench::pair("alpha16", "sdl", alpha16_ours, alpha16_sdl, sprite_sizes);
    qzv::bench::pair("slowest32", "memcpy", slowest32_ours, slowest32_memcpy, sprite_sizes);
    return true;
}();

}  // namespace
