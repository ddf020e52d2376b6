// Draw objects as a game program uses them: their ids, the functions that change one or all of them, what they
// report, and what real frames draw of them on the screen and on graphics at each depth.
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine_support.h"
#include "platform/display/memory_display.h"
#include "tests/support/picture_output.h"

namespace qzv::test::graphics2d {
namespace {

constexpr std::int32_t line = 1, box = 2, filled_box = 3, ellipse = 4, filled_ellipse = 5;
// Stands for an id in the functions that change objects in bulk, such as draw_delete, draw_lock
// and the draw_set_ family. The getters and draw_move refuse it as a bad id, and draw_exists
// answers 0 for it.
constexpr std::int32_t all = -1;
constexpr std::int32_t untouched = 0x55;  // what the tests paint before a frame; no object draws it

// Shared set-up: an 8-bit screen that keeps its pixels between frames, with helpers to make
// objects, paint beneath them, run a frame and read back single pixels. The helpers ask the
// services for the screen on each use, so they go on working after a mode change.
class DrawObjectsTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        at_depth(8);
    }

    // A screen of this depth that a frame does not clear, so that a test paints what lies under its objects.
    void at_depth(std::int32_t depth) {
        // An ASSERT in a helper ends the helper and not the test that called it, so a failed mode
        // change is recorded and the test body still runs on.
        ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1);
        while (host->global<std::int32_t>("fading") != 0) host->frame();
        // A mode set here does not reach the frame already run, so one more frame follows to make
        // it the previous mode as well. The reports are dropped last, so a test starts with none
        // from the set-up.
        host->global<std::int32_t>("restore_type") = -1;
        host->frame();
        host->clear_reports();
    }

    // Gives the region last, so that it can default to 0, while DRAW_NEW takes it fourth, before
    // the coordinates. Returns the new id, or INT_MIN when the object is refused.
    std::int32_t draw(std::int32_t type, std::uint32_t colour, std::int32_t alpha, std::int32_t x0, std::int32_t y0,
                      std::int32_t x1, std::int32_t y1, std::int32_t region = 0) {
        return host->call("draw_new", type, colour, alpha, region, x0, y0, x1, y1);
    }
    // The alpha that means opaque: levels run 0 to 15 at 8 bits and 0 to 255 at the deeper modes.
    // It relies on mode_depth, so a test that changes depth must go through depth() and not
    // at_depth().
    std::int32_t opaque() const { return mode_depth == 8 ? 15 : 255; }

    Bitmap& screen() { return *services().screen; }
    std::uint32_t at(std::int32_t x, std::int32_t y) { return read_pixel(screen(), x, y); }
    // What the last present showed at (x, y).
    std::uint32_t shown(std::int32_t x, std::int32_t y) {
        // The cast to a reference throws std::bad_cast if the host runs with another display. The
        // mask drops the top byte, so a shown pixel compares with a plain 0xRRGGBB value, while
        // at() gives the whole stored pixel.
        return dynamic_cast<display::MemoryDisplay&>(host->display()).last_presented().at(x, y) & 0xffffffu;
    }
    void paint(Bitmap& b, std::uint32_t value) { services().bitmap_clear(&b, value, 0); }
    // A frame over a screen and graphics painted `untouched` first.
    void frame_over(const std::vector<Bitmap*>& painted = {}) {
        // The paint survives into the frame because at_depth() set restore_type to -1. Without
        // painting afresh, pixels from an earlier frame would pass for newly drawn ones. Graphics
        // in the list must still be loaded, as they are written through their pointers.
        paint(screen(), untouched);
        for (Bitmap* b : painted) paint(*b, untouched);
        host->frame();
    }

    // Kept in step by depth(), and read by opaque(). It starts at the depth that SetUp() sets.
    std::int32_t mode_depth = 8;
};

// The depth is set by the parameterised tests through this.
class DrawAtDepth : public DrawObjectsTest {
protected:
    void depth(std::int32_t d) {
        mode_depth = d;
        at_depth(d);
    }
};

// An id is twice the record's index plus one: records 0, 1 and 2 give 1, 3 and 5.
TEST_F(DrawObjectsTest, IdsAreOddAndTheLowestFreeRecordIsTakenAgain) {
    EXPECT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 1);
    EXPECT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 3);
    EXPECT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 5);
    EXPECT_EQ(host->call("draw_delete", 3), 1);
    // Deleted in the order 3, 1, so that the next two objects tell the lowest free record from the
    // one freed last or first: they must get 1 and then 3. With 5 still in use, the next free
    // record is index 3, which gives id 7.
    EXPECT_EQ(host->call("draw_delete", 1), 1);
    EXPECT_EQ(host->call("draw_exists", 1), 0);
    EXPECT_EQ(host->call("draw_exists", 5), 1);
    EXPECT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 1);
    EXPECT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 3);
    EXPECT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 7);
    EXPECT_EQ(host->call("graphiclib_get_drawspainted"), 4);
    EXPECT_TRUE(script_errors().empty());
}

// Sixteen records hold the ids 1 to 31, so 33 is index 16, the first one past the list. After
// growth there are 32 records and the ids end at 63.
TEST_F(DrawObjectsTest, TheSeventeenthObjectGrowsTheListBySixteenRecords) {
    for (std::int32_t i = 0; i < 16; ++i) ASSERT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 2 * i + 1);
    EXPECT_EQ(host->call("draw_get_type", 33), INT_MIN);  // past the list
    // Reading the script errors also empties them, so each check below sees just what was reported
    // since the last one.
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{175, "DRAW_GET_TYPE", 1, 33}}));
    EXPECT_EQ(draw(box, 1, 15, 0, 0, 1, 1), 33);
    EXPECT_EQ(host->call("draw_get_type", 33), box);
    EXPECT_EQ(host->call("draw_get_type", 63), INT_MIN);  // in the list, not in use: the index
    EXPECT_EQ(host->call("draw_get_type", 65), INT_MIN);
    // The value reported depends on why the id failed: 63 lies in the list but is unused, so its
    // index (63 - 1) / 2 = 31 is given; 65 is past the list, so the id itself is given.
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{175, "DRAW_GET_TYPE", 1, 31}, {175, "DRAW_GET_TYPE", 1, 65}}));
}

// The last id is 2 * 65535 + 1 = 131071. One more object is refused with error 172, whose value is
// the type asked for. Deleting index 40000 makes room again, and the next object takes exactly
// that record.
TEST_F(DrawObjectsTest, TheListEndsAt65536Objects) {
    for (std::int32_t i = 0; i < 65536; ++i) ASSERT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 2 * i + 1);
    EXPECT_EQ(draw(filled_box, 1, 15, 0, 0, 1, 1), INT_MIN);
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{172, "DRAW_NEW", 1, filled_box}}));
    EXPECT_EQ(host->call("draw_delete", 2 * 40000 + 1), 1);
    EXPECT_EQ(draw(filled_box, 1, 15, 0, 0, 1, 1), 2 * 40000 + 1);
}

// Three objects in different states: one plain, one locked, one locked and fixed. The setters
// change and count locked objects; an unlocked one takes its values from the globals, so setting
// it answers 0 without an error.
TEST_F(DrawObjectsTest, BulkFunctionsCountTheObjectsThatMeetTheirCondition) {
    const std::int32_t plain = draw(line, 1, 15, 0, 0, 1, 1);
    const std::int32_t locked = draw(line, 1, 15, 0, 0, 1, 1);
    const std::int32_t fixed = draw(line, 1, 15, 0, 0, 1, 1);
    ASSERT_EQ(host->call("draw_lock", locked), 1);
    // Locking twice succeeds both times but must not count twice: the total below is 2 for the two
    // locked objects, after three calls.
    ASSERT_EQ(host->call("draw_lock", locked), 1);
    ASSERT_EQ(host->call("draw_lock", fixed), 1);
    ASSERT_EQ(host->call("draw_fix", fixed, 1), 1);
    EXPECT_EQ(host->call("graphiclib_get_drawslocked"), 2);
    EXPECT_EQ(host->call("graphiclib_get_drawsfixed"), 1);

    struct Case {
        const char* what;
        std::function<std::int32_t(host::Host&)> call;
        std::int32_t result;
    };
    // The order of the cases matters, since each works on the state the ones before it left.
    // Fixing counts changes, so a fixed object gives 0, while locking all gives 3 although two
    // were locked already. A target that holds no graphic gives 0 and no error.
    const Case cases[] = {
        {"z of all: the locked ones", [](host::Host& h) { return h.call("draw_set_z", all, 10); }, 2},
        {"z of an unlocked one", [&](host::Host& h) { return h.call("draw_set_z", plain, 10); }, 0},
        {"visible of all", [](host::Host& h) { return h.call("draw_set_visible", all, 256); }, 2},
        {"region of all", [](host::Host& h) { return h.call("draw_set_region", all, 0); }, 2},
        {"colour of all", [](host::Host& h) { return h.call("draw_set_color", all, std::uint32_t{7}); }, 2},
        {"alpha of all", [](host::Host& h) { return h.call("draw_set_alpha", all, 9); }, 2},
        {"target of all", [](host::Host& h) { return h.call("draw_set_target", all, 0, 0); }, 2},
        {"a target with no graphic", [](host::Host& h) { return h.call("draw_set_target", all, 0, 1000); }, 0},
        {"a library's graph 0", [](host::Host& h) { return h.call("draw_set_target", all, 1, 0); }, 0},
        {"fixing all changes the unfixed", [](host::Host& h) { return h.call("draw_fix", all, 1); }, 2},
        {"unfixing one", [&](host::Host& h) { return h.call("draw_fix", plain, 0); }, 1},
        {"fixing a fixed one", [&](host::Host& h) { return h.call("draw_fix", fixed, 1); }, 0},
        {"locking all", [](host::Host& h) { return h.call("draw_lock", all); }, 3},
        {"unlocking one", [&](host::Host& h) { return h.call("draw_unlock", locked); }, 1},
        {"deleting all leaves the fixed", [](host::Host& h) { return h.call("draw_delete", all); }, 1},
    };
    // By the delete, the plain object has been fixed and unfixed again while the other two are
    // fixed, so one object goes.
    for (const Case& c : cases) EXPECT_EQ(c.call(*host), c.result) << c.what;
    EXPECT_TRUE(script_errors().empty());

    // The object was unlocked after its z was set, yet the getter still gives the stored 10.
    EXPECT_EQ(host->call("draw_get_z", locked), 10);
    EXPECT_EQ(host->call("draw_get_z", plain), INT_MIN);  // deleted
    // Drops the error that asking for the deleted object left behind, so that the check at the end
    // starts from nothing.
    script_errors();
    EXPECT_EQ(host->call("draw_get_visible", fixed), 0);  // 256 keeps its low byte
    EXPECT_EQ(host->call("draw_get_color", fixed), 7);
    EXPECT_EQ(host->call("draw_get_alpha", fixed), 9);
    EXPECT_EQ(host->call("draw_is_locked", fixed), 1);
    EXPECT_EQ(host->call("draw_is_fixed", fixed), 1);
    EXPECT_EQ(host->call("graphiclib_get_drawspainted"), 2);
    // Three were locked; unlocking one and deleting the plain one, itself locked by then, leaves
    // 1. A delete must therefore lower the locked count too.
    EXPECT_EQ(host->call("graphiclib_get_drawslocked"), 1);
    EXPECT_EQ(host->call("graphiclib_get_drawsfixed"), 2);
    EXPECT_EQ(host->call("draw_fix", all, 0), 2);
    EXPECT_EQ(host->call("draw_delete", all), 2);
    EXPECT_EQ(host->call("graphiclib_get_drawslocked"), 0);
    EXPECT_EQ(host->call("draw_lock", all), 0);  // nothing left
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(DrawObjectsTest, GettersGiveTheFieldsAndTheExtentsCountBothEnds) {
    // The second y is smaller than the first on purpose: the ends come back as given, not sorted,
    // and the height is |2 - 5| + 1 = 4. The width is 10 - (-10) + 1 = 21.
    const std::int32_t id = draw(ellipse, 12, 6, -10, 5, 10, 2);
    EXPECT_EQ(host->call("draw_get_type", id), ellipse);
    EXPECT_EQ(host->call("draw_get_color", id), 12);
    EXPECT_EQ(host->call("draw_get_alpha", id), 6);
    EXPECT_EQ(host->call("draw_get_region", id), 0);
    EXPECT_EQ(host->call("draw_get_z", id), -255);  // draw_z as it was made
    EXPECT_EQ(host->call("draw_get_visible", id), 1);
    EXPECT_EQ(host->call("draw_is_locked", id), 0);
    EXPECT_EQ(host->call("draw_get_x0", id), -10);
    EXPECT_EQ(host->call("draw_get_y0", id), 5);
    EXPECT_EQ(host->call("draw_get_x1", id), 10);
    EXPECT_EQ(host->call("draw_get_y1", id), 2);
    EXPECT_EQ(host->call("draw_get_width", id), 21);
    EXPECT_EQ(host->call("draw_get_height", id), 4);
    // The short form of draw_move, an id and four coordinates, leaves colour and alpha alone. This
    // span is the widest possible, 2^32 columns, and the getter must stop at INT_MAX instead of
    // wrapping round to 0.
    ASSERT_EQ(host->call("draw_move", id, INT_MIN, 0, INT_MAX, 0), 1);
    EXPECT_EQ(host->call("draw_get_width", id), INT_MAX);  // 2^32 does not fit
    EXPECT_EQ(host->call("draw_get_height", id), 1);

    // The host hands out memory by a 32-bit address, which the test also reads directly as four
    // ints. They start at 7 so that a word left unwritten can be told from one that was filled.
    const std::uint32_t boxes = host->allocate(4 * sizeof(std::int32_t));
    auto* words = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(boxes));
    const std::array<std::int32_t, 4> before{7, 7, 7, 7};
    std::copy(before.begin(), before.end(), words);
    // The longer form, here under the older name, takes colour 3 and alpha 4 before the
    // coordinates.
    ASSERT_EQ(host->call("move_draw", id, 3, 4, 1, 2, 3, 4), 1);
    // A null pointer skips that coordinate: y0 is not wanted, so the second word keeps its 7. The
    // offsets 8 and 12 are the third and fourth ints.
    EXPECT_EQ(host->call("draw_get_box", id, host::Pointer{"IP", boxes}, host::Pointer{"IP", 0},
                         host::Pointer{"IP", boxes + 8}, host::Pointer{"IP", boxes + 12}),
              1);
    EXPECT_THAT(std::vector<std::int32_t>(words, words + 4), testing::ElementsAre(1, 7, 3, 4));
    EXPECT_EQ(host->call("draw_get_color", id), 3);
    EXPECT_EQ(host->call("draw_get_alpha", id), 4);
    EXPECT_TRUE(script_errors().empty());
}

// One object exists in a list of sixteen records, so id 3 is in the list but unused, and 33 is
// past it. Each bad call returns INT_MIN and leaves exactly one error, which names the function,
// the argument's position and the value.
TEST_F(DrawObjectsTest, BadArgumentsAreReportedUnderTheCurrentNames) {
    ASSERT_EQ(draw(line, 1, 15, 0, 0, 1, 1), 1);
    using H = host::Host;
    struct Case {
        const char* what;
        std::function<std::int32_t(H&)> call;
        Reported expected;
    };
    // Some cases hold two bad arguments to fix the order of the checks: the id comes before the
    // colour or alpha, and the colour before the alpha. An even, zero, negative or too large id is
    // reported as it is, an unused one by its index: id 7 gives 3. An older name is reported under
    // the newer one, and the colour getter reports an unused record under a name of its own.
    const Case cases[] = {
        {"type 0", [](H& h) { return h.call("draw_new", 0, 1u, 15, 0, 0, 0, 1, 1); }, {173, "DRAW_NEW", 1, 0}},
        {"type 6", [](H& h) { return h.call("draw_new", 6, 1u, 15, 0, 0, 0, 1, 1); }, {173, "DRAW_NEW", 1, 6}},
        {"colour past the palette, before the alpha",
         [](H& h) { return h.call("draw_new", 1, 256u, 16, 0, 0, 0, 1, 1); },
         {154, "DRAW_NEW", 2, 256}},
        {"alpha 16", [](H& h) { return h.call("draw_new", 1, 1u, 16, 0, 0, 0, 1, 1); }, {174, "DRAW_NEW", 3, 16}},
        {"alpha -1", [](H& h) { return h.call("draw_new", 1, 1u, -1, 0, 0, 0, 1, 1); }, {174, "DRAW_NEW", 3, -1}},
        {"undefined region", [](H& h) { return h.call("draw_new", 1, 1u, 0, 1, 0, 0, 1, 1); }, {108, "DRAW_NEW", 4, 1}},
        {"region past the list",
         [](H& h) { return h.call("draw_new", 1, 1u, 0, 1 << 20, 0, 0, 1, 1); },
         {108, "DRAW_NEW", 4, 1 << 20}},
        {"region -1", [](H& h) { return h.call("draw_new", 1, 1u, 0, -1, 0, 0, 1, 1); }, {108, "DRAW_NEW", 4, -1}},
        {"older name", [](H& h) { return h.call("draw", 9, 1, 15, 0, 0, 0, 1, 1); }, {173, "DRAW_NEW", 1, 9}},
        {"move of all", [](H& h) { return h.call("draw_move", -1, 0, 0, 1, 1); }, {175, "DRAW_MOVE", 1, -1}},
        {"move of an even id", [](H& h) { return h.call("draw_move", 2, 0, 0, 1, 1); }, {175, "DRAW_MOVE", 1, 2}},
        {"move of an unused record", [](H& h) { return h.call("draw_move", 3, 0, 0, 1, 1); }, {175, "DRAW_MOVE", 1, 1}},
        {"move with a colour past the palette",
         [](H& h) { return h.call("draw_move", 1, 256u, 15, 0, 0, 1, 1); },
         {154, "DRAW_MOVE", 2, 256}},
        {"move, older name", [](H& h) { return h.call("move_draw", 1, 1, 99, 0, 0, 1, 1); }, {174, "DRAW_MOVE", 3, 99}},
        {"the id before the colour",
         [](H& h) { return h.call("draw_move", 33, 256u, 15, 0, 0, 1, 1); },
         {175, "DRAW_MOVE", 1, 33}},
        {"delete below -1", [](H& h) { return h.call("draw_delete", -3); }, {175, "DRAW_DELETE", 1, -3}},
        {"delete id 0", [](H& h) { return h.call("draw_delete", 0); }, {175, "DRAW_DELETE", 1, 0}},
        {"delete past the list", [](H& h) { return h.call("draw_delete", 33); }, {175, "DRAW_DELETE", 1, 33}},
        {"delete, older name", [](H& h) { return h.call("delete_draw", 5); }, {175, "DRAW_DELETE", 1, 2}},
        {"fix of an unused record", [](H& h) { return h.call("draw_fix", 7, 1); }, {175, "DRAW_FIX", 1, 3}},
        {"a getter of all", [](H& h) { return h.call("draw_get_x0", -1); }, {175, "DRAW_GET_X0", 1, -1}},
        {"colour of a bad id", [](H& h) { return h.call("draw_get_color", 2); }, {175, "DRAW_GET_COLOR", 1, 2}},
        {"colour of an unused record", [](H& h) { return h.call("draw_get_color", 3); }, {175, "GET_DRAW_COLOR", 1, 1}},
        {"set alpha", [](H& h) { return h.call("draw_set_alpha", -1, 16); }, {174, "DRAW_SET_ALPHA", 2, 16}},
        {"set colour", [](H& h) { return h.call("draw_set_color", -1, 300u); }, {154, "DRAW_SET_COLOR", 2, 300}},
        {"set region", [](H& h) { return h.call("draw_set_region", -1, 5); }, {108, "DRAW_SET_REGION", 2, 5}},
        {"set on an unused record", [](H& h) { return h.call("draw_set_z", 3, 0); }, {175, "DRAW_SET_Z", 1, 1}},
        {"the id before the value",
         [](H& h) { return h.call("draw_set_alpha", 2, 16); },
         {175, "DRAW_SET_ALPHA", 1, 2}},
        {"target file past the list",
         [](H& h) { return h.call("draw_set_target", -1, 4, 0); },
         {109, "DRAW_SET_TARGET", 2, 4}},
        {"target graph below 0",
         [](H& h) { return h.call("draw_set_target", -1, 0, -1); },
         {110, "DRAW_SET_TARGET", 3, -1}},
        {"target graph past the primary library",
         [](H& h) { return h.call("draw_set_target", 1, 1, 1 << 20); },
         {110, "DRAW_SET_TARGET", 3, 1 << 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(*host), INT_MIN) << c.what;
        // Compared after each call, so an error left by one case cannot be taken for the next
        // one's.
        EXPECT_EQ(script_errors(), std::vector<Reported>{c.expected}) << c.what;
    }
    // Asking whether an object exists is not an error, whatever the id: even, -1 and unused ids
    // answer 0. A fix state other than 0 or 1 is refused with INT_MIN, also without a report.
    EXPECT_EQ(host->call("draw_exists", 2), 0);
    EXPECT_EQ(host->call("draw_exists", -1), 0);
    EXPECT_EQ(host->call("draw_exists", 3), 0);
    EXPECT_EQ(host->call("draw_fix", 1, 2), INT_MIN);
    EXPECT_TRUE(script_errors().empty());
    // The refused draws made no object, so the one from the start is alone.
    EXPECT_EQ(host->call("graphiclib_get_drawspainted"), 1);
}

// At 16 bits a colour must fit 0xffff and an alpha must lie in 0 to 255; at 32 bits any colour is
// taken.
TEST_F(DrawAtDepth, DeeperScreensRefuseSilentlyAndDoNotCheckA32BitColour) {
    depth(16);
    EXPECT_EQ(draw(line, 0x10000, 255, 0, 0, 1, 1), INT_MIN);
    EXPECT_EQ(draw(line, 0xffff, 256, 0, 0, 1, 1), INT_MIN);
    EXPECT_EQ(draw(line, 0x100, 16, 0, 0, 1, 1), 1);  // the 8-bit limits do not hold
    // A bad value gives INT_MIN even though no object is locked, so the value is checked before
    // the objects are walked. Otherwise the answer would be a count of 0.
    EXPECT_EQ(host->call("draw_set_color", all, 0x10000u), INT_MIN);
    EXPECT_EQ(host->call("draw_set_alpha", all, -1), INT_MIN);
    depth(32);
    // Id 3 and not 1: the object made at 16 bits outlives the change of mode and keeps its record.
    // The colour then reads back as -1, the same 32 bits as a signed number.
    EXPECT_EQ(draw(line, 0xffffffff, 0, 0, 0, 1, 1), 3);
    EXPECT_EQ(host->call("draw_get_color", 3), -1);
    EXPECT_TRUE(script_errors().empty());
}

// What one object of each type draws, opaque, on the screen of each depth.
TEST_F(DrawAtDepth, EachTypeDrawsItsShapeOpaqueAtEachDepth) {
    for (const auto& [d, colour] : {std::pair{8, 0x2au}, {16, 0xf81fu}, {32, 0x00ff8040u}}) {
        // The depth comes first because opaque() depends on it. Objects outlive the mode change,
        // so those of the last round are deleted before new ones are made.
        depth(d);
        host->call("draw_delete", all);
        draw(line, colour, opaque(), 10, 10, 20, 10);
        draw(box, colour, opaque(), 30, 30, 40, 40);
        draw(filled_box, colour, opaque(), 50, 30, 60, 40);
        draw(ellipse, colour, opaque(), 70, 30, 80, 40);
        draw(filled_ellipse, colour, opaque(), 90, 30, 100, 40);
        frame_over();
        struct Point {
            std::int32_t x, y;
            std::uint32_t value;
        };
        // Both ends of a shape are part of it, so the line reaches x = 20 and stops before 21. The
        // middles of the box and the ellipse stay empty, and (90, 30) is a corner of the filled
        // ellipse's rectangle, which the curve does not touch.
        for (const Point& p : {Point{10, 10, colour},
                               {20, 10, colour},
                               {21, 10, untouched},
                               {15, 11, untouched},
                               {30, 35, colour},
                               {35, 35, untouched},
                               {55, 35, colour},
                               {61, 35, untouched},
                               {75, 30, colour},
                               {75, 35, untouched},
                               {95, 35, colour},
                               {90, 30, untouched}}) {
            EXPECT_EQ(at(p.x, p.y), p.value) << d << " bits at " << p.x << ", " << p.y;
        }
    }
    EXPECT_TRUE(script_errors().empty());
}

// Translucency blends by the depth's rule; the screen and a graphic of the screen's depth take it alike.
TEST_F(DrawAtDepth, TranslucentObjectsBlendOnTheScreenAndOnAGraphic) {
    struct Case {
        std::int32_t depth;
        std::uint32_t under, colour;
        std::int32_t alpha;
        std::uint32_t blended;
    };
    // Each channel is (colour * alpha + under * (256 - alpha)) / 256, cut down: 31 * 128 / 256
    // gives 15, hence 0x780f, and 255 * 128 / 256 gives 127. The top byte comes out 0. A colour
    // over itself must not lose a step to rounding. Alpha 255 counts as opaque, since the formula
    // would give 254 for white over black.
    for (const Case& c : {Case{16, 0x001f, 0xf800, 128, 0x780f},
                          {16, 0x001f, 0xf800, 0, 0x001f},
                          {32, 0xff000000, 0xff0000ff, 128, 0x0000007f},
                          {32, 0x00204060, 0x00204060, 254, 0x00204060},
                          {32, 0x00000000, 0x00ffffff, 255, 0x00ffffff}}) {
        depth(c.depth);
        host->call("draw_delete", all);
        Bitmap* g = graphic(1000, 8, 8);
        // Two equal objects, id 1 for the screen and id 3 for the graphic. The second must be
        // locked before its target is set, as an unlocked object follows the global target.
        draw(filled_box, c.colour, c.alpha, 1, 1, 4, 4);
        ASSERT_EQ(host->call("draw_lock", draw(filled_box, c.colour, c.alpha, 1, 1, 4, 4)), 1);
        ASSERT_EQ(host->call("draw_set_target", 3, 0, 1000), 1);
        paint(screen(), c.under);
        paint(*g, c.under);
        host->frame();
        EXPECT_EQ(at(2, 2), c.blended) << c.depth << " bits, alpha " << c.alpha;
        EXPECT_EQ(read_pixel(*g, 2, 2), c.blended) << c.depth << " bits, alpha " << c.alpha;
        EXPECT_EQ(at(5, 5), c.under);
        // Frees number 1000 so that the next round can load a graphic there for its own depth.
        ASSERT_EQ(host->call("map_unload", 1000), 1);
    }
}

// An 8-bit palette where the mean of black and white is nearest to one grey entry, and every other entry is far
// from both.
std::array<std::uint8_t, 768> palette_with_grey_at(std::int32_t grey) {
    // Entries start black, then get full blue. Entry 0 goes back to black and entry 1 becomes
    // white, 252 being the top level here. The grey is written last and must not be entry 0 or 1,
    // or it would replace an end of the blend. The mean is 126 per channel: the grey at 124 is 2
    // away, black, white and blue 126.
    std::array<std::uint8_t, 768> p{};
    for (std::size_t i = 0; i < 256; ++i) p[i * 3 + 2] = 252;  // blue
    p[0] = p[1] = p[2] = 0;
    p[3] = p[4] = p[5] = 252;
    for (std::size_t k = 0; k < 3; ++k) p[static_cast<std::size_t>(grey) * 3 + k] = 124;
    return p;
}

// White, entry 1, at level 7 over black, entry 0, must give the index of the grey entry. The grey
// sits at 2 in the first palette and at 3 in the second, so the resulting pixel tells which
// palette the blend used.
TEST_F(DrawObjectsTest, EightBitTranslucencyWalksTheGhostTableOfThePaletteOfTheMoment) {
    const auto first = palette_with_grey_at(2);
    ASSERT_EQ(services().palette_set(first.data()), 1);
    Bitmap* g = graphic(1000, 8, 8);
    draw(filled_box, 1, 7, 0, 0, 3, 3);  // level 7: one look-up, halfway
    ASSERT_EQ(host->call("draw_lock", draw(filled_box, 1, 7, 0, 0, 3, 3)), 1);
    ASSERT_EQ(host->call("draw_set_target", 3, 0, 1000), 1);
    draw(filled_box, 1, 15, 10, 0, 13, 3);  // opaque
    paint(screen(), 0);
    paint(*g, 0);
    host->frame();
    EXPECT_EQ(at(1, 1), 2u);
    EXPECT_EQ(read_pixel(*g, 1, 1), 2u);
    // An opaque object stores its index as it is, without a blend.
    EXPECT_EQ(at(11, 1), 1u);

    const auto second = palette_with_grey_at(3);
    ASSERT_EQ(services().palette_set(second.data()), 1);
    // The frame does not clear the screen, so the last result is still there and would be blended
    // over again without this.
    paint(screen(), 0);
    host->frame();
    EXPECT_EQ(at(1, 1), 3u);
    // Over the colour itself nothing changes.
    paint(screen(), 1);
    host->frame();
    EXPECT_EQ(at(1, 1), 1u);
}

TEST_F(DrawObjectsTest, ARegionClipsAnObjectAndOneWhollyOutsideItIsNotDrawn) {
    ASSERT_EQ(host->call("region_define", 1, 10, 10, 20, 5), 1);  // columns 10 .. 29, rows 10 .. 14
    draw(line, 9, 15, 0, 12, 100, 12, 1);
    draw(filled_box, 9, 15, 0, 0, 100, 100, 1);
    const std::int32_t outside = draw(filled_box, 7, 15, 40, 40, 50, 50, 1);
    draw(filled_box, 8, 15, 300, 190, 400, 400);  // region 0: cut to the screen
    frame_over();
    EXPECT_EQ(at(9, 12), static_cast<std::uint32_t>(untouched));
    // The checks sit on both sides of the region's edges: columns 10 and 29 are in and 9 and 30
    // are out, row 14 is in and 15 is out.
    EXPECT_EQ(at(10, 10), 9u);
    EXPECT_EQ(at(29, 14), 9u);
    EXPECT_EQ(at(30, 12), static_cast<std::uint32_t>(untouched));
    EXPECT_EQ(at(10, 15), static_cast<std::uint32_t>(untouched));
    EXPECT_EQ(at(45, 45), static_cast<std::uint32_t>(untouched));
    EXPECT_EQ(at(319, 199), 8u);
    // Moved into the region, it shows.
    ASSERT_EQ(host->call("draw_move", outside, 12, 11, 13, 11), 1);
    frame_over();
    // This pixel also lies in the filled box of colour 9. The moved object stands later in the
    // list at equal z, so it shows on top.
    EXPECT_EQ(at(12, 11), 7u);
}

TEST_F(DrawObjectsTest, UnlockedObjectsFollowTheGlobalsEachFrameAndLockedOnesKeepTheirOwn) {
    Bitmap* g = graphic(1000, 20, 20);
    // The boxes overlap at (7, 7), which tells which of them is on top; (2, 2) belongs to the
    // unlocked one alone and (12, 12) to the locked one alone.
    const std::int32_t unlocked = draw(filled_box, 5, 15, 0, 0, 9, 9);
    const std::int32_t locked = draw(filled_box, 6, 15, 5, 5, 14, 14);
    ASSERT_EQ(host->call("draw_lock", locked), 1);
    // Equal z keeps the order of the list; a higher z is drawn first, under the others.
    frame_over({g});
    EXPECT_EQ(at(7, 7), 6u);
    ASSERT_EQ(host->call("draw_set_z", locked, 10), 1);
    frame_over({g});
    EXPECT_EQ(at(7, 7), 5u);
    // The object that is not locked takes z 20 from the global, above the locked one's 10, so it
    // is drawn first and ends up underneath.
    host->global<std::int32_t>("draw_z") = 20;
    frame_over({g});
    EXPECT_EQ(at(7, 7), 6u);

    host->global<std::int32_t>("draw_target_graph") = 1000;
    frame_over({g});
    EXPECT_EQ(at(2, 2), static_cast<std::uint32_t>(untouched));
    EXPECT_EQ(read_pixel(*g, 2, 2), 5u);
    // The locked object keeps the screen as its target while the unlocked one moves to the
    // graphic.
    EXPECT_EQ(at(12, 12), 6u);
    host->global<std::int32_t>("draw_target_graph") = 1001;  // nothing there
    frame_over({g});
    // A target that cannot be found means the object is not drawn at all: it does not fall back to
    // the screen or stay on its last graphic.
    EXPECT_EQ(read_pixel(*g, 2, 2), static_cast<std::uint32_t>(untouched));
    EXPECT_EQ(at(2, 2), static_cast<std::uint32_t>(untouched));
    host->global<std::int32_t>("draw_target_file") = 1;  // a library's graph 0, and then one past the list
    host->global<std::int32_t>("draw_target_graph") = 0;
    frame_over({g});
    EXPECT_EQ(at(2, 2), static_cast<std::uint32_t>(untouched));
    host->global<std::int32_t>("draw_target_file") = 4;
    frame_over({g});
    EXPECT_EQ(at(2, 2), static_cast<std::uint32_t>(untouched));
    // File 0 with graph 0 is the screen again, so the checks below test visibility and not a
    // missing target.
    host->global<std::int32_t>("draw_target_file") = 0;

    host->global<std::int32_t>("draw_visible") = 0;
    frame_over({g});
    EXPECT_EQ(at(2, 2), static_cast<std::uint32_t>(untouched));
    EXPECT_EQ(at(12, 12), 6u);
    host->global<std::int32_t>("draw_visible") = 1;
    ASSERT_EQ(host->call("draw_set_visible", locked, 256), 1);  // its low byte: hidden
    ASSERT_EQ(host->call("draw_set_visible", unlocked, 0), 0);  // not locked: unchanged
    frame_over({g});
    EXPECT_EQ(at(2, 2), 5u);
    EXPECT_EQ(at(12, 12), static_cast<std::uint32_t>(untouched));
}

TEST_F(DrawObjectsTest, ALockedObjectFindsItsTargetGraphicEachFrame) {
    Bitmap* g = graphic(1000, 8, 8);
    const std::int32_t id = draw(filled_box, 4, 15, 0, 0, 3, 3);
    ASSERT_EQ(host->call("draw_lock", id), 1);
    ASSERT_EQ(host->call("draw_set_target", id, 0, 1000), 1);
    frame_over({g});
    EXPECT_EQ(read_pixel(*g, 1, 1), 4u);
    EXPECT_EQ(at(1, 1), static_cast<std::uint32_t>(untouched));
    ASSERT_EQ(host->call("map_unload", 1000), 1);
    // Runs without a list, because the graphic behind g has been unloaded and may not be painted
    // through that pointer.
    frame_over();  // nothing to draw into
    EXPECT_EQ(at(1, 1), static_cast<std::uint32_t>(untouched));
    // A graphic elsewhere, likely where the old one stood, and a new one at the target's place.
    Bitmap* elsewhere = graphic(1001, 8, 8);
    Bitmap* again = graphic(1000, 8, 8);
    frame_over({elsewhere, again});
    // The target is kept as a number and looked up in each frame. Had the object held on to the
    // first graphic, the new one at 1000 would stay unpainted.
    EXPECT_EQ(read_pixel(*again, 1, 1), 4u);
    EXPECT_EQ(read_pixel(*elsewhere, 1, 1), static_cast<std::uint32_t>(untouched));
    EXPECT_TRUE(script_errors().empty());
}

TEST_F(DrawAtDepth, ALockedObjectOnTheScreenFollowsTheScreenADepthChangeMakes) {
    depth(32);
    const std::int32_t id = draw(filled_box, 0x00123456, 255, 0, 0, 3, 3);
    ASSERT_EQ(host->call("draw_lock", id), 1);
    frame_over();
    EXPECT_EQ(at(1, 1), 0x00123456u);
    depth(16);
    frame_over();
    EXPECT_EQ(screen().depth, 16);
    // The low sixteen bits of 0x00123456 are stored as they are; the channels are not converted to
    // the 16-bit layout.
    EXPECT_EQ(at(1, 1), 0x3456u);  // the colour kept, cut to the pixel
}

// A graphic made at another depth than the screen's: an opaque object stores by the graphic's own depth, a
// translucent one, which blends by the screen's rule, leaves it alone.
TEST_F(DrawAtDepth, OnAGraphicOfAnotherDepthOnlyOpaqueObjectsDraw) {
    depth(16);
    GraphicsServices& s = services();
    Bitmap* deep = s.bitmap_new(bitmap_type, 8, 8, 32, 1);
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(s.primary_map_store(0, 1000, deep), 1);
    Bitmap* shallow = s.bitmap_new(bitmap_type, 8, 8, 8, 1);
    ASSERT_EQ(s.primary_map_store(0, 1001, shallow), 1);
    // Both objects below stay unlocked, so this one global sends them to the 32-bit graphic, and
    // changing it later sends them to the 8-bit one.
    host->global<std::int32_t>("draw_target_graph") = 1000;
    draw(filled_box, 0xf800, 255, 0, 0, 1, 1);
    draw(filled_box, 0xf800, 128, 4, 4, 5, 5);
    frame_over({deep});
    // The 16-bit value is stored unchanged in the 32-bit pixel, with no conversion of its
    // channels.
    EXPECT_EQ(read_pixel(*deep, 0, 0), 0xf800u);
    EXPECT_EQ(read_pixel(*deep, 4, 4), static_cast<std::uint32_t>(untouched));
    host->global<std::int32_t>("draw_target_graph") = 1001;
    frame_over({shallow});
    // 0xf800 cut to a byte is 0, which differs from the painted 0x55 and so still proves that the
    // object was drawn.
    EXPECT_EQ(read_pixel(*shallow, 0, 0), 0x00u);  // the low byte
    EXPECT_EQ(read_pixel(*shallow, 4, 4), static_cast<std::uint32_t>(untouched));
}

// Under the partial modes a frame presents and then clears only its update rectangles, so an object given from
// any corner must show, and leave nothing behind when it moves.
TEST_F(DrawAtDepth, AnObjectGivenFromAnyCornerIsShownAndItsOldPlaceCleared) {
    depth(32);
    // Both settings go to 0 together, one for presenting and one for clearing, in place of the -1
    // that at_depth() left in restore_type.
    host->global<std::int32_t>("dump_type") = 0;
    host->global<std::int32_t>("restore_type") = 0;
    host->frame();  // the previous modes are now the partial ones
    struct Case {
        const char* what;
        std::int32_t type, x0, y0, x1, y1;
        std::int32_t x, y;  // a pixel that the object covers
    };
    for (const Case& c : {Case{"box in order", filled_box, 90, 90, 100, 100, 95, 95},
                          {"box from its far corner", filled_box, 200, 100, 190, 90, 195, 95},
                          {"box right to left", filled_box, 60, 10, 50, 20, 55, 15},
                          {"box bottom to top", filled_box, 10, 60, 20, 50, 15, 55},
                          {"line right to left", line, 300, 150, 250, 150, 275, 150},
                          {"line bottom to top", line, 5, 199, 5, 150, 5, 170},
                          {"ellipse from its far corner", filled_ellipse, 150, 190, 110, 160, 130, 175}}) {
        const std::int32_t id = draw(c.type, 0x00ff8040, 255, c.x0, c.y0, c.x1, c.y1);
        host->frame();
        EXPECT_EQ(at(c.x, c.y), 0x00ff8040u) << c.what;
        // The screen's bitmap alone would not reveal an update rectangle that came out empty or
        // misplaced, so what was presented is compared as well.
        EXPECT_EQ(shown(c.x, c.y), 0xff8040u) << c.what << ": shown";
        // Shrinks the object to the single pixel (0, 0), far from the tested points, so that its
        // old place has to be found and cleared while the object still exists.
        ASSERT_EQ(host->call("draw_move", id, 0, 0, 0, 0), 1);
        host->frame();
        EXPECT_EQ(at(c.x, c.y), 0u) << c.what << ": cleared";
        EXPECT_EQ(shown(c.x, c.y), 0u) << c.what << ": shown cleared";
        ASSERT_EQ(host->call("draw_delete", id), 1);
    }
}

TEST_F(DrawAtDepth, AFrameOfSeveralObjectsIsWrittenAsAPicture) {
    depth(32);
    // Columns 160 to 319 over the full height. The red box below starts at column 140, so its
    // first twenty columns are cut off.
    ASSERT_EQ(host->call("region_define", 1, 160, 0, 160, 200), 1);
    host->global<std::int32_t>("restore_type") = 1;  // cleared to black each frame
    draw(filled_box, 0x00204080, 255, 20, 20, 300, 180);
    draw(filled_ellipse, 0x00ffcc00, 160, 60, 40, 260, 160);
    draw(ellipse, 0x00ffffff, 255, 60, 40, 260, 160);
    draw(box, 0x0000ff00, 255, 10, 10, 309, 189);
    draw(filled_box, 0x00ff0000, 96, 140, 90, 320, 200, 1);
    for (std::int32_t k = 0; k < 8; ++k) draw(line, 0x00ffffff, 200, 0, k * 25, 319, 199 - k * 25);
    host->frame();
    EXPECT_EQ(at(5, 0), 0u);
    // 255 * 200 / 256 is 199, or 0xc7, in each channel. Just the first line starts in this corner.
    EXPECT_EQ(at(0, 0), 0x00c7c7c7u);  // a line at 200 / 256 over black
    EXPECT_EQ(at(160, 40), 0x00ffffffu);
    // Red is (255 * 160 + 32 * 96) / 256 = 171, green (204 * 160 + 64 * 96) / 256 = 151 and blue
    // 128 * 96 / 256 = 48. The point was picked between two of the crossing lines, which pass
    // column 100 near rows 118 and 128, and it lies left of the red box.
    EXPECT_EQ(at(100, 123), 0x00ab9730u);  // the ellipse at 160 / 256 over the box

    test::write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "draws", "several_objects", screen().width,
                        screen().height, [&](std::int32_t x, std::int32_t y) { return at(x, y); });
}

}  // namespace
}  // namespace qzv::test::graphics2d
