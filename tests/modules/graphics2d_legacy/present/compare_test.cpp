// Every converter of every table against the plain rule, over odd and even sizes, a pitch wider than the row and
// guard rows past the picture, through a run of frames that walks the id, the partial path and the clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "present_support.h"

namespace qzv::graphics2d::present::check {
namespace {

struct Named {
    std::string name;
    Cell cell;
    Converter converter;
};

constexpr std::int32_t screen_depths[pair_count] = {8, 8, 8, 16, 16, 32};
constexpr std::int32_t video_depths[pair_count] = {8, 16, 32, 16, 32, 32};

// The cells of the SIMD tables that hold the SIMD driver's own converters ('s'), row by row, columns 0 .. 4; the
// others hold the plain converters.
constexpr const char* simd_noscale_cells[pair_count] = {".ssss", ".....", ".....", ".ssss", ".....", "....."};
constexpr const char* simd_scaled_cells[2 * pair_count] = {
    "sssss", "sssss",  // 8to8 normal2x, scale2x
    ".....", ".....",  // 8to16
    ".....", ".....",  // 8to32
    "sssss", "sssss",  // 16to16
    ".....", ".....",  // 16to32
    "s...s", "s...s",  // 32to32
};
bool simd_cell(std::size_t pair, int scale, int column) {
    const char* row = scale == 0 ? simd_noscale_cells[pair] : simd_scaled_cells[2 * pair + (scale == 2 ? 1 : 0)];
    return row[column] == 's';
}

std::vector<Named> every_converter() {
    std::vector<Named> all;
    for (std::size_t pair = 0; pair < pair_count; ++pair) {
        const std::string name = std::to_string(screen_depths[pair]) + "to" + std::to_string(video_depths[pair]);
        for (int driver = 0; driver < 2; ++driver) {
            const Tables& tables = driver == 0 ? plain_tables : simd_tables;
            const std::string prefix = driver == 0 ? "" : "simd_";
            for (int column = 0; column < 5; ++column) {
                const std::size_t at = cell(pair, static_cast<std::size_t>(column));
                const std::size_t normal = cell(2 * pair, static_cast<std::size_t>(column));
                all.push_back(
                    {prefix + name + "_noscale_" + std::to_string(column),
                     {screen_depths[pair], video_depths[pair], 0, column, driver == 1 && simd_cell(pair, 0, column)},
                     tables.noscale[at]});
                all.push_back(
                    {prefix + name + "_normal2x_" + std::to_string(column),
                     {screen_depths[pair], video_depths[pair], 1, column, driver == 1 && simd_cell(pair, 1, column)},
                     tables.scaled[normal]});
                all.push_back(
                    {prefix + name + "_scale2x_" + std::to_string(column),
                     {screen_depths[pair], video_depths[pair], 2, column, driver == 1 && simd_cell(pair, 2, column)},
                     tables.scaled[normal + 5]});
            }
        }
        all.push_back(
            {name + "_virtual", {screen_depths[pair], video_depths[pair], 3, 0, false}, virtual_table[cell(pair, 0)]});
    }
    return all;
}

// A screen of few values, so that Scale2x finds equal neighbours, with 0, white and values that differ only in
// byte 3 among them.
void paint(Canvas& screen, std::uint32_t seed) {
    const std::uint32_t values[] = {0, 0xffffffffu, 0x00123456u, 0x7f123456u, 0x00fedcbau, 3, 9, 0x0000f81fu};
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::int32_t y = 0; y < screen.height(); ++y) {
        for (std::int32_t x = 0; x < screen.width(); ++x) {
            state = state * 1103515245u + 12345u;
            std::uint32_t v = values[(state >> 16) % 8];
            if ((state >> 8) % 5 == 0) v = state;  // now and then a value of its own
            if (screen.depth() == 8) v &= 0xff;
            if (screen.depth() == 16) v &= 0xffff;
            screen.set(x, y, v);
        }
    }
}

struct Step {
    const char* what;
    std::int32_t whole;
    std::int32_t set_id;  // the id before the call, or keep
    bool full_update, fading, palette_rebuilt, restored_whole;
};
constexpr std::int32_t keep = -100;

const Step steps[] = {
    {"first present", 0, unknown_picture, false, false, false, false},
    {"partial", 0, keep, false, false, false, false},
    {"whole -1 is partial", -1, keep, false, false, false, false},
    {"whole 2 is partial", 2, keep, false, false, false, false},
    {"whole", 1, keep, false, false, false, false},
    {"full update", 0, keep, true, false, false, false},
    {"fade", 0, keep, false, true, false, false},
    {"palette rebuilt", 0, keep, false, false, true, false},
    {"restored whole", 0, keep, false, false, false, true},
    {"after another converter", 0, 7, false, false, false, false},
    {"after a new surface", 0, unknown_picture, false, false, false, false},
    {"again", 0, keep, false, false, false, false},
};

void run_frames(const Named& n, std::int32_t w, std::int32_t h, std::int32_t vw, std::int32_t vh, bool keep_aspect) {
    SCOPED_TRACE(n.name + " " + std::to_string(w) + "x" + std::to_string(h));
    const Palettes palettes;
    Canvas screen(w, h, n.cell.screen_depth);
    const std::int32_t k = n.cell.scale == 0 ? 1 : 2;
    const std::int32_t video_w = n.cell.scale == 3 ? vw : k * w;
    const std::int32_t video_h = n.cell.scale == 3 ? vh : k * h;
    Canvas video(video_w, video_h, n.cell.video_depth, 3, 2);
    std::vector<std::int32_t> columns(static_cast<std::size_t>(vw));
    std::vector<std::int32_t> rows(static_cast<std::size_t>(vh));
    build_virtual_tables(w, h, vw, vh, keep_aspect, columns, rows);
    const std::vector<UpdateRect> rects = {
        {0, 0, 0, 0, 1, 1},
        {w / 3, h / 4, w / 3 + std::max(1, w / 2) - 1, h / 4 + std::min(2, h - h / 4) - 1, std::max(1, w / 2),
         std::min(2, h - h / 4)},
        {w - 2 > 0 ? w - 2 : 0, h - 1, w - 1, h - 1, w > 1 ? 2 : 1, 1},
        // Reaching past the screen on every side: the part inside is refreshed, nothing outside is written.
        {-3, -2, w + 2, 0, w + 6, 3},
        {w - 1, h / 2, w + 9, h + 4, 11, h},
    };
    std::int32_t id = unknown_picture;
    std::uint32_t seed = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        paint(screen, seed++);
        // A mark in an odd row, which only a clear or a darkened row rewrites.
        if (video_h > 1) video.set(video_w / 2, 1, 0x5a5a5a5au & (n.cell.video_depth == 32 ? ~0u : 0xffffu));
        if (s.set_id != keep) id = s.set_id;
        Frame frame;
        frame.screen = screen.bitmap();
        frame.video = video.bitmap();
        frame.update_rects = rects;
        frame.full_update = s.full_update;
        frame.fading = s.fading;
        frame.palette_rebuilt = s.palette_rebuilt;
        frame.restored_whole = s.restored_whole;
        frame.palette16 = palettes.rgb565;
        frame.palette32 = palettes.colours;
        frame.virtual_tables = {columns, rows};
        Canvas expected(video);
        std::int32_t expected_id = 0;
        expect_present(n.cell, frame, s.whole, id, expected, expected_id);
        n.converter(frame, s.whole, id);
        EXPECT_EQ(id, expected_id);
        ASSERT_EQ(video.bytes(), expected.bytes());
    }
}

TEST(PresentConverters, EveryTableCellGivesThePlainRulesPicture) {
    struct Size {
        std::int32_t w, h;
    };
    const Size sizes[] = {{37, 33}, {40, 32}, {64, 7}, {9, 2}, {1, 1}};
    for (const Named& n : every_converter()) {
        ASSERT_NE(n.converter, nullptr) << n.name;
        for (const Size& s : sizes) {
            if (n.cell.scale == 3) {
                run_frames(n, s.w, s.h, 2 * s.w + 3, s.h * 3 / 2 + 1, true);
                run_frames(n, s.w, s.h, s.w / 2 + 1, s.h * 2 + 1, false);
                run_frames(n, s.w, s.h, 3 * s.w, s.h, true);
            } else {
                run_frames(n, s.w, s.h, 1, 1, false);
            }
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace qzv::graphics2d::present::check
