// The text property functions through the host: getters of used, unused and bad texts, the out-pointer and
// structure getters, the setters of locked texts with their value checks, and the functions over every text.
#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for tests that go through the host's function calls. Its helpers write a sample text,
// make output cells in host memory and call the getters that return a structure.
class Properties : public TextModule {
protected:
    // Writes "AB" with font 0 and returns the new text's id, which is 1 for the first text of a
    // test. The anchor is 0 unless a test gives one.
    std::int32_t write(std::int32_t x, std::int32_t y, std::int32_t anchor = 0) {
        return call("write", 0, x, y, anchor, host->string("AB"));
    }
    // Makes a four-byte cell in host memory, since the functions take 32-bit host addresses. `to`
    // is the same address widened to a C++ pointer, so the test reads what the function wrote
    // there. The cell starts at 77, a value that no test here expects back, so a cell left
    // unwritten shows up.
    host::Pointer out(std::int32_t*& to) {
        const std::uint32_t at = host->allocate(4);
        to = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(at));
        *to = 77;
        return {"IP", at};
    }
    // Reads only the graphic of a text's target. The null first pointer skips the file, and a call
    // that writes nothing would give the 77 of the fresh cell.
    std::int32_t target_graph(std::int32_t id) {
        std::int32_t* graph = nullptr;
        const host::Pointer p = out(graph);
        call("text_get_target", id, host::Pointer{"IP", 0}, p);
        return *graph;
    }
    // Calls the form of a getter that takes only the id and returns a structure. Some of these
    // names also have a form with output pointers, so the "(I)" signature is added to say which
    // one is meant.
    template <class T>
    T get(const char* function, std::int32_t id) {
        return host->call<T>(std::string(function) + "(I)", id);
    }
};

TEST_F(Properties, GettersOfAUsedTextAnUnusedOneAndBadIds) {
    const std::int32_t id = write(10, 20, 4);
    ASSERT_EQ(id, 1);
    // These fields are set after the text was written and before the frame. The getters below
    // expect them in the text itself, so an unlocked text takes them over from `texts` during the
    // frame.
    RenderEntity& t = texts();
    t.visibility = {1, 6, 2, 1};
    t.transform.set.flags = 8;
    t.transform.set.order = 3;
    t.transform.set.resolution = 10;
    t.fx.alpha = 99;
    host->frame();
    ASSERT_EQ(call("text_lock", id), 1);
    ASSERT_EQ(call("text_fix", id, 1), 1);
    // The reported name is kept apart from the function's name because they can differ: text_get_z
    // reports as GET_TEXT_Z.
    struct Case {
        const char* function;
        const char* report;
        std::int32_t value;
    };
    // Position and anchor come from the write, z from the module's default of -256, and the width
    // of 12 from two glyphs of 6 pixels each.
    for (const Case& c :
         {Case{"text_get_fnt", "TEXT_GET_FNT", 0}, Case{"text_get_ctype", "TEXT_GET_CTYPE", 1},
          Case{"text_get_cnumber", "TEXT_GET_CNUMBER", 6}, Case{"text_get_region", "TEXT_GET_REGION", 2},
          Case{"text_get_visible", "TEXT_GET_VISIBLE", 1}, Case{"text_get_anchor", "TEXT_GET_ANCHOR", 4},
          Case{"text_get_flags", "TEXT_GET_FLAGS", 8}, Case{"text_get_order", "TEXT_GET_ORDER", 3},
          Case{"text_get_resolution", "TEXT_GET_RESOLUTION", 10}, Case{"text_get_x", "TEXT_GET_X", 10},
          Case{"text_get_y", "TEXT_GET_Y", 20}, Case{"text_get_z", "GET_TEXT_Z", -256},
          Case{"text_get_alpha", "TEXT_GET_ALPHA", 99}, Case{"text_get_type", "TEXT_GET_TYPE", 7},
          Case{"text_get_width", "TEXT_GET_WIDTH", 12}, Case{"text_get_height", "TEXT_GET_HEIGHT", 8},
          Case{"text_is_locked", "TEXT_IS_LOCKED", 1}, Case{"text_is_fixed", "TEXT_IS_FIXED", 1}}) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(call(c.function, id), c.value);
        // Id 2 is within the range but holds no text, so the getter gives INT_MIN and reports
        // nothing.
        EXPECT_EQ(call(c.function, 2), int_min);
        EXPECT_THAT(errors(), IsEmpty());
        // The bad ids lie on both sides of the range, 0 just below it and 17 just above, with the
        // extremes of the type.
        for (const std::int32_t bad : {0, 17, -1, int_min, int_max}) EXPECT_EQ(call(c.function, bad), int_min);
        // Five bad ids give five equal reports. Each turn of the loop expects only its own five,
        // so errors() has to hand over its list and empty it.
        EXPECT_EQ(errors(), std::vector<Reported>(5, Reported{119, c.report, 1}));
    }
    EXPECT_EQ(call("text_exists", id), 1);
    // text_exists differs from the getters above: for a bad id it answers 0 and reports nothing.
    for (const std::int32_t none : {2, 0, 17, int_min, int_max}) EXPECT_EQ(call("text_exists", none), 0);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(Properties, StructureGetters) {
    const std::int32_t id = write(10, 20);
    // The lock has to come first, because the setters that follow leave an unlocked text as it is
    // and return 0.
    ASSERT_EQ(call("text_lock", id), 1);
    ASSERT_EQ(call("text_set_rotation", id, 1, 2, 3), 1);
    ASSERT_EQ(call("text_set_shear", id, 4, 5), 1);
    ASSERT_EQ(call("text_set_fx", id, 7, host::Pointer{"VP", 0}), 1);
    EXPECT_EQ(get<IntTriple>("text_get_position", id).z, -256);
    EXPECT_EQ(get<IntTriple>("text_get_rotation", id).y, 2);
    // The scale is not set in this test, so 100 is its starting value. The same goes for the alpha
    // of 255 below, which setting the mode must not disturb.
    EXPECT_EQ(get<IntPair>("text_get_scale", id).x, 100);
    EXPECT_EQ(get<IntPair>("text_get_shear", id).y, 5);
    const RenderEntity::Fx fx = get<RenderEntity::Fx>("text_get_fx", id);
    EXPECT_EQ(fx.mode, 7);
    EXPECT_EQ(fx.alpha, 255);
    // Unused, then bad: INT_MIN in every int, after the report for a bad id.
    for (const std::int32_t none : {2, 0}) {
        const IntTriple r = get<IntTriple>("text_get_rotation", none);
        EXPECT_EQ(r.x, int_min);
        EXPECT_EQ(r.z, int_min);
        EXPECT_EQ(get<IntPair>("text_get_shear", none).y, int_min);
        const RenderEntity::Fx f = get<RenderEntity::Fx>("text_get_fx", none);
        EXPECT_EQ(f.mode, int_min);
        // The fx reference is a pointer and has no INT_MIN, so it comes back null.
        EXPECT_FALSE(f.fxref);
        EXPECT_EQ(f.filter, int_min);
    }
    // All three reports come from id 0, in the order of the calls. The round with unused id 2 adds
    // none.
    EXPECT_THAT(errors(), ElementsAre(Reported{119, "TEXT_GET_ROTATION", 1}, Reported{119, "TEXT_GET_SHEAR", 1},
                                      Reported{119, "TEXT_GET_FX", 1}));
}

// Position, rotation, target and fx fill every pointer given; scale and shear nothing without the first.
TEST_F(Properties, OutPointerGetters) {
    const std::int32_t id = write(10, 20);
    std::int32_t *x = nullptr, *y = nullptr, *z = nullptr;
    const host::Pointer px = out(x), py = out(y), pz = out(z);
    const host::Pointer null{"IP", 0};
    // One pointer that is not null is enough for a result of 1. With all three null there is
    // nothing to fill, and the result is 0.
    EXPECT_EQ(call("text_get_position", id, null, null, pz), 1);
    EXPECT_EQ(*z, -256);
    EXPECT_EQ(call("text_get_position", id, null, null, null), 0);
    EXPECT_EQ(call("text_get_position", id, px, py, null), 1);
    EXPECT_EQ(*x + *y, 30);
    // y still holds 20 from the position call, which shows that the refused scale call did not
    // write through its second pointer.
    EXPECT_EQ(call("text_get_scale", id, null, py), 0);
    EXPECT_EQ(*y, 20);
    // With the first pointer given, the second may be null. x falls from 10 to 0, so the shear was
    // written.
    EXPECT_EQ(call("text_get_shear", id, px, null), 1);
    EXPECT_EQ(*x, 0);
    EXPECT_EQ(call("text_get_target", id, null, py), 1);
    EXPECT_EQ(*y, 0);
    EXPECT_EQ(call("text_get_fx", id, px, null), 1);
    EXPECT_EQ(*x, 0);
    // Id 2 is unused and silent, while 99 is out of range and gives the one report expected below.
    EXPECT_EQ(call("text_get_rotation", 2, px, py, pz), int_min);
    EXPECT_EQ(call("text_get_scale", 99, px, py), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{119, "TEXT_GET_SCALE", 1}));
}

// The value as text: at most its first 256 characters; no text for an unused text, nor after the report of a
// bad id.
TEST_F(Properties, TheValueAsText) {
    const std::int32_t id = call("write", 0, 0, 0, 0, host->string(std::string(300, 'v')));
    EXPECT_EQ(shown(id), std::string(256, 'v'));
    EXPECT_EQ(shown(2), "<none>");
    EXPECT_THAT(errors(), IsEmpty());
    // 0, no text, rather than the INT_MIN of other reports.
    EXPECT_EQ(host->call<host::CallResult>("text_get_value", 0).int_value, 0);
    EXPECT_EQ(shown(int_max), "<none>");
    EXPECT_THAT(errors(), ElementsAre(Reported{119, "TEXT_GET_VALUE", 1}, Reported{119, "TEXT_GET_VALUE", 1}));
}

// The setters change locked texts only, after their value checks.
TEST_F(Properties, SettersChangeLockedTextsOnly) {
    const std::int32_t id = write(10, 20);
    // The region is defined before a text is put in it: the value checks further down see region
    // 5, which that test never defines, refused with report 108.
    ASSERT_EQ(call("region_define", 1, 0, 0, 50, 50), 1);
    const std::int32_t graph = call("map_new", 8, 8);
    // Gives the fx pointer a real host address, which the test can then look for in the text's fx.
    const std::uint32_t tint = host->allocate(12);
    // A setter call, the getter that shows its effect, and the value expected once the text is
    // locked.
    struct Case {
        std::function<std::int32_t()> set;
        std::function<std::int32_t()> get;
        std::int32_t value;
    };
    // Both helpers return closures that are stored in the table and run later, so the id, name and
    // arguments are captured by copy. A reference would point at a helper's parameter that is
    // already gone.
    const auto with = [this, id](const char* f, auto... a) { return [=, this] { return call(f, id, a...); }; };
    const auto of = [this, id](const char* f) { return [=, this] { return call(f, id); }; };
    // The cases run in order on one text, so each must expect something the case before did not
    // leave. The first scale case leaves x at 150, and the structure form then expects 7.
    const std::vector<Case> cases = {
        {with("text_set_ctype", 2), of("text_get_ctype"), 2},
        {with("text_set_cnumber", 6), of("text_get_cnumber"), 6},
        {with("text_set_region", 1), of("text_get_region"), 1},
        {with("text_set_visible", 0), of("text_get_visible"), 0},
        {with("text_set_anchor", 8), of("text_get_anchor"), 8},
        {with("text_set_flags", 11), of("text_get_flags"), 11},
        {with("text_set_order", 5), of("text_get_order"), 5},
        {with("text_set_resolution", -3), of("text_get_resolution"), -3},
        {with("text_set_z", 10), of("text_get_z"), 10},
        {with("text_set_alpha", 0), of("text_get_alpha"), 0},
        {with("text_set_rotation", 1, 2, 3), [&] { return get<IntTriple>("text_get_rotation", id).z; }, 3},
        {with("text_set_rotation", host::Struct::of("ivec3", IntTriple{4, 5, 6})),
         [&] { return get<IntTriple>("text_get_rotation", id).x; }, 4},
        {with("text_set_scale", 150, 50), [&] { return get<IntPair>("text_get_scale", id).y; }, 50},
        {with("text_set_scale", host::Struct::of("ivec2", IntPair{7, 8})),
         [&] { return get<IntPair>("text_get_scale", id).x; }, 7},
        {with("text_set_shear", 3, 4), [&] { return get<IntPair>("text_get_shear", id).y; }, 4},
        {with("text_set_shear", host::Struct::of("ivec2", IntPair{5, 6})),
         [&] { return get<IntPair>("text_get_shear", id).x; }, 5},
        {with("text_set_fx", 1001, host::Pointer{"VP", tint, 12}),
         [&] { return static_cast<std::int32_t>(get<RenderEntity::Fx>("text_get_fx", id).fxref.address()); },
         static_cast<std::int32_t>(tint)},
        {with("text_set_fx", host::Struct::of("render_fx", RenderEntity::Fx{3, {}, 44, 9})),
         [&] { return get<RenderEntity::Fx>("text_get_fx", id).filter; }, 9},
        {with("text_set_target", 0, graph), [&] { return target_graph(id); }, graph},
    };
    // First round, with the text unlocked: each setter returns 0 and its getter gives the same
    // value as just before.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::int32_t before = cases[i].get();
        EXPECT_EQ(cases[i].set(), 0);
        EXPECT_EQ(cases[i].get(), before);
    }
    ASSERT_EQ(call("text_lock", id), 1);
    // Second round, with the same calls on the locked text: each returns 1 and its value can be
    // read back.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].set(), 1);
        EXPECT_EQ(cases[i].get(), cases[i].value);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(Properties, TheSettersValueChecks) {
    const std::int32_t id = write(10, 20);
    ASSERT_EQ(call("text_lock", id), 1);
    struct Case {
        const char* function;
        std::vector<std::int32_t> arguments;
        std::vector<Reported> reports;  // empty: a silent INT_MIN
    };
    // Several refused values are one past an accepted one: the test above sets ctype 2, flags 11,
    // order 5 and anchor 8, and here 3, 12, 6 and 9 fail. The last number of a report is not
    // always the argument's position, as the anchor is the second argument but is reported with 4.
    for (const Case& c : {
             Case{"text_set_ctype", {3}, {}},
             Case{"text_set_ctype", {-1}, {}},
             Case{"text_set_flags", {12}, {}},
             Case{"text_set_order", {6}, {}},
             Case{"text_set_alpha", {256}, {}},
             Case{"text_set_alpha", {-1}, {}},
             Case{"text_fix", {2}, {}},
             Case{"text_set_anchor", {9}, {{117, "TEXT_SET_ANCHOR", 4}}},
             Case{"text_set_anchor", {-2}, {{117, "TEXT_SET_ANCHOR", 4}}},
             Case{"text_set_region", {-1}, {{108, "TEXT_SET_REGION", 2}}},
             Case{"text_set_region", {5}, {{108, "TEXT_SET_REGION", 2}}},
             Case{"text_set_region", {int_max}, {{108, "TEXT_SET_REGION", 2}}},
             Case{"text_set_target", {-1, 1000}, {{109, "TEXT_SET_TARGET", 2}}},
             Case{"text_set_target", {int_max, 1000}, {{109, "TEXT_SET_TARGET", 2}}},
             Case{"text_set_target", {0, -1}, {{110, "TEXT_SET_TARGET", 3}}},
             Case{"text_set_target", {0, 5000}, {{110, "TEXT_SET_TARGET", 3}}},
         }) {
        SCOPED_TRACE(c.function);
        // The id goes first, then one or two values, so the argument list is built at run time.
        std::vector<host::Argument> args{id};
        for (const std::int32_t a : c.arguments) args.emplace_back(a);
        EXPECT_EQ(host->call_with(c.function, args).int_value, int_min);
        EXPECT_EQ(errors(), c.reports);
    }
    // The id is looked at before the value.
    EXPECT_EQ(call("text_set_ctype", 99, 3), int_min);
    // Ctype 3 alone would be refused silently, so this report can only come from the id.
    EXPECT_THAT(errors(), ElementsAre(Reported{119, "TEXT_SET_CTYPE", 1}));
    // A target without a graphic is none: nothing is changed.
    EXPECT_EQ(call("text_set_target", id, 0, 1200), 0);
    EXPECT_EQ(call("text_set_target", id, 1, 0), 0);
    // The refused anchors 9 and -2 left the anchor at the 0 it was written with.
    EXPECT_EQ(call("text_get_anchor", id), 0);
    EXPECT_THAT(errors(), IsEmpty());
}

// Locking, fixing and deleting over one text or every text, and the counters.
TEST_F(Properties, FunctionsOverEveryText) {
    // For locking, fixing and deleting, id 0 means every text, and the result counts the texts
    // changed. With no text yet that is 0.
    EXPECT_EQ(call("text_lock", 0), 0);
    for (std::int32_t i = 0; i < 4; ++i) write(i, i);
    EXPECT_EQ(call("text_lock", 2), 1);
    EXPECT_EQ(call("text_lock", 2), 0);
    // Text 2 is locked already, so only 1, 3 and 4 count.
    EXPECT_EQ(call("text_lock", 0), 3);
    EXPECT_EQ(call("textlib_get_textslocked"), 4);
    EXPECT_EQ(call("text_unlock", 1), 1);
    EXPECT_EQ(call("text_fix", 3, 1), 1);
    EXPECT_EQ(call("text_fix", 3, 1), 0);
    EXPECT_EQ(call("textlib_get_textsfixed"), 1);
    EXPECT_EQ(call("text_delete", 1), 1);
    // Text 1 was unlocked before it was deleted, so the count of locked texts stays at 3: texts 2,
    // 3 and 4.
    EXPECT_EQ(call("textlib_get_textslocked"), 3);
    EXPECT_EQ(call("text_delete", 1), 0);
    EXPECT_EQ(call("text_lock", 1), 0);
    // Of texts 2, 3 and 4, the fixed text 3 is passed over, so two go and one stays, still locked.
    EXPECT_EQ(call("delete_text", 0), 2);
    EXPECT_EQ(call("textlib_get_textswritten"), 1);
    EXPECT_EQ(call("textlib_get_textslocked"), 1);
    // Unfixing every text changes only text 3, and the next delete can then take it.
    EXPECT_EQ(call("text_fix", 0, 0), 1);
    EXPECT_EQ(call("text_delete", 0), 1);
    EXPECT_EQ(call("textlib_get_textswritten"), 0);
    EXPECT_EQ(call("textlib_get_textslocked"), 0);
    EXPECT_EQ(call("textlib_get_textsfixed"), 0);
    EXPECT_THAT(errors(), IsEmpty());
    // 0 is missing from these bad ids because here it stands for every text.
    for (const std::int32_t bad : {-1, 17, int_min, int_max}) EXPECT_EQ(call("text_delete", bad), int_min);
    EXPECT_EQ(errors(), std::vector<Reported>(4, Reported{119, "TEXT_DELETE", 1}));
    // 16 is still within the range: an unused text gives 0, not INT_MIN.
    EXPECT_EQ(call("text_unlock", 16), 0);
}

// A text is moved locked or not, and `texts` does not move it back.
TEST_F(Properties, MovingAText) {
    const std::int32_t id = write(10, 20);
    // The text is not locked, and the extreme coordinates are taken as they are.
    EXPECT_EQ(call("text_move", id, int_min, int_max), 1);
    texts().transform.position = {1, 2, 3};
    host->frame();
    EXPECT_EQ(call("text_get_x", id), int_min);
    EXPECT_EQ(call("move_text", id, 5, 6), 1);
    EXPECT_EQ(call("text_get_y", id), 6);
    EXPECT_EQ(call("text_move", 2, 5, 6), 0);
    // Unlike locking and deleting, moving does not take 0 as every text: it is a bad id and is
    // reported.
    EXPECT_EQ(call("text_move", 0, 5, 6), int_min);
    EXPECT_THAT(errors(), ElementsAre(Reported{119, "TEXT_MOVE", 1}));
}

// A colour is replaced in the texts' bitmaps, locked or not, those not yet drawn being drawn first; the colours
// that the depth allows.
TEST_F(Properties, ReplacingAColourInTexts) {
    screen(32);
    // The frame between the two writes leaves the first text drawn and the second not yet drawn
    // when the colour is replaced.
    const std::int32_t drawn = write(0, 0);
    host->frame();
    write(0, 20);
    EXPECT_EQ(call("text_set_color", 0, 0xffffffu, 0x123456u), 2);
    host->frame();
    // The probes lie one pixel into the "A" of each text, at rows 0 and 20, where the glyph has a
    // set pixel.
    EXPECT_EQ(screen_pixel(1, 0), 0x123456u);
    EXPECT_EQ(screen_pixel(1, 20), 0x123456u);
    // The colour to replace is now the one put in by the call before. Only one text is named, so
    // the result is 1.
    EXPECT_EQ(call("text_set_colour", drawn, 0x123456u, 0x654321u), 1);
    EXPECT_THAT(errors(), IsEmpty());
    screen(16);
    // 70000 is more than 16 bits can hold (65535). At this depth the refusal is silent, while at 8
    // bits it is reported.
    EXPECT_EQ(call("text_set_color", 0, 70000u, 1u), int_min);
    EXPECT_THAT(errors(), IsEmpty());
    screen(8);
    EXPECT_EQ(call("text_set_color", 0, 300u, 1u), int_min);
    EXPECT_EQ(call("text_set_colour", 0, 1u, 256u), int_min);
    // The last number tells the old colour (2) from the new one (3). Both spellings of the
    // function report under the same name.
    EXPECT_THAT(errors(), ElementsAre(Reported{154, "TEXT_SET_COLOR", 2}, Reported{154, "TEXT_SET_COLOR", 3}));
}

}  // namespace
}  // namespace qzv::test::text2d
