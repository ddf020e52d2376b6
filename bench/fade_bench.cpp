// A fade at 32 bits: the 1280 x 720 screen rewritten in place at three channel levels, tables included, against
// memcpy of the same rows from one picture to another.
#include <cstdint>
#include <cstring>
#include <vector>

#include "modules/graphics2d_legacy/engine/fade_pass.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;

struct Screen {
    std::vector<std::uint32_t> words;
    qzv::Bitmap bitmap{};

    Screen() : words(static_cast<std::size_t>(width) * height) {
        for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint32_t>(i * 2654435761u);
        bitmap.type = qzv::bitmap_type;
        bitmap.width = width;
        bitmap.height = height;
        bitmap.depth = 32;
        bitmap.pitch = width * 4;
        bitmap.pixel_count = width * height;
        bitmap.byte_count = bitmap.pitch * height;
        bitmap.pixels = words.data();
    }
};

void fade32(benchmark::State& state) {
    Screen screen;
    // One channel darkened, one lightened, one as drawn: every table is a real one.
    const qzv::graphics2d::Levels levels{60, 140, 100};
    for (auto _ : state) {
        qzv::graphics2d::fade_picture<std::uint32_t>(screen.bitmap, levels);
        benchmark::DoNotOptimize(screen.words.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 4);
}

// The limit: libc's vector memcpy of the same rows, which reads and writes each byte once and does nothing else.
void memcpy_screen(benchmark::State& state) {
    Screen from, to;
    const auto bytes = static_cast<std::size_t>(width) * 4;
    for (auto _ : state) {
        for (std::int32_t y = 0; y < height; ++y) {
            std::memcpy(reinterpret_cast<std::byte*>(to.words.data()) + std::ptrdiff_t{y} * to.bitmap.pitch,
                        reinterpret_cast<const std::byte*>(from.words.data()) + std::ptrdiff_t{y} * from.bitmap.pitch,
                        bytes);
        }
        benchmark::DoNotOptimize(to.words.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 4);
}

const bool registered = [] {
    qzv::bench::pair("fade32", "memcpy", fade32, memcpy_screen, {width});
    return true;
}();

}  // namespace
