/*
 * Draws lines, boxes and ellipses with a pen by pairing a shape routine with a plotter. Each entry
 * point wraps its shape in a lambda; draw clips once, picks the plotter from the pen's
 * translucency and the bitmap's depth, and calls the lambda with both.
 */
#include "pen_primitives.h"

#include <algorithm>

#include "ellipse.h"
#include "line.h"
#include "rectangles.h"
#include "surface.h"

namespace qzv::graphics2d::shapes {
namespace {

// Boxes that do not overlap give a result whose low edge exceeds its high edge.
Box inside(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Runs shape(box, plotter) with the pen's plotter for the bitmap's depth.
template <class Shape>
void draw(Bitmap* bitmap, const Pen& pen, Shape shape) {
    if (!drawable(bitmap)) return;
    const Box box = inside(pen.clip, bitmap_box(*bitmap));
    // Taking the plotter by value gives the temporaries below a name, which the shapes need for
    // their Plot& parameter.
    const auto run = [&](auto plot) {
        shape(box, plot);
        return true;
    };
    if (!pen.translucent) {
        with_store(*bitmap, pen.colour, [&](auto& plot) { return run(plot); });
    } else if (bitmap->depth == 8) {
        if (pen.ghost == nullptr) return;
        // A negative alpha turns into a huge unsigned level, above last_level, so the pixels stay
        // unchanged.
        const GhostMix mix{pen.ghost, static_cast<std::uint8_t>(pen.colour), static_cast<std::uint32_t>(pen.alpha)};
        run(Blend<std::uint8_t, GhostMix>{rows_of<std::uint8_t>(*bitmap), mix});
    } else if (bitmap->depth == 16) {
        run(Blend<std::uint16_t, Mix565>{rows_of<std::uint16_t>(*bitmap), {pen.colour, pen.alpha}});
    } else {
        run(Blend<std::uint32_t, Mix888>{rows_of<std::uint32_t>(*bitmap), {pen.colour, pen.alpha}});
    }
}

}  // namespace

void pen_line(Bitmap* bitmap, const Pen& pen, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    draw(bitmap, pen, [&](const Box& box, auto& plot) { line(box, x0, y0, x1, y1, plot); });
}

void pen_box(Bitmap* bitmap, const Pen& pen, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
             bool filled) {
    draw(bitmap, pen, [&](const Box& box, auto& plot) { draw_box(box, x0, y0, x1, y1, filled, plot); });
}

void pen_circle(Bitmap* bitmap, const Pen& pen, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                bool filled) {
    // The false that ellipse returns for too high a box is dropped here, so the caller gets no
    // sign of it.
    draw(bitmap, pen, [&](const Box& box, auto& plot) { ellipse(box, x0, y0, x1, y1, filled, plot); });
}

}  // namespace qzv::graphics2d::shapes
