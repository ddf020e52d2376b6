// Graphic libraries: how (file, graph) resolves, library 0's loose codes and their counts.
#include <gmock/gmock.h>

#include "engine_support.h"

namespace qzv::test::graphics2d {
namespace {

using LibrariesTest = Engine;

TEST_F(LibrariesTest, MapSlotsResolveByLibraryAndCode) {
    GraphicsServices& s = services();
    EXPECT_EQ(s.fpg_capacity_get(), 4);
    EXPECT_EQ(s.primary_capacity_get(), 1256);
    EXPECT_NE(s.map_slot_get(0, 1255), nullptr);
    EXPECT_NE(s.map_slot_get(0, 0), nullptr);  // the always-empty slot 0
    EXPECT_EQ(s.map_slot_get(0, 1256), nullptr);
    EXPECT_EQ(s.map_slot_get(0, -1), nullptr);
    EXPECT_EQ(s.map_slot_get(3, 999), nullptr);  // library 3 is not in use
    EXPECT_EQ(s.map_slot_get(4, 1), nullptr);
    EXPECT_EQ(s.map_slot_get(-1, 1), nullptr);
    EXPECT_EQ(s.fpg_record_get(4), nullptr);
    EXPECT_EQ(s.fpg_record_get(0)->map_slots, s.map_slot_get(0, 0));
}

TEST_F(LibrariesTest, FreeCodesStartAtAThousandAndGrowTheList) {
    GraphicsServices& s = services();
    EXPECT_EQ(s.primary_free_code_find(0), 1000);
    EXPECT_EQ(s.primary_free_code_find(1), 0);
    for (std::int32_t code = 1000; code < 1256; ++code) ASSERT_NE(graphic(code, 1, 1), nullptr);
    EXPECT_EQ(s.primary_free_code_find(0), 1256);
    EXPECT_EQ(s.primary_capacity_get(), 1512);
    EXPECT_NE(s.map_slot_get(0, 1511), nullptr);
    EXPECT_EQ(s.map_slot_get(0, 1000)->bitmap->width, 1);  // the slots came along
}

TEST_F(LibrariesTest, StoringALooseGraphicCountsItOnce) {
    GraphicsServices& s = services();
    Bitmap* b = s.bitmap_new(2, 2, 2, 8, 1);
    EXPECT_EQ(s.primary_map_store(0, 999, b), 0);
    EXPECT_EQ(s.primary_map_store(1, 1000, b), 0);
    EXPECT_EQ(s.primary_map_store(0, 1000, nullptr), 0);
    EXPECT_EQ(host->call("graphiclib_get_mapsloaded"), 0);
    ASSERT_EQ(s.primary_map_store(0, 1000, b), 1);
    EXPECT_EQ(s.fpg_record_get(0)->map_count, 1);
    EXPECT_EQ(host->call("graphiclib_get_mapsloaded"), 1);
    EXPECT_EQ(s.map_slot_get(0, 1000)->memory_usage, 0);
    // A second graphic in the same slot replaces the first, which goes and is no longer counted.
    Bitmap* c = s.bitmap_new(2, 3, 3, 8, 1);
    const std::int32_t live = s.bitmaps->count;
    ASSERT_EQ(s.primary_map_store(0, 1000, c), 1);
    EXPECT_EQ(s.bitmaps->count, live - 1);
    EXPECT_EQ(s.fpg_record_get(0)->map_count, 1);
    EXPECT_EQ(host->call("graphiclib_get_mapsloaded"), 1);
    EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), 0);
}

TEST_F(LibrariesTest, RemapReplacesEveryPixelByItsTableEntry) {
    GraphicsServices& s = services();
    Bitmap* b = s.bitmap_new(2, 13, 1, 8, 1);
    auto* p = static_cast<std::uint8_t*>(b->pixels);
    for (std::int32_t i = 0; i < 13; ++i) p[i] = static_cast<std::uint8_t>(i);
    // No foreign palette has been taken in yet: the whole table maps to 0.
    EXPECT_EQ(s.bitmap_apply_remap(nullptr), 0);
    EXPECT_EQ(s.bitmap_apply_remap(b), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 13), std::vector<std::uint8_t>(13, 0));
}

}  // namespace
}  // namespace qzv::test::graphics2d
