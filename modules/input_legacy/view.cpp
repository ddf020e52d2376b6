/*
 * Maps mouse positions between the window's coordinates and the screen coordinates that game
 * programs see, treating x and y alike. A refresh copies the current mode from the graphics
 * services into the view, and the conversions, the centre and the clamp only read that copy, so it
 * must come first and again after a mode change. Where a virtual mode is on, its ratio and offset
 * take precedence over the emulated mode's picture offset.
 */
#include "view.h"

#include <algorithm>

#include "common/script/arith.h"
#include "qzv/graphics_services.h"

namespace qzv::input_legacy {
namespace {

// A service slot left null reads as 0, which turns its mode off.
template <class T>
T got(T (*getter)()) {
    return getter != nullptr ? getter() : T{};
}

// (v - from) * numerator / denominator + to, truncated toward zero and held to the int range. The product of an
// int difference and an int fits 64 bits. A zero denominator leaves v as it is.
std::int32_t rescale(std::int32_t v, std::int32_t from, std::int32_t numerator, std::int32_t denominator,
                     std::int32_t to) {
    if (denominator == 0) return v;
    const std::int64_t quotient = (std::int64_t{v} - from) * numerator / denominator;
    // Held twice: with a small denominator the quotient can be so large that adding the offset
    // would overflow 64 bits.
    return saturate(std::int64_t{saturate(quotient)} + to);
}

std::int32_t moved(std::int32_t v, std::int64_t by) { return saturate(v + by); }
std::int32_t doubled(std::int32_t v) { return saturate(2 * std::int64_t{v}); }

}  // namespace

// Without a mode record the former sizes stay, while the other fields are overwritten regardless.
void View::refresh(const GraphicsServices& s) {
    if (s.video_mode != nullptr) {
        x.size = s.video_mode->width;
        y.size = s.video_mode->height;
    }
    // Only the low byte of the answer counts.
    doubled = (got(s.filter_doubled_get) & 0xFF) != 0;
    emulated = got(s.mode_emulated_get) != 0;
    x.real = got(s.real_width_get);
    y.real = got(s.real_height_get);
    x.picture_offset = got(s.picture_x_offset_get);
    y.picture_offset = got(s.picture_y_offset_get);
    virtual_mode = got(s.mode_virtual_get) != 0;
    x.virtual_ratio = got(s.virtual_ratio_width_get);
    y.virtual_ratio = got(s.virtual_ratio_height_get);
    x.virtual_offset = got(s.virtual_x_offset_get);
    y.virtual_offset = got(s.virtual_y_offset_get);
}

input::Point View::to_window(input::Point p) const {
    auto axis = [this](const ViewAxis& a, std::int32_t v) {
        if (virtual_mode) {
            // With ratio 800, size 640 and offset 40, screen 320 becomes 320 * 800 / 640 + 40 =
            // 440.
            v = rescale(v, 0, a.virtual_ratio, a.size, a.virtual_offset);
        } else if (emulated) {
            v = moved(v, a.picture_offset);
        }
        return doubled ? input_legacy::doubled(v) : v;
    };
    return {axis(x, p.x), axis(y, p.y)};
}

input::Point View::to_screen(input::Point p, bool emulated_applies) const {
    auto axis = [this, emulated_applies](const ViewAxis& a, std::int32_t v) {
        if (virtual_mode) return rescale(v, a.virtual_offset, a.size, a.virtual_ratio, 0);
        // Negated in 64 bits, since the lowest int has no positive counterpart.
        if (emulated && emulated_applies) v = moved(v, -std::int64_t{a.picture_offset});
        return doubled ? v / 2 : v;
    };
    return {axis(x, p.x), axis(y, p.y)};
}

input::Point View::centre() const {
    auto axis = [this](const ViewAxis& a) {
        if (virtual_mode) return moved(a.virtual_ratio / 2, a.virtual_offset);
        // A doubled picture is twice its size in the window, so half of it is the size itself: 320
        // for a width of 320.
        const std::int32_t half = doubled ? a.size : a.size / 2;
        return emulated ? moved(half, a.picture_offset) : half;
    };
    return {axis(x), axis(y)};
}

input::Point View::clamp(input::Point p) const {
    auto axis = [this](const ViewAxis& a, std::int32_t v) {
        const std::int32_t limit = emulated ? a.real : a.size;
        // The limit is at least 1, so a size of 0 yields position 0 and std::clamp never gets an
        // upper bound below its lower one.
        return std::clamp(v, 0, std::max(limit, 1) - 1);
    };
    return {axis(x, p.x), axis(y, p.y)};
}

}  // namespace qzv::input_legacy
