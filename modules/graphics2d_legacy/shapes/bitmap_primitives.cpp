/*
 * Each drawing function wraps its shape in a lambda for draw, which checks the bitmap, takes its
 * bounds as the clip box and has with_store supply a plotter for the value. The result is the
 * shape's own answer where it has one to give, and otherwise true. Reading a pixel and the
 * alpha-keeping write go to the pixel's row directly, without a plotter, so they depend on their
 * own bounds test.
 */
#include "bitmap_primitives.h"

#include "centred_shapes.h"
#include "ellipse.h"
#include "line.h"
#include "rectangles.h"
#include "surface.h"

namespace qzv::graphics2d::shapes {
namespace {

constexpr std::uint32_t alpha_mask = 0xff000000;

// Runs shape(box, plotter) on a drawable bitmap; false for any other.
template <class Shape>
bool draw(Bitmap* bitmap, std::uint32_t value, Shape shape) {
    // This must come first, since the next lines dereference the bitmap.
    if (!drawable(bitmap)) return false;
    const Box box = bitmap_box(*bitmap);
    return with_store(*bitmap, value, [&](auto& plot) { return shape(box, plot); });
}

}  // namespace

std::uint32_t get_pixel(const Bitmap* bitmap, std::int32_t x, std::int32_t y) {
    // The order matters: the box is built only from a bitmap that passed the first test.
    if (!drawable(bitmap) || !bitmap_box(*bitmap).has(x, y)) return 0;
    if (bitmap->depth == 8) return rows_of<std::uint8_t>(*bitmap).row(y)[x];
    if (bitmap->depth == 16) return rows_of<std::uint16_t>(*bitmap).row(y)[x];
    // A drawable bitmap that is neither 8 nor 16 bits deep is taken to be 32.
    return rows_of<std::uint32_t>(*bitmap).row(y)[x];
}

bool put_pixel(Bitmap* bitmap, std::int32_t x, std::int32_t y, std::uint32_t value, std::int32_t keep_alpha) {
    if (!drawable(bitmap) || !bitmap_box(*bitmap).has(x, y)) return false;
    if (bitmap->depth == 32 && keep_alpha != 0) {
        std::uint32_t& pixel = rows_of<std::uint32_t>(*bitmap).row(y)[x];
        // A pixel of 0x80112233 given the value 0xff445566 becomes 0x80445566.
        pixel = (pixel & alpha_mask) | (value & ~alpha_mask);
        return true;
    }
    // The point is known to be in the box, so it is plotted without another clip. At 8 and 16 bits
    // keep_alpha has no effect.
    return draw(bitmap, value, [&](const Box&, auto& plot) {
        plot.pixel(x, y);
        return true;
    });
}

bool put_line(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t value) {
    return draw(bitmap, value, [&](const Box& box, auto& plot) {
        // The ends go in as given, because clamping each coordinate here would change the line's
        // slope.
        line(box, x0, y0, x1, y1, plot);
        return true;
    });
}

bool put_hline(Bitmap* bitmap, std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint32_t value) {
    return draw(bitmap, value, [&](const Box& box, auto& plot) {
        span(box, x0, x1, y, plot);
        // With columns 0 to 9, a span from 20 to 30 clamps to 20 and 9 and draws nothing, yet a
        // row on the bitmap still gives true.
        return box.has_row(y);
    });
}

bool put_vline(Bitmap* bitmap, std::int32_t y0, std::int32_t y1, std::int32_t x, std::uint32_t value) {
    return draw(bitmap, value, [&](const Box& box, auto& plot) {
        column(box, y0, y1, x, plot);
        return box.has_column(x);
    });
}

bool put_rect(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t value,
              std::int32_t filled) {
    // Any nonzero filled, negative ones included, asks for a filled shape.
    return draw(bitmap, value,
                [&](const Box& box, auto& plot) { return rect(box, x0, y0, x1, y1, filled != 0, plot); });
}

bool put_srect(Bitmap* bitmap, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::uint32_t value, std::int32_t filled) {
    return draw(bitmap, value,
                [&](const Box& box, auto& plot) { return sized_rect(box, x, y, width, height, filled != 0, plot); });
}

bool put_csrect(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t width, std::int32_t height,
                std::uint32_t value, std::int32_t filled) {
    return draw(bitmap, value, [&](const Box& box, auto& plot) {
        return centred_rect(box, cx, cy, width, height, filled != 0, plot);
    });
}

bool put_ellipse(Bitmap* bitmap, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 std::uint32_t value, std::int32_t filled) {
    // The height limit is applied inside ellipse, whose refusal is passed on as false.
    return draw(bitmap, value,
                [&](const Box& box, auto& plot) { return ellipse(box, x0, y0, x1, y1, filled != 0, plot); });
}

bool put_csellipse(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                   std::uint32_t value, std::int32_t filled) {
    return draw(bitmap, value, [&](const Box& box, auto& plot) {
        // Nothing is reported back from the shape, so false is left only for a bitmap that draw
        // turns away.
        centred_ellipse(box, cx, cy, rx, ry, filled != 0, plot);
        return true;
    });
}

bool put_circle(Bitmap* bitmap, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::uint32_t value,
                std::int32_t filled) {
    return draw(bitmap, value, [&](const Box& box, auto& plot) {
        circle(box, cx, cy, radius, filled != 0, plot);
        return true;
    });
}

}  // namespace qzv::graphics2d::shapes
