// Sprites drawn through render_graphic on the loaded graphics module, onto a 1280 x 720 ground, against the same
// sprites drawn by pixman and by SDL's surface blitter: copied, keyed, laid over by their own alpha, scaled,
// turned, and tiled over the whole ground (sprites.h).
#include <SDL.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ratio.h"
#include "sprites.h"

namespace {

using namespace qzv::bench::sprites;

// Blends may round a channel two steps apart, since the premultiplied source that pixman takes was rounded down
// once; a 32-bit ground's top byte is not a colour.
constexpr Likeness blended{0xFFFFFF, 2};
constexpr Likeness copied{0xFFFFFF, 0};
// Nearest sampling after a scale or a turn rounds the source's coordinates each its own way: a pixel of the
// yardstick's is alike when one of ours within a pixel of it is.
constexpr Likeness sampled{0xFFFFFF, 2, 0, false, 1};
// A turn samples each its own way too: its sprites land on the same pixels at the same angles, but a sub-pixel apart,
// so that a tenth of the pixels, at the soft edge and along the seams of the colours, may take a neighbour's value.
constexpr Likeness turned{0xFFFFFF, 2, 0.1, false, 1};

// over32: soft sprites with their own alpha over an opaque ground.
void soft_set_up(Module& m, std::int32_t side) {
    paint_soft(m, side);
    m.aim(0, 255);
}

void over32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    soft_set_up(m, side);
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
    // Premultiplied a8r8g8b8 OVER x8r8g8b8, unscaled: pixman's SIMD over_8888_8888 fast path.
    pixman_sprites(state, PIXMAN_OP_OVER, sprite.image, side,
                   [&](const Ground& g) { return same_as_ours(state, "over32", 32, side, soft_set_up, g, blended); });
}

// scaled32: the soft sprites at 150 %, sampled nearest.
constexpr std::int32_t scale_percent = 150;

void scaled_set_up(Module& m, std::int32_t side) {
    soft_set_up(m, side);
    m.entity().transform.scale = {scale_percent, scale_percent};
}

void scaled32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    scaled_set_up(m, side);
    draw_sprites(state, m, places(side * scale_percent / 100));  // the places of the size drawn, as pixman's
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
    // A scale without rotation, sampled nearest, OVER x8r8g8b8: pixman's nearest-scaled SIMD fast path.
    pixman_image_set_filter(sprite.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    const std::vector<qzv::IntPair> at = places(drawn);
    const Ground g{ground.words.data(), width * 4, 32};
    g.fill(check_fill(32));
    for (const std::size_t k : checked_sprites(at, side)) {
        pixman_image_composite32(PIXMAN_OP_OVER, sprite.image, nullptr, ground.image, 0, 0, 0, 0, at[k].x, at[k].y,
                                 drawn, drawn);
    }
    // Ours is placed by the sprite's corner at the places of the drawn size, as pixman's is.
    const auto draw = [](Module& m, const std::vector<qzv::IntPair>& p, std::size_t k) { m.draw_at(p[k]); };
    if (!same_as_ours(state, "scaled32", 32, side, scaled_set_up, g, sampled, at, draw)) return;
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

void rotated_set_up(Module& m, std::int32_t side) {
    soft_set_up(m, side);
    m.entity().transform.set.anchor = centre_anchor;
}

// Sprite i turned about its centre, over its place.
void draw_turned(Module& m, const std::vector<qzv::IntPair>& at, std::size_t i) {
    const std::int32_t side = m.sprite->width;
    m.draw_turned({at[i].x + side / 2, at[i].y + side / 2}, turns[i % std::size(turns)]);
}

void rotated32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    rotated_set_up(m, side);
    const std::vector<qzv::IntPair> at = places(side);
    std::size_t i = 0;
    for (auto _ : state) {
        draw_turned(m, at, i);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

void rotated32_pixman(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PixmanPicture sprite(PIXMAN_a8r8g8b8, side, side);
    paint_soft(sprite, side);
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    // Each turn maps the destination box around the turned sprite back into the sprite, about the sprite's centre
    // pixel, which lands on the place's centre pixel, as ours turns it.
    struct Turn {
        pixman_image_t* image;  // over the sprite's pixels, with the turn's transform
        std::int32_t box;
        std::int32_t offset;  // of the box from the place
    };
    std::vector<Turn> made;
    for (const std::int32_t angle : turns) {
        const double a = angle / 1000.0 * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
        Turn t{};
        t.box = static_cast<std::int32_t>(std::ceil(side * (std::abs(c) + std::abs(s))));
        t.offset = (side - t.box) / 2;
        const std::int32_t half = side / 2;           // the centre pixel
        const double centre = half + 0.5;             // the centre pixel's middle, in the sprite
        const double in_box = half - t.offset + 0.5;  // and in the box
        pixman_f_transform_t f;
        pixman_f_transform_init_translate(&f, -in_box, -in_box);
        pixman_f_transform_rotate(&f, nullptr, c, s);
        pixman_f_transform_translate(&f, nullptr, centre, centre);
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &f);
        t.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, sprite.words.data(), side * 4);
        pixman_image_set_transform(t.image, &transform);
        pixman_image_set_filter(t.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        made.push_back(t);
    }
    const std::vector<qzv::IntPair> at = places(side);
    // One image a turn over the sprite's pixels, its transform set once, sampled nearest, OVER x8r8g8b8: pixman's
    // nearest affine fetcher, its fast path for turns, with nothing to validate again from draw to draw.
    const Ground g{ground.words.data(), width * 4, 32};
    g.fill(check_fill(32));
    const auto composite = [&](std::size_t k) {
        const Turn& t = made[k % made.size()];
        pixman_image_composite32(PIXMAN_OP_OVER, t.image, nullptr, ground.image, 0, 0, 0, 0, at[k].x + t.offset,
                                 at[k].y + t.offset, t.box, t.box);
    };
    for (const std::size_t k : checked_sprites(at, side)) composite(k);
    if (same_as_ours(state, "rotated32", 32, side, rotated_set_up, g, turned, at, draw_turned)) {
        std::size_t i = 0;
        for (auto _ : state) {
            composite(i);
            i = (i + 1) % at.size();
        }
        benchmark::ClobberMemory();
        state.SetItemsProcessed(state.iterations());
    }
    for (const Turn& t : made) pixman_image_unref(t.image);
}

// tiled32: the whole ground filled with copies of an opaque tile, without key.
void opaque_set_up(Module& m, std::int32_t side) {
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) pixels_of<std::uint32_t>(m.sprite, y)[x] = colour(x, y);
    }
    m.aim(8, 255);
}

void tiled_set_up(Module& m, std::int32_t side) {
    opaque_set_up(m, side);
    m.entity().transform.set.tiled = 1;
}

void tiled32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    tiled_set_up(m, side);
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
    // SRC of a repeating x8r8g8b8 tile onto x8r8g8b8, unscaled: pixman's normal-repeat fast path.
    pixman_image_set_repeat(tile.image, PIXMAN_REPEAT_NORMAL);
    PixmanPicture ground(PIXMAN_x8r8g8b8, width, height);
    const std::vector<qzv::IntPair> at = places(side);
    for (const std::size_t k : checked_sprites(at, side)) {
        pixman_image_composite32(PIXMAN_OP_SRC, tile.image, nullptr, ground.image, at[k].x, at[k].y, 0, 0, 0, 0, width,
                                 height);
    }
    if (!same_as_ours(state, "tiled32", 32, side, tiled_set_up, {ground.words.data(), width * 4, 32}, copied)) return;
    std::size_t i = 0;
    for (auto _ : state) {
        // The position sets the pattern's phase, as it does in ours: ground column c shows tile column x + c.
        pixman_image_composite32(PIXMAN_OP_SRC, tile.image, nullptr, ground.image, at[i].x, at[i].y, 0, 0, 0, 0, width,
                                 height);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

// copy32: opaque square sprites copied whole, without key.
void copy32_ours(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(32, side);
    opaque_set_up(m, side);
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
    // SRC x8r8g8b8 onto x8r8g8b8, unscaled: pixman's blt fast path, a copy of the rows.
    pixman_sprites(state, PIXMAN_OP_SRC, sprite.image, side,
                   [&](const Ground& g) { return same_as_ours(state, "copy32", 32, side, opaque_set_up, g, copied); });
}

template <class P>
void key_set_up(Module& m, std::int32_t side) {
    constexpr std::int32_t depth = sizeof(P) * 8;
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            pixels_of<P>(m.sprite, y)[x] = static_cast<P>(keyed_value(depth, x, y, side));
        }
    }
    m.load_from_file();  // a game's keyed sprites come from files, which the engine owns
    m.aim(0, 255);
}

template <class P>
void key_ours(benchmark::State& state) {
    constexpr std::int32_t depth = sizeof(P) * 8;
    const auto side = static_cast<std::int32_t>(state.range(0));
    Module m(depth, side);
    key_set_up<P>(m, side);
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
    // A colour key with RLE acceleration and no blending, onto a surface of the same format: SDL's RLE blitter,
    // which copies runs and skips the key's, its fast path for keyed sprites.
    SDL_SetColorKey(sprite, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(sprite, 1);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_NONE);
    const std::string name = "key" + std::to_string(depth);
    sdl_sprites(state, sprite, ground, side, [&](const Ground& g) {
        return same_as_ours(state, name, depth, side, key_set_up<P>, g, {depth == 32 ? 0xFFFFFFu : 0xFFFFFFFFu, 0});
    });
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
