// The registration exports, seen through tables that record every call.
#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qzv/host_api.h"
#include "qzv/registration.h"
#include "tests/support/recorded_registration.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using Recorded = RecordedRegistration;

// Each test below reads its record through this one function, so the module's name is written only
// once.
const Recorded& registration() { return recorded_registration("QZV_mod_inputlgy"); }

TEST(InputRegistration, PropertiesDependencyAndTheOrderOfCalls) {
    const Recorded& r = registration();
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{2, 1, 0x4000}));
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"QZV_mod_voruzari2Vizi"}));
    // Whole lists are compared, so a missing, repeated or extra call fails just as a swapped one
    // does.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "globals", "functions", "hooks", "get_host_api"}));
    EXPECT_EQ(r.hook_kinds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(InputRegistration, ConstantsInTheirOrder) {
    const auto& c = registration().ints;
    // The size is settled before the loop, since a fatal failure here gives a clearer answer than
    // a run of mismatched pairs.
    ASSERT_EQ(c.size(), 168u);
    // Every constant, name and value, in its place.
    std::ifstream golden(QZV_INPUT_CONSTANTS);
    // Without this stop, an unopened file would give no pairs, and the only sign would be a count
    // of 0 further down.
    ASSERT_TRUE(golden) << QZV_INPUT_CONSTANTS;
    std::size_t index = 0;
    std::string name;
    std::int32_t value = 0;
    // The extraction ends at the end of the file or at the first entry that does not parse as a
    // name and an int. A broken entry therefore shows as a short count after the loop.
    for (; golden >> name >> value; ++index) {
        // Keeps a file with more entries than the table from reading past the end of the table.
        ASSERT_LT(index, c.size());
        EXPECT_EQ(c[index], (std::pair<std::string, std::int32_t>{name, value})) << index;
    }
    EXPECT_EQ(index, 168u);
    // A set drops repeats, so two constants with the same name would leave it below 168 even where
    // the file holds the same pair twice.
    std::set<std::string> names;
    for (const auto& constant : c) names.insert(constant.first);
    EXPECT_EQ(names.size(), 168u);
}

TEST(InputRegistration, DeclaresTheGlobalsInOneText) {
    const std::string& text = registration().globals;
    // The text is compared byte for byte: the padding inside the declarations counts, and nothing
    // separates one piece from the next.
    const std::string mouse =
        "int ascii        = 0;int scan_code    = 0;int shift_status = 0;int mouse_status = mouse_status_on;"
        "int joy_filter   = 10;int joy_status   = joy_status_on;struct mouse render_entity render;"
        "int           cursor    = 0;int           speed     = 0;int           left      = 0;"
        "int           middle    = 0;int           right     = 0;int           wheelup   = 0;"
        "int           wheeldown = 0;int           wheelroll = 0;angle                   = 0;"
        "size                    = 100;end ";
    const std::string joy_head = "struct joy[8] int left     = 0;int right    = 0;int up       = 0;int down     = 0;";
    ASSERT_TRUE(text.starts_with(mouse + joy_head)) << text;
    // Starts with the last two directions of the head, which shows that the buttons follow them
    // directly.
    EXPECT_NE(text.find("int up       = 0;int down     = 0;int button1  = 0;int button2  = 0;"), std::string::npos);
    // A name with two digits has one space less after it, so each button declaration stays 17
    // characters long.
    EXPECT_NE(text.find("int button9  = 0;int button10 = 0;"), std::string::npos);
    EXPECT_TRUE(text.ends_with("int button31 = 0;int button32 = 0;end "));
    // 32 buttons of 17 characters make 544, and the closing "end " adds 4. With the start and the
    // end fixed above, the total leaves no room for an extra declaration.
    EXPECT_EQ(text.size(), mouse.size() + joy_head.size() + std::size_t{32} * 17 + 4);
}

// Every record in its order; the older names share the native of the new ones.
TEST(InputRegistration, TheRecordsInTheirOrder) {
    const auto& f = registration().functions;
    const std::vector<std::pair<std::string, std::string>> records = {
        {"key(I)", "I"},
        {"keydown(I)", "I"},
        {"get_joy_button(I)", "I"},
        {"get_joy_position(I)", "I"},
        {"key_disable_shortcut(I)", "I"},
        {"key_enable_shortcut(I)", "I"},
        {"systemmouse_hide()", "I"},
        {"systemmouse_is_visible()", "I"},
        {"systemmouse_show()", "I"},
        {"joy_axis_exists(I,I)", "I"},
        {"joy_get_button(I)", "I"},
        {"joy_get_button(I,I)", "I"},
        {"joy_get_forcefeedback(I)", "I"},
        {"joy_get_hat(I,I)", "I"},
        {"joy_get_model(I)", "S"},
        {"joy_get_name(I)", "S"},
        {"joy_get_numaxes(I)", "I"},
        {"joy_get_numbuttons(I)", "I"},
        {"joy_get_numhats(I)", "I"},
        {"joy_get_position(I)", "I"},
        {"joy_get_position(I,I)", "I"},
        {"inputlib_get_mouseavailable()", "I"},
        {"inputlib_get_joysconnected()", "I"},
    };
    ASSERT_EQ(f.size(), records.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].signature, records[i].first);
        EXPECT_EQ(f[i].return_code, records[i].second) << records[i].first;
        EXPECT_EQ(f[i].blocking, 0);
    }
    // A record's position is its identity here: 0 and 1 are key and keydown, 2 and 10 the
    // one-argument button readers, 3 and 19 the one-argument position readers. Inserting a record
    // shifts these indices and those of the set below.
    EXPECT_EQ(f[0].native, f[1].native);
    EXPECT_EQ(f[2].native, f[10].native);
    EXPECT_EQ(f[3].native, f[19].native);
    // One native from each shared pair is left out (0, 10 and 19), so 23 records leave 20. The
    // two-argument forms at 11 and 20 are in the set because they have natives of their own.
    const std::set<NativeFunction> distinct = {f[1].native,  f[2].native,  f[3].native,  f[4].native,  f[5].native,
                                               f[6].native,  f[7].native,  f[8].native,  f[9].native,  f[11].native,
                                               f[12].native, f[13].native, f[14].native, f[15].native, f[16].native,
                                               f[17].native, f[18].native, f[20].native, f[21].native, f[22].native};
    EXPECT_EQ(distinct.size(), 20u);
}

}  // namespace
}  // namespace qzv::test
