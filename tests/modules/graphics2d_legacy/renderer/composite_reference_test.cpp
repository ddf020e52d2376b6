// Every alpha-composite cell of every class, geometry and driver against a per-pixel reading of the rules, written
// apart from the kernels as four tables: whole pixels and weighted pixels onto a destination without coverage, and
// the full-weight and the weighted classes onto a destination with it. The MMX driver has no member of its own
// among these cells. Random pixels, rows of widths up to 33, on every vector target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel.h"
#include "reference_support.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

enum Mode : std::int32_t {
    src = 1,
    dstover = 4,
    srcin = 5,
    dstin = 6,
    srcout = 7,
    dstout = 8,
    srcatop = 9,
    dstatop = 10,
    clear = 11,
    xor_ = 12,
};

std::uint32_t ch(std::uint32_t p, int shift) { return p >> shift & 255; }
std::uint32_t colour(std::uint32_t p) { return p & 0xFFFFFF; }

// The colour whose channels are f(s.c, d.c), with alpha byte a.
template <class F>
std::uint32_t channels(std::uint32_t a, std::uint32_t s, std::uint32_t d, F f) {
    std::uint32_t out = a << 24;
    for (int shift : {0, 8, 16}) out |= f(ch(s, shift), ch(d, shift)) << shift;
    return out;
}

// How the class weighs a source pixel.
enum class Weighing : std::uint8_t { full, blit_alpha, source_alpha, both };

struct Blit {
    std::int32_t depth;
    Weighing weighing;
    std::uint32_t alpha;
};

std::uint32_t weight(const Blit& b, std::uint32_t s) {
    switch (b.weighing) {
        case Weighing::full:
            return s != 0 ? 255 : 0;
        case Weighing::blit_alpha:
            return s != 0 ? b.alpha : 0;
        case Weighing::source_alpha:
            return s >> 24;
        case Weighing::both:
            return m(b.alpha, s >> 24);
    }
    return 0;
}

// x·k onto a destination without coverage: 5-6-5 fields or colour channels scaled, a 32-bit alpha byte of 0.
std::uint32_t times(const Blit& b, std::uint32_t x, std::uint32_t k) {
    if (b.depth == 16) return (k * (x >> 11) / 255) << 11 | (k * (x >> 5 & 63) / 255) << 5 | k * (x & 31) / 255;
    return channels(0, x, x, [k](std::uint32_t c, std::uint32_t) { return m(c, k); });
}

// The mix of s into d by w: at 16 bits divided by 255 toward zero, at 32 bits floored by 256.
std::uint32_t mixed(const Blit& b, std::uint32_t s, std::uint32_t d, std::uint32_t w) {
    const auto k = static_cast<std::int32_t>(w);
    if (b.depth == 16) {
        std::uint32_t out = 0;
        for (auto [shift, mask] : {std::pair{11, 31}, std::pair{5, 63}, std::pair{0, 31}}) {
            const auto sc = static_cast<std::int32_t>(s >> shift & mask),
                       dc = static_cast<std::int32_t>(d >> shift & mask);
            out |= static_cast<std::uint32_t>(dc + k * (sc - dc) / 255) << shift;
        }
        return out;
    }
    return channels(0, s, d, [k](std::uint32_t sc, std::uint32_t dc) {
        const double step = std::floor((static_cast<double>(sc) - dc) * k / 256.0);
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(dc) + static_cast<std::int32_t>(step));
    });
}

// Whole pixels: 8 and 16 bits at full weight, and the 32-bit full-weight class without destination alpha.
std::uint32_t whole(std::int32_t mode, std::uint32_t s, std::uint32_t d) {
    switch (mode) {
        case src:
            return s;
        case dstover:
            return d == 0 ? s : d;
        case srcin:
            return d != 0 ? s : 0;
        case dstin:
            return s == 0 ? 0 : d;
        case srcout:
            return d != 0 ? 0 : s;
        case dstout:
            return s != 0 ? 0 : d;
        case srcatop:
            return s != 0 && d != 0 ? s : d;
        case dstatop:
            return s == 0 ? 0 : d == 0 ? s : d;
        case xor_:
            return s == 0 ? d : d != 0 ? 0 : s;
        default:
            return 0;
    }
}

// Weighted pixels onto a destination without coverage, by whether the source is present and the destination
// covered.
std::uint32_t weighted(std::int32_t mode, const Blit& b, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t w = weight(b, s);
    if (w == 0) {
        const bool unchanged = mode == dstover || mode == dstout || mode == srcatop || mode == xor_;
        return unchanged ? d : 0;
    }
    const bool covered = d != 0;
    switch (mode) {
        case src:
            return times(b, s, w);
        case dstover:
            return covered ? d : times(b, s, w);
        case srcin:
            return covered ? times(b, s, w) : 0;
        case dstin:
            return covered ? times(b, d, w) : 0;
        case srcout:
            return covered ? 0 : times(b, s, w);
        case dstout:
            return covered ? times(b, d, 255 - w) : 0;
        case srcatop:
            return covered ? mixed(b, s, d, w) : d;
        case dstatop:
            return covered ? times(b, d, w) : times(b, s, w);
        case xor_:
            return covered ? times(b, d, 255 - w) : times(b, s, w);
        default:
            return 0;
    }
}

// s.c + (d.c - s.c) d.a / 255, toward zero, alpha 255.
std::uint32_t interpolated(std::uint32_t s, std::uint32_t d) {
    const auto da = static_cast<std::int32_t>(d >> 24);
    return channels(255, s, d, [da](std::uint32_t sc, std::uint32_t dc) {
        const auto a = static_cast<std::int32_t>(sc), b = static_cast<std::int32_t>(dc);
        return static_cast<std::uint32_t>(a + (b - a) * da / 255);
    });
}

// The full-weight class onto a destination with coverage.
std::uint32_t opaque_onto_alpha(std::int32_t mode, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t da = d >> 24;
    if (s == 0) {
        const bool unchanged = mode == dstover || mode == dstout || mode == srcatop || mode == xor_;
        return unchanged ? d : 0;
    }
    switch (mode) {
        case src:
            return s | 0xFF000000u;
        case dstover:
            return da == 255 ? d : interpolated(s, d);
        case srcin:
            return colour(s) | da << 24;
        case dstin:
            return d;
        case srcout:
            return colour(s) | (255 - da) << 24;
        case dstout:
            return 0;
        case srcatop:
            return da != 0 ? colour(s) | da << 24 : d;
        case dstatop:
            return interpolated(s, d);
        case xor_: {
            if (da == 255) return 0;
            const std::uint32_t na = 255 - da;
            return channels(na, s, d, [&](std::uint32_t sc, std::uint32_t) { return dv(m(sc, 255 - da), na); });
        }
        default:
            return 0;
    }
}

// The weighted classes onto a destination with coverage.
std::uint32_t weighted_onto_alpha(std::int32_t mode, const Blit& b, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t w = weight(b, s), da = d >> 24;
    if (mode == src && b.weighing == Weighing::source_alpha) return s;
    if (w == 0) {
        const bool unchanged = mode == dstover || mode == dstout || mode == srcatop || mode == xor_;
        return unchanged ? d : 0;
    }
    switch (mode) {
        case src:
            return colour(s) | w << 24;
        case dstover: {
            if (da == 255) return d;
            const std::uint32_t na = da + w - m(w, da);
            return channels(na, s, d, [&](std::uint32_t sc, std::uint32_t dc) {
                return dv(m(m(sc, w), 255 - da) + m(dc, da), na);
            });
        }
        case srcin:
            return colour(s) | m(w, da) << 24;
        case dstin:
            return colour(d) | m(da, w) << 24;
        case srcout:
            return colour(s) | m(w, 255 - da) << 24;
        case dstout:
            return colour(d) | m(da, 255 - w) << 24;
        case srcatop:
            if (b.weighing == Weighing::blit_alpha && da == 0) return d;
            return channels(da, s, d, [&](std::uint32_t sc, std::uint32_t dc) { return m(dc, 255 - w) + m(sc, w); });
        case dstatop:
            return channels(w, s, d, [&](std::uint32_t sc, std::uint32_t dc) { return m(sc, 255 - da) + m(dc, da); });
        case xor_: {
            if (w == 255 && da == 255) return 0;
            if (b.weighing == Weighing::blit_alpha && da == 255) return colour(d) | (255 - w) << 24;
            const std::uint32_t na = da + w - 2 * m(w, da);
            return channels(na, s, d, [&](std::uint32_t sc, std::uint32_t dc) {
                return dv(m(m(sc, w), 255 - da) + m(m(dc, da), 255 - w), na);
            });
        }
        default:
            return 0;
    }
}

// The pixel that the cell stores, or d when it leaves the pixel.
std::uint32_t reference(const Cell& c, std::uint32_t s, std::uint32_t d) {
    auto alpha = static_cast<std::uint32_t>(c.alpha);
    // Tiled src without key at full alpha, and at every alpha at 8 bits, is the solid copy.
    if (c.geometry == Geometry::tiled && c.row == src && c.column == KeyColumn::nokey && !c.source_alpha &&
        (c.depth == 8 || alpha == 255)) {
        return c.destination_alpha ? s | 0xFF000000u : s;
    }
    // Scaled src of a source with alpha takes the member of alpha 255.
    if (c.geometry == Geometry::scaled && c.row == src && c.source_alpha) alpha = 255;
    if (c.row == clear) return 0;
    if (c.depth == 8 || (c.depth == 16 && alpha == 255)) return whole(c.row, s, d);
    if (c.depth == 16) return weighted(c.row, {16, Weighing::blit_alpha, alpha}, s, d);
    const Weighing weighing = c.source_alpha ? (alpha == 255 ? Weighing::source_alpha : Weighing::both)
                              : alpha == 255 ? Weighing::full
                                             : Weighing::blit_alpha;
    const Blit b{32, weighing, alpha};
    if (!c.destination_alpha) return weighing == Weighing::full ? whole(c.row, s, d) : weighted(c.row, b, s, d);
    return weighing == Weighing::full ? opaque_onto_alpha(c.row, s, d) : weighted_onto_alpha(c.row, b, s, d);
}

// Pixels that meet the rules' edges often: 0, alpha bytes of 0, 1 and 255, colour 0 under an alpha byte, white.
std::uint32_t pixel(std::mt19937& random, std::int32_t depth) {
    const std::uint32_t r = random();
    if (depth == 8) return r % 3 == 0 ? 0 : r >> 24;
    if (depth == 16) {
        switch (r % 4) {
            case 0:
                return 0;
            case 1:
                return 0xFFFF;
            default:
                return r >> 16;
        }
    }
    const std::uint32_t colour_bytes = r % 11 == 0 ? 0 : r % 13 == 0 ? 0xFFFFFF : random() & 0xFFFFFF;
    switch (r % 7) {
        case 0:
            return 0;
        case 1:
            return colour_bytes;
        case 2:
            return 0x01000000u | colour_bytes;
        case 3:
        case 4:
            return 0xFF000000u | colour_bytes;
        default:
            return random();
    }
}

// The geometry's cells of the composite rows under each driver: the key column, and row 1 without key.
std::vector<Cell> cells() {
    std::vector<Cell> out;
    for (Geometry g : {Geometry::rect, Geometry::scaled, Geometry::affine, Geometry::tiled}) {
        for (std::int32_t row : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
            for (KeyColumn column : {KeyColumn::key, KeyColumn::nokey}) {
                if (column == KeyColumn::nokey && row != src) continue;
                for (std::int32_t alpha : {1, 2, 77, 128, 254, 255}) {
                    out.push_back({8, row, column, alpha, false, false, g});
                    out.push_back({16, row, column, alpha, false, false, g});
                    for (int variant = 0; variant < 4; ++variant) {
                        out.push_back({32, row, column, alpha, (variant & 1) != 0, (variant & 2) != 0, g});
                    }
                }
            }
        }
    }
    const std::size_t plain = out.size();
    for (std::size_t i = 0; i < plain; ++i) {
        out.push_back(out[i]);
        out.back().driver = Driver::mmx;
    }
    return out;
}

std::vector<std::uint32_t> run(RowKernel kernel, const Cell& c, std::vector<std::uint32_t> d,
                               const std::vector<std::uint32_t>& s) {
    const RowInputs in{c.alpha, nullptr};
    const auto count = static_cast<std::int32_t>(s.size());
    if (c.depth == 32) {
        kernel(d.data(), s.data(), count, in);
        return d;
    }
    if (c.depth == 16) {
        std::vector<std::uint16_t> s16(s.begin(), s.end()), d16(d.begin(), d.end());
        kernel(d16.data(), s16.data(), count, in);
        return {d16.begin(), d16.end()};
    }
    std::vector<std::uint8_t> s8(s.begin(), s.end()), d8(d.begin(), d.end());
    kernel(d8.data(), s8.data(), count, in);
    return {d8.begin(), d8.end()};
}

void check_every_cell() {
    std::mt19937 random(11);
    for (const Cell& c : cells()) {
        const RowKernel kernel = row_kernel(c);
        ASSERT_NE(kernel, nullptr) << "row " << c.row << " depth " << c.depth;
        for (std::size_t width : {1, 2, 3, 5, 7, 8, 9, 11, 16, 17, 19, 33}) {
            std::vector<std::uint32_t> s(width), d(width), want(width);
            for (std::size_t i = 0; i < width; ++i) {
                s[i] = pixel(random, c.depth);
                d[i] = pixel(random, c.depth);
                want[i] = reference(c, s[i], d[i]);
            }
            ASSERT_EQ(run(kernel, c, d, s), want)
                << vector_target_name() << " row " << c.row << " depth " << c.depth << " column "
                << static_cast<int>(c.column) << " alpha " << c.alpha << " source alpha " << c.source_alpha
                << " destination alpha " << c.destination_alpha << " geometry " << static_cast<int>(c.geometry)
                << " driver " << static_cast<int>(c.driver) << " width " << width;
        }
    }
}

TEST(CompositeReference, EveryCellMatchesItsRuleOnEveryVectorTarget) {
    on_every_vector_target([] { check_every_cell(); });
}

}  // namespace
}  // namespace qzv::test::renderer
