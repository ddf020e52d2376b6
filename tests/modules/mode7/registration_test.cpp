// The registration exports, seen through tables that record every call.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

const RecordedRegistration& registration() { return recorded_registration("QZV_mod_mode7"); }

TEST(Mode7Registration, PropertiesDependencyAndTheOrderOfCalls) {
    const RecordedRegistration& r = registration();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_graphics2D"}));
    // The whole list is compared, so a call that is missing, repeated or out of order fails.
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"int_constants", "globals", "locals", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(Mode7Registration, ConstantsAndDeclarations) {
    const RecordedRegistration& r = registration();
    // The fog values are the mode numbers that the fog curves take, 0 to 8, so renumbering one
    // would make scripts select another curve. c_m7 must match the ctype by which the host lists a
    // plane's processes.
    EXPECT_EQ(r.ints, (std::vector<std::pair<std::string, std::int32_t>>{
                          {"c_m7", 2},
                          {"all_mode7", -1},
                          {"m7fog_none", 0},
                          {"m7fog_linear", 1},
                          {"m7fog_quad", 2},
                          {"m7fog_cubic", 3},
                          {"m7fog_quart", 4},
                          {"m7fog_quint", 5},
                          {"m7fog_sine", 6},
                          {"m7fog_exp", 7},
                          {"m7fog_circ", 8},
                      }));
    // The text is matched exactly, spaces included. Its thirteen 4-byte fields make the 52 bytes
    // of Element in mode7_host.h, which overlays this memory, so a field moved or retyped here
    // must change there too.
    EXPECT_EQ(r.globals,
              "struct m7[10] int   camera     = 0;int   height     = 32;int   distance   = 64;int   horizon    = 0;"
              "int   focus      = 256;int   z          = 256;int   color      = 0;int   flags      = 8;"
              "int   visible    = 1;int   fog        = 0;int   fogcolor   = 0;float fogdensity = 0.5f;"
              "int   filter     = 0;end ");
    // With m7_fog at 1 a process takes its plane's fog until it writes 0.
    EXPECT_EQ(r.locals, "int   height   = 0;float m7_angle = 0;int   m7_fog   = 1;");
}

TEST(Mode7Registration, TheRecordsInTheirOrder) {
    const auto& f = registration().functions;
    // "I" stands for an int and "IP" for a pointer to one, through which the two conversion
    // functions return their points.
    const std::vector<std::string> signatures = {
        "mode7_get_scalefactor(I,I,I,I,I)", "mode7_set_target(I,I,I,I)",    "mode7_start(I,I,I,I,I,I)", "mode7_stop(I)",
        "mode7_to_screen(I,I,I,I,IP,IP)",   "screen_to_mode7(I,I,I,IP,IP)",
    };
    // A fatal check, because the loop indexes the expected signatures by the recorded count.
    ASSERT_EQ(f.size(), signatures.size());
    std::set<NativeFunction> natives;
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].signature, signatures[i]);
        EXPECT_EQ(f[i].return_code, "I");
        EXPECT_EQ(f[i].blocking, 0);
        natives.insert(f[i].native);
    }
    // The set drops duplicates, so two records bound to the same native function would leave it
    // smaller than the list.
    EXPECT_EQ(natives.size(), signatures.size());
}

}  // namespace
}  // namespace qzv::test
