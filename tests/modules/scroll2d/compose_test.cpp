// What a scroll's drawing leaves in its target, at each depth, for each plane count, mode, plane alpha, alpha
// channel and driver, against the pixel rules read plainly (reference.h).
#include <gmock/gmock.h>

#include <random>
#include <string>

#include "reference.h"
#include "tests/support/vector_targets.h"

namespace qzv::test::scroll2d {
namespace {

// The window covers x 6 to 60 and y 5 to 34, so the 64 x 48 target keeps a border on all four
// sides, where a pixel drawn outside the window shows up as a change.
constexpr std::int32_t target_width = 64, target_height = 48;
constexpr std::int32_t window_region = 1;  // (6, 5) .. 55 x 30

// Pixels of a depth, a third of them the key; at 32 bits some hold only an alpha byte, and alpha bytes take 0 and
// 255 often.
std::uint32_t random_pixel(std::mt19937& random, std::int32_t depth) {
    const std::uint32_t v = random();
    switch (random() % 6) {
        case 0:
        case 1:
            return 0;
        case 2:
            // At 32 bits this is a word whose colour is zero but whose alpha byte is not, so it
            // must not be taken for the key 0; at lower depths the low bit keeps the value from
            // being 0.
            return depth == 32 ? (random() % 2 == 0 ? 0xFF000000u : 0x01000000u) : v | 1u;
        default:
            break;
    }
    if (depth == 8) return v & 0xFFu;
    if (depth == 16) return v & 0xFFFFu;
    // One in three of these gets an alpha of exactly 0 or 255, which a random top byte would give
    // only about once in 128.
    const std::uint32_t a = random() % 3 == 0 ? (random() % 2 == 0 ? 0u : 255u) : v >> 24;
    return (v & 0xFFFFFFu) | a << 24;
}

class Composition : public ::testing::TestWithParam<std::int32_t>, protected ScrollHost {
protected:
    // The depth is the seed, so each run repeats the same pixels. Both graphics draw from one
    // generator, so painting them in another order changes both. Against the 55 x 30 window the
    // front is smaller both ways, the back only in width.
    Composition() : ScrollHost(320, 200, GetParam()) {
        std::mt19937 random(static_cast<std::uint32_t>(GetParam()));
        const std::int32_t depth = GetParam();
        front = graphic(37, 23, [&](std::int32_t, std::int32_t) { return random_pixel(random, depth); });
        back = graphic(29, 41, [&](std::int32_t, std::int32_t) { return random_pixel(random, depth); });
        target = graphic(target_width, target_height, [](std::int32_t, std::int32_t) { return 0u; });
        region(window_region, 6, 5, 55, 30);
    }

    void paint_target(std::uint32_t seed) {
        std::mt19937 random(seed);
        Bitmap& t = bitmap(0, target);
        for (std::int32_t y = 0; y < target_height; ++y) {
            for (std::int32_t x = 0; x < target_width; ++x) write_pixel(t, x, y, random_pixel(random, GetParam()) | 1u);
        }
    }

    // One frame of the case, each target pixel compared with the rules; the count of pixels that differ.
    std::int32_t differences(const Case& k) {
        EXPECT_EQ(host->call("scroll_start", 0, 0, front, k.planes == 2 ? back : 0, window_region, 0, k.mode), 0);
        EXPECT_EQ(host->call("scroll_set_target", 0, 0, target, window_region), 1);
        bitmap(0, front).has_alpha = k.front_alpha ? 1 : 0;
        bitmap(0, back).has_alpha = k.back_alpha ? 1 : 0;
        // The alpha flags change after the start, so the refresh follows them and has the scroll
        // look up its graphics again.
        EXPECT_EQ(host->call("scroll_refresh", 0), 1);
        Element& e = element(0);
        e.alpha = k.alpha;
        // Since e refers to the script's element, the rules below read the positions as the frame
        // leaves them. Here y1 = 17 lies past 41 - 30 = 11, the last row at which the back fills
        // the window without repeating.
        e.x0 = 5;
        e.y0 = -3;
        e.x1 = -40;
        e.y1 = 17;
        paint_target(static_cast<std::uint32_t>(k.mode * 7 + k.alpha));
        const Bitmap& t = bitmap(0, target);
        // The frame overwrites the target, and the rules need the pixel that lay below, so it is
        // copied first.
        std::vector<std::uint32_t> before(static_cast<std::size_t>(target_width * target_height));
        for (std::int32_t y = 0; y < target_height; ++y) {
            for (std::int32_t x = 0; x < target_width; ++x)
                before[static_cast<std::size_t>(y) * target_width + static_cast<std::size_t>(x)] = read_pixel(t, x, y);
        }
        host->frame();
        std::int32_t wrong = 0;
        for (std::int32_t y = 0; y < target_height; ++y) {
            for (std::int32_t x = 0; x < target_width; ++x) {
                const std::uint32_t below =
                    before[static_cast<std::size_t>(y) * target_width + static_cast<std::size_t>(x)];
                std::uint32_t want = below;
                const bool inside = x >= 6 && x < 61 && y >= 5 && y < 35;
                if (inside) {
                    const std::uint32_t f = plane_pixel(bitmap(0, front), e.x0, e.y0, x - 6, y - 5);
                    const std::uint32_t b = plane_pixel(bitmap(0, back), e.x1, e.y1, x - 6, y - 5);
                    want = expected(k, f, b, below);
                }
                // The count goes up for each differing pixel, but only the first three are
                // printed.
                if (read_pixel(t, x, y) != want && ++wrong <= 3) {
                    ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << read_pixel(t, x, y) << " for "
                                  << want;
                }
            }
        }
        return wrong;
    }

    void every_case();

    std::int32_t front = 0, back = 0, target = 0;
};

// On each vector target that the processor has, for the rows of both planes in one pass.
TEST_P(Composition, EveryRoleFollowsThePixelRules) {
    on_each_vector_target([&] { every_case(); });
    EXPECT_TRUE(script_errors().empty());
}

// Runs 48 cases at depths 8 and 16 and 192 at 32. An ASSERT_EQ that fails leaves this function
// only, which must return void for it.
void Composition::every_case() {
    const std::int32_t depth = GetParam();
    for (const bool simd : {false, true}) {
        ASSERT_EQ(host->call("mode_set_renderer", simd ? 2 : 1), 1);
        for (std::int32_t planes = 1; planes <= 2; ++planes) {
            for (std::int32_t mode = 0; mode <= 3; ++mode) {
                for (const std::int32_t a : {255, 100, 0}) {
                    // The two bits of channels are the two alpha flags, so 0 to 3 covers each
                    // combination; below 32 bits both stay off.
                    for (std::int32_t channels = 0; channels < (depth == 32 ? 4 : 1); ++channels) {
                        const Case k{depth, planes, mode, a, simd, (channels & 1) != 0, (channels & 2) != 0};
                        EXPECT_EQ(differences(k), 0) << "planes " << planes << " mode " << mode << " alpha " << a
                                                     << " channels " << channels << " simd " << simd;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Composition, ::testing::Values(8, 16, 32));

}  // namespace
}  // namespace qzv::test::scroll2d
