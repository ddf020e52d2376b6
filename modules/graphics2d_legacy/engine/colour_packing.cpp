// Colours given as r, g, b (and a) packed into a 16- or 32-bit screen's pixel values, and back.
#include <algorithm>

#include "common/graphics/pixels.h"
#include "palette.h"

namespace qzv::graphics2d {
namespace {

std::uint32_t clamped(std::int32_t c) { return static_cast<std::uint32_t>(std::clamp(c, 0, 255)); }

void put(std::int32_t* out, std::uint32_t value) {
    if (out != nullptr) *out = static_cast<std::int32_t>(value);
}

// 5-6-5: the top five, six and five bits of red, green and blue. The alpha of the rgba form is ignored.
std::uint32_t pack565(std::int32_t r, std::int32_t g, std::int32_t b) {
    return graphics::rgb565(clamped(r), clamped(g), clamped(b));
}
std::uint32_t pack565_alpha(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t) { return pack565(r, g, b); }

// Each channel is moved back to the top of its byte; the low bits stay zero, so white gives 248, 252, 248.
std::int32_t unpack565(std::uint32_t value, std::int32_t* r, std::int32_t* g, std::int32_t* b) {
    put(r, (value >> 8) & ~7u);
    put(g, (value >> 5 & 63) * 4);
    put(b, (value & 31) * 8);
    return 1;
}
// The alpha output is left as it was.
std::int32_t unpack565_alpha(std::uint32_t value, std::int32_t* r, std::int32_t* g, std::int32_t* b, std::int32_t*) {
    return unpack565(value, r, g, b);
}

std::uint32_t pack32(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    return clamped(a) << 24 | clamped(r) << 16 | clamped(g) << 8 | clamped(b);
}
std::uint32_t pack32_rgb(std::int32_t r, std::int32_t g, std::int32_t b) { return pack32(r, g, b, 0); }
std::uint32_t pack32_rgbx(std::int32_t r, std::int32_t g, std::int32_t b) { return pack32(r, g, b, 255); }

std::int32_t unpack32(std::uint32_t value, std::int32_t* r, std::int32_t* g, std::int32_t* b, std::int32_t* a) {
    put(r, value >> 16 & 255);
    put(g, value >> 8 & 255);
    put(b, value & 255);
    put(a, value >> 24);
    return 1;
}
std::int32_t unpack32_rgb(std::uint32_t value, std::int32_t* r, std::int32_t* g, std::int32_t* b) {
    return unpack32(value, r, g, b, nullptr);
}

}  // namespace

ColourPacking colour_packing(std::int32_t depth) {
    switch (depth) {
        case 16:
            return {pack565, pack565, pack565_alpha, unpack565, unpack565_alpha};
        case 32:
            return {pack32_rgb, pack32_rgbx, pack32, unpack32_rgb, unpack32};
        default:
            return {};
    }
}

}  // namespace qzv::graphics2d
