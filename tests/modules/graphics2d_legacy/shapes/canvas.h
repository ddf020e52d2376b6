// A small bitmap of any depth that owns its pixels, for drawing on in tests, and ways to read what was drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qzv/bitmap.h"

namespace qzv::graphics2d::shapes::test {

using Point = std::pair<std::int32_t, std::int32_t>;  // x, y

struct Canvas {
    std::vector<std::byte> bytes;
    Bitmap bitmap{};

    Canvas(std::int32_t width, std::int32_t height, std::int32_t depth = 8, std::int32_t padding = 0) {
        bitmap.width = width;
        bitmap.height = height;
        bitmap.depth = depth;
        bitmap.pitch = width * (depth / 8) + padding;
        bitmap.pixel_count = width * height;
        bitmap.byte_count = bitmap.pitch * height;
        bytes.resize(static_cast<std::size_t>(bitmap.byte_count));
        bitmap.pixels = bytes.data();
    }

    [[nodiscard]] std::ptrdiff_t offset(std::int32_t x, std::int32_t y) const {
        return std::ptrdiff_t{y} * bitmap.pitch + std::ptrdiff_t{x} * (bitmap.depth / 8);
    }

    [[nodiscard]] std::uint32_t at(std::int32_t x, std::int32_t y) const {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + offset(x, y), static_cast<std::size_t>(bitmap.depth / 8));
        return v;
    }

    void set(std::int32_t x, std::int32_t y, std::uint32_t v) {
        std::memcpy(bytes.data() + offset(x, y), &v, static_cast<std::size_t>(bitmap.depth / 8));
    }

    void fill(std::uint32_t v) {
        for (std::int32_t y = 0; y < bitmap.height; ++y)
            for (std::int32_t x = 0; x < bitmap.width; ++x) set(x, y, v);
    }

    // The pixels that are not 0.
    [[nodiscard]] std::set<Point> drawn() const {
        std::set<Point> out;
        for (std::int32_t y = 0; y < bitmap.height; ++y)
            for (std::int32_t x = 0; x < bitmap.width; ++x)
                if (at(x, y) != 0) out.insert({x, y});
        return out;
    }

    // Rows as text, '#' for a pixel that is not 0: easy to read when a shape goes wrong.
    [[nodiscard]] std::string picture() const {
        std::string out;
        for (std::int32_t y = 0; y < bitmap.height; ++y) {
            for (std::int32_t x = 0; x < bitmap.width; ++x) out += at(x, y) != 0 ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

}  // namespace qzv::graphics2d::shapes::test
