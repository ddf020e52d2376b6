// The map script functions through the host: new graphics, their lookups and texts, copies and unloads.
#include <gmock/gmock.h>

#include "map_support.h"

namespace qzv::test::graphics2d {
namespace {

using MapFunctionsTest = MapFiles;
using Errors = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Drives map_new and its alias new_map through a table of calls. A refusal returns INT_MIN, but
// only some refusals also report an error, so each case states the result and the reports
// separately.
TEST_F(MapFunctionsTest, NewGraphicsAndTheirRefusals) {
    struct Case {
        std::int32_t depth;
        const char* function;
        std::vector<host::Argument> arguments;
        bool made;
        Errors reported;
    };
    // With three or four arguments the third is the colour; with five, the centre comes third and
    // fourth and the colour last. The colour is still reported at position 5 when it was passed
    // third, as in {11, 7, 300}. A centre must lie inside the graphic, so x = 4 on a width of 4
    // gives 155 at position 3. A colour too large reports 154 at 8 bits, but 70000 at 16 bits is
    // refused with no report, as is a sixth argument of 2.
    const std::vector<Case> cases{
        {8, "map_new", {10, 10}, true, {}},
        {8, "map_new", {11, 7, 5}, true, {}},
        {8, "map_new", {11, 7, 300}, false, {{154, 5}}},
        {8, "map_new", {11, 7, 0, 0, 300}, false, {{154, 5}}},
        {8, "map_new", {0, 5}, false, {{153, 1}}},
        {8, "map_new", {5, 65536}, false, {{153, 2}}},
        {8, "map_new", {4, 4, 0, 0, 9, 2}, false, {}},
        {8, "map_new", {4, 4, 4, 0, 9}, false, {{155, 3}}},
        {8, "map_new", {4, 4, 0, -1, 9}, false, {{155, 4}}},
        {8, "new_map", {4, 4, 1, 2, 3}, true, {}},
        {16, "map_new", {2, 2, 70000}, false, {}},
        {16, "map_new", {2, 2, 65535, 1}, true, {}},
        {32, "map_new", {2, 2, -1}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.arguments.size()) + " at " +
                     std::to_string(c.depth));
        // The mode is set again only when the depth differs from the case before, so cases of one
        // depth are best kept together.
        if (mode().depth != c.depth) {
            ASSERT_EQ(call("mode_set", 320, 200, c.depth), 1);
        }
        const std::int32_t code = host->call_with(c.function, c.arguments).int_value;
        EXPECT_EQ(code, c.made ? 1000 : int_min);
        EXPECT_EQ(errors(), c.reported);
        // Unloading frees the slot, which is why every successful case can expect code 1000 again;
        // without it the next graphic would get 1001.
        if (c.made) call("map_unload", code);
    }
}

TEST_F(MapFunctionsTest, WhatANewGraphicHolds) {
    const std::int32_t plain = call("map_new", 10, 10);
    // The centre defaults to half of each side, rounded down: 10 x 10 gives 5, 5 and the 11 x 7
    // graphic below gives 5, 3.
    EXPECT_EQ(call("graphic_info", 0, plain, 2), 5);
    EXPECT_EQ(call("graphic_info", 0, plain, 3), 5);
    EXPECT_EQ(call("map_get_numcpoints", 0, plain), 0);
    // The pixels of a new graphic are not counted: 100, 77 and 16 pixels all cost 620, hence the 3
    // * 620 for the library at the end.
    EXPECT_EQ(call("map_get_memoryusage", 0, plain), 620);
    EXPECT_EQ(pixels_of(plain), std::vector<std::uint32_t>(100, 0));
    const std::int32_t filled = call("map_new", 11, 7, 5);
    EXPECT_EQ(call("graphic_info", 0, filled, 2), 5);
    EXPECT_EQ(call("graphic_info", 0, filled, 3), 3);
    EXPECT_EQ(pixels_of(filled), std::vector<std::uint32_t>(77, 5));
    const std::int32_t placed = call("map_new", 4, 4, 1, 2, 3, 1);
    EXPECT_EQ(call("graphic_info", 0, placed, 2), 1);
    EXPECT_EQ(call("graphic_info", 0, placed, 3), 2);
    EXPECT_EQ(call("graphic_info", 0, placed, 4), 1);
    EXPECT_EQ(call("graphic_info", 0, placed, 5), 1);
    EXPECT_EQ(call("graphic_info", 0, placed, 0), 4);
    EXPECT_EQ(call("graphic_info", 0, placed, 1), 4);
    EXPECT_EQ(slot(placed).second_code, 1);
    EXPECT_EQ(call("graphiclib_get_mapsloaded"), 3);
    EXPECT_EQ(services().fpg_record_get(0)->memory_usage, 3 * 620);
    EXPECT_EQ(services().fpg_record_get(0)->map_count, 3);
}

// Every function that looks a graphic up reports the same four refusals, at the places of its arguments.
TEST_F(MapFunctionsTest, LookupsReportWhereTheGraphicIsMissing) {
    const std::int32_t code = call("map_new", 2, 2);
    struct Case {
        std::int32_t file, graph;
        std::pair<std::int32_t, std::int32_t> reported;
    };
    // In order: a library number out of range on either side (109), a graphic code out of range
    // (110), a library that is not there (111) and an empty slot (121). Code 1256 is out of range
    // only while library 0 has not grown, since its codes from 1000 then end at 1255.
    for (const Case& c : {Case{-1, code, {109, 1}}, Case{4, code, {109, 1}}, Case{0, 0, {110, 2}},
                          Case{0, 1256, {110, 2}}, Case{1, 1, {111, 1}}, Case{0, code + 1, {121, 2}}}) {
        SCOPED_TRACE(std::to_string(c.file) + "," + std::to_string(c.graph));
        for (const char* f :
             {"map_get_width", "map_get_height", "map_get_numcpoints", "map_has_alphachannel", "map_clone"}) {
            EXPECT_EQ(call(f, c.file, c.graph), int_min) << f;
        }
        EXPECT_EQ(call("graphic_info", c.file, c.graph, 0), int_min);
        EXPECT_EQ(host->call("map_set_desc", c.file, c.graph, "x"), int_min);
        EXPECT_EQ(host->call("map_set_name", c.file, c.graph, "x"), int_min);
        EXPECT_EQ(host->call<std::string>("map_get_desc", c.file, c.graph), "(null)");
        EXPECT_EQ(host->call<std::string>("map_get_name", c.file, c.graph), "(null)");
        // A library out of range gives 0 here, every other refusal INT_MIN.
        EXPECT_EQ(call("map_get_memoryusage", c.file, c.graph), c.reported.first == 109 ? 0 : int_min);
        // Eleven is the number of calls above that report: five in the loop, then graphic_info,
        // two setters, two text getters and map_get_memoryusage. A call added to this body changes
        // the count.
        EXPECT_EQ(errors(), Errors(11, c.reported));
        EXPECT_EQ(call("map_exists", c.file, c.graph), 0);
        // errors() clears what it returns, so this sees only the map_exists call, which answers 0
        // without a report.
        EXPECT_THAT(errors(), ::testing::IsEmpty());
    }
    // An unknown property index on an existing graphic is reported just like a graphic code out of
    // range.
    EXPECT_EQ(call("graphic_info", 0, code, 7), int_min);
    EXPECT_THAT(errors(), ::testing::ElementsAre(std::pair{110, 2}));
    EXPECT_EQ(call("map_exists", 0, code), 1);
}

TEST_F(MapFunctionsTest, TextsAreCutToTheirFields) {
    const std::int32_t code = call("map_new", 2, 2);
    EXPECT_EQ(host->call<std::string>("map_get_desc", 0, code), "");
    const std::string long_text(300, 'd');
    ASSERT_EQ(host->call("map_set_desc", 0, code, long_text), 1);
    // The two texts have different limits: 255 characters for the description, 256 for the name.
    EXPECT_EQ(host->call<std::string>("map_get_desc", 0, code), long_text.substr(0, 255));
    ASSERT_EQ(host->call("map_set_name", 0, code, long_text), 1);
    EXPECT_EQ(host->call<std::string>("map_get_name", 0, code), long_text.substr(0, 256));
    // The name can fill indexes 0 to 255, so its terminator sits at 256.
    EXPECT_EQ(slot(code).file_name[256], 0);
    ASSERT_EQ(host->call("map_set_desc", 0, code, "short"), 1);
    EXPECT_EQ(host->call<std::string>("map_get_desc", 0, code), "short");
    // Index 5 would be the terminator in any case; index 6 held a 'd' of the long text, so a zero
    // here shows that the old tail was cleared.
    EXPECT_EQ(slot(code).description[6], 0);  // the field is zero after the text
    ASSERT_EQ(host->call("map_set_desc", 0, code, ""), 1);
    EXPECT_EQ(host->call<std::string>("map_get_desc", 0, code), "");
}

// The stored name is what follows the last '/', or the last '\' when there is no '/'.
TEST_F(MapFunctionsTest, LoadedGraphicsAreNamedByTheirFile) {
    const Bytes file = MapBytes(0x08, 1, 1).description("").palette({}).points(0).pixels({0}).bytes();
    // write_file does not create folders, so "a" must exist before "a/b\c.map" is written.
    std::filesystem::create_directory("a");
    // The first name has both separators and is cut only at the '/', which leaves the backslash in
    // the stored name.
    for (const auto& [name, stored] : std::vector<std::pair<std::string, std::string>>{
             {"a/b\\c.map", "b\\c.map"}, {"a\\b.map", "b.map"}, {"plain.map", "plain.map"}}) {
        write_file(name, file);
        const std::int32_t code = host->call("map_load", name);
        EXPECT_EQ(host->call<std::string>("map_get_name", 0, code), stored);
    }
}

TEST_F(MapFunctionsTest, ACopyHasItsOwnPixelsAndPoints) {
    // The points word is followed by three points, indexes 0 to 2, and the first has both
    // coordinates 0xffff. The checks below expect 2 both as the highest index and from
    // map_get_numcpoints. The file's own code, 41, ends up in second_code and does not choose the
    // slot.
    write_file("p.map", MapBytes(0x08, 3, 2, 41)
                            .description("points")
                            .palette({})
                            .points(0x1003, {{0xffff, 0xffff}, {1, 1}, {2, 0}})
                            .pixels({1, 2, 3, 4, 5, 6})
                            .bytes());
    const std::int32_t code = host->call("map_load", "p.map");
    ASSERT_EQ(code, 1000);
    const std::int32_t copy = call("map_clone", 0, code);
    ASSERT_EQ(copy, 1001);
    EXPECT_EQ(pixels_of(copy), pixels_of(code));
    // Equal contents at different addresses: a copy sharing either buffer would pass the pixel
    // check above but fail here.
    EXPECT_NE(loose(copy).pixels, loose(code).pixels);
    EXPECT_NE(loose(copy).control_points, loose(code).control_points);
    EXPECT_EQ(loose(copy).highest_control_point, 2);
    EXPECT_EQ(loose(copy).control_points[2].x, 2);
    EXPECT_EQ(call("map_get_numcpoints", 0, copy), 2);
    EXPECT_EQ(call("map_has_alphachannel", 0, copy), 1);
    EXPECT_EQ(host->call<std::string>("map_get_desc", 0, copy), "points");
    EXPECT_EQ(host->call<std::string>("map_get_name", 0, copy), "p.map");
    EXPECT_EQ(slot(copy).second_code, 41);
    // Unlike a graphic from map_new, this one counts its data: 24 bytes for three points and 6 for
    // the 3 x 2 pixels.
    EXPECT_EQ(call("map_get_memoryusage", 0, copy), 620 + 24 + 6);
    EXPECT_EQ(services().fpg_record_get(0)->memory_usage, 2 * (620 + 24 + 6));
    EXPECT_EQ(call("graphiclib_get_mapsloaded"), 2);
}

// A graphic whose pixels were freed through the service table is copied as zeros, by either copy.
TEST_F(MapFunctionsTest, AGraphicWithoutPixelsIsCopiedAsZeros) {
    // The fill colour 9 makes the zeros expected in the copies distinct from what the source once
    // held.
    ASSERT_EQ(call("map_new", 3, 2, 9), 1000);
    services().bitmap_free_pixels(&loose(1000));
    EXPECT_EQ(call("map_clone", 0, 1000), 1001);
    // The copy goes to code 5 of library 0, so pixels_of can read both copies from the same
    // library.
    EXPECT_EQ(call("fpg_add_map", 0, 5, 0, 1000), 5);
    for (std::int32_t copy : {1001, 5}) EXPECT_EQ(pixels_of(copy), std::vector<std::uint32_t>(6, 0)) << copy;
    // Copying leaves the source without pixels and does not allocate any for it.
    EXPECT_EQ(loose(1000).pixels, nullptr);
    EXPECT_TRUE(errors().empty());
}

// A clone that needs a new slot grows library 0, and its source is still found after the growth.
TEST_F(MapFunctionsTest, ACloneIntoAFullLibraryGrowsIt) {
    // Takes all 256 codes from 1000 to 1255. Only the last graphic is filled with 7, so the copy's
    // pixel shows that the right source was read after the growth.
    for (std::int32_t i = 1000; i < 1256; ++i) ASSERT_EQ(call("map_new", 1, 1, i == 1255 ? 7 : 0), i);
    EXPECT_EQ(call("map_clone", 0, 1255), 1256);
    // The capacity counts codes from 0: 1256 before the growth and 256 more after it.
    EXPECT_EQ(services().primary_capacity_get(), 1512);
    EXPECT_EQ(pixels_of(1256), std::vector<std::uint32_t>{7});
}

TEST_F(MapFunctionsTest, UnloadTakesOneCodeOrAll) {
    const std::int32_t first = call("map_new", 2, 2);
    call("map_new", 2, 2);
    call("map_new", 2, 2);
    ASSERT_EQ(host->call("map_set_desc", 0, first, "kept"), 1);
    // Codes outside the range, 5 below it and 1256 past its end, give INT_MIN, while an empty slot
    // inside it, such as 1100 or one already unloaded, gives 0. None of these reports an error, as
    // the last check confirms.
    EXPECT_EQ(call("map_unload", 5), int_min);
    EXPECT_EQ(call("map_unload", 1256), int_min);
    EXPECT_EQ(call("map_unload", 1100), 0);
    EXPECT_EQ(call("map_unload", first), 1);
    EXPECT_EQ(call("map_unload", first), 0);
    EXPECT_EQ(call("map_exists", 0, first), 0);
    EXPECT_STREQ(slot(first).description, "kept");  // an emptied slot keeps its texts
    // With -1 the result is the number of graphics unloaded: two of the three, as the first is
    // already gone.
    EXPECT_EQ(call("unload_map", -1), 2);
    EXPECT_EQ(call("graphiclib_get_mapsloaded"), 0);
    EXPECT_EQ(services().fpg_record_get(0)->memory_usage, 0);
    EXPECT_EQ(services().fpg_record_get(0)->map_count, 0);
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace qzv::test::graphics2d
