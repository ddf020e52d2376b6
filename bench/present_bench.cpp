// Presenting a 1280 x 720 frame into a Video Buffer whose rows are wider than the picture, against SDL's blit from
// a paletted surface, pixman's RGB565 to XRGB copy and memcpy of the rows.
#include <SDL.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "modules/graphics2d_legacy/present/present.h"
#include "ratio.h"

namespace {

namespace present = qzv::graphics2d::present;

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;
constexpr std::int32_t row_padding = 8;  // pixels, as the display's buffer has

// A bitmap over its own memory, filled with a pattern that every converter must really read.
struct Picture {
    std::vector<std::uint32_t> words;
    qzv::Bitmap bitmap{};

    Picture(std::int32_t w, std::int32_t h, std::int32_t depth, std::int32_t pad) {
        const std::int32_t pitch = (w + pad) * depth / 8;
        words.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h) / 4 + 1);
        for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 3;
        bitmap.type = qzv::bitmap_type;
        bitmap.width = w;
        bitmap.height = h;
        bitmap.depth = depth;
        bitmap.pitch = pitch;
        bitmap.pixel_count = w * h;
        bitmap.byte_count = pitch * h;
        bitmap.pixels = words.data();
    }
};

struct Palette {
    std::uint32_t colours[256];
    Palette() {
        for (std::uint32_t i = 0; i < 256; ++i) colours[i] = (i * 0x010203u) & 0xffffffu;
    }
};

// A 32-bit picture of flat areas and edges in every direction, as a game's screen is: diagonal bands crossed by a
// grid of discs, so that Scale2x meets runs of equal neighbours as well as corners.
void paint_shapes(Picture& picture) {
    constexpr std::uint32_t bands[] = {0x203040, 0x4080c0, 0x102010};
    constexpr std::uint32_t disc = 0xf0c020;
    constexpr std::int32_t band_width = 37;
    constexpr std::int32_t grid = 64;
    constexpr std::int32_t radius = 20;
    const std::int32_t w = picture.bitmap.width;
    for (std::int32_t y = 0; y < picture.bitmap.height; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t dx = x % grid - grid / 2;
            const std::int32_t dy = y % grid - grid / 2;
            picture.words[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                dx * dx + dy * dy < radius * radius ? disc : bands[(x + y) / band_width % 3];
        }
    }
}

enum class Screen { noise, shapes };

void present_frames(benchmark::State& state, std::int32_t depth, std::int32_t scale, bool simd = false,
                    Screen painted = Screen::noise) {
    const std::int32_t k = scale == 0 ? 1 : 2;
    Picture screen(width, height, depth, 0);
    if (painted == Screen::shapes) paint_shapes(screen);
    Picture video(k * width, k * height, 32, row_padding);
    const Palette palette;
    present::Frame frame{.screen = &screen.bitmap, .video = &video.bitmap, .palette32 = palette.colours};
    const present::Converter convert =
        present::select_converter({.screen_depth = depth, .video_depth = 32, .scale = scale, .simd = simd});
    std::int32_t id = present::unknown_picture;
    for (auto _ : state) {
        convert(frame, 1, id);
        benchmark::DoNotOptimize(video.words.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * k * width * k * height * 4);
}

// Our picture of the same screen, once, against the yardstick's: each pixel's colour as ours has it once `theirs`
// is masked (a yardstick may spread a 16-bit colour's top bits into the low bits of each channel, ours leaves them
// 0). False after the reason for the state.
bool same_video(benchmark::State& state, std::int32_t depth, const Picture& theirs, std::uint32_t mask) {
    Picture screen(width, height, depth, 0);
    Picture video(width, height, 32, row_padding);
    const Palette palette;
    present::Frame frame{.screen = &screen.bitmap, .video = &video.bitmap, .palette32 = palette.colours};
    std::int32_t id = present::unknown_picture;
    present::select_converter({.screen_depth = depth, .video_depth = 32, .scale = 0, .simd = false})(frame, 1, id);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(video.bitmap.pitch / 4) +
                            static_cast<std::size_t>(x);
            const std::uint32_t ours = video.words[at] & 0xFFFFFF, yardstick = theirs.words[at] & mask;
            if (ours == yardstick) continue;
            char what[120];
            std::snprintf(what, sizeof what, "present%d: at (%d, %d) ours %#x, the yardstick %#x", depth, x, y, ours,
                          yardstick);
            state.SkipWithError(what);
            return false;
        }
    }
    return true;
}

void present8(benchmark::State& state) { present_frames(state, 8, 0); }
void present16(benchmark::State& state) { present_frames(state, 16, 0); }
void present32(benchmark::State& state) { present_frames(state, 32, 0); }
// Only Scale2x at 32 bits has a cell of the SIMD driver among these; the default renderer uses it.
void scale2x32(benchmark::State& state) { present_frames(state, 32, 2, false, Screen::shapes); }
void scale2x32_simd(benchmark::State& state) { present_frames(state, 32, 2, true, Screen::shapes); }

// An INDEX8 surface blitted onto RGB888 with its palette and no blending: SDL's table-driven 1-to-4 blitter, its
// fast path for a paletted picture.
void sdl_blit8(benchmark::State& state) {
    Picture screen(width, height, 8, 0);
    Picture video(width, height, 32, row_padding);
    const Palette palette;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(screen.words.data(), width, height, 8, screen.bitmap.pitch,
                                                          SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(video.words.data(), width, height, 32, video.bitmap.pitch,
                                                          SDL_PIXELFORMAT_RGB888);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = palette.colours[i];
        colours[i] = {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
    }
    SDL_SetPaletteColors(src->format->palette, colours, 0, 256);
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    if (same_video(state, 8, video, 0xFFFFFF)) {
        for (auto _ : state) {
            SDL_BlitSurface(src, nullptr, dst, nullptr);
            benchmark::ClobberMemory();
        }
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
    state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 4);
}

// SRC r5g6b5 onto x8r8g8b8, unscaled: no compositing, pixman's plain conversion of the rows through its vector
// fetch of r5g6b5, the quickest way it has between these formats.
void pixman_src16(benchmark::State& state) {
    Picture screen(width, height, 16, 0);
    Picture video(width, height, 32, row_padding);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_r5g6b5, width, height, screen.words.data(), screen.bitmap.pitch);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, video.words.data(), video.bitmap.pitch);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
    if (same_video(state, 16, video, 0xF8FCF8)) {
        for (auto _ : state) {
            pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
            benchmark::ClobberMemory();
        }
    }
    pixman_image_unref(dst);
    pixman_image_unref(src);
    state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 4);
}

// memcpy of the rows that a converter writes, from a picture of the same size.
void memcpy_rows(benchmark::State& state, std::int32_t k) {
    Picture from(k * width, k * height, 32, 0);
    Picture to(k * width, k * height, 32, row_padding);
    const auto bytes = static_cast<std::size_t>(k * width) * 4;
    for (auto _ : state) {
        for (std::int32_t y = 0; y < k * height; ++y) {
            std::memcpy(reinterpret_cast<std::byte*>(to.words.data()) + std::ptrdiff_t{y} * to.bitmap.pitch,
                        reinterpret_cast<const std::byte*>(from.words.data()) + std::ptrdiff_t{y} * from.bitmap.pitch,
                        bytes);
        }
        benchmark::DoNotOptimize(to.words.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * k * width * k * height * 4);
}
void memcpy1(benchmark::State& state) { memcpy_rows(state, 1); }
void memcpy2(benchmark::State& state) { memcpy_rows(state, 2); }

const bool registered = [] {
    qzv::bench::pair("present8", "sdl", present8, sdl_blit8, {width});
    qzv::bench::pair("present16", "pixman", present16, pixman_src16, {width});
    qzv::bench::pair("present32", "memcpy", present32, memcpy1, {width});
    qzv::bench::pair("scale2x32", "memcpy", scale2x32, memcpy2, {width});
    qzv::bench::pair("scale2x32_simd", "memcpy", scale2x32_simd, memcpy2, {width});
    return true;
}();

}  // namespace
