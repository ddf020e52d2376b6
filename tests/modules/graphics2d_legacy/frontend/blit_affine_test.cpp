// The four affine front-ends through the host: where a turned, sheared or scaled graphic lands, which source pixels
// its rows read, how the chains start and meet, and which requests they refuse.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "span_support.h"

namespace qzv::test::graphics2d {
namespace {

using Front = DrawCallback GraphicsServices::*;
constexpr Front sheared = &GraphicsServices::blit_scaled_sheared;
constexpr Front rotated = &GraphicsServices::blit_rotated;
constexpr Front rotated_scaled = &GraphicsServices::blit_rotated_scaled;
constexpr Front affine = &GraphicsServices::blit_affine;
constexpr std::array<Front, 4> affine_fronts = {sheared, rotated, rotated_scaled, affine};

class BlitAffineTest : public SpanTest {
protected:
    void SetUp() override {
        SpanTest::SetUp();
        target = bitmap(320, 200);
    }

    std::int32_t draw(Front f, RenderRecord& r) { return (services().*f)(&r); }

    // Destination pixels that are not 0.
    std::int32_t drawn_in_row(std::int32_t y) {
        std::int32_t n = 0;
        for (std::int32_t x = 0; x < target->width; ++x) n += at(*target, x, y) != 0 ? 1 : 0;
        return n;
    }

    Bitmap* target = nullptr;
};

TEST_F(BlitAffineTest, AQuarterTurnCoversItsBoxAndItsMirror) {
    struct Case {
        const char* what;
        Front front;
        std::int32_t flags;
        RegionBox box;
    };
    // Turned a quarter counter-clockwise: the source's top edge points up from the position.
    const Case cases[] = {
        {"rotated, upright", rotated, 0, {100, 109, 91, 100}},
        {"rotated and scaled, walked", rotated_scaled, 0, {100, 109, 91, 100}},
        {"affine, walked", affine, 0, {100, 109, 91, 100}},
        {"rotated, mirrored", rotated, 1, {91, 100, 91, 100}},
        {"rotated and scaled, mirrored", rotated_scaled, 1, {91, 100, 91, 100}},
    };
    Bitmap* s = numbered(10, 10);
    for (const Case& c : cases) {
        services().bitmap_clear(target, 0, 0);
        RenderRecord r = record(s, target, 100, 100);
        r.entity.transform.rotation.z = 90000;
        r.entity.transform.set.flags = c.flags;
        ASSERT_EQ(draw(c.front, r), 1) << c.what;
        EXPECT_EQ(r.drawn_box.x0, c.box.x0) << c.what;
        EXPECT_EQ(r.drawn_box.x1, c.box.x1) << c.what;
        EXPECT_EQ(r.drawn_box.y0, c.box.y0) << c.what;
        EXPECT_EQ(r.drawn_box.y1, c.box.y1) << c.what;
        for (std::int32_t y = 0; y < 10; ++y) {
            for (std::int32_t x = 0; x < 10; ++x) {
                ASSERT_EQ(at(*target, c.flags == 0 ? 100 + y : 100 - y, 100 - x), number(x, y))
                    << c.what << " source " << x << ", " << y;
            }
        }
    }
}

TEST_F(BlitAffineTest, WithoutATransformEveryFrontEndDrawsTheRectanglePicture) {
    // The mirrors of the quads turn about the anchor pixel itself, so they sit one pixel right of (and below) the
    // mirrored rectangle and the mirrored scaled picture, whose anchor turns into w - ax.
    struct Case {
        Front front;
        std::int32_t shift;  // of a mirrored picture, against the rectangle's
    };
    const Case cases[] = {
        {&GraphicsServices::blit_scaled, 0}, {sheared, 1}, {rotated, 1}, {rotated_scaled, 1}, {affine, 1},
    };
    Bitmap* s = numbered(7, 5);
    Bitmap* want = bitmap(320, 200);
    for (const Case& c : cases) {
        for (std::int32_t flags = 0; flags < 4; ++flags) {
            services().bitmap_clear(want, 0, 0);
            services().bitmap_clear(target, 0, 0);
            const std::int32_t dx = (flags & 1) != 0 ? c.shift : 0, dy = (flags & 2) != 0 ? c.shift : 0;
            RenderRecord rect = record(s, want, 50 + dx, 50 + dy);
            rect.entity.transform.set.anchor = 4;
            rect.entity.transform.set.flags = flags;
            ASSERT_EQ(services().blit_rect(&rect), 1);
            RenderRecord r = record(s, target, 50, 50);
            r.entity.transform.set.anchor = 4;
            r.entity.transform.set.flags = flags;
            ASSERT_EQ(draw(c.front, r), 1);
            EXPECT_TRUE(same_pixels(*target, *want)) << "front " << (&c - cases) << " flags " << flags;
            EXPECT_EQ(r.drawn_box.x0, rect.drawn_box.x0);
            EXPECT_EQ(r.drawn_box.x1, rect.drawn_box.x1);
            EXPECT_EQ(r.drawn_box.y0, rect.drawn_box.y0);
            EXPECT_EQ(r.drawn_box.y1, rect.drawn_box.y1);
        }
    }
}

TEST_F(BlitAffineTest, BothMirrorsDrawAHalfTurn) {
    Bitmap* s = numbered(9, 7);
    Bitmap* want = bitmap(320, 200);
    for (Front f : {rotated, rotated_scaled, affine}) {
        services().bitmap_clear(want, 0, 0);
        services().bitmap_clear(target, 0, 0);
        RenderRecord mirrored = record(s, target, 60, 60);
        mirrored.entity.transform.set.anchor = 4;
        mirrored.entity.transform.rotation.z = 30000;
        mirrored.entity.transform.set.flags = 3;
        RenderRecord turned = mirrored;
        turned.destination = want;
        turned.entity.transform.rotation.z = 210000;
        turned.entity.transform.set.flags = 0;
        ASSERT_EQ(draw(f, mirrored), 1);
        ASSERT_EQ(draw(f, turned), 1);
        EXPECT_TRUE(same_pixels(*target, *want));
        EXPECT_GT(drawn_in_row(60), 8);
    }
}

TEST_F(BlitAffineTest, ATopRowSharedByTwoCornersIsDrawnWhole) {
    // Sheared along x only, the top edge lies on one row; with one mirror, by flag or by size, the walk still
    // starts at the left corner of the two, so the whole top row is drawn.
    struct Case {
        const char* what;
        std::int32_t scale_x, flags;
        bool mirrored;
    };
    const Case cases[] = {
        {"unmirrored", 100, 0, false},
        {"mirror flag", 100, 1, true},
        {"negative size", -100, 0, true},
        {"both", -100, 1, false},
    };
    Bitmap* s = numbered(7, 5);
    for (const Case& c : cases) {
        for (Front f : {sheared, affine}) {
            services().bitmap_clear(target, 0, 0);
            RenderRecord r = record(s, target, 50, 50);
            r.entity.transform.shear = {50, 0};
            r.entity.transform.scale.x = c.scale_x;
            r.entity.transform.set.flags = c.flags;
            ASSERT_EQ(draw(f, r), 1) << c.what;
            const std::int32_t left = r.drawn_box.x0 + (c.mirrored ? 0 : 2);  // lower rows lean left
            EXPECT_EQ(drawn_in_row(50), 7) << c.what;
            for (std::int32_t i = 0; i < 7; ++i) {
                if (c.mirrored) {
                    EXPECT_EQ(at(*target, r.drawn_box.x1 - 2 - i, 50), number(i, 0)) << c.what << " " << i;
                } else {
                    EXPECT_EQ(at(*target, left + i, 50), number(i, 0)) << c.what << " " << i;
                }
            }
        }
    }
}

TEST_F(BlitAffineTest, RowsOfOnePixelTakeTheirCornersSourcePoint) {
    // An eighth turn stands the square on a corner: the top, left, right and bottom rows and columns of the
    // diamond are single pixels, each drawn from its corner's source point half a pixel in.
    Bitmap* s = numbered(5, 5);
    for (Front f : {rotated, rotated_scaled, affine}) {
        services().bitmap_clear(target, 0, 0);
        RenderRecord r = record(s, target, 100, 100);
        r.entity.transform.set.anchor = 4;
        r.entity.transform.rotation.z = 45000;
        ASSERT_EQ(draw(f, r), 1);
        const RegionBox b = r.drawn_box;
        EXPECT_EQ(b.x1 - b.x0, 6);
        EXPECT_EQ(b.y1 - b.y0, 6);
        EXPECT_EQ(drawn_in_row(b.y0), 1);
        EXPECT_EQ(drawn_in_row(b.y1), 1);
        EXPECT_EQ(at(*target, 100, b.y0), number(4, 0));  // the top-right corner, turned up
        EXPECT_EQ(at(*target, 100, b.y1), number(0, 4));
        EXPECT_EQ(at(*target, b.x0, 100), number(0, 0));
        EXPECT_EQ(at(*target, b.x1, 100), number(4, 4));
    }
}

TEST_F(BlitAffineTest, AnUnknownOrderActsAsShearScaleRotation) {
    struct Case {
        std::int32_t order;
        std::int32_t columns, rows;
    };
    // Doubled in x and turned a quarter: scaling first doubles the picture's own x, which turns upright.
    const Case cases[] = {{0, 10, 20}, {1, 19, 10}, {99, 10, 20}, {-1, 10, 20}};
    Bitmap* s = numbered(10, 10);
    Bitmap* first = bitmap(320, 200);
    RenderRecord hsr = record(s, first, 100, 100);
    hsr.entity.transform.rotation.z = 90000;
    hsr.entity.transform.scale = {200, 100};
    ASSERT_EQ(services().blit_rotated_scaled(&hsr), 1);
    for (const Case& c : cases) {
        services().bitmap_clear(target, 0, 0);
        RenderRecord r = hsr;
        r.destination = target;
        r.entity.transform.set.order = c.order;
        ASSERT_EQ(services().blit_rotated_scaled(&r), 1) << c.order;
        EXPECT_EQ(r.drawn_box.x1 - r.drawn_box.x0 + 1, c.columns) << c.order;
        EXPECT_EQ(r.drawn_box.y1 - r.drawn_box.y0 + 1, c.rows) << c.order;
        EXPECT_EQ(same_pixels(*target, *first), c.columns == 10) << c.order;
    }
}

TEST_F(BlitAffineTest, AQuadOutsideTheClipBoxIsPlacedWithAnEmptyBox) {
    Bitmap* s = numbered(10, 10);
    for (Front f : affine_fronts) {
        RenderRecord r = record(s, target, 250, 20);
        r.entity.transform.rotation.z = 30000;
        r.entity.transform.shear = {10, 10};
        clip_to(r, 0, 100, 0, 100);
        ASSERT_EQ(draw(f, r), 1);
        EXPECT_EQ(r.drawn, 1);
        EXPECT_LT(r.drawn_box.x1, r.drawn_box.x0);
    }
    for (std::int32_t y = 0; y < 200; ++y) ASSERT_EQ(drawn_in_row(y), 0) << y;
}

TEST_F(BlitAffineTest, RefusedRequests) {
    Bitmap* s = numbered(40, 40);
    Bitmap* shallow = bitmap(40, 40, 8);
    struct Case {
        const char* what;
        bool rotated_refuses;  // blit_rotated takes no size
        void (*change)(RenderRecord&, Bitmap*);
    };
    const Case cases[] = {
        {"scale x 0", false, [](RenderRecord& r, Bitmap*) { r.entity.transform.scale.x = 0; }},
        {"scale y 0", false, [](RenderRecord& r, Bitmap*) { r.entity.transform.scale.y = 0; }},
        {"size 1 of 40 pixels", false,
         [](RenderRecord& r, Bitmap*) {
             r.entity.transform.scale = {1, 1};
         }},
        {"alpha 0", true, [](RenderRecord& r, Bitmap*) { r.entity.fx.alpha = 0; }},
        {"mode dst", true, [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 2; }},
        {"mode 1015", true, [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 1015; }},
        {"a source of another depth", true, [](RenderRecord& r, Bitmap* b) { r.source = b; }},
    };
    for (const Case& c : cases) {
        for (Front f : affine_fronts) {
            RenderRecord r = record(s, target, 100, 100);
            r.entity.transform.rotation.z = 20000;
            r.drawn = 1;
            c.change(r, shallow);
            const bool refused = f != rotated || c.rotated_refuses;
            EXPECT_EQ(draw(f, r), refused ? 0 : 1) << c.what;
            EXPECT_EQ(r.drawn, refused ? 0 : 1) << c.what;
        }
    }
    for (Front f : affine_fronts) {
        EXPECT_EQ((services().*f)(nullptr), 0);
        RenderRecord r = record(s, nullptr, 0, 0);
        r.drawn = 1;
        EXPECT_EQ(draw(f, r), 0);
        EXPECT_EQ(r.drawn, 1);
    }
}

TEST_F(BlitAffineTest, TheFarEdgeOfAHugePictureReadsTheLastSourceColumn) {
    // At the largest size half a step is below the float's resolution at 3, so the source's right edge samples
    // u = 3 exactly; mirrored, that edge is the left end of every row in view, which is held on column 2.
    Bitmap* s = numbered(3, 3);
    for (Front f : {sheared, rotated_scaled, affine}) {
        services().bitmap_clear(target, 0, 0);
        RenderRecord r = record(s, target, 64424608, 50);
        r.entity.transform.scale = {INT_MAX, 100};
        r.entity.transform.set.order = 2;  // scale first: the right edge lands 3 x 21474836 to the left
        r.entity.transform.set.flags = 1;
        ASSERT_EQ(draw(f, r), 1);
        EXPECT_EQ(r.drawn_box.x0, 100);
        EXPECT_EQ(r.drawn_box.x1, 319);
        for (std::int32_t y = 0; y < 3; ++y) EXPECT_EQ(at(*target, 100, 50 + y), number(2, y)) << y;
    }
}

TEST_F(BlitAffineTest, TheOwnerProcessLearnsTheBoxDrawn) {
    Bitmap* s = numbered(10, 10);
    const ProcessId p = host->spawn(1);
    RenderRecord r = record(s, target, 100, 100);
    r.entity.transform.rotation.z = 90000;
    r.owner_process = p;
    ASSERT_EQ(services().blit_affine(&r), 1);
    const auto& words = reinterpret_cast<const GraphicsLocals*>(static_cast<std::uintptr_t>(p))->host;
    EXPECT_EQ(words.drawn_x0, 100);
    EXPECT_EQ(words.drawn_y0, 91);
    EXPECT_EQ(words.drawn_x1, 109);
    EXPECT_EQ(words.drawn_y1, 100);
}

TEST_F(BlitAffineTest, ATurnedProcessIsDrawnWithTheFrame) {
    Bitmap* g = graphic(1000, 10, 10);
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) put(*g, x, y, number(x, y));
    }
    const ProcessId p = host->spawn(1);
    host->local<std::int32_t>(p, "render.asset.source.graph") = 1000;
    host->local<std::int32_t>(p, "render.transform.set.anchor") = 0;
    host->local<std::int32_t>(p, "render.transform.position.x") = 100;
    host->local<std::int32_t>(p, "render.transform.position.y") = 100;
    host->local<std::int32_t>(p, "angle") = 90000;
    host->global<std::int32_t>("restore_type") = -1;
    host->frame();
    const Bitmap& screen = *services().screen;
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) ASSERT_EQ(at(screen, 100 + y, 100 - x), number(x, y)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
