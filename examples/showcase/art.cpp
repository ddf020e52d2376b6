/*
 * Paints the showcase's pictures with arithmetic and host calls made by name, without reading an
 * image file. A drawing function makes a Canvas, paints it from back to front, since later shapes
 * cover earlier ones, and returns the graphic's code. Shading comes from mix, which gives its
 * first colour at 0 and its second at `full`. The sky and the courtyard also draw on the host's
 * random numbers, which they seed first.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace showcase {
namespace {

// The alpha byte at its highest, for shapes on a canvas made with alpha; orb works out its own
// alpha instead.
constexpr std::uint32_t opaque = 0xFF000000u;

// A graphic of library 0 and the engine's drawing functions on it.
class Canvas {
public:
    // Canvas has no destructor, so the graphic outlives it and the code can be returned from the
    // function that drew it.
    Canvas(Host& h, std::int32_t width, std::int32_t height, bool alpha = false)
        : host(h),
          graph(must(alpha ? h.call("map_new", width, height, 0u, 1) : h.call("map_new", width, height), "map_new")) {}

    void pixel(std::int32_t x, std::int32_t y, std::uint32_t c) { host.call("map_put_pixel", 0, graph, x, y, c); }
    void line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t c) {
        host.call("map_put_line", 0, graph, x0, y0, x1, y1, c);
    }
    void box(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t c, bool filled = true) {
        host.call("map_put_rect", 0, graph, x0, y0, x1, y1, c, filled ? 1 : 0);
    }
    void disc(std::int32_t x, std::int32_t y, std::int32_t r, std::uint32_t c, bool filled = true) {
        host.call("map_put_circle", 0, graph, x, y, r, c, filled ? 1 : 0);
    }
    void oval(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t c) {
        host.call("map_put_ellipse", 0, graph, x0, y0, x1, y1, c, 1);
    }
    // Rings from the edge inwards, each a step nearer `middle`.
    void radial(std::int32_t x, std::int32_t y, std::int32_t r, std::uint32_t edge, std::uint32_t middle) {
        // The largest disc must come first: in the other order the last one would cover all the
        // smaller ones. A radius of 0 draws nothing and never reaches the division.
        for (std::int32_t ring = r; ring >= 1; --ring) disc(x, y, ring, mix(middle, edge, ring * full / r));
    }

    Host& host;
    const std::int32_t graph;
};

std::int32_t random(Host& host, std::int32_t low, std::int32_t high) { return host.call("rand", low, high); }

}  // namespace

std::int32_t sky(Host& host) {
    constexpr std::int32_t w = screen_width, h = screen_height;
    Canvas c(host, w, h);
    for (std::int32_t y = 0; y < h; ++y) c.line(0, y, w - 1, y, mix(palette::night, palette::dusk, y * full / h));
    // A fixed seed, so that the stars do not depend on what was drawn from the generator before.
    // Adding or moving a random call changes every star after it.
    host.call("rand_seed", 7);
    for (int i = 0; i < 220; ++i) {
        const std::int32_t x = random(host, 0, w - 1), y = random(host, 0, h - 1);
        c.pixel(x, y, mix(palette::dusk, palette::star, random(host, 90, full)));
    }
    for (int i = 0; i < 14; ++i) {
        // The margin of 4 keeps a star of radius 3 whole: its centre is at least 4 pixels from the
        // left and top, and its disc ends short of the right and bottom edges.
        const std::int32_t x = random(host, 4, w - 5), y = random(host, 4, h - 5);
        c.radial(x, y, 3, palette::night, palette::star);
    }
    c.radial(470, 120, 46, palette::dusk, colour(250, 240, 210));  // the moon
    // Bites a crescent out of the moon with a smaller disc, set up and to the right, in the sky's
    // own colour at row 104, the disc's centre.
    c.disc(492, 104, 40, mix(palette::night, palette::dusk, 104 * full / h));
    return c.graph;
}

// Cells are painted row by row, so a cell can cover what its left and upper neighbours spilled
// into it. Each row of the layout needs at least 20 characters, as the index is not checked.
std::int32_t courtyard(Host& host, const Layout& layout) {
    Canvas c(host, columns * cell, rows * cell);
    host.call("rand_seed", 11);
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t col = 0; col < columns; ++col) {
            const char what = layout[row][col];
            const std::int32_t x = col * cell, y = row * cell;
            if (what == ' ') continue;
            if (what == '#') {
                c.box(x, y, x + cell - 1, y + cell - 1, palette::moss);
                for (int leaf = 0; leaf < 9; ++leaf) {
                    // Nine leaves in a 3 x 3 grid with centres at 8, 32 and 56: leaf 5 lies at
                    // column 56, row 32. With a radius of up to 11 they overhang the cell by a few
                    // pixels, which roughens the hedge's outline.
                    c.disc(x + 8 + leaf % 3 * 24, y + 8 + leaf / 3 * 24, random(host, 7, 11), palette::moss_light);
                }
                continue;
            }
            // Reached by every character but '#' and ' ', so the cells of lanterns and starting
            // places get stone as well.
            c.box(x, y, x + cell - 1, y + cell - 1, palette::stone);
            c.box(x + 2, y + 2, x + cell - 3, y + cell - 3, palette::stone_light, false);
            for (int tuft = 0; tuft < 3; ++tuft) {
                // Offsets run from 6 to 57, so a tuft of radius 2 stays inside the lighter frame.
                c.disc(x + random(host, 6, cell - 7), y + random(host, 6, cell - 7), 2, palette::moss_light);
            }
        }
    }
    return c.graph;
}

std::int32_t obstacles(Host& host, const Layout& layout) {
    Canvas c(host, columns, rows);
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t col = 0; col < columns; ++col) {
            const char what = layout[row][col];
            // Must agree with the cases in courtyard, or the firefly would be stopped by something
            // other than what is seen. Column and row are the pixel's coordinates, so the map is
            // 20 x 15.
            if (what == '#' || what == ' ') c.pixel(col, row, 1);
        }
    }
    return c.graph;
}

// The wings mirror each other about the line between rows 18 and 19, as 2 pairs with 35 and 16
// with 21; the body is drawn over their inner edges.
std::int32_t firefly(Host& host) {
    Canvas c(host, 38, 38, true);
    c.oval(9, 2, 25, 16, opaque | palette::frost);  // wings
    c.oval(9, 21, 25, 35, opaque | palette::frost);
    c.oval(3, 14, 29, 23, opaque | colour(60, 70, 60));
    c.radial(28, 18, 8, opaque | palette::amber, opaque | colour(255, 255, 210));  // the light, at the front
    c.disc(33, 15, 1, opaque | palette::night);
    return c.graph;
}

std::int32_t moth(Host& host) {
    Canvas c(host, 44, 44, true);
    c.oval(2, 0, 32, 20, opaque | colour(96, 64, 150));
    c.oval(2, 23, 32, 43, opaque | colour(96, 64, 150));
    c.disc(17, 10, 5, opaque | palette::frost);
    c.disc(17, 33, 5, opaque | palette::frost);
    c.oval(10, 16, 42, 27, opaque | colour(40, 30, 64));
    c.disc(37, 18, 2, opaque | palette::ember);
    c.disc(37, 25, 2, opaque | palette::ember);
    return c.graph;
}

std::int32_t lantern(Host& host) {
    constexpr std::int32_t size = 28, half = size / 2;
    Canvas c(host, size, size, true);
    for (std::int32_t y = 0; y < size; ++y) {
        // Makes a diamond: reach is 0 at row 0, 7 at row 7 (columns 7 to 21) and greatest at row
        // 14, then shrinks again.
        const std::int32_t reach = half - std::abs(y - half);
        c.line(half - reach, y, half + reach, y, opaque | mix(palette::ember, palette::amber, y * full / size));
    }
    c.line(half, 4, half + 5, half, opaque | colour(255, 240, 200));
    return c.graph;
}

std::int32_t glow(Host& host, std::int32_t radius, std::uint32_t rgb) {
    // The odd side gives the glow a true middle pixel, at (radius, radius).
    Canvas c(host, 2 * radius + 1, 2 * radius + 1);
    for (std::int32_t ring = radius; ring >= 1; --ring) {
        const std::int32_t t = full - ring * full / radius;
        // Squaring makes the light fall off quickly: halfway out t is half of `full`, and the
        // colour only a quarter of rgb.
        c.disc(radius, radius, ring, mix(0, rgb, t * t / full));
    }
    return c.graph;
}

std::int32_t crosshair(Host& host) {
    Canvas c(host, 17, 17, true);
    c.disc(8, 8, 6, opaque | palette::ink, false);
    // The four ticks cross the ring but stop 4 pixels short of the centre, which leaves the point
    // aimed at uncovered.
    c.line(8, 0, 8, 4, opaque | palette::ink);
    c.line(8, 12, 8, 16, opaque | palette::ink);
    c.line(0, 8, 4, 8, opaque | palette::ink);
    c.line(12, 8, 16, 8, opaque | palette::ink);
    return c.graph;
}

std::int32_t panel(Host& host, std::int32_t width, std::int32_t height) {
    Canvas c(host, width, height);
    for (std::int32_t y = 0; y < height; ++y)
        c.line(0, y, width - 1, y, mix(palette::dusk, palette::night, y * full / height));
    c.line(0, 0, width - 1, 0, palette::ember);
    c.line(0, height - 1, width - 1, height - 1, palette::ember);
    return c.graph;
}

std::int32_t orb(Host& host) {
    constexpr std::int32_t size = 56, half = size / 2, radius = half - 1;
    Canvas c(host, size, size, true);
    for (std::int32_t ring = radius; ring >= 1; --ring) {
        const std::int32_t t = ring * full / radius;
        // The rim, where t is `full`, gets an alpha of 40. Inwards it climbs three times as fast
        // as t falls, so min holds it at `full` from about two thirds of the radius to the middle.
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::min(full, (full - t) * 3 + 40)) << 24;
        c.disc(half, half, ring, alpha | mix(colour(255, 236, 170), palette::ember, t));
    }
    c.disc(half - 8, half - 8, 5, opaque | palette::ink);  // a highlight
    return c.graph;
}

std::int32_t swatch(Host& host) {
    constexpr std::int32_t size = 72;
    Canvas c(host, size, size);
    for (std::int32_t x = 0; x < size; ++x) {
        // Divided by size and not size - 1, so the last column is one step short of the first hue
        // and the circle closes without a repeat.
        const double hue = 2 * std::numbers::pi * x / size;
        // A cosine moved into 0 to 255, highest where hue equals phase. Column 0 gives red 255
        // with green and blue 64; column 24, a third of the way round, gives green 255 with the
        // others 64.
        const auto channel = [&](double phase) {
            return static_cast<std::uint32_t>(std::lround(127.5 + 127.5 * std::cos(hue - phase)));
        };
        const std::uint32_t pure =
            colour(channel(0), channel(2 * std::numbers::pi / 3), channel(4 * std::numbers::pi / 3));
        for (std::int32_t y = 0; y < size; ++y) {
            // Runs from 0 in the top row to twice `full` in the bottom one: the upper half goes
            // from black to the pure hue, the lower half on to white.
            const std::int32_t t = y * 2 * full / (size - 1);
            c.pixel(x, y, t <= full ? mix(0, pure, t) : mix(pure, 0xFFFFFFu, t - full));
        }
    }
    return c.graph;
}

}  // namespace showcase
