// Every cell that an fx_solid member fills, in the solid row and in the composite rows, of rectangles and tiles
// under both drivers, against a per-pixel reading of its rule written apart from the kernels, over random pixels
// and rows of every width up to 19 and around the vector sizes, on every vector target that the processor has. A
// row of n pixels must give what n single pixels give.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kernel.h"
#include "reference_support.h"
#include "vector.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;

std::uint32_t ch(std::uint32_t p, int shift) { return p >> shift & 255; }

std::uint32_t mix32(std::uint32_t s, std::uint32_t d, std::int32_t a) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const auto sc = static_cast<std::int32_t>(ch(s, shift)), dc = static_cast<std::int32_t>(ch(d, shift));
        const std::int32_t v = dc + static_cast<std::int32_t>(std::floor((sc - dc) * a / 256.0));
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return out;
}

std::uint32_t lay_over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t da = d >> 24, na = a + da - m(da, a);
    std::uint32_t out = na << 24;
    for (int shift : {0, 8, 16}) out |= dv(m(ch(s, shift), a) + m(m(ch(d, shift), da), 255 - a), na) << shift;
    return out;
}

// The rule of each cell, pixel by pixel: the value stored, or d when the pixel is left.
std::uint32_t reference(const Cell& c, std::uint32_t s, std::uint32_t d) {
    const bool key = c.column == KeyColumn::key, transp = c.column == KeyColumn::transparency;
    const std::uint32_t A = static_cast<std::uint32_t>(c.alpha), sa = s >> 24, da = d >> 24;
    if (c.depth == 16) {
        if ((key || transp) && s == 0) return d;
        if (transp) return ((d & 0xF7DE) + (s & 0xF7DE)) >> 1;
        if (A == 255) return s;
        // The MMX driver's step is floored by 256, the plain one truncated by 255.
        const bool mmx = mmx_member(c);
        const auto f = [&](int shift, int mask) {
            const auto sc = static_cast<std::int32_t>(s >> shift & mask),
                       dc = static_cast<std::int32_t>(d >> shift & mask);
            const std::int32_t step =
                mmx ? static_cast<std::int32_t>(std::floor((sc - dc) * c.alpha / 256.0)) : c.alpha * (sc - dc) / 255;
            return static_cast<std::uint32_t>(dc + step) << shift;
        };
        return f(11, 31) | f(5, 63) | f(0, 31);
    }
    if (c.source_alpha) {
        if (transp) {
            const std::uint32_t a = (sa + 1) / 2;
            const std::uint32_t colour = mix32(s, d, static_cast<std::int32_t>(a));
            return c.destination_alpha ? (da + a - m(da, a)) << 24 | colour : colour;
        }
        if (A == 255) {
            if (sa == 0) return d;
            if (sa == 255) return s;
            if (!c.destination_alpha) return mix32(s, d, static_cast<std::int32_t>(sa));
            return da == 0 ? s : lay_over(s, d, sa);
        }
        const std::uint32_t a = m(A, sa);
        if (!c.destination_alpha) return a == 0 ? d : mix32(s, d, static_cast<std::int32_t>(a));
        if (sa == 0) return d;
        return da == 0 ? (s & 0xFFFFFF) | a << 24 : lay_over(s, d, a);
    }
    if ((key || transp) && s == 0) return d;
    if (transp) {
        if (!c.destination_alpha) return ((s & 0xFEFEFE) + (d & 0xFEFEFE)) >> 1;
        if (da == 0) return s | 0x80000000u;
        const std::uint32_t na = (255 - da) / 2 + da;
        std::uint32_t out = na << 24;
        for (int shift : {0, 8, 16}) out |= (((ch(d, shift) + 1) * da >> 9) + ch(s, shift) / 2) * 255 / na << shift;
        return out;
    }
    if (A == 255) return c.destination_alpha ? s | 0xFF000000u : s;
    if (!c.destination_alpha) return mix32(s, d, static_cast<std::int32_t>(A));
    return da == 0 ? s | A << 24 : lay_over(s, d, A);
}

// Pixels that hit the rules' edges often: 0, opaque and clear alpha bytes, and anything. A row of one kind
// throughout, as a sprite's inside or outside is, takes the vectors' shortcuts.
class Pixels {
public:
    std::uint32_t next(int depth, int kind) {
        const std::uint32_t r = random_();
        switch (kind < 0 ? r % 6 : static_cast<std::uint32_t>(kind)) {
            case 0:
                return 0;
            case 1:
                return depth == 8 ? r & 255 : depth == 16 ? 0xFFFF : 0xFF000000u | (r >> 8 & 0xFFFFFF);
            case 2:
                return depth == 8 ? r >> 8 & 255 : depth == 16 ? r >> 16 : r >> 8 & 0xFFFFFF;
            case 3:
                return depth == 8 ? 1 : depth == 16 ? r >> 16 : 0x01000000u | (r >> 8 & 0xFFFFFF);
            default:
                return depth == 8 ? random_() & 255 : depth == 16 ? random_() & 0xFFFF : random_();
        }
    }
    int row_kind() { return static_cast<int>(random_() % 8) - 4; }  // mixed half the time

private:
    std::mt19937 random_{7};
};

template <class P>
void run(RowKernel kernel, std::vector<std::uint32_t>& d, const std::vector<std::uint32_t>& s, const RowInputs& in) {
    std::vector<P> s_n(s.begin(), s.end()), d_n(d.begin(), d.end());
    kernel(d_n.data(), s_n.data(), static_cast<std::int32_t>(d.size()), in);
    d.assign(d_n.begin(), d_n.end());
}

// The cells that the solid members fill: every column of solid and srcover, the transparency column of src, and
// the transparency and no-key columns of the other composites. A tile has no transparency column.
bool solid_cell(std::int32_t row, KeyColumn column, Geometry g) {
    if (g == Geometry::tiled && column == KeyColumn::transparency) return false;
    if (row == 0 || row == 3) return true;
    if (row == 1) return column == KeyColumn::transparency;
    return column != KeyColumn::key;
}

// An 8-bit pixel by the fx_solid rule, with the GHOST table given.
std::uint32_t reference8(KeyColumn column, std::uint32_t s, std::uint32_t d, const std::vector<std::uint8_t>& ghost) {
    if (column != KeyColumn::nokey && s == 0) return d;
    return column == KeyColumn::transparency ? ghost[s * 256 + d] : s;
}

void check_every_cell(Pixels& pixels, Geometry g, Driver driver) {
    const std::int32_t widths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                   13, 14, 15, 16, 17, 18, 19, 31, 33, 63, 65, 129};
    std::vector<std::uint8_t> ghost(65536);
    for (std::size_t i = 0; i < ghost.size(); ++i) ghost[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    const std::int32_t rows[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int depth : {8, 16, 32}) {
        for (KeyColumn column : {KeyColumn::key, KeyColumn::transparency, KeyColumn::nokey}) {
            for (std::int32_t row : rows) {
                if (!solid_cell(row, column, g)) continue;
                // The composite rows' cells run on the translucent and opaque extremes only, to keep the sweep short.
                const std::vector<std::int32_t> alphas =
                    row == 0 ? std::vector<std::int32_t>{1, 2, 77, 128, 254, 255} : std::vector<std::int32_t>{77, 255};
                for (std::int32_t alpha : alphas) {
                    for (int variant = 0; variant < (depth == 32 ? 4 : 1); ++variant) {
                        const Cell cell{depth, row, column, alpha, (variant & 1) != 0, (variant & 2) != 0, g, driver};
                        const RowKernel kernel = row_kernel(cell);
                        ASSERT_NE(kernel, nullptr) << "row " << row;
                        for (std::int32_t width : widths) {
                            const int kind = pixels.row_kind();
                            std::vector<std::uint32_t> s(static_cast<std::size_t>(width)), d(s.size()), want(s.size());
                            for (std::size_t i = 0; i < s.size(); ++i) {
                                s[i] = pixels.next(depth, kind);
                                d[i] = pixels.next(depth, -1);
                                want[i] =
                                    depth == 8 ? reference8(column, s[i], d[i], ghost) : reference(cell, s[i], d[i]);
                            }
                            const RowInputs in{alpha, ghost.data()};
                            if (depth == 8) run<std::uint8_t>(kernel, d, s, in);
                            if (depth == 16) run<std::uint16_t>(kernel, d, s, in);
                            if (depth == 32) run<std::uint32_t>(kernel, d, s, in);
                            ASSERT_EQ(d, want)
                                << vector_target_name() << " depth " << depth << " row " << row << " column "
                                << static_cast<int>(column) << " alpha " << alpha << " variant " << variant
                                << " geometry " << static_cast<int>(g) << " driver " << static_cast<int>(driver)
                                << " width " << width << " kind " << kind;
                        }
                    }
                }
            }
        }
    }
}

TEST(SolidReference, EveryCellMatchesItsRuleOnEveryVectorTarget) {
    Pixels pixels;
    on_every_vector_target([&] {
        for (const Geometry g : {Geometry::rect, Geometry::tiled}) {
            for (const Driver driver : {Driver::plain, Driver::mmx}) check_every_cell(pixels, g, driver);
        }
    });
}

}  // namespace
}  // namespace qzv::test::renderer
