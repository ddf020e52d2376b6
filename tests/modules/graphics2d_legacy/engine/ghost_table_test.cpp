// The GHOST table: a few palettes whose pairs show each step of the search, and every pair of several palettes
// against a plain reading of the search, written here apart from the engine's.
#include "ghost_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "palette.h"

namespace qzv::graphics2d {
namespace {

struct Colour6 {
    int r, g, b;
};

Colour6 colour6(const Palette& p, int i) {
    const std::size_t at = 3 * static_cast<std::size_t>(i);
    return {p[at] / 4, p[at + 1] / 4, p[at + 2] / 4};
}

int squared_distance(Colour6 a, Colour6 b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The search as it reads: the mean's cell, its six face neighbours while fewer than two colours were seen, three
// edge neighbours while fewer than three were seen (whether or not the faces were looked at), then the even
// entries when nothing was seen. A cell lists its colours from the highest palette index down.
int reference_mix(const Palette& p, int a, int b) {
    const Colour6 ca = colour6(p, a), cb = colour6(p, b);
    const Colour6 mean{(ca.r + cb.r) / 2, (ca.g + cb.g) / 2, (ca.b + cb.b) / 2};
    const int x = mean.r / 8, y = mean.g / 8, z = mean.b / 8;
    int best = 65536, index = 0, seen = 0;
    const auto look = [&](int i) {
        const int d = squared_distance(colour6(p, i), mean);
        if (d < best) best = d, index = i;
    };
    const auto look_at_cell = [&](int cx, int cy, int cz) {
        if (cx < 0 || cx > 7 || cy < 0 || cy > 7 || cz < 0 || cz > 7) return;
        for (int i = 255; i >= 0; --i) {
            const Colour6 c = colour6(p, i);
            if (c.r / 8 == cx && c.g / 8 == cy && c.b / 8 == cz) look(i), ++seen;
        }
    };
    look_at_cell(x, y, z);
    if (seen < 2) {
        const int faces[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        for (const auto& f : faces) look_at_cell(x + f[0], y + f[1], z + f[2]);
    }
    if (seen < 3) {
        const int sx = x == 0 ? 1 : -1, sy = y == 0 ? 1 : -1, sz = z == 0 ? 1 : -1;
        look_at_cell(x + sx, y + sy, z);
        look_at_cell(x + sx, y, z + sz);
        look_at_cell(x, y + sy, z + sz);
        if (seen == 0) {
            for (int i = 0; i < 256; i += 2) look(i);
        }
    }
    return index;
}

std::unique_ptr<GhostTable> filled(const Palette& p) {
    auto table = std::make_unique<GhostTable>();
    table->fill(0xee);
    ghost_table_fill(p, *table);
    return table;
}

int mix(const GhostTable& t, int a, int b) {
    return t[256 * static_cast<std::size_t>(a) + static_cast<std::size_t>(b)];
}

void set(Palette& p, int i, int r, int g, int b) {
    const std::size_t at = 3 * static_cast<std::size_t>(i);
    p[at] = static_cast<std::uint8_t>(r);
    p[at + 1] = static_cast<std::uint8_t>(g);
    p[at + 2] = static_cast<std::uint8_t>(b);
}

// Black everywhere but white at 255: the pair (0, 255) has the mean (31, 31, 31), in cell (3, 3, 3).
Palette black_and_white() {
    Palette p{};
    set(p, 255, 252, 252, 252);
    return p;
}

TEST(GhostTable, ThePairOfBlackAndWhiteIsTheColourNearestToMidGrey) {
    Palette p = black_and_white();
    set(p, 1, 0, 0, 0);
    set(p, 2, 252, 252, 252);
    set(p, 40, 120, 124, 128);  // 6-bit (30, 31, 32): 2 away from the mean (31, 31, 31)
    set(p, 41, 112, 124, 124);  // (28, 31, 31): 9 away
    const auto t = filled(p);
    EXPECT_EQ(mix(*t, 1, 2), 40);
    EXPECT_EQ(mix(*t, 2, 1), 40);
    EXPECT_EQ(mix(*t, 7, 7), 7);
}

TEST(GhostTable, AColourInACellThatIsNotLookedAtIsMissed) {
    Palette p = black_and_white();
    set(p, 100, 96, 96, 96);     // (24, 24, 24) in the mean's cell, 147 away
    set(p, 101, 128, 128, 128);  // (32, 32, 32) in the corner cell (4, 4, 4), 3 away, never looked at
    EXPECT_EQ(mix(*filled(p), 0, 255), 100);
}

TEST(GhostTable, TwoColoursInTheCellStillWidenToTheEdgeNeighbours) {
    Palette p = black_and_white();
    set(p, 10, 96, 96, 96);  // two colours in the mean's cell, 147 away, so the faces are skipped ...
    set(p, 11, 96, 96, 96);
    set(p, 12, 92, 92, 124);  // ... but (23, 23, 31) in the edge cell (2, 2, 3), 128 away, is found
    EXPECT_EQ(mix(*filled(p), 0, 255), 12);
}

TEST(GhostTable, EqualColoursInACellGoToTheHighestIndex) {
    Palette p = black_and_white();
    for (int i = 20; i < 23; ++i) set(p, i, 124, 124, 124);
    EXPECT_EQ(mix(*filled(p), 0, 255), 22);
}

TEST(GhostTable, WhenNoCellNearbyHoldsAColourOnlyEvenEntriesAreSearched) {
    Palette p{};
    for (int i = 128; i < 256; ++i) set(p, i, 252, 252, 252);
    set(p, 3, 128, 128, 128);  // the nearest of all, but odd and in a cell that is not looked at
    EXPECT_EQ(mix(*filled(p), 0, 128), 0);
}

Palette scattered(std::uint32_t seed) {
    Palette p{};
    for (auto& c : p) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<std::uint8_t>((seed >> 16) % 64 * 4);
    }
    return p;
}

// Few colours in a corner of the grid, so that most means find empty cells around them.
Palette sparse() {
    Palette p{};
    for (int i = 0; i < 256; ++i) set(p, i, (i % 4) * 8, (i % 3) * 12, 252 - (i % 5) * 4);
    set(p, 77, 252, 0, 0);
    return p;
}

TEST(GhostTable, EveryPairFollowsTheSearch) {
    const std::vector<std::pair<const char*, Palette>> palettes = {{"default", default_palette},
                                                                   {"scattered", scattered(1)},
                                                                   {"scattered again", scattered(99)},
                                                                   {"sparse", sparse()},
                                                                   {"black and white", black_and_white()}};
    for (const auto& [name, p] : palettes) {
        SCOPED_TRACE(name);
        const auto t = filled(p);
        int wrong = 0;
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                const int want = a == b ? a : reference_mix(p, a, b);
                if (mix(*t, a, b) != want && ++wrong <= 3) ADD_FAILURE() << a << ", " << b << ": " << mix(*t, a, b);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace qzv::graphics2d
