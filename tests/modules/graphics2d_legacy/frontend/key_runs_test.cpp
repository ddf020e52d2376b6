// Keyed copies of graphics loaded from files, which keep their key runs: the pixels are those of the per-pixel rule
// wherever the copy is clipped and whatever the rows hold, and every way of writing such a graphic leaves the next
// copy as the rule has it.
#include <gmock/gmock.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The per-pixel rules come before the fixtures, whose namespace would hide the renderer's from them.
#include "solid_rules.h"

#include "engine_support.h"
#include "qzv/render.h"
#include "tests/support/vector_targets.h"
#include "vector.h"

namespace qzv::test::graphics2d {
namespace {

using qzv::graphics2d::renderer::Cell;
using qzv::graphics2d::renderer::KeyColumn;
using qzv::test::renderer::solid_rules::solid_reference;

constexpr std::int32_t sprite_code_saved = 1000;
constexpr std::int32_t ground_width = 320, ground_height = 200;

// A sprite's pixels, row by row; 0 is the key.
struct Sprite {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t& at(std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

std::size_t index(const Sprite& s, std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
}

std::uint32_t drawn_value(std::int32_t depth, std::int32_t x, std::int32_t y) {
    if (depth == 8) return 1 + static_cast<std::uint32_t>(x + 3 * y) % 250;
    if (depth == 16) return 0x1000u + static_cast<std::uint32_t>(x * 31 + y);
    return static_cast<std::uint32_t>(x * 7 + y) << 24 | 0x10203u * static_cast<std::uint32_t>(1 + (x + y) % 60);
}

// The first and last rows empty, the second full, long runs (copied whole) on even rows and short ones on odd
// rows, some of them touching the row's start or end.
Sprite pattern(std::int32_t depth, std::int32_t w, std::int32_t h) {
    Sprite s{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            bool key = (y % 2 == 0) ? (x + 5 * y) % 23 < 4 : (3 * x + y) % 5 < 2;
            if (y == 1) key = false;
            if (y == 0 || y == h - 1) key = true;
            s.at(x, y) = key ? 0 : drawn_value(depth, x, y);
        }
    }
    return s;
}

Sprite filled(std::int32_t depth, std::int32_t w, std::int32_t h, bool keyed) {
    Sprite s{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) s.at(x, y) = keyed ? 0 : drawn_value(depth, x, y);
    }
    return s;
}

class KeyRunsTest : public Engine {
protected:
    // A folder of its own, the current one while the test runs, for the files it writes.
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("qzv-key-runs-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        Engine::SetUp();
    }
    void TearDown() override {
        host.reset();
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(folder_);
    }
    void restart() {
        host.reset();
        Engine::SetUp();
    }

    void start(std::int32_t depth) {
        depth_ = depth;
        ASSERT_EQ(host->call("mode_set", ground_width, ground_height, depth, mode_donotfade), 1);
        entity_address_ = host->allocate(sizeof(RenderEntity));
    }

    // The sprite as a game has it: saved to a MAP file and loaded from there by the engine.
    std::int32_t load(const Sprite& s) {
        Bitmap* made = graphic(sprite_code_saved, s.width, s.height);
        for (std::int32_t y = 0; y < s.height; ++y) {
            for (std::int32_t x = 0; x < s.width; ++x) store(*made, x, y, s.pixels[index(s, x, y)]);
        }
        EXPECT_EQ(host->call("map_save", 0, sprite_code_saved, "sprite.map"), 1);
        EXPECT_EQ(host->call("map_unload", sprite_code_saved), 1);
        return host->call("map_load", "sprite.map");
    }

    static void store(Bitmap& b, std::int32_t x, std::int32_t y, std::uint32_t v) {
        auto* row = static_cast<std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch;
        if (b.depth == 8) row[x] = static_cast<std::byte>(v);
        if (b.depth == 16) reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(v);
        if (b.depth == 32) reinterpret_cast<std::uint32_t*>(row)[x] = v;
    }
    static std::uint32_t read(const Bitmap& b, std::int32_t x, std::int32_t y) {
        const auto* row = static_cast<const std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch;
        if (b.depth == 8) return std::to_integer<std::uint32_t>(row[x]);
        if (b.depth == 16) return reinterpret_cast<const std::uint16_t*>(row)[x];
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

    std::uint32_t fill() const { return depth_ == 8 ? 0x21u : depth_ == 16 ? 0x2945u : 0x80203040u; }

    // The graphic at `code` drawn through render_graphic with its top-left corner at (x, y), onto the ground or a
    // graphic of library 0.
    void draw(std::int32_t code, std::int32_t x, std::int32_t y, std::int32_t target_graph = -1) {
        auto& e = *reinterpret_cast<RenderEntity*>(static_cast<std::uintptr_t>(entity_address_));
        e = {};
        e.asset.source = {-1, 0, code};
        e.asset.target = {-1, 0, target_graph};
        e.visibility.region = -1;
        e.visibility.visible = 1;
        e.transform.set.anchor = 0;
        e.transform.scale = {100, 100};
        e.transform.position = {x, y, 0};
        e.fx.alpha = 255;
        EXPECT_EQ(host->call("render_graphic", host::Pointer{"TP(render_entity)", entity_address_, 0}), 1);
    }

    // Whether `onto`, cleared to the fill and then drawn on, holds what the per-pixel rule gives for the sprite at
    // (x, y); every difference is reported.
    void expect_rule(const Bitmap& onto, const Sprite& s, std::int32_t x, std::int32_t y, const std::string& what) {
        const Cell cell{.depth = depth_, .row = 0, .column = KeyColumn::key, .destination_alpha = onto.has_alpha != 0};
        std::int32_t wrong = 0;
        for (std::int32_t gy = 0; gy < onto.height; ++gy) {
            for (std::int32_t gx = 0; gx < onto.width; ++gx) {
                const std::int32_t sx = gx - x, sy = gy - y;
                std::uint32_t want = fill();
                if (sx >= 0 && sx < s.width && sy >= 0 && sy < s.height) {
                    want = solid_reference(cell, s.pixels[index(s, sx, sy)], fill());
                }
                if (read(onto, gx, gy) != want && wrong++ < 4) {
                    ADD_FAILURE() << what << ": at " << gx << ", " << gy << " " << read(onto, gx, gy) << " not "
                                  << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << what;
    }

    void clear_ground() { services().bitmap_clear(services().ground, fill(), 0); }

    std::int32_t depth_ = 32;
    std::uint32_t entity_address_ = 0;
    std::filesystem::path folder_, saved_;
};

// Clipped on each side and not at all, at each depth and under both drivers, for a patterned, a wholly keyed and a
// wholly drawn sprite; each place drawn twice, so that the second copy goes through the runs that the first found.
TEST_F(KeyRunsTest, AKeyedCopyThroughTheRunsIsThePerPixelRule) {
    const std::array<std::array<std::int32_t, 2>, 6> places{
        {{40, 30}, {-13, 50}, {ground_width - 20, 60}, {100, -3}, {120, ground_height - 4}, {-5, -2}}};
    for (const std::int32_t depth : {8, 16, 32}) {
        for (const std::int32_t driver : {renderer_driver_software, renderer_driver_simd}) {
            restart();
            start(depth);
            services().current_driver = driver;
            const std::vector<std::pair<std::string, Sprite>> sprites{{"patterned", pattern(depth, 61, 9)},
                                                                      {"keyed", filled(depth, 17, 5, true)},
                                                                      {"drawn", filled(depth, 17, 5, false)}};
            for (const auto& [name, sprite] : sprites) {
                const std::int32_t code = load(sprite);
                ASSERT_GT(code, 0);
                for (const auto& [x, y] : places) {
                    for (int pass = 0; pass < 2; ++pass) {
                        clear_ground();
                        draw(code, x, y);
                        expect_rule(*services().ground, sprite, x, y,
                                    name + " at " + std::to_string(depth) + " bits, driver " + std::to_string(driver) +
                                        ", " + std::to_string(x) + ", " + std::to_string(y) + ", pass " +
                                        std::to_string(pass));
                    }
                }
                EXPECT_EQ(host->call("map_unload", code), 1);
            }
        }
    }
}

// Onto a graphic with coverage, the copy stores full coverage with each drawn pixel; drawn in turn onto it and onto
// the ground, whose rows are longer, each copy goes where its own destination's rows have it.
TEST_F(KeyRunsTest, OntoCoverageTheCopyStoresFullCoverage) {
    start(32);
    const Sprite sprite = pattern(32, 61, 9);
    const std::int32_t code = load(sprite);
    Bitmap* target = services().bitmap_new(bitmap_type, 50, 12, 32, 1);
    ASSERT_NE(target, nullptr);
    target->has_alpha = 1;
    const std::int32_t target_code = services().primary_free_code_find(0);
    ASSERT_EQ(services().primary_map_store(0, target_code, target), 1);
    for (int pass = 0; pass < 2; ++pass) {
        services().bitmap_clear(target, fill(), 0);
        draw(code, -4, 1, target_code);
        expect_rule(*target, sprite, -4, 1, "pass " + std::to_string(pass));
        clear_ground();
        draw(code, 7, 5);
        expect_rule(*services().ground, sprite, 7, 5, "onto the ground, pass " + std::to_string(pass));
    }
}

// A tall sprite onto a very wide graphic, so that its rows' places in the destination reach past 32 bits of
// offset: the copy goes through the kernel, with the same pixels.
TEST_F(KeyRunsTest, ATallSpriteOntoAVeryWideGraphicIsStillThePerPixelRule) {
    start(32);
    constexpr std::int32_t tall = 16385, wide = bitmap_max_side;
    Sprite sprite = filled(32, 1, tall, false);
    sprite.at(0, tall - 2) = 0;
    const std::int32_t code = load(sprite);
    ASSERT_GT(code, 0);
    const std::int32_t target_code = services().primary_free_code_find(0);
    Bitmap* target = graphic(target_code, wide, 2, fill());
    ASSERT_NE(target, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        services().bitmap_clear(target, fill(), 0);
        draw(code, wide - 3, 2 - tall, target_code);
        expect_rule(*target, sprite, wide - 3, 2 - tall, "pass " + std::to_string(pass));
    }
}

// Runs of every length from 1 to 160 pixels, each row's starting a pixel further in and spaced by gaps of 1 to 3,
// so that the copy meets each length class at many offsets from a vector boundary of either surface.
Sprite lengths(std::int32_t depth) {
    constexpr std::int32_t w = 300, h = 24;
    Sprite s{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
    std::int32_t length = 1;
    for (std::int32_t y = 0; y < h; ++y) {
        std::int32_t x = y % 7;
        for (std::int32_t gap = 1; x < w; gap = gap % 3 + 1) {
            for (std::int32_t i = 0; i < length && x < w; ++i, ++x) s.at(x, y) = drawn_value(depth, x, y);
            x += gap;
            length = length % 160 + 1;
        }
    }
    return s;
}

// Unclipped at four alignments and clipped on either side, onto the ground and onto a graphic with coverage, and
// each of those cut at the top and at the bottom too, on every vector target.
TEST_F(KeyRunsTest, RunsOfEveryLengthAtEveryAlignment) {
    constexpr std::array<std::int32_t, 7> xs{0, 1, 2, 3, 13, -7, 17};
    // Where the sprite's top goes on the ground and on the target: whole, cut at the top, cut at the bottom.
    constexpr std::array<std::array<std::int32_t, 2>, 3> ys{{{5, 3}, {-5, -7}, {ground_height - 13, 30 - 11}}};
    for (const std::int32_t depth : {8, 16, 32}) {
        restart();
        start(depth);
        const Sprite sprite = lengths(depth);
        const std::int32_t code = load(sprite);
        ASSERT_GT(code, 0);
        Bitmap* target = nullptr;
        std::int32_t target_code = -1;
        if (depth == 32) {
            target = services().bitmap_new(bitmap_type, ground_width, 30, 32, 1);
            ASSERT_NE(target, nullptr);
            target->has_alpha = 1;
            target_code = services().primary_free_code_find(0);
            ASSERT_EQ(services().primary_map_store(0, target_code, target), 1);
        }
        on_each_vector_target([&] {
            for (const auto& [y, target_y] : ys) {
                for (const std::int32_t x : xs) {
                    for (int pass = 0; pass < 2; ++pass) {
                        const std::string what =
                            std::to_string(depth) + " bits on " + qzv::graphics2d::renderer::vector_target_name() +
                            " at " + std::to_string(x) + ", " + std::to_string(y) + ", pass " + std::to_string(pass);
                        clear_ground();
                        draw(code, x, y);
                        expect_rule(*services().ground, sprite, x, y, what);
                        if (target == nullptr) continue;
                        services().bitmap_clear(target, fill(), 0);
                        draw(code, x, target_y, target_code);
                        expect_rule(*target, sprite, x, target_y, what + ", onto coverage");
                    }
                }
            }
        });
    }
}

// A writer of the graphic: what it does before the first copy (taking a pointer, say), then the write itself, and
// what the write makes of the sprite's pixels.
struct Writer {
    std::string name;
    std::function<void(KeyRunsTest&, std::int32_t code)> before;
    std::function<void(KeyRunsTest&, std::int32_t code, Sprite& pixels)> write;
};

class KeyRunWriters : public KeyRunsTest {
public:
    using KeyRunsTest::services;
    std::uint32_t buffer = 0;  // what map_get_buffer gave
    Bitmap* looked_up = nullptr;
    void SetUp() override {
        KeyRunsTest::SetUp();
        start(32);
    }
    Bitmap* slot_bitmap(std::int32_t code) { return services().map_slot_get(0, code)->bitmap; }
    std::int32_t script(const char* name, auto... arguments) { return host->call(name, arguments...); }
    void draw_onto(std::int32_t source, std::int32_t target, std::int32_t x, std::int32_t y) {
        draw(source, x, y, target);
    }
    Bitmap* made(std::int32_t code, std::int32_t w, std::int32_t h, std::uint32_t value) {
        return graphic(code, w, h, value);
    }
};

// (0, 0) is a key pixel of the pattern and (5, 1) a drawn one: a writer that leaves runs behind shows either.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> table{
        {"map_put_pixel",
         {},
         [](KeyRunsTest& t, std::int32_t code, Sprite& s) {
             auto& w = static_cast<KeyRunWriters&>(t);
             EXPECT_EQ(w.script("map_put_pixel", 0, code, 0, 0, 0x123456), 1);
             EXPECT_EQ(w.script("map_put_pixel", 0, code, 5, 1, 0), 1);
             s.at(0, 0) = 0x123456;
             s.at(5, 1) = 0;
         }},
        {"map_clear",
         {},
         [](KeyRunsTest& t, std::int32_t code, Sprite& s) {
             EXPECT_EQ(static_cast<KeyRunWriters&>(t).script("map_clear", 0, code, 0x445566), 1);
             for (std::uint32_t& p : s.pixels) p = 0x445566;
         }},
        {"map_set_color",
         {},
         [](KeyRunsTest& t, std::int32_t code, Sprite& s) {
             EXPECT_EQ(static_cast<KeyRunWriters&>(t).script("map_set_color", 0, code, 0, 0x778899), 1);
             for (std::uint32_t& p : s.pixels) p = p == 0 ? 0x778899 : p;
         }},
        {"a blit onto it",
         {},
         [](KeyRunsTest& t, std::int32_t code, Sprite& s) {
             auto& w = static_cast<KeyRunWriters&>(t);
             const std::int32_t made = w.services().primary_free_code_find(0);
             w.made(made, 2, 2, 0x00ABCDEF);
             w.draw_onto(made, code, 0, 0);
             for (std::int32_t y = 0; y < 2; ++y) {
                 for (std::int32_t x = 0; x < 2; ++x) s.at(x, y) = 0x00ABCDEF;
             }
         }},
        {"ground_copy into it",
         {},
         [](KeyRunsTest& t, std::int32_t code, Sprite& s) {
             auto& w = static_cast<KeyRunWriters&>(t);
             constexpr std::uint32_t copied = 0x00C0FFEE;
             w.services().bitmap_clear(w.services().ground, copied, 0);
             EXPECT_EQ(w.script("ground_copy", 0, 0, code, 0, 0, 2, 2), 1);
             for (std::int32_t y = 0; y < 2; ++y) {
                 for (std::int32_t x = 0; x < 2; ++x) s.at(x, y) = copied;
             }
         }},
        {"map_get_buffer, then the game program's write",
         [](KeyRunsTest& t, std::int32_t code) {
             auto& w = static_cast<KeyRunWriters&>(t);
             w.buffer = static_cast<std::uint32_t>(w.script("map_get_buffer", 0, code));
             EXPECT_NE(w.buffer, 0u);
         },
         [](KeyRunsTest& t, std::int32_t, Sprite& s) {
             auto* p =
                 reinterpret_cast<std::uint32_t*>(static_cast<std::uintptr_t>(static_cast<KeyRunWriters&>(t).buffer));
             p[0] = 0x13579B;
             p[s.width + 5] = 0;
             s.at(0, 0) = 0x13579B;
             s.at(5, 1) = 0;
         }},
        {"a service lookup, then a write through the bitmap",
         [](KeyRunsTest& t, std::int32_t code) {
             auto& w = static_cast<KeyRunWriters&>(t);
             w.looked_up = w.slot_bitmap(code);
         },
         [](KeyRunsTest& t, std::int32_t, Sprite& s) {
             Bitmap* b = static_cast<KeyRunWriters&>(t).looked_up;
             static_cast<std::uint32_t*>(b->pixels)[0] = 0x2468AC;
             static_cast<std::uint32_t*>(b->pixels)[s.width + 5] = 0;
             s.at(0, 0) = 0x2468AC;
             s.at(5, 1) = 0;
         }},
    };
    return table;
}

TEST_F(KeyRunWriters, EveryWriterLeavesTheNextCopyAsTheRuleHasIt) {
    for (const Writer& writer : writers()) {
        Sprite sprite = pattern(32, 40, 7);
        ASSERT_EQ(sprite.at(0, 0), 0u);
        ASSERT_NE(sprite.at(5, 1), 0u);
        const std::int32_t code = load(sprite);
        ASSERT_GT(code, 0);
        if (writer.before) writer.before(*this, code);
        clear_ground();
        draw(code, 10, 10);
        expect_rule(*services().ground, sprite, 10, 10, writer.name + ", before");
        writer.write(*this, code, sprite);
        clear_ground();
        draw(code, 10, 10);
        expect_rule(*services().ground, sprite, 10, 10, writer.name + ", after");
        EXPECT_EQ(host->call("map_unload", code), 1);
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
