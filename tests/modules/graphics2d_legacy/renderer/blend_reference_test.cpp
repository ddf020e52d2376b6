// Every cell of the blend modes (rows 13 .. 38) at 16 and 32 bits, in every class, column, geometry and driver,
// against the per-pixel reading of their rules (blend_rules.h). Random pixels, rows of every width up to 19 and
// around the vector sizes, on every vector target.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "blend_rules.h"
#include "kernel.h"
#include "reference_support.h"
#include "vector.h"

namespace qzv::test::renderer {
namespace {

using namespace qzv::graphics2d::renderer;
using namespace blend_rules;

// Pixels that meet the rules' edges often: 0, white, alpha bytes of 0, 1 and 255, and anything. A row of one kind
// throughout takes the vectors' shortcuts.
class Pixels {
public:
    std::uint32_t next(std::int32_t depth, int kind) {
        const std::uint32_t r = random_();
        const std::uint32_t colour = r % 11 == 0 ? 0 : r % 13 == 0 ? 0xFFFFFF : random_() & 0xFFFFFF;
        switch (kind < 0 ? r % 7 : static_cast<std::uint32_t>(kind)) {
            case 0:
                return 0;
            case 1:
                return depth == 16 ? 0xFFFF : 0xFF000000u | colour;
            case 2:
                return depth == 16 ? random_() & 0xFFFF : colour;
            case 3:
                return depth == 16 ? random_() & 0x0821 : 0x01000000u | colour;
            default:
                return depth == 16 ? random_() & 0xFFFF : random_();
        }
    }
    int row_kind() { return static_cast<int>(random_() % 8) - 4; }  // mixed half the time
    std::uint32_t word() { return random_(); }

private:
    std::mt19937 random_{23};
};

template <class P>
std::vector<std::uint32_t> run(RowKernel kernel, std::vector<std::uint32_t> d, const std::vector<std::uint32_t>& s,
                               const RowInputs& in) {
    std::vector<P> s_n(s.begin(), s.end()), d_n(d.begin(), d.end());
    kernel(d_n.data(), s_n.data(), static_cast<std::int32_t>(d.size()), in);
    return {d_n.begin(), d_n.end()};
}

// The kernel over a destination `offset` pixels past a cache line's start.
template <class P>
std::vector<std::uint32_t> run_at(RowKernel kernel, const std::vector<std::uint32_t>& d,
                                  const std::vector<std::uint32_t>& s, const RowInputs& in, std::size_t offset) {
    constexpr std::size_t line = 64;
    std::vector<P> s_n(s.begin(), s.end()), buffer(d.size() + 2 * line);
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    P* const d_n = buffer.data() + ((line - start % line) % line) / sizeof(P) + offset;
    std::copy(d.begin(), d.end(), d_n);
    kernel(d_n, s_n.data(), static_cast<std::int32_t>(d.size()), in);
    return {d_n, d_n + d.size()};
}

std::int32_t intensities_of(std::uint32_t word) {
    constexpr std::int32_t intensities[] = {0, 1, 128, 200, 255};
    return intensities[word % std::size(intensities)];
}

std::string describe(const Cell& c, const Blit& b, std::size_t width) {
    return std::string(vector_target_name()) + " depth " + std::to_string(c.depth) + " row " + std::to_string(c.row) +
           " column " + std::to_string(static_cast<int>(c.column)) + " alpha " + std::to_string(c.alpha) +
           " source alpha " + std::to_string(c.source_alpha) + " destination alpha " +
           std::to_string(c.destination_alpha) + " geometry " + std::to_string(static_cast<int>(c.geometry)) +
           " driver " + std::to_string(static_cast<int>(c.driver)) + " tint " + std::to_string(b.tint) + " at " +
           std::to_string(b.intensity) + " width " + std::to_string(width);
}

// Every blend cell of both depths, with the geometry and driver, at each of the alphas, and its kernel.
template <class F>
void for_each_blend_cell(Geometry g, Driver driver, std::initializer_list<std::int32_t> alphas, F f) {
    for (std::int32_t row = add; row <= tint; ++row) {
        for (KeyColumn column : {KeyColumn::key, KeyColumn::nokey}) {
            for (std::int32_t alpha : alphas) {
                for (std::int32_t depth : {16, 32}) {
                    for (int variant = 0; variant < (depth == 32 ? 4 : 1); ++variant) {
                        const Cell cell{depth, row, column, alpha, (variant & 1) != 0, (variant & 2) != 0, g, driver};
                        const RowKernel kernel = row_kernel(cell);
                        ASSERT_NE(kernel, nullptr) << describe(cell, {}, 0);
                        f(cell, kernel);
                        if (::testing::Test::HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

// One row of the kernel against the rule: source pixels of the kind `kind(i)` gives, random destination pixels, and
// the destination `offset` pixels past a cache line's start if one is given.
template <class Kind>
void check_row(Pixels& pixels, const Cell& cell, RowKernel kernel, const Blit& b, std::size_t width, Kind kind,
               std::optional<std::size_t> offset = std::nullopt) {
    std::vector<std::uint32_t> s(width), d(width), want(width);
    for (std::size_t i = 0; i < width; ++i) {
        s[i] = pixels.next(cell.depth, kind(i));
        d[i] = pixels.next(cell.depth, -1);
        want[i] = blend_reference(cell, b, s[i], d[i]);
    }
    const RowInputs in{.alpha = cell.alpha, .channels = channel_set(cell), .tint = b.tint, .intensity = b.intensity};
    const bool wide = cell.depth == 32;
    const std::vector<std::uint32_t> got =
        !offset ? (wide ? run<std::uint32_t>(kernel, d, s, in) : run<std::uint16_t>(kernel, d, s, in))
                : (wide ? run_at<std::uint32_t>(kernel, d, s, in, *offset)
                        : run_at<std::uint16_t>(kernel, d, s, in, *offset));
    ASSERT_EQ(got, want) << describe(cell, b, width) << (offset ? " offset " + std::to_string(*offset) : "");
}

TEST(BlendReference, EveryCellMatchesItsRuleOnEveryVectorTarget) {
    Pixels pixels;
    const std::size_t widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 31, 33, 65};
    on_every_vector_target([&] {
        for (const Driver driver : {Driver::plain, Driver::mmx}) {
            for (Geometry g : {Geometry::rect, Geometry::scaled, Geometry::affine, Geometry::tiled}) {
                for_each_blend_cell(g, driver, {1, 2, 77, 128, 254, 255}, [&](const Cell& cell, RowKernel kernel) {
                    for (std::size_t width : widths) {
                        const Blit b{cell.depth, pixels.next(cell.depth, -1), intensities_of(pixels.word())};
                        const int kind = pixels.row_kind();
                        check_row(pixels, cell, kernel, b, width, [kind](std::size_t) { return kind; });
                    }
                });
            }
        }
    });
}

// A long row reads and writes its destination on aligned vectors after a head that overlaps the first of them: rows
// long enough for that, at every offset of the destination from a cache line, in every blend of both depths.
TEST(BlendReference, LongRowsMatchTheirRuleAtEveryDestinationOffset) {
    Pixels pixels;
    constexpr std::size_t line = 64, width = 211;
    on_every_vector_target([&] {
        for (const Driver driver : {Driver::plain, Driver::mmx}) {
            for_each_blend_cell(Geometry::rect, driver, {128, 255}, [&](const Cell& cell, RowKernel kernel) {
                for (std::size_t offset = 0; offset < line / (cell.depth == 16 ? 2 : 4); ++offset) {
                    const Blit b{cell.depth, pixels.next(cell.depth, -1), intensities_of(pixels.word())};
                    check_row(
                        pixels, cell, kernel, b, width, [](std::size_t i) { return i / 40 % 2 == 0 ? 0 : -1; }, offset);
                }
            });
        }
    });
}

// A rectangle is one call over rows a pitch apart, which some members walk with a row loop of their own: rows of
// each width class, between destination pixels that the call must leave as they are.
TEST(BlendReference, RectanglesOfManyRowsMatchTheirRule) {
    Pixels pixels;
    constexpr std::size_t rows = 5, destination_gap = 7, source_gap = 3;
    on_every_vector_target([&] {
        for (const Driver driver : {Driver::plain, Driver::mmx}) {
            for_each_blend_cell(Geometry::rect, driver, {128, 255}, [&](const Cell& cell, RowKernel kernel) {
                for (const std::size_t width : {1, 3, 8, 13, 61}) {
                    const Blit b{cell.depth, pixels.next(cell.depth, -1), intensities_of(pixels.word())};
                    const std::size_t dp = width + destination_gap, sp = width + source_gap;
                    std::vector<std::uint32_t> s(rows * sp), d(rows * dp), want(rows * dp);
                    for (std::uint32_t& p : s) p = pixels.next(cell.depth, -1);
                    for (std::uint32_t& p : d) p = pixels.next(cell.depth, -1);
                    want = d;
                    for (std::size_t y = 0; y < rows; ++y) {
                        for (std::size_t x = 0; x < width; ++x) {
                            want[y * dp + x] = blend_reference(cell, b, s[y * sp + x], d[y * dp + x]);
                        }
                    }
                    const auto size = static_cast<std::ptrdiff_t>(cell.depth / 8);
                    const RowInputs in{.alpha = cell.alpha,
                                       .channels = channel_set(cell),
                                       .tint = b.tint,
                                       .intensity = b.intensity,
                                       .rows = static_cast<std::int32_t>(rows),
                                       .destination_pitch = static_cast<std::ptrdiff_t>(dp) * size,
                                       .source_pitch = static_cast<std::ptrdiff_t>(sp) * size};
                    const auto width32 = static_cast<std::int32_t>(width);
                    std::vector<std::uint32_t> got;
                    if (cell.depth == 32) {
                        got = d;
                        kernel(got.data(), s.data(), width32, in);
                    } else {
                        std::vector<std::uint16_t> s16(s.begin(), s.end()), d16(d.begin(), d.end());
                        kernel(d16.data(), s16.data(), width32, in);
                        got.assign(d16.begin(), d16.end());
                    }
                    ASSERT_EQ(got, want) << describe(cell, b, width) << " in " << rows << " rows";
                }
            });
        }
    });
}

// The 32-bit multiply's members draw short rows by a body made for the row's number of vectors, and longer ones by a
// loop: rectangles of every width to past the widest body on any target, keyed and not, onto coverage and not,
// between destination pixels that the call must leave as they are.
TEST(BlendReference, MultiplyRectanglesOfEveryWidthMatchTheirRule) {
    Pixels pixels;
    constexpr std::size_t rows = 3, widest = 140, destination_gap = 5, source_gap = 2;
    on_every_vector_target([&] {
        for (const Driver driver : {Driver::plain, Driver::mmx}) {
            for_each_blend_cell(Geometry::rect, driver, {128, 255}, [&](const Cell& cell, RowKernel kernel) {
                if (cell.row != multiply || cell.depth != 32) return;
                for (std::size_t width = 1; width <= widest; ++width) {
                    const std::size_t dp = width + destination_gap, sp = width + source_gap;
                    std::vector<std::uint32_t> s(rows * sp), d(rows * dp);
                    const int kind = pixels.row_kind();
                    for (std::uint32_t& p : s) p = pixels.next(32, kind);
                    for (std::uint32_t& p : d) p = pixels.next(32, -1);
                    std::vector<std::uint32_t> want = d;
                    for (std::size_t y = 0; y < rows; ++y) {
                        for (std::size_t x = 0; x < width; ++x) {
                            want[y * dp + x] = blend_reference(cell, {32, 0, 0}, s[y * sp + x], d[y * dp + x]);
                        }
                    }
                    const RowInputs in{.alpha = cell.alpha,
                                       .rows = static_cast<std::int32_t>(rows),
                                       .destination_pitch = static_cast<std::ptrdiff_t>(dp * 4),
                                       .source_pitch = static_cast<std::ptrdiff_t>(sp * 4)};
                    std::vector<std::uint32_t> got = d;
                    kernel(got.data(), s.data(), static_cast<std::int32_t>(width), in);
                    ASSERT_EQ(got, want) << describe(cell, {32, 0, 0}, width) << " in " << rows << " rows";
                }
            });
        }
    });
}

// The 32-bit multiply takes its quotients from one product a pair of bytes, which the random sweeps meet only in
// part: every pair of bytes in each channel, through whole vectors, narrower ones and single pixels, onto a
// destination without coverage and onto one with it.
TEST(BlendReference, The32BitMultiplyHoldsForEveryPairOfBytes) {
    constexpr std::size_t pairs = std::size_t{256} * 256;
    std::vector<std::uint32_t> s(pairs), d(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const std::uint32_t a = i >> 8, b = i & 0xFF;
        s[i] = a | b << 8 | a << 16 | (i * 37 & 0xFF) << 24;
        d[i] = b | a << 8 | (0xFF - b) << 16 | (i * 91 & 0xFF) << 24;
    }
    on_every_vector_target([&] {
        for (const bool onto_alpha : {false, true}) {
            const Cell cell{32, multiply, KeyColumn::nokey, 255, false, onto_alpha};
            const RowKernel kernel = row_kernel(cell);
            ASSERT_NE(kernel, nullptr);
            std::vector<std::uint32_t> want(pairs);
            for (std::size_t i = 0; i < pairs; ++i) want[i] = blend_reference(cell, {32, 0, 0}, s[i], d[i]);
            for (const std::size_t width : {pairs, std::size_t{5}, std::size_t{3}}) {
                std::vector<std::uint32_t> got = d;
                for (std::size_t i = 0; i + width <= pairs; i += width) {
                    kernel(&got[i], &s[i], static_cast<std::int32_t>(width), RowInputs{});
                }
                const std::size_t drawn = pairs / width * width;
                for (std::size_t i = 0; i < drawn; ++i) {
                    ASSERT_EQ(got[i], want[i]) << vector_target_name() << " onto alpha " << onto_alpha << " width "
                                               << width << " s " << s[i] << " d " << d[i];
                }
            }
        }
    });
}

// At 8 bits the blend modes have no member.
TEST(BlendReference, EightBitsHaveNoBlendMembers) {
    for (std::int32_t row = add; row <= tint; ++row) {
        EXPECT_EQ(row_kernel({8, row, KeyColumn::key, 255, false, false}), nullptr) << row;
        EXPECT_EQ(row_kernel({8, row, KeyColumn::nokey, 255, false, false, Geometry::tiled}), nullptr) << row;
    }
}

}  // namespace
}  // namespace qzv::test::renderer
