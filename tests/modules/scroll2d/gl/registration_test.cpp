// The registration exports of the scroll module for the OpenGL ES graphics module, seen through tables that record
// every call: only the current names of the functions.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

// Both tests read the registration through this one lookup, so the module's name is spelled in a
// single place.
const RecordedRegistration& registration() { return recorded_registration("QZV_mod_scroll2D"); }

TEST(GlScrollRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    const RecordedRegistration& r = registration();
    // Stops the test here if the module did not load, since the comparisons below would then say
    // nothing about it.
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_graphics2D"}));
    // Compared as a whole sequence, so a missing, extra or reordered call fails.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "globals", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(GlScrollRegistration, ConstantsTheGlobalAndTheRecords) {
    const RecordedRegistration& r = registration();
    // The last four are the values of scroll_start's seventh argument; the modes combine as bits,
    // so scroll_layers_key is 1 | 2 = 3.
    EXPECT_EQ(r.ints, (std::vector<std::pair<std::string, std::int32_t>>{{"c_scroll", 1},
                                                                         {"all_scroll", -1},
                                                                         {"scroll_normal", 0},
                                                                         {"scroll_layers", 1},
                                                                         {"scroll_normal_key", 2},
                                                                         {"scroll_layers_key", 3}}));
    // Checked against the other module's recording instead of a literal, so a change to the
    // globals of one alone fails here.
    EXPECT_EQ(r.globals, recorded_registration("QZV_mod_scroll2Dlgy").globals);
    // In order of registration, as the loop compares by index. scroll_start appears twice: the
    // shorter form lacks the mode.
    const std::vector<std::string> signatures = {"scroll_move(I)",
                                                 "scroll_refresh(I)",
                                                 "scroll_set_target(I,I,I,I)",
                                                 "scroll_start(I,I,I,I,I,I)",
                                                 "scroll_start(I,I,I,I,I,I,I)",
                                                 "scroll_stop(I)"};
    // Must be fatal: with fewer functions recorded, the loop would index past their end.
    ASSERT_EQ(r.functions.size(), signatures.size());
    std::set<NativeFunction> natives;
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        EXPECT_EQ(r.functions[i].signature, signatures[i]);
        EXPECT_EQ(r.functions[i].return_code, "I");
        EXPECT_EQ(r.functions[i].blocking, 0);
        natives.insert(r.functions[i].native);
    }
    // The set drops duplicates, so two signatures sharing one native, such as both forms of
    // scroll_start, would leave 5 instead of 6.
    EXPECT_EQ(natives.size(), signatures.size());
}

}  // namespace
}  // namespace qzv::test
