#include "decoded_rows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/vector_targets.h"

namespace qzv::test::files {
namespace {

using graphics2d::decoded_row_slack;

constexpr std::uint8_t untouched = 0x5a;
constexpr std::size_t guard = 64;  // output bytes past the row that must stay as they were

// Short rows, rows about one and two vectors of each target, and a long one with a ragged end.
const std::size_t counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 63, 64, 65, 70, 1021};

// The rule, one pixel at a time: blue, green and red swap places, and alpha is kept or 0.
std::vector<std::uint8_t> by_rule(const std::vector<std::uint8_t>& in, std::size_t count, std::size_t bytes) {
    std::vector<std::uint8_t> out(4 * count + guard, untouched);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = in.data() + bytes * i;
        out[4 * i] = p[2], out[4 * i + 1] = p[1], out[4 * i + 2] = p[0], out[4 * i + 3] = bytes == 4 ? p[3] : 0;
    }
    return out;
}

TEST(DecodedRows, EveryLengthOnEveryTargetFollowsTheRule) {
    std::mt19937 random(11);
    on_each_vector_target([&] {
        for (const std::size_t bytes : {std::size_t{3}, std::size_t{4}}) {
            for (const std::size_t count : counts) {
                SCOPED_TRACE(testing::Message() << bytes << " bytes, " << count << " pixels");
                // Exactly the row and the slack that the caller promises, so that a read past them is a finding.
                std::vector<std::uint8_t> in(bytes * count + (bytes == 3 ? decoded_row_slack : 0));
                for (std::uint8_t& b : in) b = static_cast<std::uint8_t>(random());
                std::vector<std::uint8_t> out(4 * count + guard, untouched);
                if (bytes == 3) {
                    graphics2d::rgb_to_bgr0(out.data(), in.data(), count);
                } else {
                    graphics2d::rgba_to_bgra(out.data(), in.data(), count);
                }
                EXPECT_EQ(out, by_rule(in, count, bytes));
            }
        }
    });
}

}  // namespace
}  // namespace qzv::test::files
