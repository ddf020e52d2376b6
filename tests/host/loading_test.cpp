#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using ::testing::HasSubstr;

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
    };
    for (const Case& c : cases) EXPECT_THAT(load_error(c.module), HasSubstr(c.message)) << c.module;
}

TEST(Loading, AFailedRegistrationStopsTheHost) {
    auto host = host_with({});
    EXPECT_THROW(host->load("QZV_test_bad_globals"), host::Error);
    EXPECT_THAT([&] { host->start(); }, ::testing::ThrowsMessage<host::Error>(HasSubstr("QZV_test_bad_globals")));
}

TEST(Loading, HooksRunInDependencyOrderAndFramesClientsFirst) {
    std::vector<std::string> shutdowns;
    {
        host::Options options = test_options();
        options.on_report = [&](const host::Report& r) { shutdowns.push_back(r.text); };
        host::Host host(options);
        host.load("QZV_test_client");  // loads QZV_test_drawing first
        EXPECT_THAT([&] { host.load("QZV_test_probe"); }, ::testing::Not(::testing::Throws<host::Error>()));
        host.frame();
        host.call("raise_QZV_test_client", 3);
        const auto& log = host.global<std::array<std::int32_t, 32>>("hook_log");
        EXPECT_EQ(host.global<std::int32_t>("hook_count"), 6);
        EXPECT_THAT(std::vector<std::int32_t>(log.begin(), log.begin() + 6),
                    ::testing::ElementsAre(11, 21, 22, 12, 13, 23));
        EXPECT_THROW(host.load("QZV_test_cycle_a"), host::Error);  // nothing loads once the host has started
    }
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
        host->global<std::int32_t>("seven") = 8;
        EXPECT_THROW(host::Host second{test_options()}, host::Error);  // one host at a time
    }
    EXPECT_EQ(dlopen(QZV_TEST_MODULE_DIR "/QZV_test_probe.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    auto host = host_with({"QZV_test_probe"});
    EXPECT_EQ(host->global<std::int32_t>("seven"), 7);
    EXPECT_EQ(host->constant("probe_seven"), 7);
}

}  // namespace
}  // namespace qzv::test
