// The write family through the host: the ids that writes take under each behaviour, their refusals, the texts
// made of every kind of value, and the values followed from frame to frame.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <optional>

#include "platform/script_memory/script_memory.h"
#include "text_support.h"

namespace qzv::test::text2d {
namespace {

using ::testing::IsEmpty;

class Write : public TextModule {
protected:
    std::int32_t write_at(std::int32_t x, std::int32_t y, host::HostString s, std::int32_t font = 0) {
        return call("write", font, x, y, 0, s);
    }
    std::int32_t type_of(std::int32_t id) { return call("text_get_type", id); }
    std::int32_t width_of(std::int32_t id) { return call("text_get_width", id); }
};

TEST_F(Write, IdsUnderEachBehaviour) {
    const host::HostString hello = host->string("hello");
    EXPECT_EQ(call("writer_get_behaviour"), 1);
    EXPECT_EQ(write_at(10, 20, hello), 1);
    EXPECT_EQ(write_at(10, 20, hello), 2);
    EXPECT_EQ(call("writer_set_behaviour", 2), 1);
    EXPECT_EQ(call("writer_get_behaviour"), 2);
    EXPECT_EQ(write_at(10, 20, host->string("again")), 1);
    EXPECT_EQ(shown(1), "again");
    EXPECT_EQ(call("textlib_get_textswritten"), 2);
    for (const std::int32_t bad : {0, 3, -1}) EXPECT_EQ(call("writer_set_behaviour", bad), int_min);
    EXPECT_EQ(call("writer_get_behaviour"), 2);
    EXPECT_THAT(errors(), IsEmpty());
}

// The overwrite walk ends at the first free text, and a text written over keeps its font.
TEST_F(Write, OverwritingStopsAtTheFirstFreeTextAndKeepsTheFont) {
    const host::HostString a = host->string("a");
    const std::int32_t copy = call("fnt_clone", 0);
    ASSERT_EQ(call("writer_set_behaviour", 2), 1);
    EXPECT_EQ(write_at(1, 1, a, copy), 1);
    EXPECT_EQ(write_at(2, 2, a), 2);
    EXPECT_EQ(write_at(3, 3, a), 3);
    EXPECT_EQ(call("text_delete", 2), 1);
    EXPECT_EQ(write_at(3, 3, a), 2);
    EXPECT_EQ(write_at(1, 1, host->string("b")), 1);
    EXPECT_EQ(call("text_get_fnt", 1), copy);
    EXPECT_EQ(shown(1), "b");
    EXPECT_EQ(call("textlib_get_textswritten"), 3);
}

TEST_F(Write, Refusals) {
    const host::HostString s = host->string("s");
    const Variable<std::uint8_t> byte = variable<std::uint8_t>("BP", 1);
    const Variable<float> f = variable<float>("FP", 1);
    const host::Pointer word_at_byte{"VP", byte.pointer.address, 4};
    struct Case {
        std::function<std::int32_t()> write;
        std::vector<Reported> reports;
    };
    const auto text = [&](std::int32_t font, std::int32_t anchor) {
        return [=, this] { return call("write", font, 0, 0, anchor, s); };
    };
    for (const auto& [write, reports] : {
             Case{text(1, 0), {{116, "WRITE", 1}}},
             Case{text(-1, 0), {{116, "WRITE", 1}}},
             Case{text(0, 9), {{117, "WRITE", 4}}},
             Case{text(0, -2), {{117, "WRITE", 4}}},
             Case{[&] { return call("write", 0, 0, 0, 0, s, 2); }, {}},
             Case{[&] { return call("write", 0, 0, 0, 0, byte.pointer, 2); }, {}},
             Case{[&] { return call("write", 0, 0, 0, 0, byte.pointer, -1); }, {}},
             Case{[&] { return call("write", 0, 0, 0, 0, f.pointer, 1, 129); }, {}},
             Case{[&] { return call("write", 0, 0, 0, 0, f.pointer, 1, -1); }, {}},
             Case{[&] { return call("write_int", 7, 0, 0, 0, word_at_byte); }, {{116, "WRITE", 1}}},
         }) {
        EXPECT_EQ(write(), int_min);
        EXPECT_EQ(errors(), reports);
    }
    EXPECT_EQ(call("textlib_get_textswritten"), 0);
    // Floating point takes any follow value, and follows.
    EXPECT_EQ(call("write", 0, 0, 0, 0, f.pointer, 5, 128), 1);
    EXPECT_EQ(type_of(1), 5);
}

// The list holds 65536 texts: a write past them is refused under either behaviour, and a text deleted makes room.
TEST_F(Write, TheListHolds65536Texts) {
    const host::HostString s = host->string("s");
    for (std::int32_t id = 1; id <= 65536; ++id) ASSERT_EQ(write_at(id, 0, s), id);
    EXPECT_EQ(write_at(0, 0, s), int_min);
    ASSERT_EQ(call("writer_set_behaviour", 2), 1);
    EXPECT_EQ(write_at(1, 0, s), int_min);
    EXPECT_EQ(errors(), std::vector<Reported>(2, Reported{118, "WRITE", 1}));
    EXPECT_EQ(call("text_delete", 300), 1);
    EXPECT_EQ(write_at(1, 0, s), 1);
    ASSERT_EQ(call("writer_set_behaviour", 1), 1);
    EXPECT_EQ(write_at(0, 0, s), 300);
    EXPECT_EQ(write_at(0, 0, s), int_min);
    EXPECT_EQ(call("textlib_get_textswritten"), 65536);
}

TEST_F(Write, NumbersAsTheyAreShown) {
    const std::int32_t minus_five = -5;
    const auto bits = [](auto v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, sizeof v);
        return b;
    };
    struct Case {
        const char* code;
        std::uint64_t bits;
        std::size_t size;
        std::vector<std::int32_t> rest;  // follow, decimals
        const char* text;
        std::int32_t type;
    };
    for (const Case& c : {
             Case{"IP", bits(minus_five), 4, {}, "-5", 4},
             Case{"DWP", bits(minus_five), 4, {}, "4294967291", 4},
             Case{"SBP", 0xff, 1, {}, "-1", 2},
             Case{"BP", 0xff, 1, {}, "255", 2},
             Case{"SWP", 0xffff, 2, {}, "-1", 3},
             Case{"WP", 0xffff, 2, {}, "65535", 3},
             Case{"IP", bits(minus_five), 4, {0}, "-5", 0},
             Case{"FP", bits(3.14159f), 4, {1, 2}, "3.14", 5},
             Case{"FP", bits(3.14159f), 4, {1, 0}, "3.141590", 5},
             Case{"DP", bits(2.25), 8, {0, 1}, "2.2", 0},
             Case{"DP", bits(-0.5), 8, {}, "-0.500000", 6},
         }) {
        const std::uint32_t at = host->allocate(8);
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)), &c.bits, c.size);
        std::vector<host::Argument> args{0, 0, 0, 0, host::Pointer{c.code, at, static_cast<std::int32_t>(c.size)}};
        for (const std::int32_t r : c.rest) args.emplace_back(r);
        const std::int32_t id = host->call_with("write", args).int_value;
        EXPECT_EQ(shown(id), c.text) << c.code;
        EXPECT_EQ(type_of(id), c.type) << c.code;
    }
    // Without a variable an integer shows 0 and floating point nothing, and neither is read again.
    EXPECT_EQ(shown(call("write", 0, 0, 0, 0, host::Pointer{"IP", 0})), "0");
    EXPECT_EQ(shown(call("write", 0, 0, 0, 0, host::Pointer{"DP", 0})), "");
    host->frame();
    EXPECT_THAT(errors(), IsEmpty());
}

// The VP forms show the byte at the address until they are first drawn, and 32 bits from then on.
TEST_F(Write, AVoidPointerShowsOneByteThenAWord) {
    const Variable<std::int32_t> v = variable<std::int32_t>("VP", 261);
    const std::int32_t id = call("write", 0, 0, 0, 0, host::Pointer{"VP", v.pointer.address, 4});
    EXPECT_EQ(shown(id), "5");
    EXPECT_EQ(type_of(id), 4);
    host->frame();
    EXPECT_EQ(shown(id), "261");
    *v.value = -1;
    host->frame();
    EXPECT_EQ(shown(id), "4294967295");
    EXPECT_EQ(shown(call("write_int", 0, 0, 0, 0, host::Pointer{"VP", v.pointer.address, 4})), "-1");
}

TEST_F(Write, StringsAndCharacters) {
    const host::HostString followed = host->string("hello");
    struct Case {
        host::HostString value;
        std::int32_t follow;
        const char* text;
        std::int32_t type;
    };
    // A text in script memory that is not a host string is copied once.
    const std::uint32_t plain = host->allocate(16);
    std::memcpy(reinterpret_cast<char*>(static_cast<std::uintptr_t>(plain)), "plain", 6);
    for (const Case& c :
         {Case{word(65), 1, "A", 1}, Case{word(233), 0, "\xe9", 0}, Case{word(0), 1, "", 1},
          Case{followed, 1, "hello", 7}, Case{followed, 0, "hello", 0}, Case{word(plain), 1, "plain", 1}}) {
        const std::int32_t id = call("write", 0, 0, 0, 0, c.value, c.follow);
        EXPECT_EQ(shown(id), c.text) << c.text;
        EXPECT_EQ(type_of(id), c.type) << c.text;
    }
    host->set_string(followed, "changed");
    std::memcpy(reinterpret_cast<char*>(static_cast<std::uintptr_t>(plain)), "other", 6);
    host->frame();
    EXPECT_EQ(shown(4), "changed");
    EXPECT_EQ(shown(5), "hello");
    EXPECT_EQ(shown(6), "plain");
}

// Any word of 256 or more is the address of a string, which must lie in script memory and end there.
TEST_F(Write, AStringThatIsNotThereIsRefused) {
    const std::uint32_t block = host->allocate(16);
    std::memset(reinterpret_cast<char*>(static_cast<std::uintptr_t>(block)), 'x', 16);
    for (const std::uint32_t bad : {256u, 1234u, 0xfffffffbu, block}) {
        EXPECT_EQ(call("write", 0, 0, 0, 0, word(bad)), int_min) << bad;
        EXPECT_EQ(call("write", 0, 0, 0, 0, word(bad), 0), int_min) << bad;
    }
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(call("textlib_get_textswritten"), 0);
}

// A followed value is read, written out and drawn again only when it changed; a text recoloured in between
// shows that it was not drawn again.
TEST_F(Write, AFollowedValueIsDrawnAgainOnlyWhenItChanges) {
    screen(32);
    const Variable<std::int32_t> v = variable<std::int32_t>("IP", 9);
    const std::int32_t id = call("write", 0, 10, 20, 0, v.pointer);
    EXPECT_EQ(width_of(id), 0);
    host->frame();
    EXPECT_EQ(width_of(id), 6);
    EXPECT_EQ(call("text_get_height", id), 8);
    // The system font's ink at (11, 20): row 0 of the glyph of 9.
    ASSERT_EQ(screen_pixel(11, 20), 0xffffffu);
    EXPECT_EQ(call("text_set_color", id, 0xffffffu, 0x00ff00u), 1);
    host->frame();
    EXPECT_EQ(screen_pixel(11, 20), 0x00ff00u);
    *v.value = 10;
    EXPECT_EQ(shown(id), "9");
    host->frame();
    EXPECT_EQ(shown(id), "10");
    EXPECT_EQ(width_of(id), 12);
    EXPECT_EQ(screen_pixel(17, 20), 0xffffffu);
}

// A followed string is copied whole whenever it differs; while it is empty the text is not drawn.
TEST_F(Write, AFollowedStringIsCopiedWholeWhenItChanges) {
    screen(32);
    const host::HostString s = host->string("ab");
    const std::int32_t id = call("write", 0, 0, 0, 0, s);
    host->frame();
    EXPECT_EQ(width_of(id), 12);
    host->set_string(s, std::string(300, 'w'));
    host->frame();
    EXPECT_EQ(width_of(id), 1800);
    EXPECT_EQ(shown(id), std::string(256, 'w'));
    host->set_string(s, "");
    host->frame();
    EXPECT_EQ(width_of(id), 1800);
    EXPECT_FALSE(drawn_in(0, 0, 320, 8));
    host->set_string(s, "a");
    host->frame();
    EXPECT_EQ(width_of(id), 6);
    EXPECT_TRUE(drawn_in(0, 0, 6, 8));
}

// A followed string that the program lets go keeps the text that it showed, the text's own copy, whatever its
// bytes hold since.
TEST_F(Write, AFollowedStringLetGoKeepsItsText) {
    screen(32);
    const host::HostString s = host->string("hello");
    const std::int32_t id = call("write", 0, 0, 0, 0, s);
    host->frame();
    host->release_string(s);
    script_memory::fill_anyway(reinterpret_cast<char*>(static_cast<std::uintptr_t>(s.address)), 'x', 16);
    host->frame();
    EXPECT_EQ(shown(id), "hello");
    EXPECT_EQ(width_of(id), 30);
    EXPECT_TRUE(drawn_in(0, 0, 30, 8));
    EXPECT_THAT(errors(), IsEmpty());
}

// A text written over with a longer text, and a number written with many decimals, are kept whole.
TEST_F(Write, LongTextsAreKeptWhole) {
    ASSERT_EQ(call("writer_set_behaviour", 2), 1);
    const std::int32_t id = call("write", 0, 5, 5, 0, host->string("a"));
    ASSERT_EQ(call("write", 0, 5, 5, 0, host->string(std::string(500, 'q'))), id);
    const Variable<double> big = variable<double>("DP", 1e300);
    const std::int32_t number = call("write", 0, 0, 0, 0, big.pointer, 1, 128);
    host->frame();
    EXPECT_EQ(width_of(id), 3000);
    EXPECT_EQ(width_of(number), (301 + 1 + 128) * 6);
    EXPECT_THAT(errors(), IsEmpty());
}

// A variable whose memory has gone keeps the text it showed last, whatever the bytes that were its own hold
// since, and so does a VP form whose word would reach past the block of its byte.
TEST_F(Write, AValueThatIsNoLongerThereKeepsItsText) {
    auto* block = static_cast<std::int32_t*>(script_memory::allocate(sizeof(std::int32_t)));
    ASSERT_NE(block, nullptr);
    *block = 7;
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block));
    const std::int32_t id = call("write", 0, 0, 0, 0, host::Pointer{"IP", address, 4});
    *block = 8;
    host->frame();
    EXPECT_EQ(shown(id), "8");
    script_memory::release(block);
    // The region stays mapped: what was the variable is only no longer script memory.
    script_memory::fill_anyway(block, 9, sizeof *block);
    host->frame();
    EXPECT_EQ(shown(id), "8");

    const std::uint32_t bytes = host->allocate(16);
    const std::uint32_t next = host->allocate(16);
    ASSERT_EQ(next, bytes + 16);
    *reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(bytes + 15)) = 42;
    *reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(next)) = 1;
    const std::int32_t last_byte = call("write", 0, 0, 0, 0, host::Pointer{"VP", bytes + 15, 1});
    host->frame();
    EXPECT_EQ(shown(last_byte), "42");
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
}  // namespace qzv::test::text2d
