#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/script_memory/script_memory.h"
#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

struct Pair {
    std::int32_t a, b;
};

class Calls : public ::testing::Test {
protected:
    std::unique_ptr<host::Host> host = host_with({"QZV_test_probe"});
};

TEST_F(Calls, PicksTheSignatureByItsArgumentsAndSuppliesDefaults) {
    EXPECT_EQ(host->call<int>("add", 2, 3), 5);
    EXPECT_EQ(host->call<float>("add", 0.5f, 0.25f), 0.75f);
    EXPECT_EQ(host->call<double>("add", 0.5, 0.25), 0.75);
    EXPECT_EQ(host->call<int>("add(I,I)", 2147483647, 1), -2147483648);
    EXPECT_EQ(host->call<int>("pick", 4, 5), 405);
    EXPECT_EQ(host->call<int>("pick", 4), 407);  // the default that the signature carries
    EXPECT_THAT([&] { host->call<int>("add", 1, 2.0f); },
                ThrowsMessage<host::Error>(HasSubstr("no signature of add takes (I,F); it has add(I,I), add(F,F)")));
    EXPECT_THAT([&] { host->call<int>("nothing"); }, ThrowsMessage<host::Error>("no function named 'nothing'"));
    EXPECT_THAT([&] { host->call<float>("add", 1, 2); }, ThrowsMessage<host::Error>("add did not give a float"));
}

TEST_F(Calls, StructsPointersAndBuffersReachTheFunction) {
    EXPECT_EQ(host->call<Pair>("swap", host::Struct::of("pair", Pair{1, 2})).a, 2);
    EXPECT_THAT([&] { host->call<int>("swap", host::Struct::of("pair", 5)); },
                ThrowsMessage<host::Error>(HasSubstr("has 4 bytes, not the size of its type")));
    const std::uint32_t block = host->allocate(16);
    EXPECT_EQ(host->call<int>("second", host::Pointer{"TP(pair)", 0}), -1);
    EXPECT_EQ(host->call<int>("store", host::Pointer{"IP", block + 4}, 42), 1);
    EXPECT_EQ(host->call<int>("second", host::Pointer{"TP(pair)", block}), 42);
    EXPECT_EQ(host->call<int>("bytes_of", host::Pointer{"VP", block, 2}, 8), 16);
    EXPECT_EQ(host->call<int>("ints", host::Pointer{"VP", block, 4}, 3), 12);  // popped as IP, described all the same
    EXPECT_EQ(host->call<int>("held", 3, host::Struct::of("pair", Pair{4, 5})), 27);
    EXPECT_THAT(
        [&] {
            host->call<int>("store", host::Pointer{"IP", 12345}, 1);
        },
        ThrowsMessage<host::Error>(HasSubstr("pop_int_ptr of an address outside script memory")));
}

// A struct made by `of` carries its code; one made by hand gets it per call; both reach the function.
TEST_F(Calls, StructsWithAndWithoutTheirCodeReachTheFunction) {
    const host::Struct made = host::Struct::of("pair", Pair{1, 2});
    EXPECT_EQ(made.code, "T(pair)");
    EXPECT_EQ(host->call<Pair>("swap", made).a, 2);
    host::Struct by_hand{"pair", made.bytes};
    EXPECT_EQ(host->call<Pair>("swap", by_hand).a, 2);
    EXPECT_EQ(host->call_with("swap", {by_hand}).bytes.size(), sizeof(Pair));
    std::vector<host::Argument> later;
    later.emplace_back(host::Struct::of("pair", Pair{3, 4}));  // the struct is gone before the call: copied
    Pair swapped{};
    std::memcpy(&swapped, host->call_with("swap", later).bytes.data(), sizeof swapped);
    EXPECT_EQ(swapped.a, 4);
}

// The blocks that carry arguments are kept for later calls: calling again takes no more script memory.
TEST_F(Calls, ArgumentMemoryIsReusedAcrossCalls) {
    auto calls = [&](std::int32_t i) {
        EXPECT_EQ(host->call<int>("held", 3, host::Struct::of("pair", Pair{4, i})), 3 * (4 + i));
        EXPECT_EQ(host->call<int>("length_of", "four"), 4);
        EXPECT_EQ(host->call<Pair>("swap", host::Struct::of("pair", Pair{i, 2})).b, i);
        EXPECT_EQ(host->call<int>("length_of", std::string(1000, 'x')), 1000);  // too long to keep
    };
    calls(0);  // the first calls take the blocks that the others reuse
    const std::size_t in_use = script_memory::bytes_in_use();
    for (std::int32_t i = 1; i < 100; ++i) calls(i);
    EXPECT_EQ(script_memory::bytes_in_use(), in_use);
}

// A call resolved once runs the signature that the call by name would pick, with each call's own arguments, and
// gives the same results, faults and errors.
TEST_F(Calls, AResolvedCallRunsItsSignatureWithEachCallsArguments) {
    const auto add = host->resolve("add", 0, 0);
    EXPECT_EQ(add.signature(), "add(I,I)");
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(add(2147483647, 1), -2147483648);
    EXPECT_EQ(host->resolve<float>("add", 0.0f, 0.0f)(0.5f, 0.25f), 0.75f);
    EXPECT_EQ(host->resolve<double>("add(D,D)", 0.0, 0.0)(0.5, 0.25), 0.75);
    const auto pick = host->resolve("pick", 0);
    EXPECT_EQ(pick(4), 407);  // the default that the signature carries
    EXPECT_EQ(pick(5), 507);
    // The same signature, by handle with every argument and by name, in turns: each call has its own arguments,
    // and a call that leaves the default out gets the default.
    const auto pick_both = host->resolve("pick", 0, 0);
    EXPECT_EQ(pick_both(3, 9), 309);
    EXPECT_EQ(pick(4), 407);
    EXPECT_EQ(pick_both(2, 8), 208);
    EXPECT_EQ(host->call<int>("pick", 6), 607);
    EXPECT_EQ(pick_both(1, 5), 105);
    EXPECT_EQ(host->call<int>("pick", 6, 1), 601);
    EXPECT_EQ(pick(5), 507);
    const auto swap = host->resolve<Pair>("swap", host::Struct::of("pair", Pair{}));
    EXPECT_EQ(swap(host::Struct::of("pair", Pair{1, 2})).a, 2);
    EXPECT_EQ(swap(host::Struct::of("pair", Pair{3, 4})).b, 3);
    EXPECT_THAT([&] { swap(host::Struct::of("pair", 5)); },
                ThrowsMessage<host::Error>(HasSubstr("has 4 bytes, not the size of its type")));
    const std::uint32_t block = host->allocate(16);
    const auto store = host->resolve("store", host::Pointer{"IP", 0}, 0);
    EXPECT_EQ(store(host::Pointer{"IP", block + 4}, 42), 1);
    EXPECT_EQ(host->resolve("second", host::Pointer{"TP(pair)", 0})(host::Pointer{"TP(pair)", block}), 42);
    EXPECT_THAT(
        [&] {
            store(host::Pointer{"IP", 12345}, 1);
        },
        ThrowsMessage<host::Error>(HasSubstr("pop_int_ptr of an address outside script memory")));
    const host::HostString s = host->string("abc");
    const auto length_of = host->resolve("length_of", s);
    EXPECT_EQ(length_of(s), 3);
    EXPECT_EQ(host->resolve<std::string>("echo", s)(host->string("four")), "four");
    EXPECT_EQ(host->resolve("fail", 0)(-5), -2147483648);
    EXPECT_FALSE(host->reports().empty());
    EXPECT_THAT([&] { host->resolve("add", 1, 2.0f); },
                ThrowsMessage<host::Error>(HasSubstr("no signature of add takes (I,F)")));
    EXPECT_THAT([&] { host->resolve<float>("add", 1, 2); },
                ThrowsMessage<host::Error>("add(I,I) returns I, which the result type asked for cannot hold"));
    EXPECT_THAT([&] { host->resolve("silent", 1)(1); }, ThrowsMessage<host::Error>("silent(I) set no result"));
    EXPECT_EQ(add(1, 1), 2);  // the host goes on
}

// Calls by handle take no script memory of their own, whatever they pass.
TEST_F(Calls, AResolvedCallTakesNoMemoryFromCallToCall) {
    const auto held = host->resolve("held", 0, host::Struct::of("pair", Pair{}));
    const auto swap = host->resolve<Pair>("swap", host::Struct::of("pair", Pair{}));
    EXPECT_EQ(held(3, host::Struct::of("pair", Pair{4, 0})), 12);
    EXPECT_EQ(swap(host::Struct::of("pair", Pair{0, 2})).b, 0);
    const std::size_t in_use = script_memory::bytes_in_use();
    for (std::int32_t i = 1; i < 100; ++i) {
        EXPECT_EQ(held(3, host::Struct::of("pair", Pair{4, i})), 3 * (4 + i));
        EXPECT_EQ(swap(host::Struct::of("pair", Pair{i, 2})).b, i);
    }
    EXPECT_EQ(script_memory::bytes_in_use(), in_use);
}

// A handle called again and again checks each call as it checked the first: its faults, its texts, the buffers
// that a call claims and the addresses that it passes.
TEST_F(Calls, AResolvedCallChecksEveryCallAsItsFirst) {
    const auto silent = host->resolve("silent", 0);
    const auto twice = host->resolve("twice");
    const auto wrong_kind = host->resolve<host::CallResult>("wrong_kind");
    const auto wrong_size = host->resolve<host::CallResult>("wrong_size");
    for (int i = 0; i < 3; ++i) {
        EXPECT_THAT([&] { silent(i); }, ThrowsMessage<host::Error>("silent(I) set no result"));
        EXPECT_THAT([&] { twice(); },
                    ThrowsMessage<host::Error>("twice() sets a second result without reading the first"));
        EXPECT_THAT([&] { wrong_kind(); },
                    ThrowsMessage<host::Error>("wrong_kind() sets a result that its return code I does not name"));
        EXPECT_THAT(
            [&] { wrong_size(); },
            ThrowsMessage<host::Error>("wrong_size() sets a result that its return code T(pair) does not name"));
    }

    const auto echo = host->resolve<std::string>("echo", host->string(""));
    const auto maybe = host->resolve<std::optional<std::string>>("maybe", 0);
    const auto late = host->resolve<std::string>("late");
    const std::array texts{host->string("e"), host->string("ee"), host->string("eee")};
    EXPECT_EQ(late(), "late");
    const std::size_t in_use = script_memory::bytes_in_use();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(echo(texts[i]), std::string(i + 1, 'e'));
        EXPECT_EQ(maybe(1), "yes");
        EXPECT_EQ(maybe(0), std::nullopt);
        EXPECT_EQ(late(), "late");  // the buffer that the call before claimed is given back by this one
    }
    EXPECT_EQ(script_memory::bytes_in_use(), in_use);

    // An address that was script memory at the last call is refused once its block is let go.
    const auto store = host->resolve("store", host::Pointer{"IP", 0}, 0);
    const host::HostString s = host->string("abcd");
    EXPECT_EQ(store(host::Pointer{"IP", s.address}, 7), 1);
    EXPECT_EQ(store(host::Pointer{"IP", s.address}, 8), 1);
    host->release_string(s);
    EXPECT_THAT(
        [&] {
            store(host::Pointer{"IP", s.address}, 9);
        },
        ThrowsMessage<host::Error>(HasSubstr("pop_int_ptr of an address outside script memory")));
}

TEST_F(Calls, StringsGoInAndComeBackEitherWay) {
    EXPECT_EQ(host->call<int>("length_of", "four"), 4);
    EXPECT_EQ(host->call<std::string>("echo", std::string(300, 'a')), std::string(256, 'a'));
    EXPECT_EQ(host->call<std::optional<std::string>>("maybe", 1), "yes");
    EXPECT_EQ(host->call<std::optional<std::string>>("maybe", 0), std::nullopt);
    EXPECT_EQ(host->call<std::string>("late"), "late");
    const host::HostString s = host->string("abc");
    EXPECT_EQ(host->call<int>("words", static_cast<std::int32_t>(s.address)), 3);  // an int popped as a string
    EXPECT_EQ(host->call<int>("word_length", static_cast<std::int32_t>(s.address)), 3);
    EXPECT_THAT(host->module("QZV_test_probe").functions, Contains(host::FunctionInfo{"word_length(I)", "I", false}));
    host->set_string(s, "a longer text");
    EXPECT_EQ(host->call<int>("length_of", s), 13);
    EXPECT_EQ(host->read_string(s.address), "a longer text");
    EXPECT_EQ(host->call<int>("fill", s, 5), 5);  // SP: the function writes into the host's string
    EXPECT_EQ(host->read_string(s.address), "xxxxx");
    const auto echoed = host->call<host::CallResult>("echo", "abc");  // a text result passed on as an argument
    EXPECT_EQ(host->call<int>("length_of", host::HostString{static_cast<std::uint32_t>(echoed.int_value)}), 3);
}

TEST_F(Calls, ArgumentsCanBePeekedAndPutBack) {
    EXPECT_EQ(host->call<int>("restore", 3, 4), 34);
    EXPECT_EQ(host->call<int>("peek", 9), 9);
    // A peeked text is left for the function called next, whose result is read and passed on.
    EXPECT_EQ(host->call<int>("pass_on", "four"), 104);
    EXPECT_EQ(host->call<int>("pass_on", host::HostString{0}), -1);
    EXPECT_EQ(host->call<int>("read_back"), 6);  // a second result after reading the first is fine
}

TEST_F(Calls, ProtocolFaultsAreReported) {
    struct Case {
        const char* function;
        std::vector<host::Argument> arguments;
        const char* message;
    };
    const Case cases[] = {
        {"silent", {1}, "silent(I) set no result"},
        {"twice", {}, "twice() sets a second result without reading the first"},
        {"overpop", {1}, "overpop(I): pop_int pops more arguments than the call has"},
        {"words", {1}, "words(I): pop_string of a word that is no text in script memory"},
        {"wrong_kind", {}, "wrong_kind() sets a result that its return code I does not name"},
        {"wrong_size", {}, "wrong_size() sets a result that its return code T(pair) does not name"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT([&] { host->call_with(c.function, c.arguments); }, ThrowsMessage<host::Error>(HasSubstr(c.message)))
            << c.function;
    }
    EXPECT_EQ(host->call<int>("add", 1, 1), 2);  // the host goes on
}

TEST_F(Calls, ErrorsReachTheCallerWithAllTheirFields) {
    EXPECT_EQ(host->call<int>("fail", -5), -2147483648);
    EXPECT_EQ(host->call<int>("fail_old", 0), -2147483648);  // refused without a report
    EXPECT_EQ(host->call<int>("fail_text", "missing.fpg"), -2147483648);
    EXPECT_EQ(host->call<int>("engine"), 1);
    EXPECT_EQ(host->call<std::optional<std::string>>("text_fail", -1), std::nullopt);  // INT_MIN is no text
    EXPECT_EQ(host->call<std::string>("text_fail", 1), "fine");
    const auto& r = host->reports();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].describe(), "TEXT_FAIL: error 125 at argument 1 (-1)");
    EXPECT_EQ(r[0].describe(), "FAIL: error 123 at argument 1 (-5)");
    EXPECT_EQ(r[0].kind, host::Report::Kind::runtime_error);
    EXPECT_EQ(r[1].describe(), "FAIL_TEXT: error 124 at argument 1 (\"missing.fpg\")");
    EXPECT_TRUE(r[1].value_is_string);
    EXPECT_EQ(r[2].describe(), "engine error 2: PROBE: Error to Resize PROBE list");
}

}  // namespace
}  // namespace qzv::test
