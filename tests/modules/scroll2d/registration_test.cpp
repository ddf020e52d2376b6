// The registration exports of both scroll modules, seen through tables that record every call: the legacy module's
// older names beside the current ones, the other module's current names alone.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

// Checks what each scroll module registers against a table of expected values. Every test walks
// the same table, fetches the module's recorded registration by name and compares one part of it:
// properties and call order, constants and the script global, or the function records. The
// comparisons are by position, so the order of registration counts as much as the content. A
// failed ASSERT ends its test, leaving later modules in the table unchecked by it.
struct Module {
    const char* name;
    std::int32_t family;
    const char* dependency;
    std::vector<std::string> signatures;
    std::vector<std::pair<std::size_t, std::size_t>> shared;  // an older name's record and the current one's
};

// The pairs index into the signatures of the same row: {2, 8} ties start_scroll with six arguments
// to scroll_start with six. Inserting a signature shifts the indices after it, and the older names
// have to stay in front. scroll_set_target, at 7, has no older name.
const Module modules[] = {
    {"QZV_mod_scroll2Dlgy",
     1,
     "QZV_mod_voruzari2Vizi",
     {"move_scroll(I)", "refresh_scroll(I)", "start_scroll(I,I,I,I,I,I)", "start_scroll(I,I,I,I,I,I,I)",
      "stop_scroll(I)", "scroll_move(I)", "scroll_refresh(I)", "scroll_set_target(I,I,I,I)",
      "scroll_start(I,I,I,I,I,I)", "scroll_start(I,I,I,I,I,I,I)", "scroll_stop(I)"},
     {{0, 5}, {1, 6}, {2, 8}, {3, 9}, {4, 10}}},
    {"QZV_mod_scroll2D",
     2,
     "QZV_mod_graphics2D",
     {"scroll_move(I)", "scroll_refresh(I)", "scroll_set_target(I,I,I,I)", "scroll_start(I,I,I,I,I,I)",
      "scroll_start(I,I,I,I,I,I,I)", "scroll_stop(I)"},
     {}},
};

TEST(ScrollRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    for (const Module& m : modules) {
        SCOPED_TRACE(m.name);
        const RecordedRegistration& r = recorded_registration(m.name);
        // Checked first, so that a module that did not load is reported as such and not as a row
        // of empty lists.
        ASSERT_TRUE(r.loaded);
        EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, m.family}));
        EXPECT_EQ(r.dependencies, (std::vector<std::string>{m.dependency}));
        EXPECT_EQ(r.calls,
                  (std::vector<std::string>{"int_constants", "globals", "functions", "hooks", "get_host_api"}));
        EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    }
}

TEST(ScrollRegistration, ConstantsAndTheGlobal) {
    for (const Module& m : modules) {
        SCOPED_TRACE(m.name);
        const RecordedRegistration& r = recorded_registration(m.name);
        // The last four values are the modes that expected() in reference.h tests by number: 1 and
        // 3 are layered, 2 and 3 keyed.
        EXPECT_EQ(r.ints, (std::vector<std::pair<std::string, std::int32_t>>{{"c_scroll", 1},
                                                                             {"all_scroll", -1},
                                                                             {"scroll_normal", 0},
                                                                             {"scroll_layers", 1},
                                                                             {"scroll_normal_key", 2},
                                                                             {"scroll_layers_key", 3}}));
        // Compared as one string, so spacing matters too. The 15 fields and their order have to
        // agree with Element in scroll_host.h, which is laid over this global and asserts 15 * 4 =
        // 60 bytes.
        EXPECT_EQ(r.globals,
                  "struct scroll[10] int camera  = 0;int ratio   = 200;int file    = 0;int graph1  = 0;"
                  "int graph2  = 0;int region1 = -1;int region2 = -1;int speed   = 0;int x0      = 0;"
                  "int y0      = 0;int x1      = 0;int y1      = 0;int z       = 512;int alpha   = 255;"
                  "int visible = 1;end ");
    }
}

// The older names share the natives of the current ones, and the current ones are six natives.
TEST(ScrollRegistration, TheRecordsInTheirOrder) {
    for (const Module& m : modules) {
        SCOPED_TRACE(m.name);
        const auto& f = recorded_registration(m.name).functions;
        // Stops here on a different count, since the loop indexes both lists with the same i.
        ASSERT_EQ(f.size(), m.signatures.size());
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_EQ(f[i].signature, m.signatures[i]);
            EXPECT_EQ(f[i].return_code, "I");
            EXPECT_EQ(f[i].blocking, 0);
        }
        for (const auto& [older, current] : m.shared) EXPECT_EQ(f[older].native, f[current].native) << older;
        std::set<NativeFunction> distinct;
        // Starts after the older names, at 5 for the first module and 0 for the second, leaving
        // six records each. Six distinct natives then means that the two forms of scroll_start do
        // not share one.
        for (std::size_t i = m.shared.size(); i < f.size(); ++i) distinct.insert(f[i].native);
        EXPECT_EQ(distinct.size(), 6u);
    }
}

}  // namespace
}  // namespace qzv::test
