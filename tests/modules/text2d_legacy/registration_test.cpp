// The registration exports, seen through tables that record every call, and the records against their list.
#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "qzv/registration.h"
#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

using Recorded = RecordedRegistration;

const Recorded& registration() { return recorded_registration("QZV_mod_text2Dlgy"); }

TEST(TextRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    const Recorded& r = registration();
    // Stops here if the module did not load, as the comparisons below would then have no
    // registration to look at.
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_voruzari2Vizi"}));
    // The whole list is compared, so an added, missing or moved call fails the test.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "globals", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(TextRegistration, ConstantsAndGlobals) {
    const Recorded& r = registration();
    using C = std::pair<std::string, std::int32_t>;
    // The order counts here too, and two names may share the value 0.
    EXPECT_EQ(r.ints, (std::vector<C>{
                          {"all_fnt", 0}, {"all_text", 0}, {"wri_behaviour_new", 1}, {"wri_behaviour_overwrite", 2}}));
    // The declarations are compared as one exact string. The -256 is the z that the property tests
    // expect of a newly written text.
    EXPECT_EQ(r.globals, "render_entity texts;int text_z = -256;");
}

// Every record of the module's whole list, in its place.
TEST(TextRegistration, EveryRecordInItsPlace) {
    std::vector<std::string> all;
    std::ifstream list(QZV_TEXT2D_RECORDS);
    for (std::string line; std::getline(list, line);) all.push_back(line);
    // Checked before the comparison: a list that cannot be opened reads as no lines and stops the
    // test here.
    ASSERT_EQ(all.size(), 103u);
    std::vector<std::string> registered;
    for (const Recorded::Function& f : registration().functions) {
        registered.push_back(f.signature + " -> " + f.return_code + (f.blocking != 0 ? " blocking" : ""));
    }
    EXPECT_EQ(registered, all);
}

TEST(TextRegistration, OtherNamesShareTheirFunction) {
    const auto& f = registration().functions;
    // Finds a function by its full signature and gives an empty one if there is none.
    const auto native = [&f](const std::string& signature) {
        for (const Recorded::Function& r : f) {
            if (r.signature == signature) return r.native;
        }
        return NativeFunction{};
    };
    EXPECT_EQ(native("load_fnt(S)"), native("fnt_load(S)"));
    EXPECT_EQ(native("unload_fnt(I)"), native("fnt_unload(I)"));
    EXPECT_EQ(native("fnt_set_color(I,DW,DW,I)"), native("fnt_set_colour(I,DW,DW,I)"));
    EXPECT_EQ(native("delete_text(I)"), native("text_delete(I)"));
    EXPECT_EQ(native("move_text(I,I,I)"), native("text_move(I,I,I)"));
    EXPECT_EQ(native("text_set_color(I,DW,DW)"), native("text_set_colour(I,DW,DW)"));
    // Two signatures that were both missing would compare equal above, so this shows that the
    // search does find a function.
    EXPECT_NE(native("fnt_load(S)"), nullptr);
}

}  // namespace
}  // namespace qzv::test
