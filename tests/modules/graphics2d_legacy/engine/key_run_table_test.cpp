#include "key_run_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace qzv::test {
namespace {

using graphics2d::KeyRunTable;

// Graphics of 2 x 1 pixels at 32 bits, one drawn pixel and the key.
struct Graphic {
    std::uint32_t pixels[2] = {0x00ff0000u, 0};
    Bitmap bitmap{};
    Graphic() {
        bitmap.type = bitmap_type;
        bitmap.width = 2;
        bitmap.height = 1;
        bitmap.depth = 32;
        bitmap.pitch = 8;
        bitmap.pixel_count = 2;
        bitmap.byte_count = 8;
        bitmap.pixels = pixels;
    }
};

// Many graphics let in and out, some of them again, past every growth of the set: a graphic finds runs exactly
// while it is allowed, and runs found before it was forgotten never come back.
TEST(KeyRunTable, RunsExactlyForTheGraphicsThatAreAllowed) {
    KeyRunTable table;  // the running table while it lives
    std::vector<std::unique_ptr<Graphic>> graphics;
    for (int i = 0; i < 700; ++i) graphics.push_back(std::make_unique<Graphic>());
    std::vector<bool> allowed(graphics.size(), false);
    const auto check = [&] {
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(graphics2d::key_runs_for(graphics[i]->bitmap) != nullptr, allowed[i]);
        }
    };
    // No copy in between, so that the first check asks the set alone, before any graphic has its entry.
    for (std::size_t i = 0; i < graphics.size(); i += 2) {
        graphics2d::key_runs_allow(&graphics[i]->bitmap);
        allowed[i] = true;
    }
    for (std::size_t i = 0; i < graphics.size(); i += 4) {
        graphics2d::key_runs_forget(&graphics[i]->bitmap);
        allowed[i] = false;
    }
    for (std::size_t i = 0; i < graphics.size(); i += 8) {  // the same addresses, allowed again
        graphics2d::key_runs_allow(&graphics[i]->bitmap);
        allowed[i] = true;
    }
    check();
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        graphics2d::key_runs_forget(&graphics[i]->bitmap);
        allowed[i] = false;
    }
    check();
    graphics2d::key_runs_allow(&graphics[5]->bitmap);
    allowed[5] = true;
    check();
}

// Runs found once are dropped when the pixels change and found again, from the new pixels, at the next copy.
TEST(KeyRunTable, ADropMakesTheNextCopyFindTheRunsAgain) {
    KeyRunTable table;  // the running table while it lives
    Graphic g;
    EXPECT_EQ(graphics2d::key_runs_for(g.bitmap), nullptr);  // asked before it was allowed
    graphics2d::key_runs_allow(&g.bitmap);
    const graphics2d::renderer::KeyRuns* first = graphics2d::key_runs_for(g.bitmap);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->runs.size(), 1u);
    EXPECT_EQ(first->runs[0].length, 4u);
    graphics2d::key_runs_drop(&g.bitmap);
    g.pixels[1] = 0x0000ff00u;  // both pixels drawn: one run of both
    const graphics2d::renderer::KeyRuns* again = graphics2d::key_runs_for(g.bitmap);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->runs.size(), 1u);
    EXPECT_EQ(again->runs[0].length, 8u);
}

}  // namespace
}  // namespace qzv::test
