/*
 * Loads test modules into a host and checks the message of each fault, what a module sees and
 * registers, where locals lie, and the order in which hooks run. Loading a module loads its
 * dependencies first, and every load must come before the host starts, which the first frame also
 * brings about. Only one host may live at a time, so each test lets its own go. A host that is
 * gone must leave no library loaded and no changed global behind.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "qzv/script_ptr.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using ::testing::HasSubstr;

// Each row names a module made to fail in one way and a part of the message that must name the
// fault.
TEST(Loading, EachFaultGivesOneMessageThatNamesIt) {
    struct Case {
        const char* module;
        const char* message;
    };
    const Case cases[] = {
        {"QZV_test_absent", "module QZV_test_absent not found in "},
        {"QZV_test_no_exports", "QZV_test_no_exports: no export QZV_test_no_exports_MainLibraryExports"},
        {"QZV_test_missing_dependency", "module QZV_test_nowhere (needed by QZV_test_missing_dependency) not found"},
        {"QZV_test_cycle_a", "dependency cycle: QZV_test_cycle_a -> QZV_test_cycle_b -> QZV_test_cycle_a"},
        {"QZV_test_bad_globals",
         "QZV_test_bad_globals: declare_globals: expected ']' after the element count at column 13"},
        {"QZV_test_bad_signature",
         "QZV_test_bad_signature: register_functions: bad signature \"one(I,)\": a comma ends the list"},
        {"QZV_test_unknown_type", "QZV_test_unknown_type: register_functions: one(T(nothing)) names the unknown type"},
        {"../QZV_test_probe", "\"../QZV_test_probe\" is not a module name"},
        {"QZV_test_out_of_order", "register_int_constants comes after declare_globals, out of order"},
        {"QZV_test_no_host_api", "QZV_test_no_host_api: the registration never calls get_host_api"},
        {"QZV_test_returns_zero", "QZV_test_returns_zero: the registration export gives 0"},
        {"QZV_test_bad_category", "QZV_test_bad_category: set_category(9) is no known value"},
    };
    // Only a part is compared, because the full text can hold more, such as the place searched
    // after "not found in".
    for (const Case& c : cases) EXPECT_THAT(load_error(c.module), HasSubstr(c.message)) << c.module;
}

TEST(Loading, AModuleSeesOnlyTheTypesOfItsDependencies) {
    // The probe registers the type pair and is already loaded here, so being loaded in the same
    // host is not enough for another module to use a type.
    auto host = host_with({"QZV_test_probe"});
    EXPECT_THAT([&] { host->load("QZV_test_foreign_type"); },
                ::testing::ThrowsMessage<host::Error>(HasSubstr("declare_locals: unknown type 'pair'")));
}

// What a module registered, its own alone: the client sees the drawing module's globals but did not declare them.
TEST(Loading, AModuleTellsWhatItRegistered) {
    // The drawing module is not named here, yet it is asked for below: the client brings it in as
    // a dependency.
    auto host = host_with({"QZV_test_probe", "QZV_test_client"});
    const host::ModuleInfo probe = host->module("QZV_test_probe");
    EXPECT_EQ(probe.constants, (std::vector<host::ConstantInfo>{{"probe_seven", 7}}));
    std::vector<std::string> types;
    for (const host::DeclarationInfo& t : probe.types) types.push_back(t.name + " " + std::to_string(t.size));
    // The match is exact in number and order, so a type that came from elsewhere or changed its
    // place would fail it.
    EXPECT_THAT(types, ::testing::ElementsAre("pair 8", "vis 8", "rend 8"));
    using D = host::DeclarationInfo;
    EXPECT_EQ(probe.globals, (std::vector<D>{{.name = "seven", .type = "int", .size = 4, .default_value = "7"}}));
    EXPECT_EQ(probe.locals, (std::vector<D>{{.name = "render", .type = "rend", .size = 8},
                                            {.name = "energy", .type = "int", .size = 4, .default_value = "50"}}));
    const host::ModuleInfo client = host->module("QZV_test_client");
    EXPECT_TRUE(client.constants.empty());
    EXPECT_TRUE(client.types.empty());
    EXPECT_TRUE(client.globals.empty());
    EXPECT_TRUE(client.locals.empty());
    const host::ModuleInfo drawing = host->module("QZV_test_drawing");
    // The count is checked with an assertion that ends the test, since the next line reads entry
    // 1.
    ASSERT_EQ(drawing.globals.size(), 2U);
    // The size is that of one element, so this array takes 32 * 4 = 128 bytes.
    EXPECT_EQ(drawing.globals[1], (D{.name = "hook_log", .type = "int", .count = 32, .size = 4, .default_value = "0"}));
    EXPECT_EQ(drawing.locals,
              (std::vector<D>{{.name = "drawing_local", .type = "int", .size = 4, .default_value = "3"}}));
}

TEST(Loading, TheGraphicsModulesLocalsComeFirst) {
    // The module with early locals is named first on purpose: plain load order would put its local
    // before that of the drawing module.
    auto host = host_with({"QZV_test_early_locals", "QZV_test_client"});
    const ProcessId p = host->spawn(1);
    // A process id is the address of its block, so the offset is the local's address less the id.
    auto offset = [&](const char* name) {
        return reinterpret_cast<std::uint8_t*>(&host->local<std::int32_t>(p, name)) -
               script_ptr<std::uint8_t>::from_address(static_cast<std::uint32_t>(p)).get();
    };
    // The host's own words take the first 100 bytes. The drawing module's single int comes next,
    // and its 4 bytes put the other local at 104.
    EXPECT_EQ(offset("drawing_local"), 100);
    EXPECT_EQ(offset("early"), 104);
    EXPECT_EQ(host->local<std::int32_t>(p, "drawing_local"), 3);
}

TEST(Loading, AFailedRegistrationStopsTheHost) {
    auto host = host_with({});
    // The load throws, and the host remembers it: even a caller that swallows the error cannot
    // start the host afterwards, and the second error still names the module.
    EXPECT_THROW(host->load("QZV_test_bad_globals"), host::Error);
    EXPECT_THAT([&] { host->start(); }, ::testing::ThrowsMessage<host::Error>(HasSubstr("QZV_test_bad_globals")));
}

TEST(Loading, HooksRunInDependencyOrderAndFramesClientsFirst) {
    std::vector<std::string> shutdowns;
    {
        host::Options options = test_options();
        // The listener writes to a list declared outside the block, because the shutdown reports
        // come while the host is being destroyed.
        options.on_report = [&](const host::Report& r) { shutdowns.push_back(r.text); };
        host::Host host(options);
        host.load("QZV_test_client");  // loads QZV_test_drawing first
        // The host has not started yet, so one more module may still be loaded; after the frame
        // below the same call throws.
        EXPECT_THAT([&] { host.load("QZV_test_probe"); }, ::testing::Not(::testing::Throws<host::Error>()));
        host.frame();
        host.call("raise_QZV_test_client", 3);
        const auto& log = host.global<std::array<std::int32_t, 32>>("hook_log");
        // The log has 32 places, and only the first six are in use, so the comparison below stops
        // there.
        EXPECT_EQ(host.global<std::int32_t>("hook_count"), 6);
        EXPECT_THAT(std::vector<std::int32_t>(log.begin(), log.begin() + 6),
                    ::testing::ElementsAre(11, 21, 22, 12, 13, 23));
        EXPECT_THROW(host.load("QZV_test_cycle_a"), host::Error);  // nothing loads once the host has started
    }
    // Shutdown runs against the load order: the client goes before the drawing module it depends
    // on.
    EXPECT_THAT(shutdowns, ::testing::ElementsAre("QZV_test_client shutdown", "QZV_test_drawing shutdown"));
}

// Under the sanitizers this also proves that no empty image is copied from a null pointer.
TEST(Loading, AHostWithoutGlobalsStarts) {
    host::Host host(test_options());  // no module, so no global at all
    EXPECT_NO_THROW(host.start());
}

TEST(Loading, ASecondHostStartsClean) {
    {
        auto host = host_with({"QZV_test_probe"});
        // The default is 7, so a value carried over to the next host would show as 8 below.
        host->global<std::int32_t>("seven") = 8;
        EXPECT_THROW(host::Host second{test_options()}, host::Error);  // one host at a time
    }
    // With RTLD_NOLOAD, dlopen loads nothing and gives a handle only if the library is still in
    // the process. Null therefore shows that the first host unloaded it; a library left in place
    // would keep its static data.
    EXPECT_EQ(dlopen(QZV_TEST_MODULE_DIR "/QZV_test_probe.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    auto host = host_with({"QZV_test_probe"});
    EXPECT_EQ(host->global<std::int32_t>("seven"), 7);
    EXPECT_EQ(host->constant("probe_seven"), 7);
}

}  // namespace
}  // namespace qzv::test
