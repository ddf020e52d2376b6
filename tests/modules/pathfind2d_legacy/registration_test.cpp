// The registration exports, seen through tables that record every call.
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

const RecordedRegistration& registration() { return recorded_registration("QZV_mod_pathfind2Dlgy"); }

TEST(PathRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    const RecordedRegistration& r = registration();
    // The rest compares what the module registered on loading, so without a loaded module the test
    // stops here.
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_voruzari2Vizi"}));
    // Vectors compare element by element, so a change in the order of the calls fails as well as a
    // missing one.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 3, 4}));
}

TEST(PathRegistration, ConstantsAndRecordsInTheirOrder) {
    const RecordedRegistration& r = registration();
    EXPECT_EQ(r.ints, (std::vector<std::pair<std::string, std::int32_t>>{
                          {"pf_fast", 0}, {"pf_accurate", 1}, {"pf_fast_nodiag", 2}, {"pf_accurate_nodiag", 3}}));
    // The order counts, as the loop compares by index. path_find takes 5 to 8 numbers before its
    // array, and path_line 4 to 7; find in PathHost calls the form with 8.
    const std::vector<std::string> signatures = {
        "path_find(I,I,I,I,I,VP,I)",     "path_find(I,I,I,I,I,I,VP,I)",
        "path_find(I,I,I,I,I,I,I,VP,I)", "path_find(I,I,I,I,I,I,I,I,VP,I)",
        "path_free(I,I,I,I,I)",          "path_line(I,I,I,I)",
        "path_line(I,I,I,I,I)",          "path_line(I,I,I,I,I,I)",
        "path_line(I,I,I,I,I,I,I)",
    };
    // Must stop on a mismatch: with fewer functions than signatures the loop would read past the
    // end.
    ASSERT_EQ(r.functions.size(), signatures.size());
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        EXPECT_EQ(r.functions[i].signature, signatures[i]);
        EXPECT_EQ(r.functions[i].return_code, "I") << signatures[i];
        EXPECT_EQ(r.functions[i].blocking, 0) << signatures[i];
    }
}

}  // namespace
}  // namespace qzv::test
