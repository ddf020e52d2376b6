// Sprites drawn through render_graphic on the loaded graphics module, onto a 1280 x 720 ground, against the same
// sprites drawn by pixman and by SDL's surface blitter: copied, keyed, laid over by their own alpha, scaled,
// turned, and tiled over the whole ground (sprites.h).
#include <SDL.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ratio.h"
#include "sprites.h"

namespace {

using namespace qzv::bench::sprites;

// over32: soft sprites with their own alpha over an opaque ground.
void over32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    paint_soft(m, side);
    m.aim(0, 255);
    draw_sprites(state, m);
}

void paint_soft(PixmanPicture& sprite, std::int32_t side) {
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const std::uint32_t a = coverage(x, y, side, true), c = colour(x, y);
            std::uint32_t p = a << 24;  // premultiplied, as pixman takes it
            for (int shift : {0, 8, 16}) p |= ((c >> shift & 255) * a / 255) << shift;
            sprite.words[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
                p;
        }
    }
}

void over32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PixmanPicture sprite(PIXMAN_a8r8g8b8, side, side);
    paint_soft(sprite, side);
    pixman_sprites(state, PIXMAN_OP_OVER, sprite.image, side);
}

// scaled32: the soft sprites at 150 %, sampled nearest.
constexpr std::int32_t scale_percent = 150;

void scaled32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    paint_soft(m, side);
    m.aim(0, 255);
    m.entity().transform.scale = {scale_percent, scale_percent};
    draw_sprites(state, m);
}

void scaled32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    const std::int32_t drawn = side * scale_percent / 100;
    PixmanPicture sprite(PIXMAN_a8r8g8b8, side, side);
    paint_soft(sprite, side);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(100.0 / scale_percent),
                                pixman_double_to_fixed(100.0 / scale_percent));
    pixman_image_set_transform(sprite.image, &t);
    pixman_image_set_filter(sprite.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    const std::vector<qzv::IntPair> at = places(drawn);
    std::size_t i = 0;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, sprite.image, nullptr, ground.image, 0, 0, 0, 0, at[i].x, at[i].y,
                                 drawn, drawn);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// rotated32: the soft sprites turned about their centres by angles that are not quarter turns.
constexpr std::int32_t turns[] = {17000, 33000, 61000, 95000, 142000, 199000, 251000, 307000};
constexpr std::int32_t centre_anchor = 4;

void rotated32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    paint_soft(m, side);
    m.aim(0, 255);
    m.entity().transform.set.anchor = centre_anchor;
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        m.draw_turned({at[i].x + side / 2, at[i].y + side / 2}, turns[i % std::size(turns)]);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

void rotated32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PixmanPicture sprite(PIXMAN_a8r8g8b8, side, side);
    paint_soft(sprite, side);
    pixman_image_set_filter(sprite.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    // Each turn maps the destination box around the turned sprite back into the sprite.
    struct Turn {
        pixman_transform_t transform;
        std::int32_t box;
    };
    std::vector<Turn> made;
    for (const std::int32_t angle : turns) {
        const double a = angle / 1000.0 * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
        const auto box = static_cast<std::int32_t>(std::ceil(side * (std::abs(c) + std::abs(s))));
        pixman_f_transform_t f;
        pixman_f_transform_init_translate(&f, -box / 2.0, -box / 2.0);
        pixman_f_transform_rotate(&f, nullptr, c, s);
        pixman_f_transform_translate(&f, nullptr, side / 2.0, side / 2.0);
        Turn t{};
        pixman_transform_from_pixman_f_transform(&t.transform, &f);
        t.box = box;
        made.push_back(t);
    }
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        const Turn& t = made[i % made.size()];
        pixman_image_set_transform(sprite.image, &t.transform);
        pixman_image_composite32(PIXMAN_OP_OVER, sprite.image, nullptr, ground.image, 0, 0, 0, 0,
                                 at[i].x + (side - t.box) / 2, at[i].y + (side - t.box) / 2, t.box, t.box);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// tiled32: the whole ground filled with copies of an opaque tile, without key.
void tiled32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) pixels_of<std::uint32_t>(m.sprite, y)[x] = colour(x, y);
    }
    m.aim(8, 255);
    m.entity().transform.set.tiled = 1;
    draw_sprites(state, m);
}

void tiled32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PixmanPicture tile(PIXMAN_x8r8g8b8, side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x)
            tile.words[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
                colour(x, y);
    }
    pixman_image_set_repeat(tile.image, PIXMAN_REPEAT_NORMAL);
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        // The pattern's phase follows the position, as it does in ours.
        pixman_image_composite32(PIXMAN_OP_SRC, tile.image, nullptr, ground.image, -at[i].x, -at[i].y, 0, 0, 0, 0,
                                 width, height);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// copy32: opaque square sprites copied whole, without key.
void copy32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) pixels_of<std::uint32_t>(m.sprite, y)[x] = colour(x, y);
    }
    m.aim(8, 255);
    draw_sprites(state, m);
}

void copy32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PixmanPicture sprite(PIXMAN_x8r8g8b8, side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x)
            sprite.words[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
                colour(x, y);
    }
    pixman_sprites(state, PIXMAN_OP_SRC, sprite.image, side);
}

template <class P>
void key_ours(benchmark::State& state) {
    constexpr std::int32_t depth = sizeof(P) * 8;
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(depth, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            pixels_of<P>(m.sprite, y)[x] = static_cast<P>(keyed_value(depth, x, y, side));
        }
    }
    m.aim(0, 255);
    draw_sprites(state, m);
}

template <class P>
void key_sdl(benchmark::State& state) {
    constexpr std::int32_t depth = sizeof(P) * 8;
    const auto side = static_cast<std::int32_t>(state.range(0));
    SDL_Surface* ground = sdl_surface(depth, width, height);
    SDL_Surface* sprite = sdl_surface(depth, side, side);
    if (depth == 8) {  // one palette for both, so that the blit maps nothing
        SDL_Palette* palette = SDL_AllocPalette(256);
        SDL_SetSurfacePalette(ground, palette);
        SDL_SetSurfacePalette(sprite, palette);
        SDL_FreePalette(palette);
    }
    for (std::int32_t y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<P*>(static_cast<std::byte*>(sprite->pixels) + std::ptrdiff_t{y} * sprite->pitch);
        for (std::int32_t x = 0; x < side; ++x) row[x] = static_cast<P>(keyed_value(depth, x, y, side));
    }
    SDL_SetColorKey(sprite, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(sprite, 0);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_NONE);
    sdl_sprites(state, sprite, ground, side);
}

const bool registered = [] {
    qzv::bench::pair("over32", "pixman", over32_ours, over32_pixman, sprite_sizes);
    qzv::bench::pair("key8", "sdl", key_ours<std::uint8_t>, key_sdl<std::uint8_t>, sprite_sizes);
    qzv::bench::pair("key16", "sdl", key_ours<std::uint16_t>, key_sdl<std::uint16_t>, sprite_sizes);
    qzv::bench::pair("key32", "sdl", key_ours<std::uint32_t>, key_sdl<std::uint32_t>, sprite_sizes);
    qzv::bench::pair("copy32", "pixman", copy32_ours, copy32_pixman, sprite_sizes);
    qzv::bench::pair("scaled32", "pixman", scaled32_ours, scaled32_pixman, sprite_sizes);
    qzv::bench::pair("rotated32", "pixman", rotated32_ours, rotated32_pixman, sprite_sizes);
    qzv::bench::pair("tiled32", "pixman", tiled32_ours, tiled32_pixman, sprite_sizes);
    return true;
}();

}  // namespace
