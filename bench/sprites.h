// The sprites that the drawing benchmarks share: round sprites of 32, 61 and 256 pixels at random places on a
// 1280 x 720 ground, some of them clipped by the edges, drawn through render_graphic on the loaded graphics
// module, and the same sprites for pixman and SDL's surface blitter.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"
#include "qzv_host/host.h"
#include "ratio.h"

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
    // render_graphic(TP(render_entity)), resolved once as a compiled program calls it.
    qzv::host::Resolved<std::int32_t, qzv::host::Pointer> render_graphic;

    Module(std::int32_t depth, std::int32_t side) {
        host = qzv::bench::graphics_host(width, height, depth);
        qzv::GraphicsServices& s = services();
        sprite = s.bitmap_new(qzv::bitmap_type, side, side, depth, 1);
        s.primary_map_store(0, sprite_code, sprite);
        entity_address = host->allocate(sizeof(qzv::RenderEntity));
        entity_pointer = {"TP(render_entity)", entity_address};
        render_graphic = host->resolve("render_graphic", entity_pointer);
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

    // The sprite as written so far, saved to a file and loaded again (reload_from_file). `sprite` is kept for its
    // size alone.
    void load_from_file() {
        if (!reload_from_file(*host, sprite_code)) {
            std::fprintf(stderr, "the sprite could not be saved and loaded again\n");
            std::abort();
        }
        sprite = services().fpg_record_get(0)->map_slots[sprite_code].bitmap;
    }

    void draw_turned(qzv::IntPair p, std::int32_t angle) {
        entity().transform.rotation.z = angle;
        draw_at(p);
    }

    void draw_at(qzv::IntPair p) {
        entity().transform.position = {p.x, p.y, 0};
        render_graphic(entity_pointer);
    }
};

// Our sprites at the places, by default those of the sprite's own size.
inline void draw_sprites(benchmark::State& state, Module& m, const std::vector<qzv::IntPair>& at) {
    std::size_t i = 0;
    for (auto _ : state) {
        m.draw_at(at[i]);
        i = (i + 1) % at.size();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}

inline void draw_sprites(benchmark::State& state, Module& m) { draw_sprites(state, m, places(m.sprite->width)); }

template <class P>
P* pixels_of(qzv::Bitmap* b, std::int32_t y) {
    return reinterpret_cast<P*>(static_cast<std::byte*>(b->pixels) + std::ptrdiff_t{y} * b->pitch);
}

// A ground of either side: its pixels as words of `depth` bits, rows `pitch` bytes apart, `width` x `height`.
struct Ground {
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    std::int32_t depth = 32;

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        const auto* row = static_cast<const std::byte*>(pixels) + std::ptrdiff_t{y} * pitch;
        if (depth == 8) return std::to_integer<std::uint32_t>(row[x]);
        if (depth == 16) return reinterpret_cast<const std::uint16_t*>(row)[x];
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    void fill(std::uint32_t value) const {
        for (std::int32_t y = 0; y < height; ++y) {
            auto* row = static_cast<std::byte*>(pixels) + std::ptrdiff_t{y} * pitch;
            for (std::int32_t x = 0; x < width; ++x) {
                if (depth == 8) row[x] = static_cast<std::byte>(value);
                if (depth == 16) reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(value);
                if (depth == 32) reinterpret_cast<std::uint32_t*>(row)[x] = value;
            }
        }
    }
};

inline Ground ground_of(qzv::Bitmap* b) { return {b->pixels, b->pitch, b->depth}; }
inline Ground ground_of(SDL_Surface* s) { return {s->pixels, s->pitch, s->format->BitsPerPixel}; }

// The sprites that the check draws: up to 64 of the first places whose sprites, scaled to 150 % or turned, overlap
// none of the others, so that the rounding of one blend never feeds another's; and the ground it starts from at
// each depth.
inline std::vector<std::size_t> checked_sprites(const std::vector<qzv::IntPair>& at, std::int32_t side) {
    constexpr std::size_t wanted = 64, looked_at = 1024;
    std::vector<std::size_t> picked;
    const auto reach = [side](const qzv::IntPair& p) {
        return std::array{p.x - side / 4 - 1, p.y - side / 4 - 1, p.x + side * 3 / 2 + 1, p.y + side * 3 / 2 + 1};
    };
    for (std::size_t i = 0; i < std::min(looked_at, at.size()) && picked.size() < wanted; ++i) {
        const auto a = reach(at[i]);
        const bool apart = std::none_of(picked.begin(), picked.end(), [&](std::size_t j) {
            const auto b = reach(at[j]);
            return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
        });
        if (apart) picked.push_back(i);
    }
    return picked;
}
inline std::uint32_t check_fill(std::int32_t depth) { return depth == 8 ? 0x21u : depth == 16 ? 0x2945u : 0x203040u; }

// What the check compares: the bits of a pixel that both formats hold, how far apart a channel of a blend may round
// (0: the same pixels exactly; a 16-bit pixel's fields are its channels), and the share of the pixels drawn that
// may differ beyond that, for a sampling that rounds the source's coordinates its own way.
struct Likeness {
    std::uint32_t mask = 0xFFFFFFFF;
    std::int32_t tolerance = 0;
    double share = 0;
    bool rgb565 = false;
    std::int32_t reach = 0;  // a pixel is alike when one of ours this many pixels from it or nearer is
};

inline bool alike(std::uint32_t a, std::uint32_t b, const Likeness& l) {
    a &= l.mask;
    b &= l.mask;
    if (l.tolerance == 0) return a == b;
    const auto near = [&](int shift, std::uint32_t bits) {
        return std::abs(static_cast<int>(a >> shift & bits) - static_cast<int>(b >> shift & bits)) <= l.tolerance;
    };
    if (l.rgb565) return near(11, 0x1F) && near(5, 0x3F) && near(0, 0x1F);
    return near(0, 255) && near(8, 255) && near(16, 255) && near(24, 255);
}

// Where two grounds differ beyond what the likeness allows, or nothing when they hold the same picture.
inline std::string difference(const std::string& name, std::int32_t side, const Ground& ours, const Ground& theirs,
                              std::uint32_t fill, const Likeness& likeness) {
    std::int64_t drawn = 0, differing = 0;
    std::int32_t first_x = -1, first_y = -1;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t a = ours.at(x, y), b = theirs.at(x, y);
            if (((a ^ fill) & likeness.mask) != 0 || ((b ^ fill) & likeness.mask) != 0) ++drawn;
            if (alike(a, b, likeness)) continue;
            bool near = false;
            for (std::int32_t dy = -likeness.reach; dy <= likeness.reach && !near; ++dy) {
                for (std::int32_t dx = -likeness.reach; dx <= likeness.reach && !near; ++dx) {
                    const std::int32_t nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < width && ny < height && alike(ours.at(nx, ny), b, likeness);
                }
            }
            if (near) continue;
            if (differing++ == 0) first_x = x, first_y = y;
        }
    }
    if (static_cast<double>(differing) <= likeness.share * static_cast<double>(drawn)) return {};
    char what[200];
    std::snprintf(what, sizeof what,
                  "%s at %d: %lld of %lld pixels drawn differ; the first at (%d, %d), ours %#x, the yardstick %#x",
                  name.c_str(), side, static_cast<long long>(differing), static_cast<long long>(drawn), first_x,
                  first_y, ours.at(first_x, first_y), theirs.at(first_x, first_y));
    return what;
}

// Whether two grounds hold the same picture, as the likeness has it; otherwise the run fails, saying where.
inline bool same_grounds(benchmark::State& state, const std::string& name, std::int32_t side, const Ground& ours,
                         const Ground& theirs, std::uint32_t fill, const Likeness& likeness) {
    const std::string what = difference(name, side, ours, theirs, fill, likeness);
    if (what.empty()) return true;
    state.SkipWithError(what.c_str());
    return false;
}

// Where our ground after the checked sprites differs from `theirs`, or nothing. `draw(m, at, i)` draws our sprite
// i.
template <class SetUp, class Draw>
std::string ours_differ(const std::string& name, std::int32_t depth, std::int32_t side, SetUp set_up,
                        const Ground& theirs, const Likeness& likeness, const std::vector<qzv::IntPair>& at,
                        Draw draw) {
    Module m(depth, side);
    set_up(m, side);
    const Ground ours = ground_of(m.services().ground);
    ours.fill(check_fill(depth));
    for (const std::size_t i : checked_sprites(at, side)) draw(m, at, i);
    return difference(name, side, ours, theirs, check_fill(depth), likeness);
}

// The check of a case at a size, made at its first run: a failed one fails every run of it.
template <class SetUp, class Draw>
bool same_as_ours(benchmark::State& state, const std::string& name, std::int32_t depth, std::int32_t side, SetUp set_up,
                  const Ground& theirs, Likeness likeness, const std::vector<qzv::IntPair>& at, Draw draw) {
    return check_once(state, name + " at " + std::to_string(side),
                      [&] { return ours_differ(name, depth, side, set_up, theirs, likeness, at, draw); });
}

template <class SetUp>
bool same_as_ours(benchmark::State& state, const std::string& name, std::int32_t depth, std::int32_t side, SetUp set_up,
                  const Ground& theirs, Likeness likeness = {}) {
    return same_as_ours(state, name, depth, side, set_up, theirs, likeness, places(side),
                        [](Module& m, const std::vector<qzv::IntPair>& at, std::size_t i) { m.draw_at(at[i]); });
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

// pixman composites the sprite at the places onto a ground of the format, after the check of its first sprites.
template <class Check>
void pixman_sprites(benchmark::State& state, pixman_op_t op, pixman_image_t* sprite, std::int32_t side, Check check,
                    pixman_format_code_t ground_format = PIXMAN_x8r8g8b8) {
    PixmanPicture ground(ground_format, width, height);
    const std::vector<qzv::IntPair> at = places(side);
    const Ground g{ground.words.data(), width * 4, 32};
    g.fill(check_fill(32));
    for (const std::size_t i : checked_sprites(at, side)) {
        pixman_image_composite32(op, sprite, nullptr, ground.image, 0, 0, 0, 0, at[i].x, at[i].y, side, side);
    }
    if (!check(g)) return;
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

// SDL blits the sprite at the places, after the check of its first sprites (which also makes the RLE encoding of a
// keyed sprite, as SDL makes it at its first blit); both surfaces go after the run.
template <class Check>
void sdl_sprites(benchmark::State& state, SDL_Surface* sprite, SDL_Surface* ground, std::int32_t side, Check check) {
    const std::vector<qzv::IntPair> at = places(side);
    ground_of(ground).fill(check_fill(ground->format->BitsPerPixel));
    for (const std::size_t i : checked_sprites(at, side)) {
        SDL_Rect to{at[i].x, at[i].y, side, side};
        SDL_BlitSurface(sprite, nullptr, ground, &to);
    }
    if (check(ground_of(ground))) {
        std::size_t i = 0;
        for (auto _ : state) {
            SDL_Rect to{at[i].x, at[i].y, side, side};
            SDL_BlitSurface(sprite, nullptr, ground, &to);
            i = (i + 1) % at.size();
        }
        benchmark::ClobberMemory();
        state.SetItemsProcessed(state.iterations());
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(ground);
}

}  // namespace qzv::bench::sprites
