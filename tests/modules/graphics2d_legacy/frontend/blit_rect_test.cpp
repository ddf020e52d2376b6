// blit_rect and blit_block through the host: where a graphic lands, how it is clipped and mirrored, and which
// requests they refuse.
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <cstring>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

// Checks rectangle, block and related blits against a real host: a test builds small bitmaps,
// fills a RenderRecord, calls a front-end through services() and then compares the return value,
// the record's drawn flag and box, and the pixels written. SetUp puts the screen in 320 x 200 at
// 32 bits with a ground of 0, so a pixel that was not drawn is easy to tell. Records point at the
// ground unless a test gives them a destination of its own. Tests that change the screen mode must
// build later records afterwards, because record() takes the ground in force when it is called.
class BlitRectTest : public Engine {
protected:
    // The host exists only after Engine::SetUp, so that call comes first. A failed ASSERT here
    // ends SetUp with a fatal failure, and GoogleTest then skips the test body instead of running
    // it without a screen.
    void SetUp() override {
        Engine::SetUp();
        ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
        services().bitmap_clear(services().ground, 0, 0);
    }

    // A w x h graphic of library 0 whose pixel (x, y) is 0x00yyxx + 1, so that every pixel is its own and none is
    // the key.
    Bitmap* numbered(std::int32_t code, std::int32_t w, std::int32_t h) {
        // Rows are stepped by w pixels, not by a pitch, so this relies on the bitmap having no
        // padding after a row. Values stay distinct while w is at most 256: a larger x would reach
        // into the bits that hold y.
        Bitmap* b = graphic(code, w, h);
        auto* p = static_cast<std::uint32_t*>(b->pixels);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) p[y * w + x] = static_cast<std::uint32_t>(y << 8 | x) + 1;
        }
        return b;
    }

    // Gives an opaque, unmirrored draw with the picture's top left pixel at (x, y) and no region
    // chosen. Tests change just the fields they are about, so a new default here shifts the
    // expectations of nearly the whole fixture.
    RenderRecord record(Bitmap* source, std::int32_t x, std::int32_t y) {
        RenderRecord r{};
        r.entity.asset.source.fnt = r.entity.asset.target.fnt = -1;
        r.entity.visibility.visible = 1;
        r.entity.transform.set.anchor = 0;
        r.entity.transform.position = {x, y, 0};
        r.entity.fx.alpha = 255;
        r.source = source;
        r.destination = services().ground;
        return r;
    }

    // Reads the ground as 32-bit pixels with no bounds check, so it fits only while the screen is
    // 32 bits deep. The 8-bit test further down reads bytes itself for that reason.
    std::uint32_t ground_at(std::int32_t x, std::int32_t y) {
        const Bitmap& g = *services().ground;
        return static_cast<const std::uint32_t*>(g.pixels)[y * g.width + x];
    }
};

// The drawn box is inclusive at both ends: a width of 10 from x = 5 ends at 14, and a height of 6
// from y = 5 ends at 10. The last box pixel must hold source pixel (9, 5), and the column after it
// must still be 0.
TEST_F(BlitRectTest, AGraphicLandsAtItsPositionMinusItsAnchor) {
    Bitmap* s = numbered(1000, 10, 6);
    RenderRecord r = record(s, 5, 5);
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(r.drawn, 1);
    EXPECT_EQ(r.drawn_box.x0, 5);
    EXPECT_EQ(r.drawn_box.x1, 14);
    EXPECT_EQ(r.drawn_box.y0, 5);
    EXPECT_EQ(r.drawn_box.y1, 10);
    EXPECT_EQ(ground_at(5, 5), 1u);
    EXPECT_EQ(ground_at(14, 10), (5u << 8 | 9u) + 1);
    EXPECT_EQ(ground_at(15, 10), 0u);
}

// Anchor 4 on a 9 x 9 picture is pixel (4, 4), so the unmirrored draw covers 46 .. 54 and source
// (4, 4) falls on the position itself.
TEST_F(BlitRectTest, TheCentreAnchorAndItsMirror) {
    Bitmap* s = numbered(1000, 9, 9);
    RenderRecord r = record(s, 50, 50);
    r.entity.transform.set.anchor = 4;
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(ground_at(50, 50), (4u << 8 | 4u) + 1);
    // The same record is drawn again over the first picture. The mirrored anchor is 9 - 4 = 5, so
    // the left edge is 50 - 5 = 45 and shows source column 8. Rows are not mirrored, so y = 46 is
    // still source row 0.
    r.entity.transform.set.flags = 1;
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(r.drawn_box.x0, 45);  // w - ax: one column further left than the unmirrored picture
    EXPECT_EQ(ground_at(45, 46), (0u << 8 | 8u) + 1);
}

// Clipping has to skip columns of the mirrored picture, not of the source. Three of ten columns
// hang off the left, so x = 0 shows picture column 3, which is source column 9 - 3 = 6, and x = 6
// shows source column 0.
TEST_F(BlitRectTest, ClippedAtTheLeftEdgeWithAMirror) {
    Bitmap* s = numbered(1000, 10, 2);
    RenderRecord r = record(s, 7, 0);  // mirrored, anchor 0 moves to w: the picture starts at -3
    r.entity.transform.set.flags = 1;
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(r.drawn_box.x0, 0);
    EXPECT_EQ(r.drawn_box.x1, 6);
    EXPECT_EQ(ground_at(0, 0), (0u << 8 | 6u) + 1);  // source column w - 4
    EXPECT_EQ(ground_at(6, 1), (1u << 8 | 0u) + 1);
}

// A region number above the last is held at 31, a negative one means no region limit, and an
// undefined one refuses the draw. Region 31 is 4 pixels wide from 0, hence the right edge at 3.
TEST_F(BlitRectTest, RegionsClipAndUndefinedOnesDrawNothing) {
    Bitmap* s = numbered(1000, 10, 10);
    ASSERT_EQ(host->call("region_define", 31, 0, 0, 4, 4), 1);
    RenderRecord r = record(s, 0, 0);
    r.entity.visibility.region = 40;  // the last region, 31
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(r.drawn_box.x1, 3);
    r.entity.visibility.region = -5;  // the whole destination
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(r.drawn_box.x1, 9);
    r.entity.visibility.region = 7;  // not defined: nothing, and the flag stays
    // The 1 checked next was left by the previous successful draw on this record. An undefined
    // region returns without touching the flag, unlike the refusals in the next test, which set it
    // to 0.
    EXPECT_EQ(services().blit_rect(&r), 0);
    EXPECT_EQ(r.drawn, 1);
}

TEST_F(BlitRectTest, RefusedRequestsClearTheDrawnFlag) {
    Bitmap* s = numbered(1000, 4, 4);
    Bitmap* shallow = services().bitmap_new(2, 4, 4, 8, 1);
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer. The second
        // argument hands in the 8-bit bitmap, which just the depth case uses.
        void (*change)(RenderRecord&, Bitmap*);
    };
    const Case cases[] = {
        {"flags 12", [](RenderRecord& r, Bitmap*) { r.entity.transform.set.flags = 12; }},
        {"alpha 0", [](RenderRecord& r, Bitmap*) { r.entity.fx.alpha = 0; }},
        {"mode dst", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 2; }},
        {"mode 24", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 24; }},
        {"mode 1015", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 1015; }},
        {"off the clip box", [](RenderRecord& r, Bitmap*) { r.entity.transform.position.x = 400; }},
        {"a position past the int range", [](RenderRecord& r, Bitmap*) { r.entity.transform.position.x = INT_MIN; }},
        {"a source of another depth", [](RenderRecord& r, Bitmap* b) { r.source = b; }},
    };
    for (const Case& c : cases) {
        RenderRecord r = record(s, 0, 0);
        // The flag starts at 1 so that a refusal has to clear it; from a fresh record the 0
        // expected below would prove nothing.
        r.drawn = 1;
        c.change(r, shallow);
        EXPECT_EQ(services().blit_rect(&r), 0) << c.what;
        EXPECT_EQ(r.drawn, 0) << c.what;
    }
    EXPECT_EQ(services().blit_rect(nullptr), 0);
}

TEST_F(BlitRectTest, TheOwnerProcessLearnsTheDrawnBox) {
    Bitmap* s = numbered(1000, 3, 2);
    const ProcessId p = host->spawn(1);
    RenderRecord r = record(s, 7, 8);
    r.owner_process = p;
    ASSERT_EQ(services().blit_rect(&r), 1);
    // A process id is used here as the address of the process's local data, which is why it is
    // widened to uintptr_t before the cast. The words hold the same inclusive box as the record: 7
    // + 3 - 1 = 9 across and 8 + 2 - 1 = 9 down.
    const auto& words = reinterpret_cast<const GraphicsLocals*>(static_cast<std::uintptr_t>(p))->host;
    EXPECT_EQ(words.drawn_x0, 7);
    EXPECT_EQ(words.drawn_y0, 8);
    EXPECT_EQ(words.drawn_x1, 9);
    EXPECT_EQ(words.drawn_y1, 9);
}

TEST_F(BlitRectTest, AProcessIsDrawnOnTheScreenWithTheFrame) {
    // The returned pointer is not needed, because the process finds the graphic by its code, 1000,
    // through the local set below.
    numbered(1000, 4, 4);
    const ProcessId p = host->spawn(1);
    host->local<std::int32_t>(p, "render.asset.source.graph") = 1000;
    host->local<std::int32_t>(p, "render.transform.set.anchor") = 0;
    host->local<std::int32_t>(p, "render.transform.position.x") = 20;
    host->local<std::int32_t>(p, "render.transform.position.y") = 30;
    host->global<std::int32_t>("restore_type") = -1;
    // No blit is called here: the frame itself has to pick up the process and draw it. The far
    // corner checked below, (23, 33), is source pixel (3, 3) at position (20, 30).
    host->frame();
    const Bitmap& screen = *services().screen;
    EXPECT_EQ(static_cast<const std::uint32_t*>(screen.pixels)[30 * screen.width + 20], 1u);
    EXPECT_EQ(static_cast<const std::uint32_t*>(screen.pixels)[33 * screen.width + 23], (3u << 8 | 3u) + 1);
}

// A 32-bit pixel written (a, r, g, b).
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    // The parts are not masked, so a value above 255 would spill into the part above it.
    return a << 24 | r << 16 | g << 8 | b;
}

TEST_F(BlitRectTest, CompositeModesDrawInEveryClass) {
    // The trailing underscore is needed because xor is an operator keyword in C++.
    constexpr std::int32_t xor_ = 12, srcout = 7, dstatop = 10, srcatop = 9, dstover = 4, src = 1, dstout = 8,
                           srcin = 5, dstin = 6;
    struct Case {
        const char* what;
        std::int32_t depth, mode, alpha;
        bool source_alpha, destination_alpha;
        // Three pixels per case, source, destination and expected result, so that one blit covers
        // different pairings such as both present, source missing and destination missing. Values
        // are given in the pixel format of the case's depth.
        std::array<std::uint32_t, 3> s, d, want;
    };
    const std::uint32_t white = 0x00FFFFFF, key = 0;
    // Some of the arithmetic: 0xFFFF at alpha 128 gives 0x7BEF, fields 15, 31, 15. In dstover, red
    // is 200 at destination alpha 128 plus 100 for the remaining half, so 100 + 50 = 150. For
    // srcalpha src, red 255 at alpha 128 becomes 128, and the result's alpha byte is 0 because the
    // destination has none. In srcatop, a destination of alpha 255 and colour black counts as
    // present, while 0 does not.
    const Case cases[] = {
        {"8 xor", 8, xor_, 100, false, false, {5, 0, 5}, {7, 7, 0}, {0, 7, 5}},
        {"16 srcout", 16, srcout, 255, false, false, {0x1234, 0, 0x1234}, {0xFFFF, 0xFFFF, 0}, {0, 0, 0x1234}},
        {"16 alpha dstatop",
         16,
         dstatop,
         128,
         false,
         false,
         {0xFFFF, 0xFFFF, 0},
         {0, 0xFFFF, 0x1234},
         {0x7BEF, 0x7BEF, 0}},
        {"32 srcatop",
         32,
         srcatop,
         255,
         false,
         false,
         {argb(0, 0x12, 0x34, 0x56), 1, key},
         {argb(255, 0, 0, 0), 0, 9},
         {argb(0, 0x12, 0x34, 0x56), 0, 9}},
        {"32 onto alpha dstover",
         32,
         dstover,
         255,
         false,
         true,
         {argb(0, 100, 200, 50), 1, key},
         {argb(128, 200, 100, 100), argb(255, 1, 2, 3), argb(0, 9, 9, 9)},
         {argb(255, 150, 150, 75), argb(255, 1, 2, 3), argb(0, 9, 9, 9)}},
        {"32 alpha dstatop",
         32,
         dstatop,
         128,
         false,
         false,
         {argb(0, 200, 100, 50), argb(0, 200, 100, 50), key},
         {0, argb(0, 10, 20, 30), 9},
         {argb(0, 100, 50, 25), argb(0, 5, 10, 15), 0}},
        {"32 alpha onto alpha xor",
         32,
         xor_,
         128,
         false,
         true,
         {white, white, key},
         {argb(255, 1, 2, 3), argb(128, 255, 0, 255), 9},
         {argb(127, 1, 2, 3), argb(128, 251, 125, 251), 9}},
        {"srcalpha src",
         32,
         src,
         255,
         true,
         false,
         {argb(128, 255, 0, 0), argb(0, 255, 255, 255), argb(255, 1, 2, 3)},
         {9, 9, 9},
         {argb(0, 128, 0, 0), 0, argb(0, 1, 2, 3)}},
        {"srcalpha onto alpha dstout",
         32,
         dstout,
         255,
         true,
         true,
         {argb(128, 0, 0, 0), argb(255, 0, 0, 0), argb(0, 255, 255, 255)},
         {argb(255, 1, 2, 3), argb(255, 1, 2, 3), argb(255, 1, 2, 3)},
         {argb(127, 1, 2, 3), argb(0, 1, 2, 3), argb(255, 1, 2, 3)}},
        {"srcalpha alpha srcin",
         32,
         srcin,
         128,
         true,
         false,
         {argb(255, 200, 100, 50), argb(255, 200, 100, 50), argb(0, 200, 100, 50)},
         {1, 0, 1},
         {argb(0, 100, 50, 25), 0, 0}},
        {"srcalpha alpha onto alpha dstin",
         32,
         dstin,
         128,
         true,
         true,
         {argb(255, 0, 0, 0), argb(2, 0, 0, 0), white},
         {argb(255, 1, 2, 3), argb(255, 1, 2, 3), argb(255, 1, 2, 3)},
         {argb(128, 1, 2, 3), argb(1, 1, 2, 3), 0}},
    };
    for (const Case& c : cases) {
        const auto bitmap = [&](const std::array<std::uint32_t, 3>& pixels, bool alpha) {
            // Room for three pixels of 4 bytes; the shallower depths fill just the front of it.
            std::array<std::uint8_t, 12> bytes{};
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                // Copies the low bytes of the value, which relies on a little-endian machine: at
                // depth 16, 0x1234 is stored from the first two bytes of its 32-bit word.
                std::memcpy(bytes.data() + i * static_cast<std::size_t>(c.depth / 8), &pixels[i],
                            static_cast<std::size_t>(c.depth / 8));
            }
            return services().bitmap_new_from_pixels(bitmap_type, 3, 1, c.depth, alpha ? 1 : 0, 1, bytes.data());
        };
        Bitmap* source = bitmap(c.s, c.source_alpha);
        Bitmap* destination = bitmap(c.d, c.destination_alpha);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(destination, nullptr);
        RenderRecord r = record(source, 0, 0);
        r.destination = destination;
        r.entity.fx.mode = c.mode;
        r.entity.fx.alpha = c.alpha;
        ASSERT_EQ(services().blit_rect(&r), 1) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            // Starts at 0 so that the bytes memcpy leaves alone at 8 and 16 bits compare as 0.
            std::uint32_t got = 0;
            std::memcpy(
                &got, static_cast<const std::uint8_t*>(destination->pixels) + i * static_cast<std::size_t>(c.depth / 8),
                static_cast<std::size_t>(c.depth / 8));
            EXPECT_EQ(got, c.want[i]) << c.what << ", pixel " << i;
        }
    }
}

// Takes the record by value and returns the changed copy, so it can wrap record() directly. (sx,
// sy) is the corner inside the source and (tx, ty) the corner inside the clip box.
RenderRecord block(RenderRecord r, std::int32_t sx, std::int32_t sy, std::int32_t tx, std::int32_t ty, std::int32_t w,
                   std::int32_t h) {
    r.entity.transform.block = {1, {sx, sy}, {tx, ty}, w, h};
    return r;
}

// The target counts from the clip box's corner, not from the screen's: region 1 starts at (100,
// 50), so target (5, 6) lands on (105, 56). A 4 x 2 block then ends at (108, 57), which shows
// source pixel (5, 4).
TEST_F(BlitRectTest, ABlockIsCutFromTheSourceAndPlacedInTheClipBox) {
    Bitmap* s = numbered(1000, 20, 10);
    ASSERT_EQ(host->call("region_define", 1, 100, 50, 50, 50), 1);
    RenderRecord r = block(record(s, 0, 0), 2, 3, 5, 6, 4, 2);
    r.entity.visibility.region = 1;
    ASSERT_EQ(services().blit_block(&r), 1);
    EXPECT_EQ(r.drawn, 1);
    EXPECT_EQ(r.drawn_box.x0, 105);  // the box really drawn
    EXPECT_EQ(r.drawn_box.x1, 108);
    EXPECT_EQ(r.drawn_box.y0, 56);
    EXPECT_EQ(r.drawn_box.y1, 57);
    EXPECT_EQ(ground_at(105, 56), (3u << 8 | 2u) + 1);
    EXPECT_EQ(ground_at(108, 57), (4u << 8 | 5u) + 1);
    EXPECT_EQ(ground_at(109, 57), 0u);
}

// Four of the ten columns fall off the left, and the source start has to move on by the same four;
// otherwise the visible part would show the wrong columns. The first pixel is thus source column
// 7, with the value 8.
TEST_F(BlitRectTest, ABlockHangingOffTheClipBoxLosesItsLeftColumns) {
    Bitmap* s = numbered(1000, 20, 10);
    RenderRecord r = block(record(s, 0, 0), 3, 0, -4, 0, 10, 1);
    ASSERT_EQ(services().blit_block(&r), 1);
    EXPECT_EQ(r.drawn_box.x0, 0);
    EXPECT_EQ(r.drawn_box.x1, 5);                    // 6 columns
    EXPECT_EQ(ground_at(0, 0), (0u << 8 | 7u) + 1);  // from source column 3 + 4
}

// The mirror comes before the cut: block column 0 is source column 19. Cutting first and mirroring
// the piece would give source columns 2, 1, 0 instead.
TEST_F(BlitRectTest, ABlockFromTheMirroredPicture) {
    Bitmap* s = numbered(1000, 20, 10);
    RenderRecord r = block(record(s, 0, 0), 0, 0, 0, 0, 3, 1);
    r.entity.transform.set.flags = 1;
    ASSERT_EQ(services().blit_block(&r), 1);
    EXPECT_EQ(ground_at(0, 0), (0u << 8 | 19u) + 1);
    EXPECT_EQ(ground_at(2, 0), (0u << 8 | 17u) + 1);
}

TEST_F(BlitRectTest, BlocksThatCopyNothingAreRefused) {
    Bitmap* s = numbered(1000, 20, 10);
    struct Case {
        const char* what;
        RenderRecord r;
    };
    // The source is 20 wide and the screen 320, so source x 25 and target x 400 leave nothing to
    // copy. INT_MIN checks that the clipping does not wrap round into a visible box.
    const Case cases[] = {
        {"source x past the source", block(record(s, 0, 0), 25, 0, 0, 0, 4, 4)},
        {"width 0", block(record(s, 0, 0), 0, 0, 0, 0, 0, 4)},
        {"target past the clip box", block(record(s, 0, 0), 0, 0, 400, 0, 4, 4)},
        {"target far left", block(record(s, 0, 0), 0, 0, INT_MIN, 0, 4, 4)},
    };
    // Copies the case, because the table is const and the call writes to the record.
    for (Case c : cases) {
        c.r.drawn = 1;
        EXPECT_EQ(services().blit_block(&c.r), 0) << c.what;
        EXPECT_EQ(c.r.drawn, 0) << c.what;
    }
    RenderRecord flagged = block(record(s, 0, 0), 0, 0, 0, 0, 4, 4);
    flagged.entity.transform.set.flags = 12;
    EXPECT_EQ(services().blit_block(&flagged), 0);
    EXPECT_EQ(services().blit_block(nullptr), 0);
}

}  // namespace
}  // namespace qzv::test::graphics2d

namespace qzv::test::graphics2d {
namespace {

// The flags choose the key column: 0 .. 3 skip the key, 4 .. 7 mix half and half and skip it, 8 .. 11 draw it.
TEST_F(BlitRectTest, TheFlagsChooseTheKeyColumn) {
    // The source has two pixels, the key and a colour, so one draw shows how a flag value treats
    // both.
    struct Case {
        std::int32_t flags;
        std::uint32_t at_key, at_colour;  // the ground where the source is 0, and where it is 0x204060
    };
    constexpr std::uint32_t ground = 0x406080, colour = 0x204060;
    // For flags 5 the mix is (0x406080 + 0x204060) >> 1 = 0x305070. Masking with 0xFEFEFE drops
    // the lowest bit of each byte, so the shift cannot push it into the byte below.
    const Case cases[] = {
        {0, ground, colour},
        {5, ground, ((ground & 0xFEFEFE) + (colour & 0xFEFEFE)) >> 1},  // mirrored too: the pixels swap places
        {8, 0, colour},
        {9, 0, colour},
    };
    Bitmap* s = graphic(1000, 2, 1);
    for (const Case& c : cases) {
        auto* p = static_cast<std::uint32_t*>(s->pixels);
        p[0] = 0;
        p[1] = colour;
        // Every case starts from a fresh ground, as the expected values of the skipped and mixed
        // pixels depend on it.
        services().bitmap_clear(services().ground, ground, 0);
        const bool mirrored = (c.flags & 1) != 0;
        // With anchor x 0 the mirror moves the anchor to 2, so position 2 puts the picture at
        // column 0 again, and both kinds of case cover columns 0 and 1.
        RenderRecord r = record(s, mirrored ? 2 : 0, 0);  // a mirror turns the anchor's x into w - x
        r.entity.transform.set.flags = c.flags;
        ASSERT_EQ(services().blit_rect(&r), 1) << "flags " << c.flags;
        EXPECT_EQ(ground_at(mirrored ? 1 : 0, 0), c.at_key) << "flags " << c.flags;
        EXPECT_EQ(ground_at(mirrored ? 0 : 1, 0), c.at_colour) << "flags " << c.flags;
    }
}

// Graphics keep their depth across a mode change, and a blit is refused by the screen's depth and by the pair's
// alike: where either is of 8 bits no mode above 12 draws, and where either is deeper no alpha of 0 or less does.
// An 8-bit pair under a deeper screen takes no transparency either (its GHOST table is gone). Everything else that
// the pair's depth can draw still draws.
TEST_F(BlitRectTest, PairsOfAnotherDepthThanTheScreen) {
    constexpr std::int32_t fx_solid = 0, fx_alphacomposite_xor = 12, fx_blend_add = 13, fx_invert = 1001,
                           transparency = 4;
    // screen is the depth of the mode and depth that of both bitmaps. result serves twice, as the
    // return value and as the drawn flag; where it is 0, want equals d because the destination
    // must stay as it was.
    struct Case {
        const char* what;
        std::int32_t screen, depth, mode, alpha, flags;
        std::uint32_t s, d;
        std::int32_t result;
        std::uint32_t want;
    };
    // Refused and accepted draws stand side by side: an 8-bit pair under 32 bits refuses add, mode
    // 13, but draws xor, mode 12, where 9 onto 7 gives 0. Alpha 300 copies in full, and alpha 128
    // halves the fields of 0xFFFF to 0x7BEF.
    const Case cases[] = {
        {"8-bit add under 32 bits", 32, 8, fx_blend_add, 255, 0, 9, 7, 0, 7},
        {"8-bit transparency under 32 bits", 32, 8, fx_solid, 255, transparency, 9, 7, 0, 7},
        {"8-bit copy at alpha 0 under 16 bits", 16, 8, fx_solid, 0, 0, 9, 7, 0, 7},
        {"8-bit copy at alpha -5 under 32 bits", 32, 8, fx_solid, -5, 0, 9, 7, 0, 7},
        {"8-bit copy under 32 bits", 32, 8, fx_solid, 255, 0, 9, 7, 1, 9},
        {"8-bit xor under 32 bits", 32, 8, fx_alphacomposite_xor, 255, 0, 9, 7, 1, 0},
        {"16-bit add under 8 bits", 8, 16, fx_blend_add, 255, 0, 0x8410, 0x8410, 0, 0x8410},
        {"32-bit invert under 8 bits", 8, 32, fx_invert, 255, 0, 0x00123456, 0, 0, 0},
        {"32-bit copy at alpha 0 under 8 bits", 8, 32, fx_solid, 0, 0, 0x102030, 0, 0, 0},
        {"32-bit copy at alpha -5 under 8 bits", 8, 32, fx_solid, -5, 0, 0x102030, 0, 0, 0},
        {"32-bit copy at alpha 300 under 8 bits", 8, 32, fx_solid, 300, 0, 0x102030, 0, 1, 0x102030},
        {"16-bit copy at alpha 128 under 8 bits", 8, 16, fx_solid, 128, 0, 0xFFFF, 0, 1, 0x7BEF},
    };
    for (const Case& c : cases) {
        // The mode is set before the bitmaps are made, and its failure is fatal. The checks after
        // the bitmaps exist are EXPECTs, so a mismatch still reaches the two destroy calls.
        ASSERT_EQ(host->call("mode_set", 320, 200, c.screen, mode_donotfade), 1) << c.what;
        Bitmap* source = services().bitmap_new(bitmap_type, 2, 2, c.depth, 1);
        Bitmap* destination = services().bitmap_new(bitmap_type, 4, 4, c.depth, 1);
        services().bitmap_clear(source, c.s, 0);
        services().bitmap_clear(destination, c.d, 0);
        RenderRecord r = record(source, 0, 0);
        r.destination = destination;
        r.entity.fx.mode = c.mode;
        r.entity.fx.alpha = c.alpha;
        r.entity.transform.set.flags = c.flags;
        r.drawn = 1;
        EXPECT_EQ(services().blit_rect(&r), c.result) << c.what;
        EXPECT_EQ(r.drawn, c.result) << c.what;
        EXPECT_EQ(read_pixel(*destination, 0, 0), c.want) << c.what;
        services().bitmap_destroy(source);
        services().bitmap_destroy(destination);
    }
}

// The blend modes and the blit alpha are the pair's where the screen is deeper than 8 bits: a 16-bit pair under a
// 32-bit screen adds 5-6-5 fields, and a 32-bit pair under a 16-bit screen reads its tint colour as bytes and,
// under the default driver, sums the alpha bytes in its add.
TEST_F(BlitRectTest, BlendModesDrawAPairByItsOwnDepth) {
    constexpr std::int32_t fx_blend_add = 13, fx_invert_r = 1002, fx_advanced = 0x3fffffff;
    // The record has to live in host memory, since the script pointer in fxref holds it as a
    // 32-bit address; a local variable on the test's stack could not be relied on to fit.
    const std::uint32_t tint_address = host->allocate(sizeof(TintFx));
    *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_address)) = {0, 0x00102030, 255};
    struct Case {
        const char* what;
        std::int32_t screen, depth, mode;
        std::uint32_t s, d, want;
    };
    // In 5-6-5, 0x8410 is 16, 32, 16; doubled it passes the limits and saturates to 0xFFFF.
    // Inverting red turns 2 into 31 - 2 = 29, so 0x1234 becomes 0xEA34. In the 32-bit add the
    // colour bytes 0x80 + 0x80 stop at 0xFF, while the alpha bytes 0x00 + 0x55 give 0x55.
    const Case cases[] = {
        {"16-bit add under 32 bits", 32, 16, fx_blend_add, 0x8410, 0x8410, 0xFFFF},
        {"16-bit invert under 32 bits", 32, 16, fx_invert_r, 0x1234, 0, 0xEA34},
        {"32-bit add under 16 bits", 16, 32, fx_blend_add, 0x00808080, 0x55808080, 0x55FFFFFF},
        {"32-bit tint under 16 bits", 16, 32, fx_advanced, 0x80010203, 0, 0x00102030},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(host->call("mode_set", 320, 200, c.screen, mode_donotfade), 1);
        const auto bytes = static_cast<std::size_t>(c.depth / 8);
        Bitmap* source = services().bitmap_new(bitmap_type, 2, 1, c.depth, 1);
        Bitmap* destination = services().bitmap_new(bitmap_type, 2, 1, c.depth, 1);
        // Both pixels get the same value, so one expected result serves for the two.
        for (std::size_t i = 0; i < 2; ++i) {
            std::memcpy(static_cast<std::uint8_t*>(source->pixels) + i * bytes, &c.s, bytes);
            std::memcpy(static_cast<std::uint8_t*>(destination->pixels) + i * bytes, &c.d, bytes);
        }
        RenderRecord r = record(source, 0, 0);
        r.destination = destination;
        r.entity.fx.mode = c.mode;
        // Set for every case, though just the fx_advanced one depends on the record.
        r.entity.fx.fxref = script_ptr<void>::from_address(tint_address);
        EXPECT_EQ(services().blit_rect(&r), 1) << c.what;
        for (std::size_t i = 0; i < 2; ++i) {
            std::uint32_t got = 0;
            std::memcpy(&got, static_cast<const std::uint8_t*>(destination->pixels) + i * bytes, bytes);
            EXPECT_EQ(got, c.want) << c.what << ", pixel " << i;
        }
        services().bitmap_destroy(source);
        services().bitmap_destroy(destination);
    }
}

// A tint record whose mode word is not the tint's draws nothing and gives 0. The rect, block and tiled front-ends
// read it once the picture is placed: the anchor override is used up, and the drawn flag and box are those of the
// placed picture. The span front-ends read it first and leave the flag, the box and the override as they were.
TEST_F(BlitRectTest, ATintRecordOfAnotherKindGivesNothingOnceItsFrontEndReadsIt) {
    constexpr std::int32_t fx_advanced = 0x3fffffff, not_a_tint = 1;
    const std::uint32_t tint_address = host->allocate(sizeof(TintFx));
    *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_address)) = {not_a_tint, 0x00102030, 255};
    using FrontEnd = GraphicsServices::DrawCallback GraphicsServices::*;
    // No front-end would compute this box here, so finding it afterwards shows that the record's
    // box was not written.
    constexpr RegionBox untouched{-7, -7, -7, -7};
    struct Case {
        const char* what;
        FrontEnd front_end;
        // drawn_before is the opposite of what a wrong result would need: it is 0 where the call
        // must set the flag and 1 where the call must leave it alone.
        std::int32_t drawn_before, drawn;
        RegionBox box;
        std::uint8_t override_after;
    };
    // Boxes are x0, x1, y0, y1. The picture is 4 x 3 with the override at (1, 1): the rect at (10,
    // 20) covers 9 .. 12 and 19 .. 21, and the 2 x 2 block covers 9 .. 10 and 19 .. 20.
    const Case cases[] = {
        {"rect", &GraphicsServices::blit_rect, 0, 1, {9, 12, 19, 21}, 0},     // placed by the override
        {"block", &GraphicsServices::blit_block, 0, 1, {9, 10, 19, 20}, 0},   // its target less the override
        {"tiled", &GraphicsServices::blit_tiled, 0, 1, {0, 319, 0, 199}, 0},  // the clip box
        {"scaled", &GraphicsServices::blit_scaled, 1, 1, untouched, 1},       // not yet placed
        {"rotated", &GraphicsServices::blit_rotated, 1, 1, untouched, 1},
    };
    Bitmap* s = numbered(1000, 4, 3);
    for (const Case& c : cases) {
        // Armed again for each case, because the rect, block and tiled draws use it up and a later
        // case would otherwise start without it.
        s->anchor_override = 1;
        s->anchor_x = s->anchor_y = 1;
        RenderRecord r = record(s, 10, 20);
        // The block is switched on for blit_block alone. In the next two lines, only the scaled
        // case gets a size other than 100 and only the rotated case gets an angle, 30 degrees in
        // thousandths.
        r.entity.transform.block = {c.front_end == &GraphicsServices::blit_block ? 1 : 0, {0, 0}, {10, 20}, 2, 2};
        r.entity.transform.scale = {c.front_end == &GraphicsServices::blit_scaled ? 200 : 100, 100};
        r.entity.transform.rotation.z = c.front_end == &GraphicsServices::blit_rotated ? 30000 : 0;
        r.entity.fx.mode = fx_advanced;
        r.entity.fx.fxref = script_ptr<void>::from_address(tint_address);
        r.drawn = c.drawn_before;
        r.drawn_box = untouched;
        EXPECT_EQ((services().*c.front_end)(&r), 0) << c.what;
        EXPECT_EQ(r.drawn, c.drawn) << c.what;
        EXPECT_EQ(r.drawn_box.x0, c.box.x0) << c.what;
        EXPECT_EQ(r.drawn_box.x1, c.box.x1) << c.what;
        EXPECT_EQ(r.drawn_box.y0, c.box.y0) << c.what;
        EXPECT_EQ(r.drawn_box.y1, c.box.y1) << c.what;
        EXPECT_EQ(s->anchor_override, c.override_after) << c.what;
    }
    // Counts over the whole ground, since a drawn flag of 1 and a filled box do not mean here that
    // pixels were written. The ground was cleared to 0 and no source pixel is 0, so a single drawn
    // pixel would show.
    std::int32_t drawn_pixels = 0;
    for (std::int32_t y = 0; y < 200; ++y) {
        for (std::int32_t x = 0; x < 320; ++x) drawn_pixels += ground_at(x, y) != 0;
    }
    EXPECT_EQ(drawn_pixels, 0);
}

// The MMX driver is the default on this processor; renderer 1 draws with the plain arithmetic, and -1 chooses by
// the processor again. Its subtract takes 32 and 64 away, and its translucent copy floors by 256.
TEST_F(BlitRectTest, TheDriverInForceChoosesTheArithmetic) {
    // keep is this test's own marker for leaving the driver alone and is not passed to the host;
    // autodetect and the driver constants are.
    constexpr std::int32_t keep = 0, autodetect = -1, fx_blend_subtract = 14, nokey = 8;
    struct Case {
        const char* what;
        std::int32_t driver, mode, alpha;
        std::uint32_t s, d, want;
    };
    // The order matters, as a chosen driver stays in force for later cases: the default must be
    // checked before any choice, and autodetect follows the plain driver to show the switch back.
    // Adding two fields and taking 32 or 64 away gives 31 + 31 - 32 = 30 and 63 + 63 - 64 = 62,
    // which is 0xF7DE.
    const Case cases[] = {
        {"subtract by default", keep, fx_blend_subtract, 255, 0xFFFF, 0xFFFF, 0xF7DE},
        {"subtract, plain", renderer_driver_software, fx_blend_subtract, 255, 0xFFFF, 0xFFFF, 0xFFFF},
        {"subtract, MMX", renderer_driver_simd, fx_blend_subtract, 255, 0xFFFF, 0xFFFF, 0xF7DE},
        {"copy at alpha 128, plain", renderer_driver_software, 0, 128, 0, 0xFFFF, 0x8410},
        {"copy at alpha 128, chosen", autodetect, 0, 128, 0, 0xFFFF, 0x7BEF},
    };
    ASSERT_EQ(host->call("mode_set", 320, 200, 16, mode_donotfade), 1);
    for (const Case& c : cases) {
        if (c.driver != keep) {
            ASSERT_EQ(host->call("mode_set_renderer", c.driver), 1) << c.what;
        }
        Bitmap* source = services().bitmap_new(bitmap_type, 1, 1, 16, 1);
        Bitmap* destination = services().bitmap_new(bitmap_type, 1, 1, 16, 1);
        *static_cast<std::uint16_t*>(source->pixels) = static_cast<std::uint16_t>(c.s);
        *static_cast<std::uint16_t*>(destination->pixels) = static_cast<std::uint16_t>(c.d);
        RenderRecord r = record(source, 0, 0);
        r.destination = destination;
        r.entity.fx.mode = c.mode;
        r.entity.fx.alpha = c.alpha;
        // Source 0 is the key colour. Without this flag the translucent copies would skip it and
        // leave 0xFFFF, telling nothing about the rounding.
        r.entity.transform.set.flags = nokey;
        EXPECT_EQ(services().blit_rect(&r), 1) << c.what;
        EXPECT_EQ(*static_cast<const std::uint16_t*>(destination->pixels), c.want) << c.what;
        services().bitmap_destroy(source);
        services().bitmap_destroy(destination);
    }
}

// An alpha above 255 draws as 255; a screen of 8 bits takes any alpha, 0 included.
TEST_F(BlitRectTest, AlphaAboveTheRangeAndAnEightBitScreen) {
    // Source and ground differ in every colour byte, so an alpha of 300 that mixed in any ground,
    // or wrapped to 300 - 256 = 44, would not give exactly 0x204060.
    Bitmap* s = graphic(1000, 1, 1, 0x204060);
    services().bitmap_clear(services().ground, 0x406080, 0);
    RenderRecord r = record(s, 0, 0);
    r.entity.fx.alpha = 300;
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(ground_at(0, 0), 0x204060u);
    ASSERT_EQ(host->call("mode_set", 320, 200, 8, mode_donotfade), 1);
    Bitmap* s8 = graphic(1001, 1, 1, 9);
    // Built anew after the mode change so that the destination is the 8-bit ground and not the one
    // of the earlier mode.
    r = record(s8, 0, 0);
    r.entity.fx.alpha = 0;
    // The same alpha of 0 is refused on the 32-bit screen, as the refusal table above shows; with
    // screen and pair both at 8 bits it has no effect on the copy.
    ASSERT_EQ(services().blit_rect(&r), 1);
    EXPECT_EQ(static_cast<const std::uint8_t*>(services().ground->pixels)[0], 9);
}

}  // namespace
}  // namespace qzv::test::graphics2d
