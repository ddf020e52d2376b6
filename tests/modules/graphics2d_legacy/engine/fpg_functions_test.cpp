// The library functions without files, as a game program calls them: what they give, what they report, and
// what they leave in the records.
#include <cstring>

#include "fpg_support.h"

namespace qzv::test::graphics2d {
namespace {

using Args = std::vector<host::Argument>;

// One row of a table for run(): the call, the number it must return and the reports it must leave
// behind.
struct Case {
    const char* function;
    Args args;
    std::int32_t result;
    // Compared as a whole list, so an empty one asserts that the call reported nothing.
    std::vector<Reported> reports;
};

class FpgFunctionsTest : public Libraries {
protected:
    // Rows run in order on one host and see what earlier rows did, so moving a row can change its
    // result: unloading graphic 10 of library 1 gives 1 the first time and 0 the second. The
    // expected lists also rely on script_errors() handing over just the reports made since the row
    // before.
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const host::CallResult r = host->call_with(c.function, c.args);
            EXPECT_EQ(r.int_value, c.result) << c.function << " " << c.args.size();
            EXPECT_EQ(script_errors(), c.reports) << c.function << " " << c.args.size();
        }
    }
    // Stops at the first pixel that differs. A bitmap without pixels would pass.
    bool all_pixels(const Bitmap& b, std::uint32_t value) {
        for (std::int32_t y = 0; y < b.height; ++y) {
            for (std::int32_t x = 0; x < b.width; ++x) {
                if (read_pixel(b, x, y) != value) return false;
            }
        }
        return true;
    }
};

TEST_F(FpgFunctionsTest, NewMapChecksItsArgumentsInOrder) {
    screen_depth(8);
    ASSERT_EQ(host->call("fpg_new"), 0);
    ASSERT_EQ(host->call("fpg_new"), 1);
    // Records 0 and 1 are claimed here, so 2 is in range but has no slots (111), while 4 is out of
    // range (109). A centre must lie inside the graphic: x = 32 is refused for a width of 32. The
    // colour is reported as position 7 even when it is passed as the fifth argument, and an alpha
    // argument of 2 fails without a report.
    run({
        {"fpg_new_map", {4, 1, 8, 8}, failed, {{109, "FPG_NEW_MAP", 1, 4}}},
        {"fpg_new_map", {1, 0, 8, 8}, failed, {{110, "FPG_NEW_MAP", 2, 0}}},
        {"fpg_new_map", {1, 1000, 8, 8}, failed, {{110, "FPG_NEW_MAP", 2, 1000}}},
        {"fpg_new_map", {2, 1, 8, 8}, failed, {{111, "FPG_NEW_MAP", 1, 2}}},  // a record without slots
        {"fpg_new_map", {1, 1, 0, 8}, failed, {{153, "FPG_NEW_MAP", 3, 0}}},
        {"fpg_new_map", {1, 1, 8, -1}, failed, {{153, "FPG_NEW_MAP", 4, -1}}},
        {"fpg_new_map", {1, 2, 8, 8, 300u}, failed, {{154, "FPG_NEW_MAP", 7, 300}}},
        {"fpg_new_map", {1, 10, 32, 16, 32, 0, 5u}, failed, {{155, "FPG_NEW_MAP", 5, 32}}},
        {"fpg_new_map", {1, 10, 32, 16, 0, 16, 5u}, failed, {{155, "FPG_NEW_MAP", 6, 16}}},
        {"fpg_new_map", {1, 10, 32, 16, 5u, 2}, failed, {}},
        {"fpg_new_map", {1, 10, 32, 16}, 10, {}},
        {"fpg_new_map", {1, 10, 32, 16}, 10, {}},
        {"fpg_new_map", {1, 10, 70000, 16}, failed, {{100, "FPG_NEW_MAP", 1, 1}}},
    });
    // The refused size left the graphic that stood there.
    ASSERT_NE(bitmap(1, 10), nullptr);
    const Bitmap& b = *bitmap(1, 10);
    EXPECT_EQ(b.width, 32);
    // No centre was passed, so point 0 holds half the size, 32 / 2 = 16 and 16 / 2 = 8, and is not
    // marked as defined.
    EXPECT_EQ(std::vector<std::int32_t>({b.control_points[0].x, b.control_points[0].y, b.control_points[0].defined}),
              (std::vector<std::int32_t>{16, 8, 0}));
    // Code 10 was made twice, but the second graphic took the first one's slot and the count did
    // not grow.
    EXPECT_EQ(record(1).map_count, 1);
    // 16 for the library itself plus 620 for its one graphic. The pixels do not enter the sum:
    // AddMap expects the same 620 for a graphic of another size and depth.
    EXPECT_EQ(host->call("fpg_get_memoryusage", 1), 16 + 620);
}

TEST_F(FpgFunctionsTest, NewMapColoursByDepth) {
    struct Colour {
        std::int32_t depth;
        Args args;
        std::int32_t result;
        std::uint32_t pixel;
        std::uint8_t alpha;
    };
    // With five or six arguments the colour comes fifth and the alpha sixth; with seven or eight
    // the centre takes those places and the colour and alpha follow. At depth 8 the value
    // 0xffffffff ends as 0xff, at depth 16 a colour above 65535 is refused, and at depth 32 all 32
    // bits are kept.
    const Colour cases[] = {
        {8, {0, 1, 4, 4}, 1, 0, 0},
        {8, {0, 1, 4, 4, 0xffffffffu}, 1, 0xff, 0},
        {16, {0, 1, 4, 4, 65535u, 1}, 1, 0xffff, 1},
        {16, {0, 1, 4, 4, 70000u}, failed, 0, 0},
        {32, {0, 1, 4, 4, 1, 2, 0xffffffffu, 1}, 1, 0xffffffff, 1},
        {32, {0, 1, 4, 4, 1, 2, 0x12345678u}, 1, 0x12345678, 0},
    };
    for (const Colour& c : cases) {
        screen_depth(c.depth);
        EXPECT_EQ(host->call_with("fpg_new_map", c.args).int_value, c.result) << c.depth << " " << c.args.size();
        // Checked ahead of the skip below, so the refused 70000 is also shown to fail without a
        // report.
        EXPECT_EQ(script_errors(), std::vector<Reported>{});
        if (c.result == failed) continue;
        const Bitmap& b = *bitmap(0, 1);
        EXPECT_TRUE(all_pixels(b, c.pixel)) << c.depth << " " << c.args.size();
        EXPECT_EQ(b.has_alpha, c.alpha) << c.depth << " " << c.args.size();
        // Seven or more arguments include a centre, which marks point 0 as defined.
        EXPECT_EQ(b.control_points[0].defined, c.args.size() >= 7 ? 1 : 0);
    }
}

TEST_F(FpgFunctionsTest, ClaimsDestroyWhatLayInTheLibraryAndCountTheLooseGraphics) {
    screen_depth(32);
    ASSERT_NE(graphic(1000, 2, 2), nullptr);
    ASSERT_EQ(host->call("fpg_new_map", 0, 3, 4, 4), 3);  // record 0 is still free
    EXPECT_EQ(host->call("fpg_get_nummaps", 0), 2);
    // Claiming record 0 destroys graphic 3, which was put there before the claim, but spares loose
    // graphic 1000. The count therefore falls from 2 to 1 and the library still does not pass as
    // empty.
    EXPECT_EQ(host->call("fpg_new"), 0);
    EXPECT_EQ(bitmap(0, 3), nullptr);
    EXPECT_EQ(host->call("fpg_get_nummaps", 0), 1);
    EXPECT_EQ(host->call("fpg_is_empty", 0), 0);
    EXPECT_EQ(host->call("fpg_get_memoryusage", 0), 16);
    ASSERT_EQ(host->call("fpg_new_map", 0, 3, 4, 4), 3);
    // Unloading library 0 follows the same split: graphic 3 goes, graphic 1000 stays and is still
    // counted, yet no library is loaded any more.
    EXPECT_EQ(host->call("fpg_unload", 0), 1);
    EXPECT_EQ(host->call("fpg_get_nummaps", 0), 1);
    EXPECT_NE(bitmap(0, 1000), nullptr);
    EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), 0);
}

// Library 0's loose graphics count in its map count, yet a library file or copy holds codes 1 .. 999 alone: with
// none of those, library 0 is empty to both.
TEST_F(FpgFunctionsTest, LibraryZeroWithOnlyLooseGraphicsHasNothingToSaveOrClone) {
    screen_depth(32);
    ASSERT_EQ(host->call("map_new", 4, 4), 1000);
    ASSERT_EQ(host->call("fpg_new"), 0);
    ASSERT_EQ(host->call("fpg_get_nummaps", 0), 1);
    // Neither refusal makes a report, and the checks below show that neither leaves a trace: no
    // file is written and no record is claimed for the copy.
    run({{"fpg_save", {0, "loose.fpg"}, 0, {}}, {"fpg_clone", {0}, INT32_MIN, {}}});
    EXPECT_FALSE(std::filesystem::exists("loose.fpg"));
    EXPECT_EQ(host->call("fpg_exists", 1), 0);
    ASSERT_EQ(host->call("fpg_new_map", 0, 5, 2, 2), 5);
    // The copy counts one graphic, number 5, although library 0 counts the loose one as well.
    run({{"fpg_save", {0, "five.fpg"}, 1, {}}, {"fpg_clone", {0}, 1, {}}, {"fpg_get_nummaps", {1}, 1, {}}});
    EXPECT_TRUE(std::filesystem::exists("five.fpg"));
}

TEST_F(FpgFunctionsTest, CloneCopiesEveryGraphic) {
    screen_depth(32);
    ASSERT_EQ(host->call("fpg_new"), 0);
    ASSERT_EQ(host->call("fpg_new"), 1);
    EXPECT_EQ(host->call("fpg_clone", 1), failed);  // empty
    EXPECT_EQ(host->call("fpg_clone", 4), failed);
    // Read once after both failed clones, so the single entry also shows that cloning the empty
    // library reported nothing.
    EXPECT_EQ(script_errors(), (std::vector<Reported>{{109, "FPG_CLONE", 1, 4}}));
    ASSERT_EQ(host->call("fpg_new_map", 1, 3, 5, 4, 1, 2, 0x11223344u, 1), 3);
    ASSERT_EQ(host->call("fpg_new_map", 1, 7, 2, 9), 7);
    // The last pixel of a 2 x 9 graphic; a copy that stopped short of the final row would fail the
    // memcmp below.
    write_pixel(*bitmap(1, 7), 1, 8, 0x99);
    std::strcpy(services().map_slot_get(1, 3)->description, "three");
    const std::int32_t copy = host->call("fpg_clone", 1);
    ASSERT_EQ(copy, 2);
    EXPECT_EQ(host->call("fpg_get_memoryusage", copy), host->call("fpg_get_memoryusage", 1));
    EXPECT_EQ(host->call("fpg_get_nummaps", copy), 2);
    EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), 3);
    for (std::int32_t graph : {3, 7}) {
        const Bitmap &was = *bitmap(1, graph), &is = *bitmap(copy, graph);
        // The copy must own a bitmap of its own; sharing the source's would pass every comparison
        // that follows.
        EXPECT_NE(&was, &is);
        EXPECT_EQ(is.width, was.width);
        EXPECT_EQ(is.height, was.height);
        EXPECT_EQ(is.has_alpha, was.has_alpha);
        EXPECT_EQ(is.control_points[0].x, was.control_points[0].x);
        EXPECT_EQ(is.control_points[0].defined, was.control_points[0].defined);
        EXPECT_EQ(std::memcmp(is.pixels, was.pixels, static_cast<std::size_t>(was.byte_count)), 0);
    }
    EXPECT_STREQ(services().map_slot_get(copy, 3)->description, "three");
}

TEST_F(FpgFunctionsTest, CloneNeverTakesItsSource) {
    screen_depth(32);
    ASSERT_EQ(host->call("fpg_new_map", 0, 3, 4, 4, 7u), 3);  // record 0 is still free
    // Record 0 is unclaimed, so the lowest free record would be the source itself, and claiming it
    // would destroy graphic 3 before it could be copied. The clone has to go to record 1.
    EXPECT_EQ(host->call("fpg_clone", 0), 1);
    ASSERT_NE(bitmap(0, 3), nullptr);
    EXPECT_TRUE(all_pixels(*bitmap(0, 3), 7));
    EXPECT_TRUE(all_pixels(*bitmap(1, 3), 7));
}

// A graphic made before the screen's depth changed is copied at its own depth.
TEST_F(FpgFunctionsTest, CopiesKeepTheSourceDepth) {
    screen_depth(32);
    ASSERT_EQ(host->call("fpg_new"), 0);
    ASSERT_EQ(host->call("fpg_new_map", 0, 3, 4, 4, 0x01020304u), 3);
    // From here on a new graphic would be made at depth 8, so a depth of 32 in the copies can only
    // come from their source.
    screen_depth(8);
    ASSERT_EQ(host->call("fpg_clone", 0), 1);
    ASSERT_EQ(host->call("fpg_add_map", 1, 5, 0, 3), 5);
    for (const Bitmap* b : {bitmap(1, 3), bitmap(1, 5)}) {
        EXPECT_EQ(b->depth, 32);
        EXPECT_TRUE(all_pixels(*b, 0x01020304));
    }
}

TEST_F(FpgFunctionsTest, AddMap) {
    screen_depth(16);
    ASSERT_EQ(host->call("fpg_new"), 0);
    ASSERT_EQ(host->call("fpg_new"), 1);
    ASSERT_EQ(host->call("fpg_new_map", 1, 3, 4, 2, 1, 1, 0x1234u), 3);
    Bitmap* loose = graphic(1000, 3, 3, 0x4321);
    ASSERT_NE(loose, nullptr);
    // The first row names one library as source and destination and fails without a report; the
    // last shows that library 0 may still copy its own loose graphic 1000 to code 6. Codes from
    // 1000 up are valid only as a source in library 0, and 1256 is already past the end there. An
    // empty source slot, code 4, fails without a report.
    run({
        {"fpg_add_map", {1, 5, 1, 3}, failed, {}},
        {"fpg_add_map", {4, 5, 1, 3}, failed, {{109, "FPG_ADD_MAP", 1, 4}}},
        {"fpg_add_map", {0, 1000, 1, 3}, failed, {{110, "FPG_ADD_MAP", 2, 1000}}},
        {"fpg_add_map", {0, 5, -1, 3}, failed, {{109, "FPG_ADD_MAP", 3, -1}}},
        {"fpg_add_map", {0, 5, 1, 1000}, failed, {{110, "FPG_ADD_MAP", 4, 1000}}},
        {"fpg_add_map", {1, 5, 0, 1256}, failed, {{110, "FPG_ADD_MAP", 4, 1256}}},
        {"fpg_add_map", {2, 5, 1, 3}, failed, {{111, "FPG_ADD_MAP", 1, 2}}},
        {"fpg_add_map", {0, 5, 3, 3}, failed, {{111, "FPG_ADD_MAP", 3, 3}}},
        {"fpg_add_map", {0, 5, 1, 4}, failed, {}},
        {"fpg_add_map", {0, 5, 1, 3}, 5, {}},
        {"fpg_add_map", {0, 6, 0, 1000}, 6, {}},
    });
    EXPECT_TRUE(all_pixels(*bitmap(0, 5), 0x1234));
    EXPECT_EQ(bitmap(0, 5)->control_points[0].x, 1);
    EXPECT_TRUE(all_pixels(*bitmap(0, 6), 0x4321));
    EXPECT_EQ(bitmap(0, 1000), loose);
    EXPECT_EQ(host->call("fpg_get_memoryusage", 0), 16 + 620);  // the loose graphic brought no usage
    // Codes 5, 6 and 1000.
    EXPECT_EQ(host->call("fpg_get_nummaps", 0), 3);
}

TEST_F(FpgFunctionsTest, UnloadsAndQuestions) {
    screen_depth(32);
    ASSERT_NE(graphic(1000, 2, 2), nullptr);
    for (std::int32_t i = 0; i < 4; ++i) ASSERT_EQ(host->call("fpg_new"), i);
    // Leaves a gap, so that record 2 is in range but unclaimed while 3 after it is still loaded.
    ASSERT_EQ(host->call("fpg_unload", 2), 1);
    ASSERT_EQ(host->call("fpg_new_map", 1, 10, 2, 2), 10);
    // The order matters: graphic 10 must be unloaded before library 1 can be back at 16 bytes and
    // empty. Failures do not share one value, since fpg_get_memoryusage gives 0 for a bad library
    // and fpg_exists gives 0 without a report. Unloading -1 returns the number of libraries it
    // unloaded, here 3: 0, 1 and 3.
    run({
        {"fpg_unload", {-2}, failed, {{109, "FPG_UNLOAD", 1, -2}}},
        {"unload_fpg", {8}, failed, {{109, "FPG_UNLOAD", 1, 8}}},
        {"fpg_unload", {2}, 0, {}},
        {"fpg_unload_map", {1, 1000}, failed, {{110, "FPG_UNLOAD_MAP", 2, 1000}}},
        {"fpg_unload_map", {-1, 1}, failed, {{109, "FPG_UNLOAD_MAP", 1, -1}}},
        {"fpg_unload_map", {1, 11}, 0, {}},
        {"fpg_unload_map", {2, 11}, 0, {}},
        {"fpg_unload_map", {1, 10}, 1, {}},
        {"fpg_unload_map", {1, 10}, 0, {}},
        {"fpg_get_memoryusage", {1}, 16, {}},
        {"fpg_get_memoryusage", {-5}, 0, {{109, "FPG_GET_MEMORYUSAGE", 1, -5}}},
        {"fpg_get_nummaps", {-5}, failed, {{109, "FPG_GET_NUMMAPS", 1, -5}}},
        {"fpg_is_empty", {4}, failed, {{109, "FPG_IS_EMPTY", 1, 4}}},
        {"fpg_is_full", {4}, failed, {{109, "FPG_IS_FULL", 1, 4}}},
        {"fpg_is_empty", {1}, 1, {}},
        {"fpg_is_empty", {0}, 0, {}},
        {"fpg_exists", {-5}, 0, {}},
        {"fpg_exists", {2}, 0, {}},
        {"fpg_exists", {3}, 1, {}},
        {"fpg_unload", {-1}, 3, {}},
        {"graphiclib_get_fpgsloaded", {}, 0, {}},
    });
    EXPECT_NE(bitmap(0, 1000), nullptr);
}

TEST_F(FpgFunctionsTest, ALibraryOf999GraphicsIsFull) {
    screen_depth(8);
    ASSERT_EQ(host->call("fpg_new"), 0);
    for (std::int32_t graph = 1; graph <= 999; ++graph) ASSERT_EQ(host->call("fpg_new_map", 0, graph, 1, 1), graph);
    EXPECT_EQ(host->call("fpg_is_full", 0), 1);
    // One free code anywhere in 1 .. 999 is enough to end the full state.
    ASSERT_EQ(host->call("fpg_unload_map", 0, 500), 1);
    EXPECT_EQ(host->call("fpg_is_full", 0), 0);
}

TEST_F(FpgFunctionsTest, TheFifthLibraryGrowsTheList) {
    screen_depth(8);
    for (std::int32_t i = 0; i < 5; ++i) ASSERT_EQ(host->call("fpg_new"), i);
    // With four libraries or fewer index 4 is refused as out of range; claiming the fifth takes
    // the list to 8 records, not 5.
    EXPECT_EQ(services().fpg_capacity_get(), 8);
}

}  // namespace
}  // namespace qzv::test::graphics2d
