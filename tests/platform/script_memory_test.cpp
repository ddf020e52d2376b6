#include "platform/script_memory/script_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace qzv::script_memory {
namespace {

TEST(ScriptMemory, BlocksAreZeroedAlignedAndAddressableIn32Bits) {
    auto* a = static_cast<std::uint8_t*>(allocate(100));
    ASSERT_NE(a, nullptr);
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(a) + 100, std::uintptr_t{1} << 31);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a[i], 0);
    std::memset(a, 0xab, 100);
    release(a);
    auto* b = static_cast<std::uint8_t*>(allocate(100));  // reused, and zeroed again
    for (int i = 0; i < 100; ++i) ASSERT_EQ(b[i], 0);
    release(b);
}

TEST(ScriptMemory, OwnsOnlyRangesInsideOneLiveBlock) {
    auto* a = static_cast<char*>(allocate(32));
    auto* b = static_cast<char*>(allocate(32));
    EXPECT_TRUE(owns(a, 32));
    EXPECT_TRUE(owns(a + 31, 1));
    EXPECT_FALSE(owns(a + 16, 17));  // runs into the next block
    EXPECT_FALSE(owns(a - 1, 1));
    int on_stack = 0;
    EXPECT_FALSE(owns(&on_stack, 1));
    release(a);
    EXPECT_FALSE(owns(a, 1));
    EXPECT_TRUE(owns(b, 32));
    release(b);
}

TEST(ScriptMemory, StringLengthNeedsATerminatorInsideTheBlock) {
    auto* a = static_cast<char*>(allocate(16));
    std::strcpy(a, "hello");
    EXPECT_EQ(string_length(a), 5u);
    EXPECT_EQ(string_length(a + 4), 1u);
    std::memset(a, 'x', 16);
    EXPECT_EQ(string_length(a), std::nullopt);
    EXPECT_EQ(string_length("not ours"), std::nullopt);
    release(a);
}

TEST(ScriptMemory, ReleasedRangesJoinAgain) {
    const std::size_t before = bytes_in_use();
    void* a = allocate(1 << 20);
    void* b = allocate(1 << 20);
    void* c = allocate(1 << 20);
    EXPECT_EQ(bytes_in_use(), before + (3u << 20));
    release(a);
    release(c);
    release(b);
    release(b);  // a second release is ignored
    EXPECT_EQ(bytes_in_use(), before);
    void* big = allocate(3 << 20);  // fits only where the three were, or past them
    ASSERT_NE(big, nullptr);
    release(big);
    EXPECT_EQ(allocate(std::size_t{1} << 40), nullptr);
}

// Under AddressSanitizer a module that reads or writes script memory outside every live block is caught, as on the
// heap: a block's bytes, rounded up to the alignment as `owns` counts them, are open; the bytes after it and those
// of a released block are not, even after a test has written over them.
TEST(ScriptMemory, UnderTheSanitizerOnlyLiveBlocksAreOpen) {
    if (!poisons_free_bytes()) GTEST_SKIP() << "a build without AddressSanitizer poisons nothing";
    auto* a = static_cast<volatile char*>(allocate(20));
    ASSERT_NE(a, nullptr);
    a[31] = 1;
    EXPECT_DEATH(a[32] = 1, "use-after-poison");
    release(const_cast<char*>(a));
    fill_anyway(const_cast<char*>(a), 'x', 16);
    EXPECT_DEATH(a[0] = 1, "use-after-poison");
}

}  // namespace
}  // namespace qzv::script_memory
