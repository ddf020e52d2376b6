// The fill kernel against a plain store of each pixel: every width up to a few vectors, at every byte offset from
// a vector's start and at each pixel size, on each vector target. Bytes outside the rectangle keep their value.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fill_vector.h"
#include "tests/support/vector_targets.h"

namespace qzv::graphics2d::shapes::test {
namespace {

namespace r = renderer;

constexpr std::size_t pitch = 1031;  // odd, so that the rows start at every phase of a word
constexpr std::int32_t rows = 3;
constexpr std::byte untouched{0xa5};

// The pixel's bytes, low byte first, as a plain store of `value` at `bytes_per_pixel` bytes writes them.
void plain_fill(std::vector<std::byte>& out, std::size_t offset, std::size_t pixels, std::size_t bytes_per_pixel,
                std::uint32_t value) {
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::size_t i = 0; i < pixels; ++i) {
            for (std::size_t k = 0; k < bytes_per_pixel; ++k) {
                out[offset + y * pitch + i * bytes_per_pixel + k] = static_cast<std::byte>(value >> (8 * k));
            }
        }
    }
}

TEST(FillKernel, EveryWidthAndOffsetMatchesAPlainStore) {
    constexpr std::uint32_t value = 0x8a3c5e71;
    qzv::test::on_each_vector_target([&] {
        const r::FillKernel fill = r::fill_kernel();
        for (const std::size_t bytes_per_pixel : {1u, 2u, 4u}) {
            for (std::size_t offset = 0; offset < 68; ++offset) {
                for (std::size_t pixels = 1; pixels * bytes_per_pixel <= 300; ++pixels) {
                    std::vector<std::byte> got(pitch * (rows + 1), untouched), want = got;
                    // A buffer from the heap starts on a vector's boundary at the most; the offset moves it off.
                    fill({.first = got.data() + offset,
                          .pitch = static_cast<std::ptrdiff_t>(pitch),
                          .bytes = pixels * bytes_per_pixel,
                          .rows = rows,
                          .pattern = r::fill_pattern(value, bytes_per_pixel)});
                    plain_fill(want, offset, pixels, bytes_per_pixel, value);
                    ASSERT_EQ(got, want) << bytes_per_pixel << " bytes a pixel, " << pixels << " pixels at " << offset;
                }
            }
        }
    });
}

TEST(FillKernel, PatternCutsTheValueToThePixel) {
    EXPECT_EQ(r::fill_pattern(0x12345678, 1), 0x78787878u);
    EXPECT_EQ(r::fill_pattern(0x12345678, 2), 0x56785678u);
    EXPECT_EQ(r::fill_pattern(0x12345678, 4), 0x12345678u);
}

}  // namespace
}  // namespace qzv::graphics2d::shapes::test
