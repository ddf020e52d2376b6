// Bitmaps through the service table: their geometry, refusals, pixel blocks, resizing, clearing and the registry.
#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

using BitmapsTest = Engine;

// Reads pixel_count words in one run and ignores the pitch, so it fits only a 32-bit bitmap that
// has pixels and no gap between its rows.
std::vector<std::uint32_t> pixels32(const Bitmap& b) {
    const auto* p = static_cast<const std::uint32_t*>(b.pixels);
    return {p, p + b.pixel_count};
}

TEST_F(BitmapsTest, NewBitmapHasItsGeometryZeroedPixelsAndACentre) {
    // A 16-bit row of 5 takes 10 bytes, so 3 rows hold 15 pixels in 30 bytes. The centre is each
    // side halved and rounded down, (2, 1); it sits in control point 0 without being marked
    // defined or counted.
    Bitmap* b = services().bitmap_new(2, 5, 3, 16, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pitch, 10);
    EXPECT_EQ(b->pixel_count, 15);
    EXPECT_EQ(b->byte_count, 30);
    EXPECT_EQ(b->view, 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b->pixels) % 16, 0u);
    const auto* p = static_cast<const std::uint8_t*>(b->pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 30), std::vector<std::uint8_t>(30, 0));
    EXPECT_EQ(b->control_points[0].x, 2);
    EXPECT_EQ(b->control_points[0].y, 1);
    EXPECT_EQ(b->control_points[0].defined, 0);
    EXPECT_EQ(b->control_point_count, 0);
}

TEST_F(BitmapsTest, RefusedSizesDepthsAndTypesRegisterNothing) {
    // The registry may already hold bitmaps, so the test compares with a count taken beforehand.
    const std::int32_t before = services().bitmaps->count;
    struct Case {
        std::int32_t type, width, height, depth;
    };
    // In the last two cases the sides and the depth pass on their own but the byte count does not:
    // 65535 x 32769 is 2147516415, just over INT_MAX.
    for (const Case c : {Case{1, 4, 4, 8}, Case{2, 0, 4, 8}, Case{2, 65536, 4, 8}, Case{2, 4, -1, 8}, Case{2, 4, 4, 24},
                         Case{2, 65535, 65535, 32}, Case{2, 65535, 32769, 8}}) {
        EXPECT_EQ(services().bitmap_new(c.type, c.width, c.height, c.depth, 0), nullptr)
            << c.type << " " << c.width << "x" << c.height << "x" << c.depth;
        EXPECT_EQ(services().bitmap_new_from_pixels(c.type, c.width, c.height, c.depth, 0, 1, nullptr), nullptr);
    }
    EXPECT_EQ(services().bitmap_new_view(65535, 65535, 32), nullptr);
    EXPECT_EQ(services().bitmaps->count, before);
}

TEST_F(BitmapsTest, ViewHasNoPixelsAndFreesOnlyItsControlPoints) {
    Bitmap* v = services().bitmap_new_view(8, 2, 32);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->view, 1);
    EXPECT_EQ(v->type, 2);
    EXPECT_EQ(v->pixels, nullptr);
    EXPECT_EQ(services().bitmap_clear(v, 5, 0), 0);  // nothing to clear
    std::vector<std::uint32_t> memory(16, 7);
    // A view is lent its pixels through the pointer; the resize below then recomputes the geometry
    // over the same block, which must be large enough: 4 x 4 pixels of 4 bytes fill the 16 words
    // exactly.
    v->pixels = memory.data();
    EXPECT_EQ(services().bitmap_resize(v, 4, 4, 1, 1), 0);
    EXPECT_EQ(services().bitmap_view_resize(v, 4, 4, 1, 0), 1);
    EXPECT_EQ(v->pitch, 16);
    EXPECT_EQ(v->control_points[0].x, 2);
    services().bitmap_destroy(v);  // the memory stays ours
    // Had the destroy released the block, this would read freed memory and the vector would free
    // it a second time.
    EXPECT_EQ(memory, std::vector<std::uint32_t>(16, 7));
}

TEST_F(BitmapsTest, ResizeKeepsOrRemakesThePixels) {
    GraphicsServices& s = services();
    Bitmap* b = s.bitmap_new(2, 4, 4, 32, 0);
    s.bitmap_clear(b, 0x11223344u, 0);
    // Moved off the default centre of (2, 2), so that a point left alone can be told from one
    // worked out again.
    b->control_points[0] = {1, 1, 1};
    ASSERT_EQ(s.bitmap_resize(b, 4, 4, 1, 0), 1);  // same size: pixels and centre stay
    EXPECT_EQ(pixels32(*b), std::vector<std::uint32_t>(16, 0x11223344u));
    EXPECT_EQ(b->control_points[0].x, 1);
    ASSERT_EQ(s.bitmap_resize(b, 6, 3, 1, 1), 1);
    EXPECT_EQ(b->pitch, 24);
    EXPECT_EQ(pixels32(*b), std::vector<std::uint32_t>(18, 0));
    EXPECT_EQ(b->control_points[0].x, 3);
    EXPECT_EQ(b->control_points[0].y, 1);
    EXPECT_EQ(s.bitmap_resize(b, 65535, 65535, 0, 0), 0);  // too many bytes: untouched
    EXPECT_EQ(b->width, 6);
    EXPECT_EQ(s.bitmap_resize(nullptr, 4, 4, 0, 0), 0);
    EXPECT_EQ(s.bitmap_view_resize(b, 4, 4, 0, 0), 0);  // not a view
}

TEST_F(BitmapsTest, ClearWritesTheValueByDepth) {
    GraphicsServices& s = services();
    Bitmap* b32 = s.bitmap_new(2, 3, 3, 32, 0);
    auto* p32 = static_cast<std::uint32_t*>(b32->pixels);
    // The alpha bytes climb from 0x00 to 0xE0 in steps of 0x20; for i = 8 the 0x100 is shifted out
    // of the 32 bits and the last pixel has 0 again. The clear below turns pixel 3 from 0x60123456
    // into 0x60abcdef and drops the 0x77.
    for (std::int32_t i = 0; i < 9; ++i) p32[i] = static_cast<std::uint32_t>(i * 0x20) << 24 | 0x123456u;
    EXPECT_EQ(s.bitmap_clear(b32, 0x77abcdefu, 1), 1);  // every pixel keeps its own alpha byte
    for (std::int32_t i = 0; i < 9; ++i) EXPECT_EQ(p32[i], static_cast<std::uint32_t>(i * 0x20) << 24 | 0xabcdefu);
    s.bitmap_clear(b32, 0x12345678u, 0);
    EXPECT_EQ(pixels32(*b32), std::vector<std::uint32_t>(9, 0x12345678u));
    Bitmap* b16 = s.bitmap_new(2, 3, 1, 16, 0);
    // At 16 bits the low half of the value is written and the request to keep the alpha changes
    // nothing; at 8 bits 0x1ff is cut to 0xff.
    s.bitmap_clear(b16, 0xabcd1234u, 1);
    const auto* p16 = static_cast<const std::uint16_t*>(b16->pixels);
    EXPECT_EQ(std::vector<std::uint16_t>(p16, p16 + 3), std::vector<std::uint16_t>(3, 0x1234));
    Bitmap* b8 = s.bitmap_new(2, 13, 1, 8, 0);
    s.bitmap_clear(b8, 0x1ff, 0);
    const auto* p8 = static_cast<const std::uint8_t*>(b8->pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(p8, p8 + 13), std::vector<std::uint8_t>(13, 0xff));
    EXPECT_EQ(s.bitmap_clear(nullptr, 0, 0), 0);
}

TEST_F(BitmapsTest, GroundClearFillsTheGroundWithTheScreenColour) {
    Bitmap& g = *services().ground;
    // Filling with 9 first proves that the zeros found later were written by ground_clear.
    services().bitmap_clear(&g, 9, 0);
    EXPECT_EQ(services().ground_clear(), 1);
    const auto* p = static_cast<const std::uint8_t*>(g.pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + g.byte_count), std::vector<std::uint8_t>(g.byte_count, 0));
}

TEST_F(BitmapsTest, FromPixelsCopiesOrTakesTheBlock) {
    GraphicsServices& s = services();
    std::uint32_t source[4] = {1, 2, 3, 4};
    // The 1 before the source asks for a copy, so the local array stays the test's own; with 0, as
    // below, the bitmap takes the pointer as given, and a null one leaves it without pixels.
    Bitmap* copy = s.bitmap_new_from_pixels(2, 2, 2, 32, 1, 1, source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pixels, static_cast<void*>(source));
    EXPECT_EQ(pixels32(*copy), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(copy->has_alpha, 1);
    Bitmap* none = s.bitmap_new_from_pixels(2, 2, 2, 32, 0, 0, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->pixels, nullptr);
    s.bitmap_free_pixels(copy);
    EXPECT_EQ(copy->pixels, nullptr);
    EXPECT_EQ(copy->width, 2);
    ASSERT_EQ(s.bitmap_resize(copy, 2, 2, 0, 0), 1);  // a bitmap without pixels gets them back
    EXPECT_NE(copy->pixels, nullptr);
}

TEST_F(BitmapsTest, RegistryChainsBitmapsInCreationOrder) {
    GraphicsServices& s = services();
    BitmapRegistry& r = *s.bitmaps;
    const std::int32_t before = r.count;
    Bitmap* first_before = r.head;
    Bitmap* a = s.bitmap_new(2, 1, 1, 8, 1);
    Bitmap* b = s.bitmap_new(2, 1, 1, 8, 1);
    Bitmap* c = s.bitmap_new(2, 1, 1, 8, 1);
    EXPECT_EQ(r.count, before + 3);
    EXPECT_EQ(r.tail, c);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->previous, b);
    // Removing from the middle has to join both neighbours; removing the last one must also move
    // the registry's tail back.
    s.bitmap_destroy(b);
    EXPECT_EQ(r.count, before + 2);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->previous, a);
    s.bitmap_destroy(c);
    EXPECT_EQ(r.tail, a);
    EXPECT_EQ(a->next, nullptr);
    // New bitmaps go on at the tail, so the head changes only if the registry was empty at the
    // start.
    EXPECT_EQ(r.head, first_before != nullptr ? first_before : a);
    s.bitmap_destroy(nullptr);
    EXPECT_EQ(r.count, before + 1);
}

}  // namespace
}  // namespace qzv::test::graphics2d
