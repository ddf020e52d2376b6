// The quotients 255 x / n of the coverage composites without a division: a product with a reciprocal of n taken
// from a table, shifted down.
#pragma once

#include <array>
#include <cstdint>

namespace qzv::graphics2d::renderer {

// 255 x / n, truncated, for 0 <= x <= n <= 255, is (x r[n]) >> 16 with r[n] = ceil(255 * 65536 / n). The product
// overshoots 255 x / n by x (r[n] - 255 * 65536 / n) / 65536, less than 255 / 65536 and so less than 1 / n; a
// quotient that is not whole lies at least 1 / n below the next whole, so the overshoot never reaches it. The
// product stays below 2^32. r[0] is 0, so a coverage of 0 gives 0.
inline constexpr int reciprocal_shift = 16;

inline constexpr std::array<std::uint32_t, 256> reciprocals = [] {
    constexpr std::uint32_t scaled = 255u << reciprocal_shift;
    std::array<std::uint32_t, 256> r{};
    for (std::uint32_t n = 1; n < r.size(); ++n) r[n] = (scaled + n - 1) / n;
    return r;
}();

constexpr std::uint32_t quotient(std::uint32_t x, std::uint32_t n) { return x * reciprocals[n] >> reciprocal_shift; }

}  // namespace qzv::graphics2d::renderer
