// What a module's boundary does with an exception from inside: a script call is refused, a hook returns, a
// registration that cannot finish gives 0; nothing reaches the host. Calls that throw nothing are untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "common/script/binding.h"

namespace qzv {
namespace {

// The host's side of a call, kept at namespace scope because the host API takes plain function
// pointers, which cannot carry a fixture along.
std::int32_t popped = 0;
std::int32_t returned = 0;
int returns = 0;
bool hook_ran = false;

std::int32_t pop_int() { return popped; }
void return_int(std::int32_t v) {
    returned = v;
    ++returns;
}

// One input for each way out: a negative value and 0 throw two different exception types, and a
// positive value returns normally.
Result<std::int32_t> doubled(std::int32_t v) {
    if (v < 0) throw std::bad_alloc();
    if (v == 0) throw std::length_error("too long");
    return 2 * v;
}

void hook_that_throws() {
    hook_ran = true;
    throw std::bad_alloc();
}

std::string codes_without_memory() { throw std::bad_alloc(); }

class Boundary : public ::testing::Test {
protected:
    // Script calls reach the host through the global host_api, so the fixture's own table goes in
    // for the test. TearDown puts the old pointer back before that table dies with the fixture.
    void SetUp() override {
        api.pop_int = pop_int;
        api.return_int = return_int;
        saved = host_api;
        host_api = &api;
        returns = 0;
    }
    void TearDown() override { host_api = saved; }

    HostApi api{};
    HostApi* saved = nullptr;
};

TEST_F(Boundary, AScriptCallThatThrowsIsRefused) {
    constexpr FunctionSpec f = script<doubled>("doubled");
    struct Case {
        std::int32_t argument, result;
    };
    // 21 takes the normal path to 42. The other two throw, and the script still has to get a
    // value, int_min.
    for (const Case& c : {Case{21, 42}, Case{-1, int_min}, Case{0, int_min}}) {
        SCOPED_TRACE(c.argument);
        popped = c.argument;
        returns = 0;
        ASSERT_NO_THROW(f.native());
        EXPECT_EQ(returned, c.result);
        // A refused call also hands back exactly one result: none would leave the script without a
        // value, and two would break the call protocol.
        EXPECT_EQ(returns, 1);
    }
}

TEST_F(Boundary, AHookThatThrowsReturns) {
    constexpr HookRecord h = hook<hook_that_throws>(HookKind::frame);
    EXPECT_EQ(h.kind, static_cast<std::int32_t>(HookKind::frame));
    // Cleared first, so that the check below proves the hook's body was entered and the exception
    // really was thrown.
    hook_ran = false;
    ASSERT_NO_THROW(h.hook());
    EXPECT_TRUE(hook_ran);
}

TEST_F(Boundary, ARegistrationThatCannotBuildItsTextsGivesZero) {
    // Static, because the lambdas below become plain function pointers and so cannot capture
    // locals.
    static HostApi* given = &api;
    static int functions_registered = 0;
    functions_registered = 0;
    const RegistrationTable table{
        .register_int_constants = [](const IntConstantRecord*) { return 1; },
        .register_float_constants = nullptr,
        .register_double_constants = nullptr,
        .declare_types = nullptr,
        .declare_globals = nullptr,
        .declare_locals = nullptr,
        .register_functions = [](const FunctionRecord*) { return ++functions_registered; },
        .register_hooks = [](const HookRecord*) { return 1; },
        .get_host_api = [] { return given; },
    };
    FunctionSpec broken = script<doubled>("doubled");
    // The control run: with its texts intact the same spec registers, so the 0 further down can
    // only come from the replaced parameter_codes.
    EXPECT_EQ(register_module(&table, {.functions = std::span(&broken, 1)}), 1);
    EXPECT_EQ(functions_registered, 1);
    broken.parameter_codes = codes_without_memory;
    // Starts as neither 0 nor 1, so the value checked must come from the call.
    int result = -1;
    ASSERT_NO_THROW(result = register_module(&table, {.functions = std::span(&broken, 1)}));
    EXPECT_EQ(result, 0);
    // Still 1 from the first run: the text failed before the function table was handed to the
    // host.
    EXPECT_EQ(functions_registered, 1);
}

}  // namespace
}  // namespace qzv
