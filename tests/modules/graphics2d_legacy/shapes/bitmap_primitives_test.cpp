// The bitmap primitives on small bitmaps: the shapes that their rules give, drawn as pictures, the clipping at
// every edge, and the counting that marks the ground.
#include "bitmap_primitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace qzv::graphics2d::shapes::test {
namespace {

// The rows must match the canvas exactly, one string for each of the height rows and one character
// for each of the width columns, because the whole picture is compared as one string.
struct PictureCase {
    const char* name;
    std::int32_t width, height;
    std::function<void(Bitmap*)> draw;
    std::vector<std::string> rows;
};

// Ends every row with a newline, the last one too, as Canvas::picture does; otherwise equal
// pictures would compare unequal.
std::string joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

TEST(BitmapPrimitives, DrawTheShapesOfTheirRules) {
    // Ellipse boxes include both corners, so 0,0 - 20,6 takes 21 columns and 7 rows, and the
    // corners may come in either order. The wide outline is not symmetric from left to right: its
    // second row has a run of four on the left and three on the right.
    const std::vector<PictureCase> cases = {
        {"ellipse outline, box 0,0 - 20,6",
         21,
         7,
         [](Bitmap* b) { put_ellipse(b, 0, 0, 20, 6, 1, 0); },
         {".....###########.....", "..####..........###..", "###................##", "#...................#",
          "###................##", "..####..........###..", ".....###########....."}},
        {"ellipse filled, box 9,5 - 0,0",
         10,
         6,
         [](Bitmap* b) { put_ellipse(b, 9, 5, 0, 0, 1, 1); },
         {"..######..", ".########.", "##########", "##########", ".########.", "..######.."}},
        {"ellipse 4 x 4 filled",
         4,
         4,
         [](Bitmap* b) { put_ellipse(b, 0, 0, 3, 3, 1, 1); },
         {".##.", "####", "####", ".##."}},
        {"ellipse 4 x 4 outline",
         4,
         4,
         [](Bitmap* b) { put_ellipse(b, 0, 0, 3, 3, 1, 0); },
         {".##.", "#..#", "#..#", ".##."}},
        {"ellipse 3 x 3 filled and outline",
         7,
         3,
         [](Bitmap* b) {
             // The same 3 x 3 shape twice; only the fill flag, the last argument, decides whether
             // the centre pixel is set.
             put_ellipse(b, 0, 0, 2, 2, 1, 1);
             put_ellipse(b, 4, 0, 6, 2, 1, 0);
         },
         {".#...#.", "###.#.#", ".#...#."}},
        {"ellipse one and two rows high",
         6,
         3,
         [](Bitmap* b) {
             // With one or two rows there is no inside, so even the outline is made of full rows.
             put_ellipse(b, 0, 0, 5, 0, 1, 0);
             put_ellipse(b, 1, 1, 4, 2, 1, 0);
         },
         {"######", ".####.", ".####."}},
        {"centred ellipse with radii 1, and 0 and -3 as 1",
         11,
         3,
         [](Bitmap* b) {
             // A radius below 1 is raised to 1, so all three calls give a 3 x 3 shape and differ
             // only in the filled centre.
             put_csellipse(b, 1, 1, 1, 1, 1, 0);
             put_csellipse(b, 5, 1, 0, -3, 1, 1);
             put_csellipse(b, 9, 1, -3, 0, 1, 0);
         },
         {".#...#...#.", "#.#.###.#.#", ".#...#...#."}},
        {"circle radius 1 and 0",
         9,
         3,
         [](Bitmap* b) {
             // Unlike the centred ellipse, a circle of radius 0 stays a single pixel, here at 8,1.
             put_circle(b, 1, 1, 1, 1, 0);
             put_circle(b, 5, 1, 1, 1, 1);
             put_circle(b, 8, 1, 0, 1, 0);
         },
         {".#...#...", "#.#.###.#", ".#...#..."}},
        {"circle radius 2",
         5,
         5,
         [](Bitmap* b) { put_circle(b, 2, 2, 2, 1, 0); },
         {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"centred rectangles, even and odd sizes",
         8,
         4,
         [](Bitmap* b) {
             // An even size puts the extra pixel before the centre: width 4 about x = 2 covers 0
             // to 3, and height 3 about y = 1 covers 0 to 2.
             put_csrect(b, 2, 1, 4, 3, 1, 1);
             put_csrect(b, 6, 2, 1, 1, 1, 1);
         },
         {"####....", "####....", "####..#.", "........"}},
        {"rectangle outline reaching past the left edge has no left side",
         6,
         4,
         [](Bitmap* b) { put_rect(b, -10, 0, 3, 3, 1, 0); },
         {"####..", "...#..", "...#..", "####.."}},
        {"lines: a point, a diagonal, a tie stepped diagonally",
         8,
         4,
         [](Bitmap* b) {
             // Equal end points give one pixel. From 4,0 to 6,1 the line is at y = 0.5 when x = 5,
             // and the tie goes to the diagonal step, so 5,1 is set and not 5,0.
             put_line(b, 7, 3, 7, 3, 1);
             put_line(b, 0, 0, 3, 3, 1);
             put_line(b, 4, 0, 6, 1, 1);
         },
         {"#...#...", ".#...##.", "..#.....", "...#...#"}},
        {"spans in either order, clipped",
         6,
         3,
         [](Bitmap* b) {
             // The two ends come first and the fixed row or column after them. The last call names
             // column 6 of a bitmap 6 wide, so it adds nothing.
             put_hline(b, 4, 1, 0, 1);
             put_hline(b, -5, 2, 1, 1);
             put_vline(b, 9, -1, 5, 1);
             put_vline(b, 0, 2, 6, 1);
         },
         {".#####", "###..#", ".....#"}},
    };
    for (const PictureCase& c : cases) {
        // A fresh canvas starts with all pixels 0, so no case sees what another drew.
        Canvas canvas(c.width, c.height);
        c.draw(&canvas.bitmap);
        EXPECT_EQ(canvas.picture(), joined(c.rows)) << c.name;
    }
}

TEST(BitmapPrimitives, ReadAndWritePixelsAtTheBitmapsOwnDepth) {
    // The padding makes the pitch of the 32-bit canvas 20 bytes instead of 16, so a row address
    // worked out from the width would miss.
    Canvas eight(4, 3, 8), sixteen(4, 3, 16), wide(4, 3, 32, /*padding=*/4);
    for (Canvas* c : {&eight, &sixteen, &wide}) {
        put_pixel(&c->bitmap, 3, 2, 0x12345678, 0);
        // A value is cut to its low bits, 0x78 at 8 and 0x5678 at 16. Depth 32 has a mask of its
        // own because shifting a 32-bit value by 32 is undefined.
        EXPECT_EQ(get_pixel(&c->bitmap, 3, 2),
                  0x12345678u & (c->bitmap.depth == 32 ? ~0u : (1u << c->bitmap.depth) - 1));
        EXPECT_EQ(c->drawn().size(), 1u);
        // One step past each edge, then the extremes of int: a read outside the bitmap gives 0.
        for (const auto& [x, y] : std::vector<Point>{{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {INT_MIN, INT_MAX}})
            EXPECT_EQ(get_pixel(&c->bitmap, x, y), 0u);
    }
    EXPECT_EQ(get_pixel(nullptr, 0, 0), 0u);

    // With the last argument 1 the pixel keeps its alpha 0x80 and takes only the colour; with 0
    // the whole value is stored, alpha included.
    wide.set(1, 1, 0x80000000);
    put_pixel(&wide.bitmap, 1, 1, 0x11223344, 1);
    EXPECT_EQ(wide.at(1, 1), 0x80223344u);
    put_pixel(&wide.bitmap, 1, 1, 0x11223344, 0);
    EXPECT_EQ(wide.at(1, 1), 0x11223344u);
    put_pixel(&eight.bitmap, 0, 0, 0x1ff, 1);  // only 32-bit pixels keep their alpha
    EXPECT_EQ(eight.at(0, 0), 0xffu);
}

TEST(BitmapPrimitives, SpansOfEveryLengthAtEveryDepth) {
    for (const std::int32_t depth : {8, 16, 32})
        for (std::int32_t length = 1; length <= 9; ++length) {
            // Twelve columns leave room for the longest span, 1 to 9, and an untouched pixel on
            // both sides.
            Canvas c(12, 1, depth);
            // All bits set stays non-zero after the cut to any depth, so drawn() counts every
            // pixel of the span.
            put_hline(&c.bitmap, 1, length, 0, 0xffffffff);
            EXPECT_EQ(c.drawn().size(), static_cast<std::size_t>(length)) << depth;
            EXPECT_EQ(c.at(0, 0), 0u);
            EXPECT_EQ(c.at(length + 1, 0), 0u);
        }
}

// Which calls count as drawing, which marks the ground when the bitmap is the ground.
TEST(BitmapPrimitives, SayWhetherTheyDrew) {
    Canvas c(10, 8);
    Bitmap* b = &c.bitmap;
    struct Case {
        const char* name;
        bool drew;
        bool expected;
    };
    // The calls run while this table is built, all on the same canvas, and only their results are
    // kept. True does not mean that a pixel changed: a span is judged by its row or column alone,
    // and lines, circles and ellipses count even when wholly outside. Rectangles need a positive
    // size and some overlap: x = -5 with width 6 ends at column 0 and counts.
    const std::vector<Case> cases = {
        {"pixel inside", put_pixel(b, 9, 7, 1, 0), true},
        {"pixel outside", put_pixel(b, 10, 0, 1, 0), false},
        {"row on the bitmap, span left of it", put_hline(b, -5, -1, 3, 1), true},
        {"row below the bitmap", put_hline(b, 0, 9, 8, 1), false},
        {"column on the bitmap", put_vline(b, -9, -2, 9, 1), true},
        {"column right of the bitmap", put_vline(b, 0, 7, 10, 1), false},
        {"line wholly outside", put_line(b, -5, -5, -1, -9, 1), true},
        {"rectangle with both x left", put_rect(b, -3, 0, -1, 5, 1, 1), false},
        {"rectangle whose only column is 0", put_srect(b, -5, 0, 6, 2, 1, 0), true},
        {"rectangle of width 0", put_srect(b, 0, 0, 0, 5, 1, 1), false},
        {"rectangle of height -3", put_csrect(b, 0, 0, 5, -3, 1, 1), false},
        {"rectangle from the last column on", put_srect(b, 9, 0, 10, 1, 1, 1), true},
        {"ellipse 4097 rows high", put_ellipse(b, 0, 0, 5, 4096, 1, 1), false},
        {"ellipse 4096 rows high", put_ellipse(b, 0, 0, 5, 4095, 1, 1), true},
        {"centred ellipse far away", put_csellipse(b, -1000, 0, 5, 5, 1, 1), true},
        {"circle far away", put_circle(b, 0, 100000, 5, 1, 0), true},
        {"null bitmap", put_line(nullptr, 0, 0, 1, 1, 1), false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.drew, k.expected) << k.name;
}

// An ellipse of the greatest height keeps its spare row to itself: the table is full, nothing past it is
// written, and the shape is whole and symmetric.
TEST(BitmapPrimitives, EllipseOfTheGreatestHeight) {
    Canvas c(9, 4096);
    // Rows 0 to 4095 make 4096, the greatest height accepted; one more is refused, as the cases
    // above show.
    EXPECT_TRUE(put_ellipse(&c.bitmap, 0, 0, 8, 4095, 1, 0));
    for (std::int32_t y = 0; y < 4096; ++y) {
        std::int32_t count = 0;
        for (std::int32_t x = 0; x < 9; ++x) count += c.at(x, y) != 0 ? 1 : 0;
        // A row with no pixel would be a gap in the outline.
        ASSERT_GT(count, 0) << y;
        // Row y must equal row 4095 - y, so 0 pairs with 4095 and 2047 with 2048.
        for (std::int32_t x = 0; x < 9; ++x) ASSERT_EQ(c.at(x, y), c.at(x, 4095 - y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace qzv::graphics2d::shapes::test
