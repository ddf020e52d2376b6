// A started graphics module at 8 bits with its start fade over, and short ways to its palette and what it shows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "video_support.h"

namespace qzv::test::graphics2d {

using Palette = std::array<std::uint8_t, 768>;

class Palettes : public Video {
protected:
    // The current palette; valid while the screen is 8 bits deep.
    const std::uint8_t* current() {
        std::uint8_t* p = nullptr;
        EXPECT_EQ(services().palette_get(&p), 1);
        return p;
    }
    std::array<std::uint8_t, 3> entry(std::int32_t i) {
        const std::uint8_t* p = current() + 3 * static_cast<std::ptrdiff_t>(i);
        return {p[0], p[1], p[2]};
    }

    // Every pixel of the 8-bit screen is `index`, and frames leave it so.
    void paint_screen8(std::uint8_t index) {
        ASSERT_EQ(services().screen->depth, 8);
        services().bitmap_clear(services().screen, index, 0);
        host->global<std::int32_t>("restore_type") = -1;
    }
    // The colour that the last present showed at the top left corner.
    std::uint32_t shown() { return display().last_presented().at(0, 0) & 0xffffffu; }

    // Where the remap table sends each index, read by remapping an 8-bit graphic of all 256.
    std::vector<std::uint8_t> remap_all() {
        GraphicsServices& s = services();
        Bitmap* b = s.bitmap_new(bitmap_type, 256, 1, 8, 1);
        auto* pixels = static_cast<std::uint8_t*>(b->pixels);
        for (int i = 0; i < 256; ++i) pixels[i] = static_cast<std::uint8_t>(i);
        s.bitmap_apply_remap(b);
        std::vector<std::uint8_t> result(pixels, pixels + 256);
        s.bitmap_destroy(b);
        return result;
    }
};

}  // namespace qzv::test::graphics2d
