// MAP files through the host: saved and loaded at each depth, in containers, widened onto deeper screens, and
// refused or loaded in part when they are hostile.
#include <gmock/gmock.h>

#include "map_support.h"

namespace qzv::test::graphics2d {
namespace {

using MapFilesTest = MapFiles;

constexpr std::int32_t points_at_16 = 272;  // the points word of a 16- or 32-bit file

std::uint32_t pattern_pixel(std::int32_t depth, std::int32_t i) {
    const std::uint32_t v = 0x9e3779b9u * static_cast<std::uint32_t>(i + 1);
    return depth == 32 ? v : v & ((1u << depth) - 1);
}

TEST_F(MapFilesTest, SavedGraphicsLoadBackAtEachDepth) {
    for (const std::int32_t depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        ASSERT_EQ(call("mode_set", 320, 200, depth), 1);
        const std::int32_t code = call("map_new", 7, 3, 2, 1, 0, 1);
        Bitmap& b = loose(code);
        for (std::int32_t i = 0; i < 21; ++i) write_pixel(b, i % 7, i / 7, pattern_pixel(depth, i));
        const std::vector<std::uint32_t> saved = pixels_of(code);
        ASSERT_EQ(host->call("map_set_desc", 0, code, "forty characters of description, at most"), 1);
        ASSERT_EQ(host->call("map_save", 0, code, "g.map"), 1);
        ASSERT_EQ(call("map_unload", code), 1);

        const Bytes file = read_file("g.map");
        const std::uint8_t depth_byte = depth == 8 ? 0x08 : depth == 16 ? 0x16 : 0x32;
        EXPECT_EQ(file[5], depth_byte);
        const std::size_t word_at = depth == 8 ? points_at_16 + 768 + 576 : points_at_16;
        EXPECT_EQ(file[word_at] | file[word_at + 1] << 8, 0x1001);  // one point, has alpha
        EXPECT_EQ(file.size(), word_at + 2 + 4 + 21 * static_cast<std::size_t>(depth / 8));

        const std::int32_t again = host->call("map_load", "g.map");
        ASSERT_EQ(again, 1000);
        EXPECT_EQ(pixels_of(again), saved);
        EXPECT_EQ(host->call<std::string>("map_get_desc", 0, again), "forty characters of description, at most");
        EXPECT_EQ(host->call<std::string>("map_get_name", 0, again), "g.map");
        EXPECT_EQ(call("graphic_info", 0, again, 2), 2);
        EXPECT_EQ(call("graphic_info", 0, again, 3), 1);
        EXPECT_EQ(call("map_get_numcpoints", 0, again), 1);
        EXPECT_EQ(call("map_has_alphachannel", 0, again), 1);
        EXPECT_EQ(call("map_get_memoryusage", 0, again), 620 + 12 + 21 * depth / 8);
        EXPECT_EQ(slot(again).second_code, 1);
        EXPECT_EQ(call("map_unload", -1), 1);
        EXPECT_THAT(errors(), ::testing::IsEmpty());
    }
}

// The pixels as the independent converter lays them out come back from our file where it expects them.
TEST_F(MapFilesTest, TheConverterReadsThePixelsThatWeWrite) {
    ASSERT_EQ(std::system("convert -size 5x4 gradient:red-blue -depth 8 bgra:made.raw >/dev/null 2>&1"), 0);
    const Bytes made = read_file("made.raw");
    ASSERT_EQ(made.size(), 80u);
    write_file("made.map", MapBytes(0x32, 5, 4).description("").points(0).pixels(made).bytes());
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    const std::int32_t code = host->call("map_load", "made.map");
    ASSERT_EQ(host->call("map_save", 0, code, "ours.map"), 1);
    const std::string header = std::to_string(points_at_16 + 2);
    ASSERT_EQ(
        std::system(("convert -size 5x4+" + header + " -depth 8 bgra:ours.map bgra:back.raw >/dev/null 2>&1").c_str()),
        0);
    EXPECT_EQ(read_file("back.raw"), made);
}

// The legacy layout: a 32-byte description, so the palette starts at offset 48.
TEST_F(MapFilesTest, ALegacyFileLoadsWithItsPaletteAndPoints) {
    const Bytes colours{0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63};
    write_file("old.map", MapBytes(0x0a, 3, 2, 77)
                              .description("old")
                              .palette(colours)
                              .points(3, {{0xffff, 0xffff}, {1, 1}, {2, 0}})
                              .pixels({0, 1, 2, 3, 2, 1})
                              .bytes());
    ASSERT_EQ(read_file("old.map")[48 + 3], 63);
    settle();
    *services().palette_changed = 0;
    const std::int32_t code = host->call("map_load", "old.map");
    ASSERT_EQ(code, 1000);
    // The first palette taken comes in with a fade out and in.
    EXPECT_EQ(*services().palette_changed, 1);
    EXPECT_EQ(host->global<std::int32_t>("fading"), 1);
    EXPECT_EQ(pixels_of(code), (std::vector<std::uint32_t>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(entry(1), (std::array<std::uint8_t, 3>{252, 0, 0}));
    EXPECT_EQ(entry(3), (std::array<std::uint8_t, 3>{0, 0, 252}));
    EXPECT_EQ(host->call<std::string>("map_get_desc", 0, code), "old");
    EXPECT_EQ(slot(code).second_code, 77);
    // Point 0 was undefined: it is the centre; the two others count.
    EXPECT_EQ(call("graphic_info", 0, code, 2), 1);
    EXPECT_EQ(call("graphic_info", 0, code, 3), 1);
    EXPECT_EQ(call("map_get_numcpoints", 0, code), 2);
    EXPECT_EQ(loose(code).highest_control_point, 2);
    EXPECT_EQ(call("map_get_memoryusage", 0, code), 620 + 2 * 12 + 6);

    // A second palette is not taken, and its graphic keeps its indices.
    write_file("other.map",
               MapBytes(0x08, 1, 1).description("").palette({9, 9, 9, 1, 2, 3}).points(0).pixels({1}).bytes());
    settle();
    *services().palette_changed = 0;
    const std::int32_t second = host->call("map_load", "other.map");
    EXPECT_EQ(pixels_of(second), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(entry(1), (std::array<std::uint8_t, 3>{252, 0, 0}));
    EXPECT_EQ(*services().palette_changed, 0);
    EXPECT_EQ(host->global<std::int32_t>("fading"), 0);
}

TEST_F(MapFilesTest, ContainersAndKeys) {
    struct Case {
        std::int32_t compress;
        const char* saved_with;
        std::optional<const char*> loaded_with;  // none: no key argument
        std::int32_t error;                      // 0: it loads
    };
    for (const Case c : {Case{1, "", std::nullopt, 0}, Case{-1, "", "", 0}, Case{0, "key", "key", 0},
                         Case{1, "key", "key", 0}, Case{0, "key", std::nullopt, 194}, Case{1, "key", "", 194}}) {
        SCOPED_TRACE(std::to_string(c.compress) + " " + c.saved_with);
        const std::int32_t code = call("map_new", 3, 2, 7);
        ASSERT_EQ(host->call("map_save", 0, code, "c.map", c.compress, c.saved_with), 1);
        const Bytes file = read_file("c.map");
        const Bytes at_eight(file.begin() + 8, file.begin() + 16);
        EXPECT_EQ(at_eight == Bytes({'g', 'z', '!', 0x1a, 0x0d, 0x0a, 0xff, 0x00}), c.compress == 1);
        const std::int32_t loaded =
            c.loaded_with ? host->call("map_load", "c.map", *c.loaded_with) : host->call("map_load", "c.map");
        if (c.error == 0) {
            EXPECT_EQ(pixels_of(loaded), std::vector<std::uint32_t>(6, 7));
        } else {
            EXPECT_EQ(loaded, int_min);
            EXPECT_THAT(errors(), ::testing::ElementsAre(std::pair{c.error, 1}));
        }
        call("map_unload", -1);
    }
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// Widened pictures take the palette's colours; widened to 32 bits, their alpha bytes of 0 are no coverage, while
// a 16-bit graphic keeps the file's has-alpha byte.
TEST_F(MapFilesTest, ShallowerFilesAreWidenedToTheScreen) {
    write_file(
        "eight.map",
        MapBytes(0x08, 2, 1).description("").palette({0, 0, 0, 63, 31, 1}).points(0x1000).pixels({1, 0}).bytes());
    write_file("sixteen.map",
               MapBytes(0x16, 2, 1).description("").points(0x1000).pixels({0x00, 0xf8, 0x1f, 0x00}).bytes());
    struct Case {
        std::int32_t depth;
        const char* name;
        std::vector<std::uint32_t> pixels;
        std::int32_t has_alpha;
    };
    for (const Case& c : {Case{16, "eight.map", {0xfbe0, 0}, 1}, Case{32, "eight.map", {0x00fc7c04, 0}, 0},
                          Case{32, "sixteen.map", {0x00f80000, 0x000000f8}, 0}}) {
        SCOPED_TRACE(std::to_string(c.depth) + c.name);
        ASSERT_EQ(call("mode_set", 320, 200, c.depth), 1);
        const std::int32_t code = host->call("map_load", c.name);
        ASSERT_GE(code, 1000);
        EXPECT_EQ(loose(code).depth, c.depth);
        EXPECT_EQ(pixels_of(code), c.pixels);
        EXPECT_EQ(call("map_has_alphachannel", 0, code), c.has_alpha);
        EXPECT_EQ(call("map_get_memoryusage", 0, code), 620 + 2 * c.depth / 8);
        call("map_unload", code);
    }
    write_file("deep.map", MapBytes(0x32, 1, 1).description("").points(0).pixels({1, 2, 3, 4}).bytes());
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    EXPECT_EQ(host->call("map_load", "deep.map"), int_min);
    EXPECT_THAT(errors(), ::testing::ElementsAre(std::pair{144, 1}));
}

// Cut, corrupt and huge files: the load's error, nothing taken, or the pixels that are there and zeros.
TEST_F(MapFilesTest, HostileFiles) {
    const Bytes sixteen_header = MapBytes(0x16, 2, 2).description("").bytes();
    auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    auto other_magic = [](Bytes b) {
        b[0] = 'f';
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        std::int32_t error;  // 0: it loads with these pixels
        std::vector<std::uint32_t> pixels;
    };
    const std::vector<Case> cases{
        {"no such file", {}, 144, {}},
        {"another magic", other_magic(MapBytes(0x16, 1, 1).description("").points(0).pixels({1, 2}).bytes()), 144, {}},
        {"magic alone", cut(sixteen_header, 8), 144, {}},
        {"description cut", cut(sixteen_header, 100), 144, {}},
        {"palette cut", cut(MapBytes(0x08, 1, 1).description("").palette({}).bytes(), 900), 144, {}},
        {"points cut", MapBytes(0x16, 2, 2).description("").points(2, {{1, 1}}).bytes(), 144, {}},
        {"pixels cut",
         MapBytes(0x16, 2, 2).description("").points(0).pixels({0x34, 0x12, 0x78}).bytes(),
         0,
         {0x1234, 0x0078, 0, 0}},
        {"no pixels", MapBytes(0x16, 1, 2).description("").points(0).bytes(), 0, {0, 0}},
        {"width 0", MapBytes(0x16, 0, 2).description("").points(0).bytes(), 100, {}},
        {"larger than a bitmap",
         MapBytes(0x16, 65535, 32769).description("").points(0).pixels(Bytes(70000, 1)).bytes(),
         100,
         {}},
    };
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("h.map");
        if (!c.file.empty()) write_file("h.map", c.file);
        const std::int32_t code = host->call("map_load", "h.map");
        if (c.error == 0) {
            ASSERT_EQ(code, 1000);
            EXPECT_EQ(pixels_of(code), c.pixels);
            call("map_unload", code);
        } else {
            EXPECT_EQ(code, int_min);
            EXPECT_THAT(errors(), ::testing::ElementsAre(std::pair{c.error, 1}));
        }
        EXPECT_EQ(call("graphiclib_get_mapsloaded"), 0);
        EXPECT_EQ(services().fpg_record_get(0)->memory_usage, 0);
    }
}

TEST_F(MapFilesTest, AFileThatCannotBeWrittenInFullIsReported) {
    const std::int32_t code = call("map_new", 4, 4);
    for (const char* name : {"/dev/full", "no/such/folder/g.map"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(host->call("map_save", 0, code, name), int_min);
        ASSERT_EQ(host->reports().size(), 1u);
        EXPECT_EQ(host->reports()[0].name, "MAP_SAVE");
        EXPECT_EQ(host->reports()[0].text, name);
        EXPECT_THAT(errors(), ::testing::ElementsAre(std::pair{123, 3}));
    }
    EXPECT_EQ(host->call("map_save", 0, code, "g.map", 2, ""), int_min);
    EXPECT_FALSE(std::filesystem::exists("g.map"));
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// A graphic made before the screen became deeper keeps its own depth in a copy, and is not saved under the new
// one.
TEST_F(MapFilesTest, GraphicsOfAnEarlierDepth) {
    const std::int32_t code = call("map_new", 4, 4, 9);
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    const std::int32_t copy = call("map_clone", 0, code);
    ASSERT_EQ(copy, code + 1);
    EXPECT_EQ(loose(copy).depth, 8);
    EXPECT_EQ(pixels_of(copy), std::vector<std::uint32_t>(16, 9));
    EXPECT_EQ(host->call("map_save", 0, code, "old.map"), int_min);
    EXPECT_THAT(errors(), ::testing::ElementsAre(std::pair{123, 3}));
    EXPECT_FALSE(std::filesystem::exists("old.map"));
}

// An undefined point 0 at the centre goes into the file as undefined and comes back so; the description field
// is zero after its text.
TEST_F(MapFilesTest, WhatTheWriterStoresOfPointsAndTexts) {
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    write_file("p.map", MapBytes(0x16, 3, 2)
                            .description("")
                            .points(3, {{0xffff, 0xffff}, {1, 1}, {0xfffe, 3}})
                            .pixels(Bytes(12))
                            .bytes());
    const std::int32_t code = host->call("map_load", "p.map");
    ASSERT_EQ(host->call("map_set_desc", 0, code, "ab"), 1);
    char* description = services().map_slot_get(0, code)->description;
    std::memset(description + 3, 'x', 10);  // what an older text may have left behind its terminator
    ASSERT_EQ(host->call("map_save", 0, code, "q.map"), 1);
    const Bytes file = read_file("q.map");
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 16 + 256), [] {
        Bytes field(256);
        field[0] = 'a';
        field[1] = 'b';
        return field;
    }());
    EXPECT_EQ(Bytes(file.begin() + points_at_16, file.begin() + points_at_16 + 14),
              (Bytes{3, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 1, 0, 0xfe, 0xff, 3, 0}));
    const std::int32_t again = host->call("map_load", "q.map");
    EXPECT_EQ(call("map_get_numcpoints", 0, again), 2);
    EXPECT_EQ(loose(again).control_points[0].defined, 0);
    EXPECT_EQ(loose(again).control_points[2].x, 65534);  // coordinates come back unsigned
}

// While the palette is forced, a file palette is remapped unless it is the one taken, byte for byte: a sum that
// agrees is not enough.
TEST_F(MapFilesTest, AForcedPaletteRemapsAPaletteWithTheSameSum) {
    write_file("first.map",
               MapBytes(0x08, 1, 1).description("").palette({0, 0, 0, 0, 0, 63}).points(0).pixels({0}).bytes());
    ASSERT_EQ(host->call("map_load", "first.map"), 1000);
    settle();
    *services().palette_forced = 1;
    // Entry 2 is blue; the last 31 bytes, all that the sum still holds, are zero as in the taken palette.
    write_file(
        "blue.map",
        MapBytes(0x08, 1, 1).description("").palette({0, 0, 0, 0, 0, 0, 0, 0, 63}).points(0).pixels({2}).bytes());
    const std::int32_t code = host->call("map_load", "blue.map");
    EXPECT_EQ(pixels_of(code), (std::vector<std::uint32_t>{1}));
}

// A palette forced from a file is summed over its stored 6-bit bytes, a MAP file's over the 8-bit ones: even the
// same file is remapped, and a repeated colour goes to its first entry.
TEST_F(MapFilesTest, AForcedPaletteRemapsEvenItsOwnFile) {
    write_file(
        "same.map",
        MapBytes(0x08, 2, 1).description("").palette({0, 0, 0, 0, 0, 63, 0, 0, 63}).points(0).pixels({2, 0}).bytes());
    ASSERT_EQ(host->call("palette_force", "same.map"), 1);
    const std::int32_t code = host->call("map_load", "same.map");
    EXPECT_EQ(pixels_of(code), (std::vector<std::uint32_t>{1, 0}));
}

}  // namespace
}  // namespace qzv::test::graphics2d
