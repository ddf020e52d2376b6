// The palette operations of the service table as the readers and other modules call them, the default palette, the
// palette that frames show, and the colour packing of 16- and 32-bit screens.
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <vector>

#include "palette_support.h"

namespace qzv::test::graphics2d {
namespace {

using PaletteOperations = Palettes;

// The samples take the first and last entries and several between, so a shifted or cut-off table
// shows up; entry 15 is the near white that later tests use as white.
TEST_F(PaletteOperations, TheDefaultPaletteIsLoadedAtStart) {
    struct Entry {
        std::int32_t index;
        std::array<std::uint8_t, 3> rgb;
    };
    const Entry entries[] = {{0, {0, 0, 0}},         {15, {252, 252, 252}}, {16, {40, 0, 0}},      {112, {24, 14, 0}},
                             {127, {240, 232, 216}}, {240, {0, 0, 0}},      {255, {252, 220, 252}}};
    for (const Entry& e : entries) EXPECT_EQ(entry(e.index), e.rgb) << e.index;
}

// The arguments are 6-bit components while the palette holds bytes four times as large, so 63, 55,
// 63 looks for 252/220/252. Both end entries are left out of the search even when they match
// exactly.
TEST_F(PaletteOperations, TheNearestColourIsNeverTheFirstOrLastEntry) {
    struct Case {
        std::int32_t r, g, b;
        std::int32_t index;
    };
    // Each component goes through its absolute value first and the modulo second: -63 becomes 63,
    // and 127 becomes 63, which is 252 as a byte.
    const Case cases[] = {
        {0, 0, 0, 240},        // entry 0 is black too
        {63, 63, 63, 15},      // white
        {-63, -63, -63, 15},   // by the absolute value
        {64, 128, 192, 240},   // modulo 64
        {INT_MIN, 0, 0, 240},  // whose absolute value is a multiple of 64
        {127, 0, 0, 22},       // 252/0/0 is entries 22 and 229: the first wins
        {63, 55, 63, 95},      // 252/220/252 is entry 255, never chosen; 252/224/252 is the nearest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services().palette_find_nearest(c.r, c.g, c.b), c.index) << c.r << ", " << c.g << ", " << c.b;
    }
}

// Components are reduced as in the nearest-colour search, then stored times four: -1 gives 1 and
// so 4, 64 gives 0, and 130 gives 2 and so 8.
TEST_F(PaletteOperations, SetEntryTakesSixBitComponentsAndTheIndexByte) {
    // The flag has to start at 0, or the 1 read after the first write would prove nothing.
    EXPECT_EQ(*services().palette_changed, 0);
    EXPECT_EQ(services().palette_set_entry(5, -1, 64, 130), 1);
    EXPECT_EQ(entry(5), (std::array<std::uint8_t, 3>{4, 0, 8}));
    EXPECT_EQ(*services().palette_changed, 1);
    // Index 262 keeps only its low byte and lands on entry 6; INT_MIN and -64 are both multiples
    // of 64 and give 0.
    EXPECT_EQ(services().palette_set_entry(256 + 6, INT_MIN, 63, -64), 1);
    EXPECT_EQ(entry(6), (std::array<std::uint8_t, 3>{0, 252, 0}));
}

TEST_F(PaletteOperations, AChangedEntryIsShownAtTheNextFrame) {
    paint_screen8(5);
    host->frame();
    EXPECT_EQ(shown(), 0x545454u);  // default entry 5
    // The pixels stay at index 5 and only the palette changes. The write itself presents nothing,
    // so the old colour stays up until the next frame shows 252/0/64.
    services().palette_set_entry(5, 63, 0, 16);
    EXPECT_EQ(shown(), 0x545454u);
    host->frame();
    EXPECT_EQ(shown(), 0xfc0040u);
}

// Unlike the setter for one entry, this one takes whole bytes and stores them unscaled, which is
// why the copy must equal the source exactly.
TEST_F(PaletteOperations, SetReplacesThePaletteWithoutMarkingItChanged) {
    Palette p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(services().palette_set(p.data()), 1);
    EXPECT_EQ(*services().palette_changed, 0);
    Palette copy{};
    EXPECT_EQ(services().palette_copy(copy.data()), 1);
    EXPECT_EQ(copy, p);
    paint_screen8(2);  // 42, 49, 56
    // The frame shows the new colours although the changed flag was still 0 after the set.
    host->frame();
    EXPECT_EQ(shown(), 0x2a3138u);
    EXPECT_EQ(services().palette_set(nullptr), 0);
    EXPECT_EQ(services().palette_copy(nullptr), 0);
    EXPECT_EQ(services().palette_get(nullptr), 0);
}

TEST_F(PaletteOperations, RemapGoesToTheFirstEntryOfTheSameColourAndLeavesIndexZero) {
    // The current palette in 6-bit terms, with entry 0 white: index 0 still maps to itself.
    Palette six_bit{};
    // Dividing by 4 takes a stored byte back to the 6-bit scale that the remap builder reads, for
    // example 252 to 63.
    for (std::size_t i = 0; i < six_bit.size(); ++i) six_bit[i] = current()[i] / 4;
    // Without the special case for index 0, white would send it to entry 15, as the nearest-colour
    // search does for 63, 63, 63.
    six_bit[0] = six_bit[1] = six_bit[2] = 63;
    EXPECT_EQ(services().palette_remap_build(six_bit.data()), 1);
    std::vector<std::uint8_t> remapped = remap_all();
    // These later entries have an equal colour earlier in the palette, except 255, which can never
    // be a target and goes to its nearest neighbour, 95. Index 240 is missing here because its
    // only earlier twin is entry 0, which is never a target either.
    const std::vector<std::pair<int, int>> moved = {{224, 16}, {229, 22}, {235, 73}, {244, 53}, {251, 89}, {255, 95}};
    for (int i = 0; i < 256; ++i) {
        int want = i;
        for (const auto& [from, to] : moved) want = i == from ? to : want;
        EXPECT_EQ(remapped[static_cast<std::size_t>(i)], want) << i;
    }
    EXPECT_EQ(services().palette_remap_build(nullptr), 0);
}

TEST_F(PaletteOperations, RemapTakesComponentsModulo64) {
    Palette six_bit{}, wrapped{};
    for (std::size_t i = 0; i < six_bit.size(); ++i) {
        six_bit[i] = current()[i] / 4;
        // Red gains 64, green 128 and blue 192. The largest sum is 63 + 192 = 255, so the cast to
        // a byte loses nothing.
        wrapped[i] = static_cast<std::uint8_t>(six_bit[i] + 64 * (1 + i % 3));
    }
    services().palette_remap_build(six_bit.data());
    // The first result is copied out here because the next build replaces the table.
    const std::vector<std::uint8_t> plain = remap_all();
    services().palette_remap_build(wrapped.data());
    EXPECT_EQ(remap_all(), plain);
}

// Without the PALETTE table every palette slot gives 0 and writes nothing, not even the remap table.
TEST_F(PaletteOperations, AtSixteenAndThirtyTwoBitsThePaletteSlotsGiveZero) {
    Palette six_bit{};
    // The palette has to be read before the first mode set below, since it can only be fetched
    // while the screen is 8 bits deep.
    for (std::size_t i = 0; i < six_bit.size(); ++i) six_bit[i] = current()[i] / 4;
    ASSERT_EQ(services().palette_remap_build(six_bit.data()), 1);
    for (const std::int32_t depth : {16, 32}) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(call("mode_set", 320, 200, depth), 1);
        GraphicsServices& s = services();
        const Palette white = [] {
            Palette p;
            p.fill(63);
            return p;
        }();
        EXPECT_EQ(s.palette_set_entry(1, 2, 3, 4), 0);
        EXPECT_EQ(s.palette_find_nearest(0, 0, 0), 0);
        EXPECT_EQ(s.palette_remap_build(white.data()), 0);
        // Had the all-white palette been accepted, index 100 would now go to 15. The remap still
        // runs at this depth because it works on an 8-bit graphic of its own.
        EXPECT_EQ(remap_all()[100], 100);
        std::uint8_t sentinel = 0;
        // A known address that is not null shows whether the failed call wrote to the pointer.
        std::uint8_t* out = &sentinel;
        EXPECT_EQ(s.palette_get(&out), 0);
        EXPECT_EQ(out, &sentinel);
        EXPECT_EQ(s.palette_set(white.data()), 0);
        Palette buffer{};
        buffer.fill(9);
        EXPECT_EQ(s.palette_copy(buffer.data()), 0);
        EXPECT_EQ(buffer[0], 9);
        EXPECT_EQ(*s.palette_changed, 0);
    }
}

TEST_F(PaletteOperations, AProgramsPaletteDoesNotSurviveADeeperScreen) {
    services().palette_set_entry(1, 10, 10, 10);
    // The detour through 32 bits drops the 40, 40, 40 just stored, and the return to 8 bits brings
    // back the default entry.
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    ASSERT_EQ(call("mode_set", 320, 200, 8), 1);
    EXPECT_EQ(entry(1), (std::array<std::uint8_t, 3>{16, 16, 16}));
}

// The counterpart to the test above: with no deeper mode in between, 10 times 4 is still there
// after the resize.
TEST_F(PaletteOperations, ANewSizeAtEightBitsKeepsThePalette) {
    services().palette_set_entry(1, 10, 10, 10);
    ASSERT_EQ(call("mode_set", 640, 480, 8), 1);
    EXPECT_EQ(entry(1), (std::array<std::uint8_t, 3>{40, 40, 40}));
}

// The picture is always presented from 32-bit memory, so the desktop's own depth must not matter.
TEST(PaletteVideoTable, AnEightBitScreenShowsItsColoursOnAnyDesktop) {
    for (const std::int32_t desktop : {8, 16, 24, 32}) {
        SCOPED_TRACE(desktop);
        // The desktop depth is set before the host is built from these options, so each depth
        // needs a host of its own instead of the fixture's.
        host::Options options = test_options();
        options.desktop_depth = desktop;
        host::Host host(options);
        host.load(module_name);
        host.start();
        // These frames let the start fade run out, which would otherwise darken the colour that is
        // checked.
        for (int i = 0; i < 20; ++i) host.frame();
        auto& s = *static_cast<GraphicsServices*>(host.api().graphics_services);
        s.bitmap_clear(s.screen, 15, 0);
        host.global<std::int32_t>("restore_type") = -1;
        host.frame();
        const auto& shown = dynamic_cast<display::MemoryDisplay&>(host.display()).last_presented();
        EXPECT_EQ(shown.at(0, 0) & 0xffffffu, 0xfcfcfcu);
    }
}

using ColourPacking = Palettes;

// The slots are null at this depth, so a caller must know the screen is deeper before calling
// through them.
TEST_F(ColourPacking, EightBitScreensHaveNoPacking) {
    const GraphicsServices& s = services();
    EXPECT_EQ(s.colour_pack_rgb, nullptr);
    EXPECT_EQ(s.colour_pack_rgbx, nullptr);
    EXPECT_EQ(s.colour_pack_rgba, nullptr);
    EXPECT_EQ(s.colour_unpack_rgb, nullptr);
    EXPECT_EQ(s.colour_unpack_rgba, nullptr);
}

TEST_F(ColourPacking, SixteenBitsPackFiveSixFive) {
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    const GraphicsServices& s = services();
    // Components are clamped, not wrapped: 300 becomes 255 and fills the five red bits, -5 becomes
    // 0, and 128 loses its low three bits to give 16, or 0x10.
    EXPECT_EQ(s.colour_pack_rgb(300, -5, 128), 0xf810u);
    EXPECT_EQ(s.colour_pack_rgb(255, 255, 255), 0xffffu);
    // 8, 4 and 8 are the smallest values that survive the dropped bits, so each field holds
    // exactly 1.
    EXPECT_EQ(s.colour_pack_rgbx(8, 4, 8), 0x0821u);
    EXPECT_EQ(s.colour_pack_rgba(255, 0, 0, 0), 0xf800u);  // the alpha is ignored
    std::int32_t r = -1, g = -1, b = -1, a = -1;
    EXPECT_EQ(s.colour_unpack_rgb(0xffff, &r, &g, &b), 1);
    // Unpacking shifts back without filling the low bits, so full white returns as 248, 252, 248.
    EXPECT_EQ((std::array{r, g, b}), (std::array{248, 252, 248}));
    EXPECT_EQ(s.colour_unpack_rgba(0x0821, &r, &g, &b, &a), 1);
    EXPECT_EQ((std::array{r, g, b, a}), (std::array{8, 4, 8, -1}));  // the alpha stays as it was
    // Null outputs are skipped. Green still held 4 from the call before, so the 0 proves it was
    // written.
    EXPECT_EQ(s.colour_unpack_rgb(0xf800, nullptr, &g, nullptr), 1);
    EXPECT_EQ(g, 0);
}

TEST_F(ColourPacking, ThirtyTwoBitsPackBytes) {
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    const GraphicsServices& s = services();
    EXPECT_EQ(s.colour_pack_rgb(1, 2, 3), 0x00010203u);
    // This variant sets the top byte to 0xff, while the plain one above leaves it 0.
    EXPECT_EQ(s.colour_pack_rgbx(1, 2, 3), 0xff010203u);
    EXPECT_EQ(s.colour_pack_rgba(1, 2, 3, 4), 0x04010203u);
    // Alpha is clamped like the colours: 256 and INT_MAX become 255, -1 and INT_MIN become 0.
    EXPECT_EQ(s.colour_pack_rgba(256, -1, INT_MAX, INT_MIN), 0x00ff00ffu);
    std::int32_t r = -1, g = -1, b = -1, a = -1;
    // The top byte has its high bit set, and the alpha must still come out as 128, not as a
    // negative number.
    EXPECT_EQ(s.colour_unpack_rgba(0x80fe7f01, &r, &g, &b, &a), 1);
    EXPECT_EQ((std::array{r, g, b, a}), (std::array{254, 127, 1, 128}));
    EXPECT_EQ(s.colour_unpack_rgb(0x04010203, &r, nullptr, nullptr), 1);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s.colour_unpack_rgba(0x04010203, nullptr, nullptr, nullptr, &a), 1);
    EXPECT_EQ(a, 4);
}

}  // namespace
}  // namespace qzv::test::graphics2d
