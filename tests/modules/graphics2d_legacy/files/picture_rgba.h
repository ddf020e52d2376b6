// What the codec tests compare: a picture as 8-bit RGBA rows top first, the form in which the converter gives a
// file's pixels, and the small pictures that the writers are given.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "picture.h"

namespace qzv::test::files {

using graphics2d::Palette;
using graphics2d::Picture;
using graphics2d::PictureView;

// Indices through the palette; RGB565 with each channel's top bits repeated below it; alpha 255 unless the
// picture has its own.
inline std::vector<std::uint8_t> rgba(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                      std::int32_t depth, bool has_alpha, const Palette& palette) {
    std::vector<std::uint8_t> out;
    for (std::int64_t i = 0; i < std::int64_t{width} * height; ++i) {
        std::uint8_t r = 0, g = 0, b = 0, a = 255;
        if (depth == 8) {
            const std::size_t at = 3 * std::size_t{pixels[i]};
            r = palette[at], g = palette[at + 1], b = palette[at + 2];
        } else if (depth == 16) {
            std::uint16_t v = 0;
            std::memcpy(&v, pixels + 2 * i, 2);
            r = static_cast<std::uint8_t>((v >> 8 & 0xf8) | v >> 13);
            g = static_cast<std::uint8_t>((v >> 3 & 0xfc) | (v >> 9 & 3));
            b = static_cast<std::uint8_t>((v << 3 & 0xf8) | (v >> 2 & 7));
        } else {
            b = pixels[4 * i], g = pixels[4 * i + 1], r = pixels[4 * i + 2];
            if (has_alpha) a = pixels[4 * i + 3];
        }
        out.insert(out.end(), {r, g, b, a});
    }
    return out;
}

inline std::vector<std::uint8_t> rgba(const Picture& p, const Palette& palette) {
    return rgba(p.pixels.get(), p.width, p.height, p.depth, p.has_alpha != 0, palette);
}
inline std::vector<std::uint8_t> rgba(const PictureView& p) {
    return rgba(p.pixels, p.width, p.height, p.depth, p.has_alpha != 0, *p.palette);
}

// A 7 x 5 picture of each depth whose every channel value is exact in every format: at 16 bits each channel is
// empty or full, at 32 bits the alpha is 0 or 255.
struct Pictures {
    Palette palette{};
    std::vector<std::uint8_t> bytes8, bytes16, bytes32;
    static constexpr std::int32_t width = 7, height = 5;

    Pictures() {
        for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
        const std::uint16_t words[] = {0x0000, 0xf800, 0x07e0, 0x001f, 0xffff, 0xf81f};
        for (std::int32_t i = 0; i < width * height; ++i) {
            // Runs of equal pixels as well as changes, so that the run-length writers use both kinds of code.
            const std::int32_t k = i % 11 < 5 ? 3 : i;
            bytes8.push_back(static_cast<std::uint8_t>(k * 37));
            const std::uint16_t w = words[k % 6];
            bytes16.push_back(static_cast<std::uint8_t>(w)), bytes16.push_back(static_cast<std::uint8_t>(w >> 8));
            bytes32.insert(bytes32.end(),
                           {static_cast<std::uint8_t>(k * 11), static_cast<std::uint8_t>(k * 5),
                            static_cast<std::uint8_t>(k * 3), k % 3 == 0 ? std::uint8_t{0} : std::uint8_t{255}});
        }
    }
    PictureView view(std::int32_t depth, bool has_alpha) const {
        const std::uint8_t* p = depth == 8 ? bytes8.data() : depth == 16 ? bytes16.data() : bytes32.data();
        return PictureView{width, height, depth, p, static_cast<std::uint8_t>(has_alpha ? 1 : 0), &palette};
    }
};

}  // namespace qzv::test::files
