// The shapes against plain readings of their rules: the line against a step-by-step walk, and every shape
// clipped by a small bitmap against the same shape drawn whole on a large one.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "bitmap_primitives.h"
#include "box.h"
#include "canvas.h"
#include "line.h"

namespace qzv::graphics2d::shapes::test {
namespace {

// The walk as the rule tells it: n = max(dx, dy) + 1 pixels from the start, the error term tested at every
// pixel, a tie stepping diagonally; a pixel counts when it lies in the box.
std::set<Point> reference_line(const Box& box, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const std::int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    const std::int64_t sx = x0 > x1 ? -1 : 1, sy = y0 > y1 ? -1 : 1;
    const bool x_major = dx >= dy;
    const std::int64_t n = (x_major ? dx : dy) + 1;
    std::int64_t e = x_major ? 2 * dy - dx : 2 * dx - dy;
    const std::int64_t straight = x_major ? 2 * dy : 2 * dx;
    const std::int64_t diagonal = x_major ? 2 * (dy - dx) : 2 * (dx - dy);
    std::set<Point> out;
    std::int64_t x = x0, y = y0;
    for (std::int64_t i = 0; i < n; ++i) {
        if (box.has(x, y)) out.insert({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        if (e < 0) {
            e += straight;
            (x_major ? x : y) += x_major ? sx : sy;
        } else {
            e += diagonal;
            x += sx;
            y += sy;
        }
    }
    return out;
}

// Collects what a shape hands over, and fails on a pixel given twice or outside the box.
struct Collector {
    Box box;
    std::set<Point> points;
    void pixel(std::int32_t x, std::int32_t y) {
        EXPECT_TRUE(box.has(x, y)) << x << "," << y;
        EXPECT_TRUE(points.insert({x, y}).second) << "twice: " << x << "," << y;
    }
    void run(std::int32_t y, std::int32_t x0, std::int32_t x1) {
        EXPECT_LE(x0, x1);
        for (std::int32_t x = x0; x <= x1; ++x) pixel(x, y);
    }
};

std::set<Point> walked_line(const Box& box, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Collector c{box, {}};
    line(box, x0, y0, x1, y1, c);
    return c.points;
}

TEST(LineReference, SamePixelsAsTheStepByStepWalk) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> near(-40, 80);
    std::uniform_int_distribution<std::int32_t> edge(-5, 45);
    for (int i = 0; i < 4000; ++i) {
        std::int32_t bx0 = edge(random), by0 = edge(random), bx1 = edge(random), by1 = edge(random);
        if (i % 2 == 0) {  // mostly a real box, sometimes an empty one
            if (bx0 > bx1) std::swap(bx0, bx1);
            if (by0 > by1) std::swap(by0, by1);
        }
        const Box box{bx0, by0, bx1, by1};
        const std::int32_t x0 = near(random), y0 = near(random), x1 = near(random), y1 = near(random);
        ASSERT_EQ(walked_line(box, x0, y0, x1, y1), reference_line(box, x0, y0, x1, y1))
            << x0 << "," << y0 << " - " << x1 << "," << y1 << " in " << bx0 << "," << by0 << " - " << bx1 << "," << by1;
    }
}

// Far ends: the walk starts millions of steps in, at the box's edge, and still lands on the reference's pixels.
TEST(LineReference, FarEndsEnterAtTheEdge) {
    const Box box{0, 0, 63, 47};
    std::mt19937 random(3);
    std::uniform_int_distribution<std::int32_t> far(-(1 << 22), 1 << 22), near(-10, 70);
    for (int i = 0; i < 40; ++i) {
        const std::int32_t x0 = far(random), y0 = near(random) * (i % 3), x1 = near(random), y1 = far(random) / 7;
        ASSERT_EQ(walked_line(box, x0, y0, x1, y1), reference_line(box, x0, y0, x1, y1));
        ASSERT_EQ(walked_line(box, x1, y1, x0, y0), reference_line(box, x1, y1, x0, y0));
    }
}

// Across the whole int range: dx = 2^32 - 1 with one diagonal step, taken at the middle of the walk (x = 0).
TEST(LineReference, EndsAtTheLimitsOfTheIntRange) {
    const Box box{0, 0, 9, 9};
    std::set<Point> row_one, diagonal;
    for (std::int32_t x = 0; x <= 9; ++x) row_one.insert({x, 1});
    for (std::int32_t x = 0; x <= 9; ++x) diagonal.insert({x, x});
    EXPECT_EQ(walked_line(box, INT_MIN, 0, INT_MAX, 1), row_one);
    EXPECT_EQ(walked_line(box, INT_MIN, INT_MIN, INT_MAX, INT_MAX), diagonal);
    EXPECT_EQ(walked_line(box, INT_MAX, INT_MAX, INT_MIN, INT_MIN), diagonal);
    EXPECT_TRUE(walked_line(box, INT_MIN, INT_MAX, INT_MAX, INT_MIN).empty());
}

// The centred ellipse as its rule tells it, with the previous values starting at 65535 (the radii here stay far
// below it) and every pixel written straight into a set.
std::set<Point> reference_centred_ellipse(const Box& box, std::int64_t cx, std::int64_t cy, std::int64_t rx,
                                          std::int64_t ry, bool filled) {
    rx = std::max<std::int64_t>(rx, 1);
    ry = std::max<std::int64_t>(ry, 1);
    std::set<Point> out;
    const auto plot = [&](std::int64_t x, std::int64_t y) {
        if (box.has(x, y)) out.insert({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    };
    const auto row = [&](std::int64_t a, std::int64_t b, std::int64_t y) {  // only its pixels on the box's columns
        for (std::int64_t x = std::max<std::int64_t>(a, box.x0); x <= std::min<std::int64_t>(b, box.x1); ++x)
            plot(x, y);
    };
    const auto group = [&](std::int64_t u, std::int64_t v) {
        plot(cx + u, cy + v);
        if (u != 0) plot(cx - u, cy + v);
        if (v != 0) plot(cx + u, cy - v);
        if (u != 0 && v != 0) plot(cx - u, cy - v);
    };
    const bool tall = rx <= ry;
    const std::int64_t r = tall ? ry : rx;
    std::int64_t x = 0, y = 64 * r;
    std::int64_t pix = 65535, piy = 65535, psx = 65535, psiy = 65535;
    std::int64_t last_small = -1, last_big = 65535;
    for (;;) {
        const std::int64_t ix = (x + 32) >> 6, iy = (y + 32) >> 6;
        const std::int64_t sx = tall ? ix * rx / ry : ix * ry / rx, siy = tall ? iy * rx / ry : iy * ry / rx;
        if (!filled && tall) {
            if ((sx != psx || iy != piy) && ix < iy) group(sx, iy);
            if ((siy != psiy || ix != pix) && ix < piy) group(siy, ix);
        } else if (!filled) {
            if ((ix != pix || siy != psiy) && ix < piy) group(ix, siy);
            if ((iy != piy || sx != psx) && ix < iy) group(iy, sx);
        } else {
            std::int64_t offset = tall ? ix : sx, half = tall ? siy : iy;
            if (last_small < offset && offset < last_big) {
                row(cx - half, cx + half, cy + offset);
                if (offset != 0) row(cx - half, cx + half, cy - offset);
            }
            last_small = offset;
            offset = tall ? iy : siy;
            half = tall ? sx : ix;
            if (last_small < offset && offset < last_big) {
                row(cx - half, cx + half, cy + offset);
                row(cx - half, cx + half, cy - offset);
            }
            last_big = offset;
        }
        pix = ix, piy = iy, psx = sx, psiy = siy;
        if (iy <= ix) break;
        x += y / r;
        y -= x / r;
    }
    return out;
}

// The midpoint circle as its rule tells it.
std::set<Point> reference_circle(const Box& box, std::int64_t cx, std::int64_t cy, std::int64_t radius, bool filled) {
    std::set<Point> out;
    const auto plot = [&](std::int64_t x, std::int64_t y) {
        if (box.has(x, y)) out.insert({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    };
    const auto row = [&](std::int64_t a, std::int64_t b, std::int64_t y) {  // only its pixels on the box's columns
        const std::int64_t from = std::max<std::int64_t>(std::min(a, b), box.x0);
        for (std::int64_t x = from; x <= std::min<std::int64_t>(std::max(a, b), box.x1); ++x) plot(x, y);
    };
    std::int64_t x = 0, y = radius, d = 1 - radius, e = 3, se = 5 - 2 * radius;
    do {
        if (filled) {
            row(cx - y, cx + y, cy - x);
            row(cx - y, cx + y, cy + x);
            row(cx - x, cx + x, cy - y);
            row(cx - x, cx + x, cy + y);
        } else {
            for (const auto& [u, v] : std::vector<Point>{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                plot(cx + u * x, cy + v * y);
                plot(cx + u * y, cy + v * x);
            }
        }
        if (d < 0) {
            d += e, e += 2, se += 2;
        } else {
            d += se, e += 2, se += 4, --y;
        }
        ++x;
    } while (x <= y);
    return out;
}

TEST(ShapesReference, CentredShapesFollowTheirWalks) {
    std::mt19937 random(9);
    std::uniform_int_distribution<std::int32_t> centre(-60, 120), radius(-2, 400);
    const Box box{0, 0, 63, 47};
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t cx = centre(random), cy = centre(random), rx = radius(random) / (1 + i % 7);
        const std::int32_t ry = radius(random) / (1 + i % 5);
        const bool filled = i % 2 == 0;
        Canvas c(64, 48);
        put_csellipse(&c.bitmap, cx, cy, rx, ry, 1, filled ? 1 : 0);
        ASSERT_EQ(c.drawn(), reference_centred_ellipse(box, cx, cy, rx, ry, filled))
            << cx << "," << cy << " radii " << rx << "," << ry << " filled " << filled;
        Canvas round(64, 48);
        put_circle(&round.bitmap, cx, cy, rx, 1, filled ? 1 : 0);
        ASSERT_EQ(round.drawn(), reference_circle(box, cx, cy, rx, filled))
            << cx << "," << cy << " radius " << rx << " filled " << filled;
    }
}

// Circles and centred ellipses of radius 2^15 whose edges cross the bitmap at angles from the axes to the diagonal
// follow their walks there, though their walks begin and end near the bitmap.
TEST(ShapesReference, LargeCentredShapesFollowTheirWalksWhereTheyCrossTheBitmap) {
    constexpr std::int64_t radius = std::int64_t{1} << 15;  // below the 65535 that the walk starts from
    const Box box{0, 0, 63, 47};
    struct Case {
        std::int64_t cx, cy;
    };
    // Centres from which the edge passes (32, 24) at 0, 20, 45, 70 and 90 degrees, and one beyond each corner.
    const Case cases[] = {{32 - radius, 24},        {32 - 30792, 24 - 11207}, {32 - 23170, 24 - 23170},
                          {32 - 11207, 24 - 30792}, {32, 24 - radius},        {63 + 23170, 47 + 23170},
                          {-23170, 47 + 23170},     {63 + 23170, -23170}};
    for (const Case& c : cases) {
        for (const bool filled : {false, true}) {
            const auto cx = static_cast<std::int32_t>(c.cx), cy = static_cast<std::int32_t>(c.cy);
            Canvas round(64, 48);
            put_circle(&round.bitmap, cx, cy, radius, 1, filled ? 1 : 0);
            ASSERT_EQ(round.drawn(), reference_circle(box, cx, cy, radius, filled))
                << cx << "," << cy << " filled " << filled;
            Canvas oval(64, 48);
            put_csellipse(&oval.bitmap, cx, cy, radius, radius / 2, 1, filled ? 1 : 0);
            ASSERT_EQ(oval.drawn(), reference_centred_ellipse(box, cx, cy, radius, radius / 2, filled))
                << cx << "," << cy << " filled " << filled;
        }
    }
}

// A shape drawn on a 40 x 30 bitmap is the 40 x 30 window of the same shape drawn whole on a large bitmap.
TEST(ShapesReference, ClippingKeepsEveryPixelInPlace) {
    constexpr std::int32_t offset = 80;
    using Draw = std::function<void(Bitmap*, std::int32_t shift)>;
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> place(-40, 80), size(-2, 40), radius(0, 30), fill(0, 1);
    for (int i = 0; i < 600; ++i) {
        const std::int32_t a = place(random), b = place(random), c = place(random), d = place(random);
        const std::int32_t w = size(random), h = size(random), r = radius(random), f = fill(random);
        const std::vector<std::pair<const char*, Draw>> shapes = {
            {"line", [&](Bitmap* m, std::int32_t s) { put_line(m, a + s, b + s, c + s, d + s, 1); }},
            {"hline", [&](Bitmap* m, std::int32_t s) { put_hline(m, a + s, c + s, b + s, 1); }},
            {"vline", [&](Bitmap* m, std::int32_t s) { put_vline(m, b + s, d + s, a + s, 1); }},
            {"rect", [&](Bitmap* m, std::int32_t s) { put_rect(m, a + s, b + s, c + s, d + s, 1, f); }},
            {"srect", [&](Bitmap* m, std::int32_t s) { put_srect(m, a + s, b + s, w, h, 1, f); }},
            {"csrect", [&](Bitmap* m, std::int32_t s) { put_csrect(m, a + s, b + s, w, h, 1, f); }},
            {"ellipse", [&](Bitmap* m, std::int32_t s) { put_ellipse(m, a + s, b + s, c + s, d + s, 1, f); }},
            {"csellipse", [&](Bitmap* m, std::int32_t s) { put_csellipse(m, a + s, b + s, w / 2, h / 2, 1, f); }},
            {"circle", [&](Bitmap* m, std::int32_t s) { put_circle(m, a + s, b + s, r, 1, f); }},
        };
        for (const auto& [name, draw] : shapes) {
            Canvas small(40, 30), large(240, 240);
            draw(&small.bitmap, 0);
            draw(&large.bitmap, offset);
            for (std::int32_t y = 0; y < 30; ++y)
                for (std::int32_t x = 0; x < 40; ++x)
                    ASSERT_EQ(small.at(x, y), large.at(x + offset, y + offset))
                        << name << " " << a << " " << b << " " << c << " " << d << " " << w << " " << h << " " << r
                        << " at " << x << "," << y;
        }
    }
}

// Huge sizes and far centres draw the visible pixels at once: a rectangle and circles that cover the bitmap
// fill it, and shapes whose box misses it draw nothing. A walk over the whole radius would take minutes, and the
// time limit of these tests fails it.
TEST(ShapesReference, HugeShapesDrawTheirVisiblePart) {
    struct Case {
        const char* name;
        std::function<void(Bitmap*)> draw;
        std::size_t pixels;
    };
    const std::vector<Case> cases = {
        {"srect over the int range", [](Bitmap* m) { put_srect(m, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 1); }, 0},
        {"srect from the far left", [](Bitmap* m) { put_srect(m, 1 - INT_MAX, 0, INT_MAX, 2, 1, 1); }, 2},
        {"srect past the int range", [](Bitmap* m) { put_srect(m, 5, 2, INT_MAX, INT_MAX, 1, 1); }, 9},
        {"csrect of the greatest size", [](Bitmap* m) { put_csrect(m, 4, 2, INT_MAX, INT_MAX, 1, 1); }, 40},
        {"rect outline round the bitmap", [](Bitmap* m) { put_rect(m, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 0); }, 0},
        {"circle of radius 2^20", [](Bitmap* m) { put_circle(m, 3, 2, 1 << 20, 1, 1); }, 40},
        {"centred ellipse of radii 2^20", [](Bitmap* m) { put_csellipse(m, 3, 2, 1 << 20, 1 << 19, 1, 1); }, 40},
        {"circle centred far away", [](Bitmap* m) { put_circle(m, INT_MIN, INT_MAX, INT_MAX, 1, 0); }, 0},
        // Shapes of the greatest radii over the bitmap take steps only where they can reach it.
        {"circle of the greatest radius", [](Bitmap* m) { put_circle(m, 3, 2, INT_MAX, 1, 1); }, 40},
        {"outline of the greatest radius", [](Bitmap* m) { put_circle(m, 3, 2, INT_MAX, 1, 0); }, 0},
        {"centred ellipse of the greatest radii", [](Bitmap* m) { put_csellipse(m, 3, 2, INT_MAX, INT_MAX, 1, 1); },
         40},
        {"outline of the greatest radii", [](Bitmap* m) { put_csellipse(m, 3, 2, INT_MAX, INT_MAX, 1, 0); }, 0},
        // The top of a circle of radius 2^31 - 3 on row 2: flat over the bitmap, and filled below it.
        {"top of the greatest circle", [](Bitmap* m) { put_circle(m, 3, INT_MAX, INT_MAX - 2, 1, 0); }, 8},
        {"top of the greatest disc", [](Bitmap* m) { put_circle(m, 3, INT_MAX, INT_MAX - 2, 1, 1); }, 24},
        {"centred ellipse far away", [](Bitmap* m) { put_csellipse(m, INT_MAX, 0, 100, INT_MAX, 1, 1); }, 0},
        {"ellipse across the int range", [](Bitmap* m) { put_ellipse(m, INT_MIN, 0, INT_MAX, 4, 1, 1); }, 40},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 5);
        c.draw(&canvas.bitmap);
        EXPECT_EQ(canvas.drawn().size(), c.pixels) << c.name << "\n" << canvas.picture();
    }
}

}  // namespace
}  // namespace qzv::graphics2d::shapes::test
