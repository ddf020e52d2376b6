// blit_scaled through the host: where a stretched graphic lands, which source pixels its destination pixels
// sample, how it is clipped and mirrored, and which requests it refuses.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "span_support.h"

namespace qzv::test::graphics2d {
namespace {

// Each test builds a source whose pixels can be told apart, describes one stretch in a
// RenderRecord, runs it through the host's services and reads the destination back. The expected
// pixels follow one rule: sampling starts half a destination pixel into the source and then moves
// by a fixed step, and the fraction is dropped. Cases that share the target bitmap clear it
// between draws, so leftovers cannot pass for a result.
class BlitScaledTest : public SpanTest {
protected:
    void SetUp() override {
        // This override hides the base one, so the base set-up has to be called explicitly, before
        // a bitmap is requested.
        SpanTest::SetUp();
        target = bitmap(320, 200);
    }

    // Scales are percentages, and a negative one mirrors its axis. The destination is fixed to the
    // shared target, so tests that draw elsewhere call record and set the scale themselves.
    RenderRecord scaled(Bitmap* source, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
        RenderRecord r = record(source, target, x, y);
        r.entity.transform.scale = {sx, sy};
        return r;
    }

    Bitmap* target = nullptr;
};

TEST_F(BlitScaledTest, DoublingPairsTheColumnsAndTheRows) {
    Bitmap* s = numbered(10, 10);
    RenderRecord r = scaled(s, 0, 0, 200, 200);
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(r.drawn, 1);
    EXPECT_EQ(r.drawn_box.x0, 0);
    EXPECT_EQ(r.drawn_box.x1, 19);
    EXPECT_EQ(r.drawn_box.y0, 0);
    EXPECT_EQ(r.drawn_box.y1, 19);
    // Half steps of 0.25 and a step of 9.5 / 19 = 0.5: columns 0, 0, 1, 1, ... 9, 9.
    for (std::int32_t y = 0; y < 20; ++y) {
        // Column 7, for example, samples 0.25 + 7 * 0.5 = 3.75 and shows source column 3, which is
        // 7 / 2.
        for (std::int32_t x = 0; x < 20; ++x) ASSERT_EQ(at(*target, x, y), number(x / 2, y / 2)) << x << ", " << y;
    }
    EXPECT_EQ(at(*target, 20, 0), 0u);
    EXPECT_EQ(at(*target, 0, 20), 0u);
}

TEST_F(BlitScaledTest, ANegativeSizeMirrorsLikeTheFlagAndTheTwoCancel) {
    struct Case {
        std::int32_t scale_x, flags;
        std::int32_t left;  // the picture's first column, for anchor 0 at x = 50
        bool mirrored;
    };
    // An unmirrored picture runs right from x = 50. A mirrored one ends just left of it: ten
    // columns fill 40 to 49, and twenty fill 30 to 49.
    const Case cases[] = {
        {100, 0, 50, false}, {-100, 0, 40, true}, {100, 1, 40, true}, {-100, 1, 50, false}, {-200, 0, 30, true},
    };
    Bitmap* s = numbered(10, 2);
    for (const Case& c : cases) {
        // The fourth case draws the same picture in the same place as the first, so without this
        // clear it could pass on old pixels.
        services().bitmap_clear(target, 0, 0);
        RenderRecord r = scaled(s, 50, 0, c.scale_x, 100);
        r.entity.transform.set.flags = c.flags;
        ASSERT_EQ(services().blit_scaled(&r), 1);
        const std::int32_t wide = c.scale_x == -200 ? 2 : 1;
        EXPECT_EQ(r.drawn_box.x0, c.left) << c.scale_x << " " << c.flags;
        EXPECT_EQ(r.drawn_box.x1, c.left + 10 * wide - 1) << c.scale_x << " " << c.flags;
        for (std::int32_t i = 0; i < 10 * wide; ++i) {
            // At -200, i = 5 falls in pair 2, so destination column 35 must show source column 9 -
            // 2 = 7.
            const std::int32_t column = i / wide;
            EXPECT_EQ(at(*target, c.left + i, 1), number(c.mirrored ? 9 - column : column, 1))
                << c.scale_x << " " << c.flags << " at " << i;
        }
    }
}

TEST_F(BlitScaledTest, AClippedStartGoesOnByTheStepsThatItLost) {
    // Tripled: hx = 1/6 and du = (10 - 1/3) / 29; the picture starts 5 columns left of the clip box, so its first
    // drawn column samples u = hx + 5 du = 1.83.
    Bitmap* s = numbered(10, 10);
    RenderRecord r = scaled(s, 45, 35, 300, 300);
    // The unclipped picture covers columns 45 to 74 and rows 35 to 64, so this box cuts only the
    // left and top edges.
    clip_to(r, 50, 300, 40, 190);
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(r.drawn_box.x0, 50);
    EXPECT_EQ(r.drawn_box.y0, 40);
    EXPECT_EQ(r.drawn_box.x1, 74);
    EXPECT_EQ(r.drawn_box.y1, 64);
    // The samples are 1.83, 2.17, 2.5, 2.83 and 3.17. Restarting at the clip edge would give 0, 0,
    // 0, 1, 1 instead.
    const std::int32_t columns[] = {1, 2, 2, 2, 3};
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(at(*target, 50 + i, 40), number(columns[i], 1)) << i;
        EXPECT_EQ(at(*target, 50, 40 + i), number(1, columns[i])) << i;
    }
    // These two pixels belong to the picture but lie just outside the clip box.
    EXPECT_EQ(at(*target, 49, 40), 0u);
    EXPECT_EQ(at(*target, 50, 39), 0u);
}

TEST_F(BlitScaledTest, APictureOutsideTheClipBoxIsPlacedWithAnEmptyBox) {
    Bitmap* s = numbered(10, 10);
    RenderRecord r = scaled(s, 200, 0, 150, 150);
    clip_to(r, 0, 100, 0, 100);
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(r.drawn, 1);
    // An empty box is one whose right edge is left of its left edge. The call still returns 1 and
    // sets drawn, so neither shows that a pixel changed.
    EXPECT_LT(r.drawn_box.x1, r.drawn_box.x0);
    for (std::int32_t x = 0; x < 320; ++x) ASSERT_EQ(at(*target, x, 5), 0u) << x;
}

// The step divides by the drawn size less one, 29 in the tripled case. At one pixel that divisor
// is zero, so the only sample has to be the start point.
TEST_F(BlitScaledTest, PicturesOnePixelWideOrHighDrawFromTheirStart) {
    struct Case {
        std::int32_t w, h, scale_x, scale_y;
        std::int32_t columns, rows;
    };
    const Case cases[] = {
        {1, 5, 100, 100, 1, 5},  // R = L: the column step has no length
        {5, 1, 100, 100, 5, 1},  // B = T
        {3, 3, 40, 40, 1, 1},    // both, from a picture wider than its one pixel
        {1, 1, 100, 100, 1, 1},
    };
    for (const Case& c : cases) {
        services().bitmap_clear(target, 0, 0);
        Bitmap* s = numbered(c.w, c.h);
        RenderRecord r = scaled(s, 10, 20, c.scale_x, c.scale_y);
        ASSERT_EQ(services().blit_scaled(&r), 1) << c.w << "x" << c.h;
        EXPECT_EQ(r.drawn_box.x1 - r.drawn_box.x0 + 1, c.columns) << c.w << "x" << c.h;
        EXPECT_EQ(r.drawn_box.y1 - r.drawn_box.y0 + 1, c.rows) << c.w << "x" << c.h;
        // Each pixel samples the start point: half a destination pixel in from the source's top-left edges.
        const std::int32_t from_x = c.scale_x == 40 ? 1 : 0, from_y = c.scale_y == 40 ? 1 : 0;
        for (std::int32_t y = 0; y < c.rows; ++y) {
            for (std::int32_t x = 0; x < c.columns; ++x) {
                // At 40 percent half a destination pixel is 0.5 / 0.4 = 1.25 source pixels, so the
                // lone pixel shows column 1 and row 1. At 100 percent it is 0.5, which gives 0.
                EXPECT_EQ(at(*target, 10 + x, 20 + y), number(c.columns == 1 ? from_x : x, c.rows == 1 ? from_y : y))
                    << c.w << "x" << c.h << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(BlitScaledTest, RefusedRequests) {
    Bitmap* s = numbered(40, 40);
    Bitmap* shallow = bitmap(40, 40, 16);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the 16-bit bitmap is
        // passed in as an argument.
        void (*change)(RenderRecord&, Bitmap*);
    };
    const Case cases[] = {
        {"scale x 0", [](RenderRecord& r, Bitmap*) { r.entity.transform.scale.x = 0; }},
        {"scale y 0", [](RenderRecord& r, Bitmap*) { r.entity.transform.scale.y = 0; }},
        {"size 1 of 40 pixels: half a step is 50",
         [](RenderRecord& r, Bitmap*) {
             // The first sample would lie 50 pixels in, past the end of a 40-pixel source.
             r.entity.transform.scale = {1, 1};
         }},
        {"size 1 in y alone",
         [](RenderRecord& r, Bitmap*) {
             // The columns are valid here, so the refusal has to come from the rows alone.
             r.entity.transform.scale = {100, 1};
         }},
        {"alpha 0", [](RenderRecord& r, Bitmap*) { r.entity.fx.alpha = 0; }},
        {"mode dst", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 2; }},
        {"mode 1000", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 1000; }},
        {"a source of another depth", [](RenderRecord& r, Bitmap* b) { r.source = b; }},
    };
    for (const Case& c : cases) {
        RenderRecord r = scaled(s, 0, 0, 150, 150);
        // Starting from 1 shows that a refusal resets the flag, rather than finding it already 0.
        r.drawn = 1;
        c.change(r, shallow);
        EXPECT_EQ(services().blit_scaled(&r), 0) << c.what;
        EXPECT_EQ(r.drawn, 0) << c.what;
    }
    // Nothing to draw with, or an undefined region: 0, and the drawn flag stays.
    RenderRecord r = scaled(s, 0, 0, 150, 150);
    r.drawn = 1;
    r.source = nullptr;
    EXPECT_EQ(services().blit_scaled(&r), 0);
    // The source is put back so that the undefined region is the only reason left to refuse.
    r.source = s;
    r.entity.visibility.region = 9;
    EXPECT_EQ(services().blit_scaled(&r), 0);
    EXPECT_EQ(r.drawn, 1);
    EXPECT_EQ(services().blit_scaled(nullptr), 0);
}

TEST_F(BlitScaledTest, FlagsTwelveToFifteenDrawWithoutTheKey) {
    Bitmap* s = numbered(4, 1);
    // Mirrored at x = 10, the four columns land on 9 down to 6, so this zero pixel belongs at
    // column 9.
    put(*s, 0, 0, 0);
    RenderRecord r = scaled(s, 10, 0, 100, 100);
    // A nonzero background tells a written 0 from a pixel left alone.
    services().bitmap_clear(target, 0xABCDEF, 0);
    r.entity.transform.set.flags = 13;  // no key, mirrored
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(r.drawn_box.x0, 6);
    EXPECT_EQ(at(*target, 9, 0), 0u);  // the key value, drawn last
    EXPECT_EQ(at(*target, 6, 0), number(3, 0));
    r.entity.transform.set.flags = 1;  // the key is skipped
    // The first draw left 0 at column 9, so the background must be restored before the skip can be
    // seen.
    services().bitmap_clear(target, 0xABCDEF, 0);
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(at(*target, 9, 0), 0xABCDEFu);
}

TEST_F(BlitScaledTest, TheOwnerProcessLearnsTheBoxDrawn) {
    Bitmap* s = numbered(4, 4);
    const ProcessId p = host->spawn(1);
    RenderRecord r = scaled(s, 7, 8, 150, 50);
    r.owner_process = p;
    ASSERT_EQ(services().blit_scaled(&r), 1);
    // The process id is used as the address of its locals, where the blit stores the box. Four
    // columns at 150 percent make 6, from 7 to 12, and four rows at 50 percent make 2, 8 and 9.
    const auto& words = reinterpret_cast<const GraphicsLocals*>(static_cast<std::uintptr_t>(p))->host;
    EXPECT_EQ(words.drawn_x0, 7);
    EXPECT_EQ(words.drawn_y0, 8);
    EXPECT_EQ(words.drawn_x1, 12);
    EXPECT_EQ(words.drawn_y1, 9);
}

TEST_F(BlitScaledTest, RowsThatDriftPastTheLastSourceRowReadIt) {
    // 100 rows tripled a hundred times: the float row walks past 100 before the last of the 30000 rows.
    Bitmap* s = numbered(3, 100);
    // The shared target has only 200 rows, so this test needs a destination of its own.
    Bitmap* tall = bitmap(3, 30000);
    RenderRecord r = record(s, tall, 0, 0);
    r.entity.transform.scale = {100, 30000};
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(r.drawn_box.y1, 29999);
    // A row position that reaches 100 has to be held at 99, the last row, or the read would leave
    // the source.
    for (std::int32_t y = 29990; y < 30000; ++y) EXPECT_EQ(at(*tall, 1, y), number(1, 99)) << y;
    EXPECT_EQ(at(*tall, 1, 0), number(1, 0));
}

TEST_F(BlitScaledTest, PositionsInTheWidestSourcesKeepTheirPixels) {
    // Halved, a source of 65535 columns walks 16.16 positions past the int range; its right end is in view.
    Bitmap* s = bitmap(65535, 1);
    // Adding 1 keeps column 0 from holding the key value 0 and makes each pixel name its column.
    for (std::int32_t x = 0; x < 65535; ++x) put(*s, x, 0, static_cast<std::uint32_t>(x) + 1);
    RenderRecord r = scaled(s, -32700, 0, 50, 100);
    ASSERT_EQ(services().blit_scaled(&r), 1);
    EXPECT_EQ(r.drawn_box.x0, 0);
    EXPECT_EQ(r.drawn_box.x1, 67);
    // hx = 1 and du = 65533 / 32767: column 0 samples 1 + 32700 du = 65400.004, column 67 the last sample, 65534.
    EXPECT_EQ(at(*target, 0, 0), 65400u + 1);
    EXPECT_EQ(at(*target, 67, 0), 65534u + 1);
    // The step is just under 2, so the values must keep rising. A position that wrapped would
    // break the order.
    for (std::int32_t x = 1; x <= 67; ++x) EXPECT_GT(at(*target, x, 0), at(*target, x - 1, 0)) << x;
}

// A graphic scaled onto itself, or onto a view of its own pixels, reads each source pixel when its step comes.
TEST_F(BlitScaledTest, AGraphicScaledOntoItselfReadsEachPixelWhenItsStepComes) {
    for (const bool view : {false, true}) {
        Bitmap* b = bitmap(8, 1);
        for (std::int32_t x = 0; x < 8; ++x) put(*b, x, 0, static_cast<std::uint32_t>(x) + 1);
        Bitmap* onto = b;
        if (view) {
            // The view is a separate Bitmap over the same pixels, so comparing the two Bitmap
            // pointers would not reveal the overlap.
            onto = services().bitmap_new_view(8, 1, b->depth);
            onto->pixels = b->pixels;
        }
        RenderRecord r = record(b, onto, 8, 0);
        r.entity.transform.scale = {-100, 100};  // mirrored over its own row
        ASSERT_EQ(services().blit_scaled(&r), 1);
        // Columns 0 to 3 read 8, 7, 6, 5 from the right half. Column 4 then reads column 3, which
        // already holds 5, and so on up to 8. Copying the source first would give 8 down to 1.
        const std::uint32_t want[] = {8, 7, 6, 5, 5, 6, 7, 8};
        for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(at(*b, x, 0), want[x]) << x << (view ? " onto a view" : "");
    }
}

TEST_F(BlitScaledTest, AProcessOfAnotherSizeIsDrawnScaledWithTheFrame) {
    Bitmap* g = graphic(1000, 4, 4);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) put(*g, x, y, number(x, y));
    }
    const ProcessId p = host->spawn(1);
    host->local<std::int32_t>(p, "render.asset.source.graph") = 1000;
    host->local<std::int32_t>(p, "render.transform.set.anchor") = 0;
    host->local<std::int32_t>(p, "render.transform.position.x") = 20;
    host->local<std::int32_t>(p, "render.transform.position.y") = 30;
    // At 200 percent the 4 x 4 graphic covers columns 20 to 27 and rows 30 to 37.
    host->local<std::int32_t>(p, "size") = 200;
    host->global<std::int32_t>("restore_type") = -1;
    host->frame();
    const Bitmap& screen = *services().screen;
    EXPECT_EQ(at(screen, 20, 30), number(0, 0));
    EXPECT_EQ(at(screen, 27, 37), number(3, 3));
    // Offsets 6 and 1 halve to column 3, row 0. Unlike the two corners, this pixel would show
    // swapped axes.
    EXPECT_EQ(at(screen, 26, 31), number(3, 0));
}

}  // namespace
}  // namespace qzv::test::graphics2d
