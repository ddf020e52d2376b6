// fpg_load, fpg_load_map and fpg_save as a game program calls them: round trips at each depth, the legacy layout,
// containers and keys, widening onto deeper screens, and files that are cut, corrupt or huge.
#include <algorithm>
#include <cstring>
#include <optional>

#include "fpg_support.h"

namespace qzv::test::graphics2d {
namespace {

// Builds graphics libraries in files, loads them through host calls, and checks return values,
// error reports, the graphics in memory and the usage figure. The files come from fpg_save, after
// fill has made two known graphics, or from fpg_bytes, whose fields a test can set to values that
// contradict the data. The screen depth is set first, because it decides which files load and how
// their pixels are widened. Reading the reports empties them, so a check covers what happened
// since the last one. The constant is the 1344-byte block between the 8-byte header and the first
// record of an 8-bit file.
constexpr std::size_t palette_part = 768 + 576;

// The count must not be negative, since the cast would turn it into an enormous size.
std::vector<std::uint8_t> bytes_of(std::int32_t count, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(count), value);
}

class FpgFilesTest : public Libraries {
protected:
    // Library `file` gets graph 3 (5 x 4, point 0 at (1, 2)) and graph 7 (6 x 3, point 0 undefined at the centre
    // and point 1 at (4, 1)), both numbered pixel by pixel; graph 3 is described.
    void fill(std::int32_t file) {
        ASSERT_EQ(host->call("fpg_new_map", file, 3, 5, 4, 1, 2, 0u), 3);
        ASSERT_EQ(host->call("fpg_new_map", file, 7, 6, 3), 7);
        for (std::int32_t graph : {3, 7}) {
            Bitmap& b = *bitmap(file, graph);
            for (std::int32_t y = 0; y < b.height; ++y) {
                // The row step of 8 is larger than either width, so no two pixels of a graph get
                // the same number. Graph 3 runs from 120 to 120 + 24 + 4 = 148 above the base, and
                // graph 7 from 280 to 280 + 16 + 5 = 301. A swapped row or column therefore shows
                // up in a comparison of the pixels.
                for (std::int32_t x = 0; x < b.width; ++x) write_pixel(b, x, y, 0x71000000u + graph * 40 + y * 8 + x);
            }
        }
        std::strcpy(services().map_slot_get(file, 3)->description, "three");
        std::strcpy(services().map_slot_get(file, 3)->file_name, "three.map");
        Bitmap& seven = *bitmap(file, 7);
        // The array has to grow before point 1 is written, and realloc keeps point 0 as it was.
        // The highest index and the count then both become 1 for different reasons: the array has
        // slots 0 and 1, but only point 1 is defined.
        seven.control_points = static_cast<ControlPoint*>(std::realloc(seven.control_points, 2 * sizeof(ControlPoint)));
        seven.control_points[1] = {4, 1, 1};
        seven.highest_control_point = 1;
        seven.control_point_count = 1;
    }
};

// The parameter is the screen depth in bits, which is also the depth of the graphics and of the
// saved file.
class RoundTripTest : public FpgFilesTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(RoundTripTest, ASavedLibraryLoadsBackAsItWas) {
    const std::int32_t depth = GetParam();
    screen_depth(depth);
    ASSERT_EQ(host->call("fpg_new"), 0);
    fill(0);
    // The alpha mark is set at 32 bits only, and the loop below compares it with the loaded graph
    // at every depth.
    if (depth == 32) bitmap(0, 3)->has_alpha = 1;
    ASSERT_EQ(host->call("fpg_save", 0, "a.fpg"), 1);
    // The usage is 16 for the library, then for each graph 620, 12 for each point slot and the
    // pixel bytes. Graph 7 pays for two slots although one is undefined. At 32 bits that is 16 +
    // (620 + 12 + 80) + (620 + 24 + 72) = 1444.
    const std::int32_t usage = 16 + (620 + 12 * 1 + 5 * 4 * depth / 8) + (620 + 12 * 2 + 6 * 3 * depth / 8);

    // An empty library takes number 1, so the load has to find the next free record, 2, and the
    // original in 0 stays available for the comparison.
    ASSERT_EQ(host->call("fpg_new"), 1);
    ASSERT_EQ(host->call("fpg_load", "a.fpg"), 2);
    EXPECT_EQ(reports(), std::vector<FileReport>{});
    EXPECT_EQ(record(2).map_count, 2);
    EXPECT_EQ(host->call("fpg_get_memoryusage", 2), usage);
    for (std::int32_t graph : {3, 7}) {
        const Bitmap &was = *bitmap(0, graph), &is = *bitmap(2, graph);
        ASSERT_EQ(is.width, was.width);
        ASSERT_EQ(is.height, was.height);
        EXPECT_EQ(is.has_alpha, was.has_alpha);
        EXPECT_EQ(std::memcmp(is.pixels, was.pixels, static_cast<std::size_t>(was.byte_count)), 0) << graph;
        EXPECT_EQ(is.highest_control_point, was.highest_control_point);
        EXPECT_EQ(is.control_point_count, was.control_point_count);
        // The loop goes up to the highest index rather than the count, so that the undefined point
        // 0 of graph 7 is compared as well.
        for (std::int32_t p = 0; p <= was.highest_control_point; ++p) {
            EXPECT_EQ(is.control_points[p].x, was.control_points[p].x) << graph << " " << p;
            EXPECT_EQ(is.control_points[p].y, was.control_points[p].y);
            EXPECT_EQ(is.control_points[p].defined, was.control_points[p].defined);
        }
    }
    EXPECT_STREQ(services().map_slot_get(2, 3)->description, "three");
    EXPECT_STREQ(services().map_slot_get(2, 3)->file_name, "three.map");
    EXPECT_EQ(services().map_slot_get(2, 7)->second_code, 7);

    // Graph 3 comes first; the undefined point 0 of graph 7 is stored as 0xffff, 0xffff.
    const std::vector<std::uint8_t> file = read_bytes("a.fpg");
    // Only the 8-bit file carries the palette block, so its first record starts at 8 + 1344 = 1352
    // and that of the other depths at 8.
    const std::size_t first = 8 + (depth == 8 ? palette_part : 0);
    // The depth byte spells the depth in hexadecimal digits: 0x16 stands for 16 bits and 0x32 for
    // 32.
    EXPECT_EQ(file[5], depth == 8 ? 0x08 : depth == 16 ? 0x16 : 0x32);
    EXPECT_EQ(file[first], 3);
    // A record is 536 bytes, then 4 bytes for each point, then the pixels. Graph 3 has one point
    // and 20 pixels, so at 32 bits the second record starts at 8 + 536 + 4 + 80 = 628. A point
    // takes 4 bytes in the file but counts as 12 in the usage.
    const std::size_t second = first + 536 + 4 + 5 * 4 * depth / 8;
    EXPECT_EQ(file[second], 7);
    EXPECT_EQ(file[second + 532], 2);  // two points
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + second + 536, file.begin() + second + 544),
              (std::vector<std::uint8_t>{0xff, 0xff, 0xff, 0xff, 4, 0, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Depths, RoundTripTest, ::testing::Values(8, 16, 32));

// Zero is a valid library number, so a caller can't take it for a failure. The second call goes
// through the other name, load_fpg, and shares the same numbering.
TEST_F(FpgFilesTest, TheFirstLibraryIsNumberZero) {
    screen_depth(32);
    write_bytes("a.fpg", fpg_bytes(0x32, {{.code = 1, .pixels = bytes_of(4, 9)}}));
    EXPECT_EQ(host->call("fpg_load", "a.fpg"), 0);
    EXPECT_EQ(host->call("load_fpg", "a.fpg"), 1);
    EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), 2);
    EXPECT_EQ(reports(), std::vector<FileReport>{});
}

TEST_F(FpgFilesTest, TheLegacyLayoutHasShortTextFields) {
    screen_depth(8);
    // The low part of the points word, 3, is the number of points, and its 0x1000 bit is the alpha
    // mark checked below. Both texts fill their fields of 32 and 12 bytes with no terminator, so
    // the loader has to drop the last character to end the string: 31 and 11 remain.
    const FpgRecordBytes r{.code = 4,
                           .width = 2,
                           .height = 1,
                           .points_word = 0x1003,
                           .points = {0xffff, 0, 1, 0, 0xffff, 7},
                           .pixels = {5, 6},
                           .description = std::string(32, 'd'),
                           .file_name = std::string(12, 'f')};
    write_bytes("old.fpg", fpg_bytes(0x0a, {r}));
    ASSERT_EQ(host->call("fpg_load", "old.fpg"), 0);
    const MapSlot& slot = *services().map_slot_get(0, 4);
    EXPECT_EQ(std::string(slot.description), std::string(31, 'd'));
    EXPECT_EQ(std::string(slot.file_name), std::string(11, 'f'));
    const Bitmap& b = *slot.bitmap;
    EXPECT_EQ(b.has_alpha, 1);
    EXPECT_EQ(read_pixel(b, 1, 0), 6u);
    EXPECT_EQ(b.highest_control_point, 2);
    EXPECT_EQ(b.control_point_count, 1);
    // Point 0 undefined goes to the centre; another undefined point keeps what was read.
    const std::vector<std::int32_t> points = {
        b.control_points[0].x, b.control_points[0].y, b.control_points[0].defined,
        b.control_points[1].x, b.control_points[1].y, b.control_points[1].defined,
        b.control_points[2].x, b.control_points[2].y, b.control_points[2].defined};
    // The graph is 2 x 1, so the centre is (2 / 2, 1 / 2) = (1, 0). Point 0 was stored as (0xffff,
    // 0) and point 2 as (0xffff, 7), which shows that 0xffff in x alone makes a point undefined.
    // Only point 1 counts as defined, yet all three slots are in the usage.
    EXPECT_EQ(points, (std::vector<std::int32_t>{1, 0, 0, 1, 0, 1, 0xffff, 7, 0}));
    EXPECT_EQ(host->call("fpg_get_memoryusage", 0), 16 + 620 + 12 * 3 + 2);
}

// A palette whose entry 1 is (63, 32, 1) as stored.
std::vector<std::uint8_t> palette_with_entry_1() { return {0, 0, 0, 63, 32, 1}; }

// One file of a single pixel, the screen it is loaded on, and the pixel and alpha mark that must
// come out.
struct Widening {
    std::int32_t screen;
    std::uint8_t depth_byte;
    std::vector<std::uint8_t> pixel;
    std::uint32_t expected;
    std::uint8_t has_alpha;  // the file gives the alpha bit
};

TEST_F(FpgFilesTest, ShallowerLibrariesAreWidenedToTheScreen) {
    const Widening cases[] = {
        {16, 0x08, {1}, 0xfc00, 1},
        {32, 0x08, {1}, 0x00fc8004, 0},
        {32, 0x16, {0x1f, 0xf8}, 0x00f800f8, 0},
        {32, 0x32, {1, 2, 3, 4}, 0x04030201, 1},
    };
    // Palette parts are multiplied by 4, so entry 1 becomes (252, 128, 4), or 0x00fc8004 at 32
    // bits. At 16 bits it packs to 31 << 11 | 32 << 5 | 0 = 0xfc00. The 16-bit pixel 0xf81f has
    // red and blue at 31, which widen to 0xf8 with the low bits left 0. The alpha mark is lost
    // when a file is widened to 32 bits, and kept in the other two cases.
    for (const Widening& c : cases) {
        screen_depth(c.screen);
        write_bytes("w.fpg",
                    fpg_bytes(c.depth_byte, {{.points_word = 0x1000, .pixels = c.pixel}}, palette_with_entry_1()));
        const std::int32_t file = host->call("fpg_load", "w.fpg");
        ASSERT_GE(file, 0) << c.screen << " " << int{c.depth_byte};
        const Bitmap& b = *bitmap(file, 1);
        EXPECT_EQ(b.depth, c.screen);
        EXPECT_EQ(read_pixel(b, 0, 0), c.expected) << c.screen << " " << int{c.depth_byte};
        EXPECT_EQ(b.has_alpha, c.has_alpha) << c.screen << " " << int{c.depth_byte};
        ASSERT_EQ(host->call("fpg_unload", file), 1);
    }
    screen_depth(16);
    write_bytes("deep.fpg", fpg_bytes(0x32, {{.pixels = bytes_of(4, 1)}}));
    // Widening goes one way only: a 32-bit file on a 16-bit screen is refused with 106, the same
    // error as a file with the wrong magic.
    EXPECT_EQ(host->call("fpg_load", "deep.fpg"), failed);
    EXPECT_EQ(reports(), (std::vector<FileReport>{{106, "FPG_LOAD", 1, "deep.fpg"}}));
}

// How a file is saved, how it is opened, and what must follow. Loading and giving back the same
// pixels are separate answers, because a wrong key on an uncompressed file still loads.
struct Keyed {
    std::int32_t compress;
    const char* save_key;
    std::optional<const char*> load_key;  // none: the form without a key
    bool loads;
    bool same_pixels;
};

TEST_F(FpgFilesTest, ContainersAndKeys) {
    screen_depth(32);
    ASSERT_EQ(host->call("fpg_new"), 0);
    fill(0);
    const Keyed cases[] = {
        {0, "", std::nullopt, true, true},         {0, "", "any", true, true},
        {1, "", std::nullopt, true, true},         {1, "secret", "secret", true, true},
        {1, "secret", std::nullopt, false, false}, {1, "secret", "", false, false},
        {0, "secret", "secret", true, true},       {0, "secret", "wrong", true, false},
    };
    // Without compression the key touches the pixels alone, so a wrong one goes unnoticed by the
    // loader and yields other pixels. With compression a file saved under a key can't be opened
    // without that key, and the load itself fails.
    for (const Keyed& c : cases) {
        ASSERT_EQ(host->call("fpg_save", 0, "k.fpg", c.compress, c.save_key), 1);
        const std::int32_t file =
            c.load_key ? host->call("fpg_load", "k.fpg", *c.load_key) : host->call("fpg_load", "k.fpg");
        const std::string label = std::to_string(c.compress) + " " + c.save_key + " " + c.load_key.value_or("-");
        if (!c.loads) {
            EXPECT_EQ(file, failed) << label;
            // The report names argument 2, the key, even when the call was made in the form that
            // has no key argument.
            EXPECT_EQ(reports(), (std::vector<FileReport>{{193, "FPG_LOAD", 2, "k.fpg"}})) << label;
            continue;
        }
        // Library 0 is the source and stays loaded, so a good load must get a number above 0.
        ASSERT_GT(file, 0) << label;
        const bool same = std::memcmp(bitmap(file, 3)->pixels, bitmap(0, 3)->pixels, std::size_t{5} * 4 * 4) == 0;
        EXPECT_EQ(same, c.same_pixels) << label;
        EXPECT_EQ(bitmap(file, 7)->control_points[1].x, 4) << label;  // points are never enciphered
        ASSERT_EQ(host->call("fpg_unload", file), 1);
    }
    // One graphic found behind the other in a compressed and enciphered file.
    ASSERT_EQ(host->call("fpg_save", 0, "one.fpg", 1, "secret"), 1);
    // Every library of the loop has been unloaded, so record 1 is free and takes the graphic.
    // Graph 7 is the second record, so the scan has to pass over graph 3 inside the compressed
    // data to reach it.
    ASSERT_EQ(host->call("fpg_load_map", "one.fpg", "secret", 1, 7), 7);
    EXPECT_EQ(std::memcmp(bitmap(1, 7)->pixels, bitmap(0, 7)->pixels, std::size_t{6} * 3 * 4), 0);
    // The header, two records, three points and 38 pixels make 8 + 1072 + 12 + 152 = 1244 bytes.
    // Saving with a key and no compression adds 24 to that, 1268 in all.
    EXPECT_EQ(read_bytes("k.fpg").size(), 8 + 16 + 8 + 2 * 536 + 4 + 8 + (20 + 18) * 4);  // the last: no compression
}

// A damaged file and its outcome. The map count holds for failures too: it is the number of
// graphics read before the loader gave up.
struct Hostile {
    const char* label;
    std::vector<std::uint8_t> bytes;
    std::int32_t error;  // 0: it loads
    std::int32_t map_count;
};

// One good record of code 1, then what the case adds.
std::vector<std::uint8_t> after_good(const FpgRecordBytes& r) {
    return fpg_bytes(0x32, {{.code = 1, .pixels = bytes_of(4, 1)}, r});
}

TEST_F(FpgFilesTest, HostileFilesFailOrLoadWhatIsThere) {
    screen_depth(32);
    std::vector<std::uint8_t> cut_header = after_good({.code = 2});
    // Taking bytes off the end leaves the second record shorter than its 536 bytes. The loader
    // treats that as the end of the file, without an error, and keeps the first graphic.
    cut_header.erase(cut_header.end() - 10, cut_header.end());
    const std::vector<std::uint8_t> cut_pixels =
        after_good({.code = 2, .width = 2, .height = 2, .pixels = bytes_of(6, 7)});
    const Hostile cases[] = {
        {"short", {'f', 'p', 'g', 0x1a, 0x0d}, 106, 0},
        {"no records", fpg_bytes(0x32, {}), 0, 0},
        {"cut header", cut_header, 0, 1},
        {"cut pixels", cut_pixels, 0, 2},
        {"code 0 ends", after_good({.code = 0, .pixels = bytes_of(4, 1)}), 0, 1},
        {"code 1000 ends", after_good({.code = 1000, .pixels = bytes_of(4, 1)}), 0, 1},
        {"width -1", after_good({.code = 2, .width = -1}), 100, 1},
        {"width 0", after_good({.code = 2, .width = 0}), 100, 1},
        {"height 0", after_good({.code = 2, .height = 0}), 100, 1},
        {"width 70000", after_good({.code = 2, .width = 70000}), 100, 1},
        {"width 0x7fffffff", after_good({.code = 2, .width = 0x7fffffff, .height = 0x7fffffff}), 100, 1},
        {"above 2 GiB", after_good({.code = 2, .width = 65535, .height = 65535}), 100, 1},
        {"duplicate", after_good({.code = 1, .pixels = bytes_of(4, 5)}), 0, 1},
    };
    std::vector<std::uint8_t> wrong_magic = fpg_bytes(0x32, {});
    wrong_magic[0] = 'm';
    write_bytes("magic.fpg", wrong_magic);
    EXPECT_EQ(host->call("fpg_load", "magic.fpg"), failed);
    EXPECT_EQ(host->call("fpg_load", "missing.fpg"), failed);
    EXPECT_EQ(reports(),
              (std::vector<FileReport>{{106, "FPG_LOAD", 1, "magic.fpg"}, {105, "FPG_LOAD", 1, "missing.fpg"}}));
    // A code outside 1 to 999 ends the scan quietly, while an impossible size in a record with a
    // valid code fails the whole load with 100. The case of 65535 x 65535 needs about 16 GiB at 4
    // bytes a pixel, so the product has to be worked out in more than 32 bits before it is
    // compared with a limit.
    for (const Hostile& c : cases) {
        write_bytes("h.fpg", c.bytes);
        // The number of libraries is taken before the load, because a failed load must not raise
        // it.
        const std::int32_t loaded = host->call("graphiclib_get_fpgsloaded");
        const std::int32_t file = host->call("fpg_load", "h.fpg");
        if (c.error != 0) {
            EXPECT_EQ(file, failed) << c.label;
            EXPECT_EQ(reports(), (std::vector<FileReport>{{c.error, "FPG_LOAD", 1, "h.fpg"}})) << c.label;
            EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), loaded) << c.label;
            // The graphics read before the failure stay in the free record until it is claimed again.
            EXPECT_EQ(record(0).in_use, 0) << c.label;
            EXPECT_EQ(record(0).map_count, c.map_count) << c.label;
            continue;
        }
        ASSERT_GE(file, 0) << c.label;
        EXPECT_EQ(reports(), std::vector<FileReport>{}) << c.label;
        EXPECT_EQ(record(file).map_count, c.map_count) << c.label;
        ASSERT_EQ(host->call("fpg_unload", file), 1);
    }
}

TEST_F(FpgFilesTest, ARecordCutInItsPixelsLoadsWithTheRestZero) {
    screen_depth(32);
    write_bytes("cut.fpg", fpg_bytes(0x32, {{.code = 2, .width = 2, .height = 2, .pixels = bytes_of(6, 7)}}));
    ASSERT_EQ(host->call("fpg_load", "cut.fpg"), 0);
    const Bitmap& b = *bitmap(0, 2);
    EXPECT_EQ(read_pixel(b, 0, 0), 0x07070707u);
    // The picture needs 16 bytes and the file holds 6. Pixel 0 gets four of them and pixel 1 the
    // last two, which land in its low half: 0x00000707.
    EXPECT_EQ(read_pixel(b, 1, 0), 0x00000707u);
    EXPECT_EQ(read_pixel(b, 1, 1), 0u);
    // Widened, the pixels that the file lacks stay 0 rather than take the colour of index 0.
    write_bytes("cut8.fpg", fpg_bytes(0x08, {{.code = 2, .width = 3, .height = 1, .pixels = {1}}}, {9, 9, 9, 1, 2, 3}));
    ASSERT_EQ(host->call("fpg_load", "cut8.fpg"), 1);
    const Bitmap& wide = *bitmap(1, 2);
    // Entry 1, (1, 2, 3), becomes (4, 8, 12). Entry 0 is (9, 9, 9) on purpose: had the missing
    // pixels been widened as index 0, they would read 0x00242424 instead of 0.
    EXPECT_EQ(read_pixel(wide, 0, 0), 0x0004080cu);
    EXPECT_EQ(read_pixel(wide, 1, 0), 0u);
    EXPECT_EQ(read_pixel(wide, 2, 0), 0u);
}

// The graphics of one file share the memory that it was read into, yet each is a graphic of its own: every pixel
// block starts aligned whatever the record sizes before it, and one unloaded, moved to script memory or given new
// pixels leaves the rest whole. The sanitizer build sees any of them freed twice, or the memory kept at the end.
TEST_F(FpgFilesTest, EachGraphicOfALoadedFileIsFreedOnItsOwn) {
    for (const std::int32_t depth : {8, 32}) {
        SCOPED_TRACE(depth);
        screen_depth(depth);
        const std::int32_t bytes = depth / 8;
        std::vector<FpgRecordBytes> records;
        // Width and number of points change from one record to the next, so the pixels lie at
        // uneven offsets in the file. Each graph is filled with its own code, and a write into a
        // neighbour's block shows.
        for (std::int32_t code = 1; code <= 17; ++code) {
            records.push_back({.code = code,
                               .width = code,
                               .points_word = static_cast<std::uint32_t>(code % 3),
                               .points = std::vector<std::uint16_t>(static_cast<std::size_t>(2 * (code % 3)), 0),
                               .pixels = bytes_of(code * bytes, static_cast<std::uint8_t>(code))});
        }
        write_bytes("shared.fpg", fpg_bytes(depth == 8 ? 0x08 : 0x32, records));
        const std::int32_t file = host->call("fpg_load", "shared.fpg");
        ASSERT_GE(file, 0);
        // True if the graph exists, its pixels start on the required boundary and each byte still
        // equals the code. A graph that is gone gives false instead of a null access.
        const auto intact = [&](std::int32_t code) {
            const Bitmap* b = bitmap(file, code);
            if (b == nullptr || reinterpret_cast<std::uintptr_t>(b->pixels) % pixel_block_alignment != 0) return false;
            const auto* p = static_cast<const std::uint8_t*>(b->pixels);
            return std::all_of(p, p + b->byte_count, [&](std::uint8_t v) { return v == code; });
        };
        for (std::int32_t code = 1; code <= 17; ++code) EXPECT_TRUE(intact(code)) << code;
        // Graphs 2, 3, 4 and 9 leave the shared memory in different ways. The graphs checked
        // afterwards include direct neighbours, 1, 5 and 10, and the last one, 17. The final
        // unload then frees a mix of shared and separate pixel blocks.
        EXPECT_EQ(host->call("fpg_unload_map", file, 2), 1);
        ASSERT_NE(host->call<std::uint32_t>("map_get_buffer", file, 3), 0u);
        EXPECT_TRUE(intact(3));
        ASSERT_EQ(services().bitmap_resize(bitmap(file, 4), 9, 9, 0, 1), 1);
        ASSERT_EQ(host->call("fpg_unload_map", file, 9), 1);
        for (const std::int32_t code : {1, 5, 6, 10, 17}) EXPECT_TRUE(intact(code)) << code;
        ASSERT_EQ(host->call("fpg_unload", file), 1);
    }
}

// A way to let go of a graphic: the host function to call and a maker of its arguments. The maker
// is a plain function pointer, so the lambdas given for it can't capture anything.
struct LetGo {
    const char* label;
    std::vector<host::Argument> (*call)(std::int32_t file, std::int32_t graph);
    const char* function;
};

// Graphics let go of, one by one, out of a file that was read into one allocation: what they held comes back to
// the heap while the one that stays is still whole, however the others went.
TEST_F(FpgFilesTest, GraphicsLetGoOfGiveTheirFilesMemoryBack) {
    screen_depth(32);
    constexpr std::int32_t count = 8, side = 256;
    constexpr std::size_t graphic_bytes = std::size_t{side} * side * 4;
    std::vector<FpgRecordBytes> records;
    for (std::int32_t code = 1; code <= count; ++code) {
        records.push_back(
            {.code = code,
             .width = side,
             .height = side,
             .pixels = bytes_of(static_cast<std::int32_t>(graphic_bytes), static_cast<std::uint8_t>(code))});
    }
    write_bytes("many.fpg", fpg_bytes(0x32, records));
    const LetGo ways[] = {
        {"unloaded",
         [](std::int32_t f, std::int32_t g) {
             return std::vector<host::Argument>{f, g};
         },
         "fpg_unload_map"},
        {"replaced",
         [](std::int32_t f, std::int32_t g) {
             return std::vector<host::Argument>{f, g, 1, 1};
         },
         "fpg_new_map"},
    };
    for (const LetGo& way : ways) {
        const std::int32_t file = host->call("fpg_load", "many.fpg");
        ASSERT_GE(file, 0) << way.label;
        const std::size_t loaded = heap_in_use();
        // The last graphic stays, so memory that is given back only when the whole file has been
        // let go would fail the check below.
        for (std::int32_t code = 1; code < count; ++code) {
            ASSERT_GE(host->call_with(way.function, way.call(file, code)).int_value, 0) << way.label;
        }
        const std::size_t kept = heap_in_use();
        // Seven graphics of 256 x 256 x 4 = 262144 bytes must come back, 1835008 in all. In the
        // replaced case the new 1 x 1 graphics are part of what is kept, and the bound makes no
        // allowance for them.
        EXPECT_GE(loaded, kept + (count - 1) * graphic_bytes) << way.label;
        const Bitmap& last = *bitmap(file, count);
        const auto* p = static_cast<const std::uint8_t*>(last.pixels);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % pixel_block_alignment, 0u) << way.label;
        EXPECT_TRUE(std::all_of(p, p + last.byte_count, [](std::uint8_t v) { return v == count; })) << way.label;
        ASSERT_EQ(host->call("fpg_unload", file), 1);
        EXPECT_EQ(reports(), std::vector<FileReport>{}) << way.label;
    }
}

// A record that claims a picture far larger than the file stands last and cut short: the pixels that the file
// lacks are zero without being written, so that loading it costs what the file holds.
TEST_F(FpgFilesTest, ARecordCutShortCostsWhatTheFileHoldsNotWhatItClaims) {
    screen_depth(32);
    constexpr std::int32_t side = 4096;
    // This is 64 MiB, of which the file holds 16 bytes, or four pixels. The resident memory may
    // grow by less than an eighth of it, 8 MiB.
    constexpr std::size_t claimed = std::size_t{side} * side * 4;
    write_bytes("claim.fpg", fpg_bytes(0x32, {{.code = 1, .width = side, .height = side, .pixels = bytes_of(16, 9)}}));
    for (const bool one_graphic : {false, true}) {
        SCOPED_TRACE(one_graphic ? "fpg_load_map" : "fpg_load");
        const std::size_t before = resident_bytes();
        // fpg_load_map returns the graph code and not a library number, so its success, 1, is
        // turned into the number of the library that was asked for, 2.
        const std::int32_t file = one_graphic ? (host->call("fpg_load_map", "claim.fpg", 2, 1) == 1 ? 2 : -1)
                                              : host->call("fpg_load", "claim.fpg");
        ASSERT_GE(file, 0);
        // The growth has to be measured before the pixels are read, since reading may itself bring
        // untouched pages into memory.
        const std::size_t grown = resident_bytes() - before;
        EXPECT_LT(grown, claimed / 8);
        const Bitmap& b = *bitmap(file, 1);
        EXPECT_EQ(read_pixel(b, 3, 0), 0x09090909u);
        EXPECT_EQ(read_pixel(b, 4, 0), 0u);
        EXPECT_EQ(read_pixel(b, side - 1, side - 1), 0u);
        ASSERT_EQ(host->call("fpg_unload", file), 1);
    }
}

// A library may hold more than a 32-bit figure counts: its usage then wraps, on the way up as on the way down.
TEST_F(FpgFilesTest, ALibraryUsageAboveTwoGibibytesWraps) {
    screen_depth(32);
    constexpr std::int32_t side = 16384;  // 1 GiB at 32 bits, none of it in the file
    write_bytes("one.fpg", fpg_bytes(0x32, {{.code = 1, .width = side, .height = side}}));
    write_bytes("two.fpg", fpg_bytes(0x32, {{.code = 2, .width = side, .height = side}}));
    ASSERT_EQ(host->call("fpg_new"), 0);
    ASSERT_EQ(host->call("fpg_load_map", "one.fpg", 0, 1), 1);
    ASSERT_EQ(host->call("fpg_load_map", "two.fpg", 0, 2), 2);
    constexpr std::uint32_t graphic = 620 + (1u << 30);
    // The sum is 16 + 2 * (620 + 1073741824) = 2147484904, which is above the signed 32-bit
    // maximum of 2147483647. It is read as unsigned here to compare it without a negative number.
    EXPECT_EQ(host->call<std::uint32_t>("fpg_get_memoryusage", 0), 16 + 2 * graphic);
    ASSERT_EQ(host->call("fpg_unload_map", 0, 1), 1);
    EXPECT_EQ(host->call<std::uint32_t>("fpg_get_memoryusage", 0), 16 + graphic);
    ASSERT_EQ(host->call("fpg_load_map", "one.fpg", 0, 1), 1);
    // The file has no graph 2, so the call returns 0. Graph 2 already in the library must survive
    // that, and the usage must stay at two graphics.
    ASSERT_EQ(host->call("fpg_load_map", "one.fpg", 0, 2), 0);
    EXPECT_EQ(host->call<std::uint32_t>("fpg_get_memoryusage", 0), 16 + 2 * graphic);
    EXPECT_EQ(reports(), std::vector<FileReport>{});
}

TEST_F(FpgFilesTest, ACodeMetAgainReplacesTheFirstAndCountsOnce) {
    screen_depth(32);
    write_bytes("dup.fpg", after_good({.code = 1, .width = 2, .pixels = bytes_of(8, 5)}));
    ASSERT_EQ(host->call("fpg_load", "dup.fpg"), 0);
    EXPECT_EQ(host->call("fpg_get_nummaps", 0), 1);
    // Only the second record counts, with its 8 bytes of pixels: 644. Had the first been left in,
    // the figure would be 16 + 2 * 620 + 4 + 8 = 1268. Pixel (1, 0) also exists in the second
    // record only.
    EXPECT_EQ(host->call("fpg_get_memoryusage", 0), 16 + 620 + 8);
    EXPECT_EQ(read_pixel(*bitmap(0, 1), 1, 0), 0x05050505u);
    ASSERT_EQ(host->call("fpg_unload", 0), 1);
    EXPECT_EQ(host->call("fpg_get_memoryusage", 0), 16 + 620 + 8);  // a released record keeps its usage
}

TEST_F(FpgFilesTest, LoadMapFindsOneGraphic) {
    screen_depth(32);
    write_bytes("two.fpg",
                fpg_bytes(0x32, {{.code = 2, .width = 2, .pixels = bytes_of(8, 2)},
                                 {.code = 5, .points_word = 1, .points = {0, 0}, .pixels = bytes_of(4, 5)}}));
    // A side of 0 leaves the passed-over record without pixels, so only the size test stops the scan at it.
    write_bytes("skip-1.fpg",
                fpg_bytes(0x32, {{.code = 2, .width = 0, .height = -1}, {.code = 5, .pixels = bytes_of(4, 5)}}));
    write_bytes("skip70000.fpg",
                fpg_bytes(0x32, {{.code = 2, .width = 0, .height = 70000}, {.code = 5, .pixels = bytes_of(4, 5)}}));
    write_bytes("huge.fpg", fpg_bytes(0x32, {{.code = 5, .width = 70000}}));
    EXPECT_EQ(host->call("fpg_load_map", "two.fpg", 4, 5), failed);
    EXPECT_EQ(host->call("fpg_load_map", "two.fpg", 0, 1000), failed);
    // In this form the key moves the graph to fourth place, but the report still calls it argument
    // 3.
    EXPECT_EQ(host->call("fpg_load_map", "two.fpg", "", 0, 0), failed);
    EXPECT_EQ(host->call("fpg_load_map", "huge.fpg", 0, 5), failed);
    EXPECT_EQ(host->call("fpg_load_map", "missing.fpg", 0, 5), failed);
    EXPECT_EQ(reports(), (std::vector<FileReport>{{109, "FPG_LOAD_MAP", 2, "4"},
                                                  {110, "FPG_LOAD_MAP", 3, "1000"},
                                                  {110, "FPG_LOAD_MAP", 3, "0"},
                                                  {100, "FPG_LOAD_MAP", 1, "huge.fpg"},
                                                  {105, "FPG_LOAD_MAP", 1, "missing.fpg"}}));
    // A graph that isn't found gives 0 without a report, unlike the failures above. A bad size in
    // a record that is passed over ends the scan in the same quiet way, so graph 5 behind it is
    // not found, whereas a bad size in the wanted record is error 100.
    EXPECT_EQ(host->call("fpg_load_map", "two.fpg", 0, 6), 0);
    EXPECT_EQ(host->call("fpg_load_map", "skip-1.fpg", 0, 5), 0);
    EXPECT_EQ(host->call("fpg_load_map", "skip70000.fpg", 0, 5), 0);
    EXPECT_EQ(record(0).map_count, 0);
    EXPECT_EQ(host->call("fpg_load_map", "two.fpg", 0, 5), 5);
    EXPECT_EQ(host->call("fpg_load_map", "two.fpg", 0, 5), 5);
    EXPECT_EQ(record(0).map_count, 1);
    // The second load replaced the first, so one graphic is counted. The 16 of a library made by
    // fpg_new or fpg_load is missing, as this record was free when the graphic was put in it.
    EXPECT_EQ(host->call("fpg_get_memoryusage", 0), 620 + 12 + 4);
    EXPECT_EQ(read_pixel(*bitmap(0, 5), 0, 0), 0x05050505u);
    EXPECT_EQ(reports(), std::vector<FileReport>{});
}

TEST_F(FpgFilesTest, LoadMapIntoAFreeRecordMakesItALibrary) {
    screen_depth(32);
    write_bytes("one.fpg", fpg_bytes(0x32, {{.code = 5, .pixels = bytes_of(4, 5)}}));
    // Library 0 with a loose graphic already counts one map.
    ASSERT_NE(graphic(1000, 2, 2), nullptr);
    EXPECT_EQ(host->call("fpg_load_map", "one.fpg", 0, 5), 5);
    EXPECT_EQ(host->call("fpg_exists", 0), 1);
    EXPECT_EQ(host->call("fpg_load_map", "one.fpg", 2, 5), 5);
    EXPECT_EQ(host->call("fpg_exists", 2), 1);
    EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), 2);
    // The next load takes record 1, and leaves graph 5 of library 0 alone.
    EXPECT_EQ(host->call("fpg_load", "one.fpg"), 1);
    EXPECT_NE(bitmap(0, 5), nullptr);
    // With -1 all libraries go at once, and the result is how many there were: 0, 1 and 2.
    EXPECT_EQ(host->call("fpg_unload", -1), 3);
    EXPECT_EQ(host->call("graphiclib_get_fpgsloaded"), 0);
}

TEST_F(FpgFilesTest, SaveRefusals) {
    screen_depth(8);
    ASSERT_EQ(host->call("fpg_new"), 0);
    // A library without graphics is not an error: the result is 0, no file is made and the list
    // below holds no report for it.
    EXPECT_EQ(host->call("fpg_save", 0, "empty.fpg"), 0);
    EXPECT_FALSE(std::filesystem::exists("empty.fpg"));
    fill(0);
    EXPECT_EQ(host->call("fpg_save", 4, "a.fpg"), failed);
    EXPECT_EQ(host->call("fpg_save", 0, "no/such/folder.fpg"), failed);
    // On Linux this device opens normally and refuses every write for lack of space, so it tests
    // failures after the open, first plain and then through the compressed path.
    EXPECT_EQ(host->call("fpg_save", 0, "/dev/full"), failed);
    EXPECT_EQ(host->call("fpg_save", 0, "/dev/full", 1, "key"), failed);
    EXPECT_EQ(reports(), (std::vector<FileReport>{{109, "FPG_SAVE", 1, "4"},
                                                  {123, "FPG_SAVE", 2, "no/such/folder.fpg"},
                                                  {123, "FPG_SAVE", 2, "/dev/full"},
                                                  {123, "FPG_SAVE", 2, "/dev/full"}}));
    screen_depth(32);  // graph 3 and 7 stay 8-bit
    // The graphics no longer match the screen, so the save is refused, and it must leave no file
    // behind.
    EXPECT_EQ(host->call("fpg_save", 0, "deep.fpg"), failed);
    EXPECT_FALSE(std::filesystem::exists("deep.fpg"));
    EXPECT_EQ(reports(), (std::vector<FileReport>{{123, "FPG_SAVE", 2, "deep.fpg"}}));
}

TEST_F(FpgFilesTest, TextFieldsAreWrittenZeroPadded) {
    screen_depth(16);
    ASSERT_EQ(host->call("fpg_new"), 0);
    fill(0);
    // The copy puts stale letters behind the terminator. The file must hold zeros there instead,
    // so the field can't be written by copying the memory as it stands. The description starts 8
    // bytes into the record, at 8 + 8 = 16.
    std::memcpy(services().map_slot_get(0, 3)->description, "ab\0zzzz", 8);
    ASSERT_EQ(host->call("fpg_save", 0, "a.fpg"), 1);
    const std::vector<std::uint8_t> file = read_bytes("a.fpg");
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 16, file.begin() + 24),
              (std::vector<std::uint8_t>{'a', 'b', 0, 0, 0, 0, 0, 0}));
}

// On an 8-bit screen the first library's palette becomes the current one; later ones are remapped onto it while
// the palette is forced, unless the palette is the one that was loaded.
TEST_F(FpgFilesTest, EightBitPalettes) {
    screen_depth(8);
    const std::vector<std::uint8_t> red_green = {0, 0, 0, 63, 0, 0, 0, 63, 0};
    const std::vector<std::uint8_t> green_red = {0, 0, 0, 0, 63, 0, 63, 0, 0};
    write_bytes("rg.fpg", fpg_bytes(0x08, {{.pixels = {1}}}, red_green));
    write_bytes("gr.fpg", fpg_bytes(0x08, {{.pixels = {1}}}, green_red));
    ASSERT_EQ(host->call("fpg_load", "rg.fpg"), 0);
    std::uint8_t* current = nullptr;
    ASSERT_EQ(services().palette_get(&current), 1);
    // The stored 63 becomes 252, as the current palette keeps the parts multiplied by 4.
    EXPECT_EQ(std::vector<std::uint8_t>(current, current + 9),
              (std::vector<std::uint8_t>{0, 0, 0, 252, 0, 0, 0, 252, 0}));
    ASSERT_EQ(host->call("fpg_load", "gr.fpg"), 1);
    EXPECT_EQ(read_pixel(*bitmap(1, 1), 0, 0), 1u);  // not forced: left alone
    EXPECT_EQ(current[3], 252);
    // Both palettes end in the same 31 bytes, so their sums are those of the palette noted at start: only the
    // bytes tell them apart.
    *services().palette_forced = 1;
    ASSERT_EQ(host->call("fpg_load", "gr.fpg"), 2);
    // Index 1 of this file is green, and green is entry 2 of the current palette, so the pixel is
    // rewritten from 1 to 2.
    EXPECT_EQ(read_pixel(*bitmap(2, 1), 0, 0), 2u);
}

}  // namespace
}  // namespace qzv::test::graphics2d
