// The registration exports, seen through tables that record every call, and the records against their list.
#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "qzv/registration.h"
#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

using Recorded = RecordedRegistration;

const Recorded& registration() { return recorded_registration("QZV_mod_text2Dlgy"); }

std::string name_of(const std::string& signature) { return signature.substr(0, signature.find('(')); }

TEST(TextRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    const Recorded& r = registration();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_voruzari2Vizi"}));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "globals", "functions", "hooks", "get_host_api"}));
    std::vector<std::int32_t> kinds;
    for (const HookRecord& h : r.hooks) kinds.push_back(h.kind);
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(TextRegistration, ConstantsAndGlobals) {
    const Recorded& r = registration();
    using C = std::pair<std::string, std::int32_t>;
    EXPECT_EQ(r.ints, (std::vector<C>{
                          {"all_fnt", 0}, {"all_text", 0}, {"wri_behaviour_new", 1}, {"wri_behaviour_overwrite", 2}}));
    EXPECT_EQ(r.globals, "render_entity texts;int text_z = -256;");
}

// Every record stands in its place of the module's whole list, and a function is registered with all of its
// records or none.
TEST(TextRegistration, RecordsInTheirPlaceOfTheWholeList) {
    std::vector<std::string> all;
    std::ifstream list(QZV_TEXT2D_RECORDS);
    for (std::string line; std::getline(list, line);) all.push_back(line);
    ASSERT_EQ(all.size(), 103u);
    std::vector<std::string> registered;
    std::set<std::string> names;
    for (const Recorded::Function& f : registration().functions) {
        registered.push_back(f.signature + " -> " + f.return_code + (f.blocking != 0 ? " blocking" : ""));
        names.insert(name_of(f.signature));
    }
    std::vector<std::string> expected;
    for (const std::string& line : all) {
        if (names.contains(name_of(line))) expected.push_back(line);
    }
    EXPECT_EQ(registered, expected);
    for (const char* name : {"fnt_load", "load_fnt", "fnt_unload", "fnt_clone", "fnt_set_color", "fnt_convert_palette",
                             "fnt_get_strwidth", "textlib_get_textswritten"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
}

TEST(TextRegistration, OtherNamesShareTheirFunction) {
    const auto& f = registration().functions;
    const auto native = [&f](const std::string& signature) {
        for (const Recorded::Function& r : f) {
            if (r.signature == signature) return r.native;
        }
        return NativeFunction{};
    };
    EXPECT_EQ(native("load_fnt(S)"), native("fnt_load(S)"));
    EXPECT_EQ(native("unload_fnt(I)"), native("fnt_unload(I)"));
    EXPECT_EQ(native("fnt_set_color(I,DW,DW,I)"), native("fnt_set_colour(I,DW,DW,I)"));
    EXPECT_NE(native("fnt_load(S)"), nullptr);
}

}  // namespace
}  // namespace qzv::test
