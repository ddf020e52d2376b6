// Every cell that an fx_solid member fills, in the solid row and in the composite rows, of rectangles and tiles
// under both drivers, against the per-pixel reading of its rule (solid_rules.h), over random pixels
// and rows of every width up to 19 and around the vector sizes, on every vector target that the processor has. A
// row of n pixels must give what n single pixels give.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kernel.h"
#include "reference_support.h"
#include "solid_rules.h"
#include "vector.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;
using solid_rules::solid_reference;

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
                                want[i] = depth == 8 ? reference8(column, s[i], d[i], ghost)
                                                     : solid_reference(cell, s[i], d[i]);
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
