// The GHOST search. Colours are compared by their 6-bit components (the stored component >> 2), at the squared
// distance from the mean of the pair. The palette is hashed by the top three bits of each 8-bit component into an
// 8 x 8 x 8 grid of cells; the search takes the mean's cell, then its face neighbours while fewer than two colours
// were seen, then three edge neighbours while fewer than three were seen, and every second palette entry when no
// cell held any. A colour replaces the best only when it is strictly nearer.
#include "ghost_table.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t grid = 8;  // cells along each axis
constexpr std::int32_t no_entry = -1;
constexpr std::int32_t far_away = 65536;  // beyond any distance of 6-bit colours

struct Rgb6 {
    std::int32_t r, g, b;
};

Rgb6 rgb6(const Palette& palette, std::int32_t i) {
    const std::size_t at = static_cast<std::size_t>(i) * 3;
    return {palette[at] >> 2, palette[at + 1] >> 2, palette[at + 2] >> 2};
}

std::int32_t cell_of(std::int32_t r, std::int32_t g, std::int32_t b) { return (r * grid + g) * grid + b; }

// The palette's entries by cell: each chain runs from the highest palette index down.
struct PaletteHash {
    std::array<std::int16_t, std::size_t{grid} * grid * grid> head;
    std::array<std::int16_t, 256> next;

    explicit PaletteHash(const Palette& palette) {
        head.fill(no_entry);
        for (std::int16_t i = 0; i < 256; ++i) {
            const Rgb6 c = rgb6(palette, i);
            const std::int32_t cell = cell_of(c.r >> 3, c.g >> 3, c.b >> 3);
            next[static_cast<std::size_t>(i)] = head[static_cast<std::size_t>(cell)];
            head[static_cast<std::size_t>(cell)] = i;
        }
    }
};

struct Search {
    const Palette& palette;
    Rgb6 mean;
    std::int32_t best = far_away;
    std::int32_t index = 0;
    std::int32_t seen = 0;

    void consider(std::int32_t i) {
        const Rgb6 c = rgb6(palette, i);
        const std::int32_t dr = mean.r - c.r, dg = mean.g - c.g, db = mean.b - c.b;
        const std::int32_t distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            index = i;
        }
    }

    void cell(const PaletteHash& hash, std::int32_t r, std::int32_t g, std::int32_t b) {
        if (r < 0 || r >= grid || g < 0 || g >= grid || b < 0 || b >= grid) return;
        for (std::int32_t i = hash.head[static_cast<std::size_t>(cell_of(r, g, b))]; i != no_entry;
             i = hash.next[static_cast<std::size_t>(i)]) {
            consider(i);
            ++seen;
        }
    }
};

// Towards the middle of the grid: down from any cell but the first.
std::int32_t step(std::int32_t coordinate) { return coordinate > 0 ? -1 : 1; }

std::uint8_t ghost_of(const Palette& palette, const PaletteHash& hash, std::int32_t a, std::int32_t b) {
    const Rgb6 ca = rgb6(palette, a), cb = rgb6(palette, b);
    Search s{palette, {(ca.r + cb.r) >> 1, (ca.g + cb.g) >> 1, (ca.b + cb.b) >> 1}};
    const std::int32_t r = s.mean.r >> 3, g = s.mean.g >> 3, bl = s.mean.b >> 3;
    s.cell(hash, r, g, bl);
    if (s.seen < 2) {
        s.cell(hash, r - 1, g, bl);
        s.cell(hash, r + 1, g, bl);
        s.cell(hash, r, g - 1, bl);
        s.cell(hash, r, g + 1, bl);
        s.cell(hash, r, g, bl - 1);
        s.cell(hash, r, g, bl + 1);
    }
    if (s.seen < 3) {
        s.cell(hash, r + step(r), g + step(g), bl);
        s.cell(hash, r + step(r), g, bl + step(bl));
        s.cell(hash, r, g + step(g), bl + step(bl));
        if (s.seen == 0) {
            for (std::int32_t i = 0; i < 256; i += 2) s.consider(i);
        }
    }
    return static_cast<std::uint8_t>(s.index);
}

}  // namespace

void ghost_table_fill(const Palette& palette, GhostTable& table) {
    const PaletteHash hash(palette);
    const auto pair = [&](std::int32_t a, std::int32_t b) -> std::uint8_t& {
        return table[static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(b)];
    };
    for (std::int32_t a = 255; a >= 0; --a) {
        pair(a, a) = static_cast<std::uint8_t>(a);
        for (std::int32_t b = 0; b < a; ++b) pair(a, b) = pair(b, a) = ghost_of(palette, hash, a, b);
    }
}

}  // namespace qzv::graphics2d
