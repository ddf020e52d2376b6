// A scroll: one window of a target graphic that shows a foreground plane and, optionally, a background plane,
// each a graphic that repeats or stops at its edges, with the processes that it shows drawn over them.
//
// The record is the module's; the plane caches are the back end's. Positions are plane pixels at the window's
// top-left corner; every sum of a script value and a position is worked in 64 bits.
#pragma once

#include <array>
#include <cstdint>

#include "common/planes/plane_rules.h"
#include "common/script/arith.h"
#include "qzv/render.h"
#include "qzv/scroll_services.h"

namespace qzv::scroll2d {

enum class Mode : std::int32_t { normal = 0, layers = 1, normal_key = 2, layers_key = 3 };
inline constexpr std::uint32_t last_mode = 3;

// The planes of a scroll, and the bits of the wrap flags that make each axis of each repeat.
inline constexpr int foreground = 0;
inline constexpr int background = 1;
inline constexpr std::int32_t wrap_bits[2][2] = {{1, 2}, {4, 8}};  // [plane][axis x, y]

// A window of the target: its top-left corner there and its size.
struct Window {
    std::int32_t x0 = 0, y0 = 0;
    std::int32_t width = 0, height = 0;

    RegionBox box() const { return {x0, x0 + width - 1, y0, y0 + height - 1}; }
    bool operator==(const Window&) const = default;
};

// Where the graphic of a plane is read from, as the back end finds it in a map slot.
template <class Bitmap>
struct PlaneGraphic {
    Bitmap* bitmap = nullptr;  // refreshed before every use
    std::int32_t width = 0, height = 0;
    bool alpha_channel = false;
};

template <class Backend>
struct Plane {
    std::int32_t graph = 0;
    std::int32_t x = 0, y = 0;
    PlaneGraphic<typename Backend::Bitmap> graphic;
    typename Backend::Cache cache;
    // Its graphic has changed size, or its cache was made anew, since it was last set: it is set again before it
    // is next moved or drawn, by whichever use comes first.
    bool set_again = false;
};

template <class Backend>
struct Scroll {
    std::int32_t index = 0;
    bool active = false;
    std::int32_t plane_count = 0;  // 1, or 2 with a background
    std::int32_t file = 0;
    std::int32_t alpha = 255;  // the script's, held to 0 .. 255 at every camera step
    std::int32_t wrap = 0;     // the flags of its start, with the bits that a narrow graphic forces
    std::int32_t region = -1;  // of the target, -1 for the whole target
    Mode mode = Mode::normal;
    Window window;
    std::array<Plane<Backend>, 2> planes;
    // The graphic drawn into: 0, 0 the screen. It is found again at every use, so that an unloaded or replaced
    // graphic is never drawn into.
    std::int32_t target_file = 0, target_graph = 0;
    // While its list is drawn no record joins the list and the scroll is not drawn again, so that a record's
    // callback can neither leave the walk on a table that has moved nor draw the scroll inside itself.
    bool drawing_list = false;

    bool wraps(int plane, int axis) const { return (wrap & wrap_bits[plane][axis]) != 0; }
    bool layered() const { return mode == Mode::layers || mode == Mode::layers_key; }
    bool keyed() const { return mode == Mode::normal_key || mode == Mode::layers_key; }
};

using planes::mask_takes;
constexpr bool valid_index(std::int32_t scroll) {
    return static_cast<std::uint32_t>(scroll) < static_cast<std::uint32_t>(scroll_count);
}

// What takes a plane position to the target: the window's corner less the foreground's position.
struct Offset {
    std::int64_t x = 0, y = 0;
};
template <class Backend>
Offset offset_of(const Scroll<Backend>& s) {
    const Plane<Backend>& f = s.planes[foreground];
    return {std::int64_t{s.window.x0} - f.x, std::int64_t{s.window.y0} - f.y};
}

// A coordinate moved by an offset, held to the int range.
constexpr std::int32_t moved(std::int32_t v, std::int64_t by) { return saturate(v + by); }

// c mod n in 0 .. n - 1, for any c.
constexpr std::int32_t floor_mod(std::int64_t c, std::int32_t n) {
    const std::int64_t r = c % n;
    return static_cast<std::int32_t>(r < 0 ? r + n : r);
}

}  // namespace qzv::scroll2d
