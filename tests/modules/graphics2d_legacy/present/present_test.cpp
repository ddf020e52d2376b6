// The converters' worked values, the id and its clears, the partial path, the tables and the virtual resolution.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "present_support.h"

namespace qzv::graphics2d::present::check {
namespace {

// One converter on one screen, the video canvas kept between calls.
struct Screenful {
    Canvas screen;
    Canvas video;
    // Held by value in each run, so a test can change colours for itself before the call.
    Palettes palettes;
    std::vector<UpdateRect> rects;
    // Matches no converter's id, so the first call converts the whole picture and a clearing
    // converter clears.
    std::int32_t id = unknown_picture;
    Frame frame;

    // The doubling filters need a video twice the screen's size on both axes. The screen is zeroed
    // because a canvas starts out filled with 0xa5, and tests that set only a few pixels count on
    // their neighbours being 0.
    Screenful(std::int32_t w, std::int32_t h, std::int32_t screen_depth, std::int32_t video_depth, std::int32_t scale)
        : screen(w, h, screen_depth), video(scale == 0 ? w : 2 * w, scale == 0 ? h : 2 * h, video_depth, 4, 1) {
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) screen.set(x, y, 0);
        }
    }
    // Fills in the frame anew on each call, since a test may replace the rectangles in between and
    // so move their storage. The id is passed from the member and keeps what the converter stores,
    // which lets a second call take the partial path.
    void operator()(Converter c, std::int32_t whole = 1) {
        frame.screen = screen.bitmap();
        frame.video = video.bitmap();
        frame.update_rects = rects;
        frame.palette16 = palettes.rgb565;
        frame.palette32 = palettes.colours;
        c(frame, whole, id);
    }
};

// Has the same signature as its SIMD twin, so that tests can loop over the two as function
// pointers. A combination without a converter comes back as null.
Converter plain(std::int32_t sd, std::int32_t vd, std::int32_t scale, std::int32_t column) {
    return select_converter({.screen_depth = sd, .video_depth = vd, .scale = scale, .scanline_column = column});
}
Converter simd(std::int32_t sd, std::int32_t vd, std::int32_t scale, std::int32_t column) {
    return select_converter(
        {.screen_depth = sd, .video_depth = vd, .scale = scale, .scanline_column = column, .simd = true});
}

TEST(PresentPixels, WhiteAndAColourThroughEveryScanlineColumn) {
    struct Case {
        std::int32_t sd, vd, scale, column;
        // The screen is one colour throughout, so the result depends on the row alone: even is
        // expected at video row 0, odd at row 1.
        std::uint32_t pixel, even, odd;
    };
    // For columns 1, 2 and 3 the odd rows hold v - v / 4, v / 2 and v / 4 of each channel, in
    // whole numbers. At 75 % a 5-bit 31 gives 31 - 7 = 24 and a 6-bit 63 gives 63 - 15 = 48,
    // packed as 0xc618; an 8-bit 255 gives 255 - 63 = 192. Taking 3 * v / 4 instead would give 23,
    // 47 and 191.
    const Case cases[] = {
        {16, 16, 0, 2, 0xffff, 0xffff, 0x7bef},              // red 15, green 31, blue 15
        {32, 32, 0, 1, 0x00ffffff, 0x00ffffff, 0x00c0c0c0},  // 192 a channel
        {16, 32, 2, 0, 0xffff, 0x00f8fcf8, 0x00f8fcf8},      // no bits replicated
        {16, 32, 2, 1, 0xffff, 0x00f8fcf8, 0x00babdba},
        {16, 32, 2, 2, 0xffff, 0x00f8fcf8, 0x007c7e7c},
        {16, 32, 2, 3, 0xffff, 0x00f8fcf8, 0x003e3f3e},
        {16, 16, 2, 1, 0xffff, 0xffff, 0xc618},  // 24, 48, 24
        {16, 16, 2, 2, 0xffff, 0xffff, 0x7bef},
        {16, 16, 2, 3, 0xffff, 0xffff, 0x39e7},              // 7, 15, 7
        {32, 32, 2, 1, 0xff204080, 0xff204080, 0xff183060},  // byte 3 kept
        {32, 32, 2, 2, 0xff204080, 0xff204080, 0x00102040},
        {32, 32, 2, 3, 0xff204080, 0xff204080, 0x00081020},
        {32, 32, 1, 2, 0xffffffff, 0xffffffff, 0x007f7f7f},
        {32, 32, 0, 0, 0xff204080, 0xff204080, 0xff204080},  // column 0 keeps byte 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sd << "to" << c.vd << " scale " << c.scale << " column " << c.column);
        // Both drivers must give the same values, whether or not the SIMD tables hold a converter
        // of their own for the cell.
        for (auto select : {plain, simd}) {
            Screenful run(32, 32, c.sd, c.vd, c.scale);
            for (std::int32_t y = 0; y < 32; ++y) {
                for (std::int32_t x = 0; x < 32; ++x) run.screen.set(x, y, c.pixel);
            }
            run(select(c.sd, c.vd, c.scale, c.column));
            EXPECT_EQ(run.video.at(0, 0), c.even);
            EXPECT_EQ(run.video.at(5, 1), c.odd);
        }
    }
}

TEST(PresentPixels, PaletteScreensShowBlackOddRowsAtEveryScanlineColumn) {
    for (std::int32_t vd : {8, 16, 32}) {
        for (std::int32_t scale : {0, 1, 2}) {
            // Collects the converters by address, so four columns served by one function leave a
            // single element.
            std::set<Converter> served;
            for (std::int32_t column = 1; column <= 4; ++column) {
                // A new run for each column starts from an unknown id; with the id left by the
                // column before, the converter would find its own picture already there.
                Screenful run(33, 33, 8, vd, scale);
                for (std::int32_t y = 0; y < 33; ++y) {
                    for (std::int32_t x = 0; x < 33; ++x) run.screen.set(x, y, 200);
                }
                run(plain(8, vd, scale, column));
                served.insert(plain(8, vd, scale, column));
                // Columns 1 to 3 store the id of column 4 as well, because they show the same
                // picture: black odd rows instead of darkened ones.
                EXPECT_EQ(run.id, present_id(scale, 4));
                // With doubling, video row 3 is the lower copy of screen row 1; without it, screen
                // row 1 is itself the odd row.
                EXPECT_EQ(run.video.at(3, scale == 0 ? 1 : 3), 0u) << vd << " " << scale;
                EXPECT_NE(run.video.at(3, 2), 0u);
            }
            EXPECT_EQ(served.size(), 1u);  // one converter for the four columns
        }
    }
}

TEST(PresentScale2x, TheRuleOnItsWorkedNeighbourhoods) {
    // Rows (a, a, b), (a, b, b), (b, b, b): the centre's upper left is a, its other three pixels b.
    {
        Screenful run(32, 32, 32, 32, 2);
        const std::uint32_t a = 0x112233, b = 0x445566;
        for (std::int32_t y = 0; y < 32; ++y) {
            for (std::int32_t x = 0; x < 32; ++x) run.screen.set(x, y, b);
        }
        // Three pixels around (11, 11), which lands on video (22, 22) to (23, 23). Its left and
        // above are both a, its right and below both b, so the upper left takes a. Left and below
        // differ, as do above and right, and the lower right takes b, which the centre is anyway.
        run.screen.set(10, 10, a);
        run.screen.set(11, 10, a);
        run.screen.set(10, 11, a);
        run(plain(32, 32, 2, 0));
        EXPECT_EQ(run.video.at(22, 22), a);
        EXPECT_EQ(run.video.at(23, 22), b);
        EXPECT_EQ(run.video.at(22, 23), b);
        EXPECT_EQ(run.video.at(23, 23), b);
    }
    // Indices 3 and 9 share a colour, and still differ: centre 5, above 9, below 3, left 9, right 6.
    {
        Screenful run(32, 32, 8, 32, 2);
        // Neighbours are compared as indices, before the palette is applied. Compared as colours,
        // above (9) and below (3) would be equal, the rule would leave the centre alone, and the
        // upper left would show colour 5 instead of the green expected here.
        run.palettes.colours[3] = run.palettes.colours[9] = 0x00ff00;
        run.screen.set(10, 10, 5);
        run.screen.set(10, 9, 9);
        run.screen.set(10, 11, 3);
        run.screen.set(9, 10, 9);
        run.screen.set(11, 10, 6);
        run(plain(8, 32, 2, 0));
        EXPECT_EQ(run.video.at(20, 20), 0x00ff00u);
        EXPECT_EQ(run.video.at(21, 20), run.palettes.colours[5]);
        EXPECT_EQ(run.video.at(20, 21), run.palettes.colours[5]);
        EXPECT_EQ(run.video.at(21, 21), run.palettes.colours[5]);
    }
    // Left and above differ in byte 3 alone: not equal, so the upper left is the centre.
    {
        Screenful run(32, 32, 32, 32, 2);
        run.screen.set(10, 10, 0x00000001);
        // Equality takes in the whole 32-bit word. If byte 3 were ignored, left and above would
        // match and the upper left would become 2.
        run.screen.set(10, 9, 0xff000002);
        run.screen.set(9, 10, 0x00000002);
        run(plain(32, 32, 2, 0));
        EXPECT_EQ(run.video.at(20, 20), 0x00000001u);
    }
}

TEST(PresentScale2x, TheSimdRowsSeeZeroBeyondTheEdgesOnlyOnWidthsThatAreMultiplesOfEight) {
    // Pixel (0, 4) = 5 with above 0, below 7 and right 6.
    struct Case {
        std::int32_t width;
        bool simd;
        std::uint32_t left, right;  // video (0, 8) and (2W - 1, 8)
    };
    // Above is 0, so a left neighbour read as 0 beyond the edge matches it and the upper left
    // pixel turns from 5 to 0. 328 is 41 * 8 and shows this; 330 is no multiple of 8, and there
    // the SIMD tables give the plain result.
    const Case cases[] = {{328, false, 5, 5}, {328, true, 0, 0}, {330, true, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.simd ? " simd" : " plain"));
        Screenful run(c.width, 32, 8, 8, 2);
        // The two ends get mirrored neighbourhoods, so one pass checks the upper left pixel at the
        // left edge and the upper right one at the right edge.
        for (std::int32_t x : {0, c.width - 1}) {
            run.screen.set(x, 4, 5);
            run.screen.set(x, 5, 7);
        }
        run.screen.set(1, 4, 6);
        run.screen.set(c.width - 2, 4, 6);
        run((c.simd ? simd : plain)(8, 8, 2, 0));
        EXPECT_EQ(run.video.at(0, 8), c.left);
        EXPECT_EQ(run.video.at(2 * c.width - 1, 8), c.right);
    }
}

TEST(PresentId, EachConverterStoresItsOwnAndTheClearingOnesClearOnceWhenItDiffers) {
    struct Case {
        const char* what;
        std::int32_t depth;
        Converter converter;
        std::int32_t before;
        std::int32_t after;
        bool clears;
    };
    // The ids are 5 * scale + column: 0 to 4 for noscale, 5 to 9 for normal2x, 10 to 14 for
    // scale2x. Scale2x at 50 % is thus 2 * 5 + 2 = 12. The 8-bit scanline columns all store the id
    // of column 4, so going from one to another does not clear.
    const Case cases[] = {
        {"noscale 100 % after itself", 16, plain(16, 16, 0, 4), 4, 4, false},
        {"noscale 100 % after 25 %", 16, plain(16, 16, 0, 4), 1, 4, true},
        {"noscale 25 % never clears", 32, plain(32, 32, 0, 1), 0, 1, false},
        {"normal2x 100 % after normal2x", 16, plain(16, 16, 1, 4), 5, 9, true},
        {"normal2x 75 % never clears", 32, plain(32, 32, 1, 3), 5, 8, false},
        {"scale2x column 0 never clears", 32, plain(32, 32, 2, 0), 12, 10, false},
        {"scale2x 50 % after scale2x", 16, plain(16, 16, 2, 2), 10, 12, true},
        {"simd scale2x 50 % (16 bits) does not clear", 16, simd(16, 16, 2, 2), 10, 12, false},
        {"simd scale2x 50 % (32 bits) is the plain one", 32, simd(32, 32, 2, 2), 10, 12, true},
        {"simd scale2x 100 % clears", 16, simd(16, 16, 2, 4), 10, 14, true},
        {"8-bit scale2x scanlines after scale2x", 8, plain(8, 8, 2, 1), 10, 14, true},
        {"8-bit scale2x scanlines between columns", 8, plain(8, 8, 2, 3), 14, 14, false},
        {"virtual resolution keeps the id", 32, virtual_table[cell(5, 0)], 12, 12, false},
        {"a new surface", 32, plain(32, 32, 0, 4), unknown_picture, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A locked picture larger than what any filter writes: the clear shows in its last pixel.
        Canvas screen(32, 32, c.depth);
        Canvas video(70, 70, c.depth);
        for (std::int32_t y = 0; y < 70; ++y) {
            for (std::int32_t x = 0; x < 70; ++x) {
                video.set(x, y, 0x77);
                if (x < 32 && y < 32) screen.set(x, y, 0);
            }
        }
        Frame f{.screen = screen.bitmap(), .video = video.bitmap()};
        std::int32_t id = c.before;
        // Asks for the whole picture in every case, and still the clear depends on the id alone:
        // noscale at 100 % after itself converts everything without clearing.
        c.converter(f, 1, id);
        EXPECT_EQ(id, c.after);
        EXPECT_EQ(video.at(69, 69), c.clears ? 0u : 0x77u);
    }
}

TEST(PresentPartial, OnlyTheRectanglesUnlessSomethingAsksForTheWhole) {
    // {x0 10, y0 5, w 3, h 2} refreshes video columns 20 .. 25 of video rows 10 .. 13 under normal2x.
    for (auto select : {plain, simd}) {
        for (std::int32_t depth : {8, 16, 32}) {
            Screenful run(40, 32, depth, depth, 1);
            // Leaves a black picture and stores id 5, the converter's own. Without this call the
            // id would be unknown, and the next call would convert everything whatever the
            // rectangles say.
            run(select(depth, depth, 1, 0));
            EXPECT_EQ(run.id, 5);
            // Changes the entire screen while the rectangle below names only six pixels of it, so
            // any pixel refreshed beyond them turns up as 1.
            for (std::int32_t y = 0; y < 32; ++y) {
                for (std::int32_t x = 0; x < 40; ++x) run.screen.set(x, y, 1);
            }
            run.rects = {{10, 5, 12, 6, 3, 2}};
            run(select(depth, depth, 1, 0), 0);
            std::int32_t changed = 0;
            for (std::int32_t y = 0; y < 64; ++y) {
                for (std::int32_t x = 0; x < 80; ++x) {
                    const bool inside = x >= 20 && x <= 25 && y >= 10 && y <= 13;
                    EXPECT_EQ(run.video.at(x, y), inside ? 1u : 0u) << x << "," << y;
                    changed += run.video.at(x, y) != 0;
                }
            }
            // 3 x 2 screen pixels doubled on both axes: 6 columns by 4 rows.
            EXPECT_EQ(changed, 24);
        }
    }
    // Each of these converts the whole picture at id 0 with whole 0.
    struct Case {
        const char* what;
        // Sets the one flag under test; a lambda that captures nothing converts to this plain
        // function pointer.
        void (*ask)(Frame&);
        std::int32_t whole;
    };
    const Case asks[] = {
        {"whole 1", [](Frame&) {}, 1},
        {"full update", [](Frame& f) { f.full_update = true; }, 0},
        {"fade", [](Frame& f) { f.fading = true; }, 0},
        {"palette video table rebuilt", [](Frame& f) { f.palette_rebuilt = true; }, 0},
        {"restore of the whole screen", [](Frame& f) { f.restored_whole = true; }, 0},
    };
    for (const Case& c : asks) {
        SCOPED_TRACE(c.what);
        Canvas screen(32, 32, 8);
        Canvas video(32, 32, 32);
        const Palettes palettes;
        for (std::int32_t y = 0; y < 32; ++y) {
            for (std::int32_t x = 0; x < 32; ++x) screen.set(x, y, 7);
        }
        Frame f{.screen = screen.bitmap(), .video = video.bitmap(), .palette32 = palettes.colours};
        c.ask(f);
        // 0 is the id of noscale column 0 itself, so a differing id cannot be what causes the
        // whole conversion. No rectangles are given either, so a partial refresh would leave the
        // last pixel at its fill.
        std::int32_t id = 0;
        plain(8, 32, 0, 0)(f, c.whole, id);
        EXPECT_EQ(video.at(31, 31), palettes.colours[7]);
        EXPECT_EQ(id, 0);
    }
}

// Only a converter that writes every pixel of the picture says so: the whole-picture path of column 0 of noscale
// and normal2x on a picture exactly its size. A partial refresh, a scanline column, Scale2x, a virtual resolution
// or a larger picture leave pixels unwritten.
TEST(PresentCoverage, OnlyTheWholePictureOfColumnZeroWritesEveryPixel) {
    struct Case {
        const char* what;
        Converter converter;
        std::int32_t video_scale;  // the picture is the screen's size times 2 to this power, 5 for a larger one
        std::int32_t whole;
        std::int32_t id;
        bool full_update;
        bool expected;
    };
    // The id can force the whole path as well: with 5 held, noscale converts everything although
    // whole is 0 and no update is asked for. Normal2x has id 5 itself, so with whole 0 it stays
    // partial.
    const Case cases[] = {
        {"noscale, whole", plain(32, 32, 0, 0), 0, 1, 0, false, true},
        {"noscale 8to32, whole", plain(8, 32, 0, 0), 0, 1, 0, false, true},
        {"noscale, partial", plain(32, 32, 0, 0), 0, 0, 0, false, false},
        {"noscale, full update", plain(32, 32, 0, 0), 0, 0, 0, true, true},
        {"noscale, another picture held", plain(16, 32, 0, 0), 0, 0, 5, false, true},
        {"noscale, a larger picture", plain(32, 32, 0, 0), 5, 1, 0, false, false},
        {"noscale, column 1", plain(32, 32, 0, 1), 0, 1, 0, false, false},
        {"normal2x, whole", simd(32, 32, 1, 0), 1, 1, 5, false, true},
        {"normal2x, partial", plain(32, 32, 1, 0), 1, 0, 5, false, false},
        {"normal2x on a picture the screen's size", plain(32, 32, 1, 0), 0, 1, 5, false, false},
        {"scale2x", plain(32, 32, 2, 0), 1, 1, 10, false, false},
        {"virtual", select_converter({.virtual_resolution = true}), 0, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        Canvas screen(40, 32, 32);
        // The larger picture is a single column wider, 41 against 40, which is enough to leave
        // pixels unwritten.
        const std::int32_t vw = c.video_scale == 5 ? 41 : 40 << c.video_scale;
        const std::int32_t vh = c.video_scale == 5 ? 32 : 32 << c.video_scale;
        Canvas video(vw, vh, 32);
        const Frame f{.screen = screen.bitmap(), .video = video.bitmap(), .full_update = c.full_update};
        // Asked without running the converter, with the id as it stands before the call;
        // afterwards the stored id would already match.
        EXPECT_EQ(writes_every_pixel(c.converter, f, c.whole, c.id), c.expected) << c.what;
    }
    // A null converter is accepted and answers false, even with an empty frame.
    EXPECT_FALSE(writes_every_pixel(nullptr, Frame{}, 1, 0));
}

TEST(PresentNoscale, AnOddLastRowIsShownAsTheEvenRowItIs) {
    for (std::int32_t column = 1; column <= 4; ++column) {
        for (std::int32_t depth : {8, 16, 32}) {
            SCOPED_TRACE(testing::Message() << depth << " bits, column " << column);
            Screenful run(32, 33, depth, depth, 0);
            // Of 33 rows the last has index 32, an even one with no odd row after it. Only this
            // row is lit, so it must come through undimmed in all scanline columns, and a loop
            // over whole pairs of rows would miss it.
            for (std::int32_t x = 0; x < 32; ++x) run.screen.set(x, 32, 0x1f);
            run(plain(depth, depth, 0, column));
            EXPECT_EQ(run.video.at(0, 32), 0x1fu);
        }
    }
}

TEST(PresentClear, ZeroesTheLockedPictureRowByRowAndNothingPastIt) {
    // The picture is the locked part of a wider, taller buffer: its padding and the rows past it stay.
    Canvas screen(32, 32, 32);
    Canvas video(64, 64, 32, 16, 4);
    // Marks the entire buffer, 80 x 72 pixels: negative rows reach the guard above the picture,
    // rows 64 to 67 the guard below, and columns 64 to 79 the padding.
    for (std::int32_t y = -4; y < 68; ++y) {
        for (std::int32_t x = 0; x < 80; ++x) video.set(x, y, 0x99);
    }
    // With a black screen the rows that the converter writes are 0 too, so the whole picture must
    // end up 0, however clear and conversion share it.
    for (std::int32_t y = 0; y < 32; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) screen.set(x, y, 0);
    }
    Frame f{.screen = screen.bitmap(), .video = video.bitmap()};
    std::int32_t id = unknown_picture;
    // At 100 % with an unknown id this converter has to clear, and its doubled output is exactly
    // 64 x 64.
    plain(32, 32, 1, 4)(f, 1, id);
    for (std::int32_t y = -4; y < 68; ++y) {
        for (std::int32_t x = 0; x < 80; ++x) {
            const bool picture = y >= 0 && y < 64 && x < 64;
            ASSERT_EQ(video.at(x, y), picture ? 0u : 0x99u) << x << "," << y;
        }
    }
}

TEST(PresentTables, CellsAsTheTablesNameThem) {
    // The SIMD tables differ from the plain ones in 32 cells, holding 23 converters.
    std::set<Converter> own;
    int cells = 0;
    for (std::size_t i = 0; i < plain_tables.noscale.size(); ++i) {
        // A converter that fills several cells enters the set once but raises the count for each
        // cell, hence 32 against 23.
        if (simd_tables.noscale[i] != plain_tables.noscale[i]) ++cells, own.insert(simd_tables.noscale[i]);
    }
    for (std::size_t i = 0; i < plain_tables.scaled.size(); ++i) {
        if (simd_tables.scaled[i] != plain_tables.scaled[i]) ++cells, own.insert(simd_tables.scaled[i]);
    }
    EXPECT_EQ(cells, 32);
    EXPECT_EQ(own.size(), 23u);
    // Rows are five cells wide here as in the other tables, but only column 0 is filled.
    for (std::size_t i = 0; i < virtual_table.size(); ++i) EXPECT_EQ(virtual_table[i] == nullptr, i % 5 != 0);

    // The scaled table has two rows for each depth pair, normal2x and then scale2x. 8 to 32 is
    // pair 2, so its normal2x row is 2 * 2 = 4; 16 to 32 is pair 4, so its scale2x row is 2 * 4 +
    // 1 = 9.
    EXPECT_EQ(plain(8, 32, 1, 3), plain_tables.scaled[cell(4, 3)]);
    EXPECT_EQ(plain(16, 32, 2, 2), plain_tables.scaled[cell(9, 2)]);
    EXPECT_EQ(plain(32, 8, 0, 1), plain_tables.noscale[cell(5, 1)]);  // any video depth under a 32-bit screen
    EXPECT_EQ(simd(16, 16, 0, 0), plain_tables.noscale[cell(3, 0)]);
    // A virtual resolution overrides both scale and column: scale 2 and column 4 still lead to
    // column 0 of the virtual table.
    EXPECT_EQ(select_converter({.screen_depth = 16, .scale = 2, .scanline_column = 4, .virtual_resolution = true}),
              virtual_table[cell(4, 0)]);
    EXPECT_EQ(select_converter({.screen_depth = 8, .scanline_column = 9, .virtual_resolution = true}),
              virtual_table[cell(2, 0)]);  // whatever the scanline column
    // Only a 32-bit screen takes any video depth. 16 to 8 has no row, and an unknown screen depth,
    // scale or column is refused with null, not brought into range.
    EXPECT_EQ(plain(16, 8, 0, 0), nullptr);
    EXPECT_EQ(plain(24, 32, 0, 0), nullptr);
    EXPECT_EQ(plain(32, 32, 3, 0), nullptr);
    EXPECT_EQ(plain(32, 32, 0, 5), nullptr);
}

// Keeping the aspect, the side that fits decides the step and the other axis gets a centred border.
TEST(PresentVirtual, AspectBordersOnEitherAxis) {
    struct Case {
        std::int32_t w, h, vw, vh;
        // A column entry is a screen column; a row entry is the pixel offset of a screen row, its
        // index times the screen width. On both axes -1 marks the border.
        std::vector<std::pair<std::size_t, std::int32_t>> columns, rows;  // (entry, value)
    };
    // At 800 x 400 the height gives a step of 200 / 400 = 0.5, so 320 columns cover 640 and (800 -
    // 640) / 2 = 80 remain on each side. At 300 x 640 the width gives 200 / 300, so 320 rows cover
    // 480 and 80 remain above and below. Row 559 is then the last one shown: 319 * 200 = 63800.
    const Case cases[] = {
        // Wider than tall, the height limits: step 0.5 on both axes, 80 border columns on each side.
        {320,
         200,
         800,
         400,
         {{79, -1}, {80, 0}, {81, 0}, {82, 1}, {719, 319}, {720, -1}},
         {{0, 0}, {2, 320}, {399, 63680}}},
        // Taller than wide, the width limits: step 2/3, 80 border rows above and below.
        {200, 320, 300, 640, {{0, 0}, {2, 1}, {299, 199}}, {{79, -1}, {80, 0}, {82, 200}, {559, 63800}, {560, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.vw << "x" << c.vh);
        // The tables have one entry for each video column and row, so their sizes come from the
        // video, not from the screen.
        std::vector<std::int32_t> columns(static_cast<std::size_t>(c.vw)), rows(static_cast<std::size_t>(c.vh));
        build_virtual_tables(c.w, c.h, c.vw, c.vh, true, columns, rows);
        for (const auto& [entry, value] : c.columns) EXPECT_EQ(columns[entry], value) << "column " << entry;
        for (const auto& [entry, value] : c.rows) EXPECT_EQ(rows[entry], value) << "row " << entry;
    }
}

TEST(PresentVirtual, TablesSummedByTheStep) {
    struct Case {
        std::int32_t w, h, vw, vh;
        bool aspect;
        std::vector<std::int32_t> columns_start, rows_start;  // the first entries
        std::int32_t last_column, last_row;
    };
    // Entries come from adding the step up, not from multiplying it. For 32 to 320, ten additions
    // of 0.1 stay just under 1, so entry 10 still shows column 0 and entry 11 is the first to show
    // column 1.
    const Case cases[] = {
        // 320 x 200 at 640 x 480 keeping the aspect: 40 border rows above and below, every column shown.
        {320, 200, 640, 480, true, {0, 0, 1, 1}, {-1, -1}, 319, -1},
        {320, 200, 640, 400, false, {0, 0, 1, 1, 2}, {0, 0, 320, 320}, 319, 199 * 320},
        {64, 32, 32, 16, false, {0, 2, 4}, {0, 128}, 62, 30 * 64},
        // 32 -> 320: the summed steps show screen column 0 eleven times.
        {32, 32, 320, 32, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 32}, 31, 31 * 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.vw << "x" << c.vh);
        std::vector<std::int32_t> columns(static_cast<std::size_t>(c.vw)), rows(static_cast<std::size_t>(c.vh));
        build_virtual_tables(c.w, c.h, c.vw, c.vh, c.aspect, columns, rows);
        // Only as many leading entries are compared as the case lists; the last entry is checked
        // on its own.
        EXPECT_EQ(std::vector(columns.begin(), columns.begin() + std::ssize(c.columns_start)), c.columns_start);
        EXPECT_EQ(std::vector(rows.begin(), rows.begin() + std::ssize(c.rows_start)), c.rows_start);
        EXPECT_EQ(columns.back(), c.last_column);
        EXPECT_EQ(rows.back(), c.last_row);
    }
    std::vector<std::int32_t> columns(640), rows(480);
    build_virtual_tables(320, 200, 640, 480, true, columns, rows);
    // Both edges of the border: 200 rows at step 0.5 fill 400 of 480, so rows 40 to 439 show the
    // picture. Rows 40 and 41 both repeat screen row 0.
    EXPECT_EQ(rows[39], -1);
    EXPECT_EQ(rows[40], 0);
    EXPECT_EQ(rows[41], 0);
    EXPECT_EQ(rows[439], 199 * 320);
    EXPECT_EQ(rows[440], -1);
}

// Pictures for a person to look at: a diagonal and a circle through scale2x, and 50 % scanlines.
TEST(PresentPictures, Scale2xAndScanlinesWrittenAsPng) {
    const std::filesystem::path out = std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "present";
    std::filesystem::create_directories(out);
    Canvas screen(64, 48, 32);
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
            const std::int32_t dx = x - 40, dy = y - 24;
            std::uint32_t v = 0x203040;
            if (dx * dx + dy * dy < 140) v = 0xf0c020;
            // Drawn after the disc, so the band lies on top where they meet. It is 3 pixels wide
            // and moves one column right every two rows, a steep edge for Scale2x to smooth.
            if (x - y / 2 >= 4 && x - y / 2 < 7) v = 0x30d0f0;
            screen.set(x, y, v);
        }
    }
    for (const auto& [name, column] : {std::pair{"scale2x.png", 0}, std::pair{"scale2x-scanlines50.png", 2}}) {
        Canvas video(128, 96, 32);
        Frame f{.screen = screen.bitmap(), .video = video.bitmap()};
        // Copied before the conversion, so that rule and converter start from the same fill.
        Canvas expected(video);
        std::int32_t id = unknown_picture;
        std::int32_t expected_id = 0;
        expect_present({32, 32, 2, column, false}, f, 1, id, expected, expected_id);
        plain(32, 32, 2, column)(f, 1, id);
        // Written before the comparison, so the picture is there to look at even when the bytes
        // differ.
        write_png((out / name).c_str(), video);
        EXPECT_EQ(video.bytes(), expected.bytes()) << name;
    }
}

}  // namespace
}  // namespace qzv::graphics2d::present::check
