// A started graphics module over the memory display, with ways to paint its screen, run frames that present it
// as painted, and read what the display showed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_support.h"
#include "platform/display/memory_display.h"
#include "qzv/host_system.h"
#include "tests/support/picture_output.h"

namespace qzv::test::graphics2d {

// Mode flags and values as a game program writes them.
inline constexpr std::int32_t mode_window = 1;
inline constexpr std::int32_t mode_fullscreen = 2;
inline constexpr std::int32_t mode_donotcenterwindow = 4;
inline constexpr std::int32_t mode_centerwindow = 8;
inline constexpr std::int32_t mode_centermouse = 32;
inline constexpr std::int32_t mode_buffercopy = 1024;
inline constexpr std::int32_t mode_bufferflip = 2048;
inline constexpr std::int32_t mode_donotwaitvsync = 4096;
inline constexpr std::int32_t mode_waitvsync = 8192;
inline constexpr std::int32_t scanline_100 = 128;
inline constexpr std::int32_t int_min = INT32_MIN;

// The colour shown for pixel (x, y) of the painted screen: every pixel differs from its neighbours.
constexpr std::uint32_t pattern(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>((x * 7) & 0xff) << 16 | static_cast<std::uint32_t>((y * 5) & 0xff) << 8 |
           static_cast<std::uint32_t>((x ^ y) & 0xff);
}

class Video : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        settle();
    }

    display::MemoryDisplay& display() { return dynamic_cast<display::MemoryDisplay&>(host->display()); }

    template <class... A>
    std::int32_t call(const char* name, A... arguments) {
        return host->call<std::int32_t>(name, arguments...);
    }

    // Frames until no fade runs, so that pictures are shown as painted.
    void settle() {
        for (int i = 0; i < 100 && host->global<std::int32_t>("fading") != 0; ++i) host->frame();
    }

    // Paints the 32-bit screen with the pattern; frames then leave it as it is.
    void paint_screen() {
        Bitmap& s = *services().screen;
        ASSERT_EQ(s.depth, 32);
        for (std::int32_t y = 0; y < s.height; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + std::ptrdiff_t{y} * s.pitch);
            for (std::int32_t x = 0; x < s.width; ++x) row[x] = 0xff000000u | pattern(x, y);
        }
        host->global<std::int32_t>("restore_type") = -1;
    }

    // Where the last presented picture differs from the pattern at (ox, oy), scaled by `scale`, with `border`
    // everywhere else: the first such pixel as text, or "" when there is none.
    std::string picture_mismatch(std::int32_t ox, std::int32_t oy, std::int32_t scale = 1, std::uint32_t border = 0) {
        const display::Image& shown = display().last_presented();
        const Bitmap& s = *services().screen;
        for (std::int32_t y = 0; y < shown.height; ++y) {
            for (std::int32_t x = 0; x < shown.width; ++x) {
                const std::int32_t sx = (x - ox) / scale;
                const std::int32_t sy = (y - oy) / scale;
                const bool inside = x >= ox && y >= oy && sx < s.width && sy < s.height;
                const std::uint32_t want = inside ? pattern(sx, sy) : border;
                const std::uint32_t got = shown.at(x, y) & 0xffffffu;
                if (got != want) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): 0x%06x, not 0x%06x", x, y, got, want);
                    return text;
                }
            }
        }
        return "";
    }

    // The last presented picture as a PNG beside the build's other test pictures, for a person to look at.
    void write_shown(const std::string& name) {
        const display::Image& shown = display().last_presented();
        write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "video", name, shown.width, shown.height,
                      [&](std::int32_t x, std::int32_t y) {
                          return shown.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.width) +
                                              static_cast<std::size_t>(x)];
                      });
    }
};

}  // namespace qzv::test::graphics2d
