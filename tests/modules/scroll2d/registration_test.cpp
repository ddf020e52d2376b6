// The registration exports, seen through tables that record every call.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

const RecordedRegistration& registration() { return recorded_registration("QZV_mod_scroll2Dlgy"); }

TEST(ScrollRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    const RecordedRegistration& r = registration();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_voruzari2Vizi"}));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "globals", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(ScrollRegistration, ConstantsAndTheGlobal) {
    const RecordedRegistration& r = registration();
    EXPECT_EQ(r.ints, (std::vector<std::pair<std::string, std::int32_t>>{{"c_scroll", 1},
                                                                         {"all_scroll", -1},
                                                                         {"scroll_normal", 0},
                                                                         {"scroll_layers", 1},
                                                                         {"scroll_normal_key", 2},
                                                                         {"scroll_layers_key", 3}}));
    EXPECT_EQ(r.globals,
              "struct scroll[10] int camera  = 0;int ratio   = 200;int file    = 0;int graph1  = 0;int graph2  = 0;"
              "int region1 = -1;int region2 = -1;int speed   = 0;int x0      = 0;int y0      = 0;int x1      = 0;"
              "int y1      = 0;int z       = 512;int alpha   = 255;int visible = 1;end ");
}

// The older names share the natives of the current ones.
TEST(ScrollRegistration, TheRecordsInTheirOrder) {
    const auto& f = registration().functions;
    const std::vector<std::string> signatures = {
        "move_scroll(I)",
        "refresh_scroll(I)",
        "start_scroll(I,I,I,I,I,I)",
        "start_scroll(I,I,I,I,I,I,I)",
        "stop_scroll(I)",
        "scroll_move(I)",
        "scroll_refresh(I)",
        "scroll_set_target(I,I,I,I)",
        "scroll_start(I,I,I,I,I,I)",
        "scroll_start(I,I,I,I,I,I,I)",
        "scroll_stop(I)",
    };
    ASSERT_EQ(f.size(), signatures.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].signature, signatures[i]);
        EXPECT_EQ(f[i].return_code, "I");
        EXPECT_EQ(f[i].blocking, 0);
    }
    const std::pair<std::size_t, std::size_t> shared[] = {{0, 5}, {1, 6}, {2, 8}, {3, 9}, {4, 10}};
    for (const auto& [legacy, current] : shared) EXPECT_EQ(f[legacy].native, f[current].native) << legacy;
    const std::set<NativeFunction> distinct = {f[5].native, f[6].native, f[7].native,
                                               f[8].native, f[9].native, f[10].native};
    EXPECT_EQ(distinct.size(), 6u);
}

}  // namespace
}  // namespace qzv::test
