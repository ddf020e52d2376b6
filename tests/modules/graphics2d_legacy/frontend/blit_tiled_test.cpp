// blit_tiled through the host: the pattern's phase, the box it fills, the requests it refuses, which member each
// composite row takes, and a sweep of the fill against a plain per-pixel reading of it.
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_support.h"
#include "tests/support/vector_targets.h"

namespace qzv::test::graphics2d {
namespace {

constexpr std::int32_t flags_key = 0, flags_nokey = 8;
constexpr std::int32_t fx_advanced = 0x3fffffff;

std::uint32_t numbered_value(std::int32_t x, std::int32_t y) { return static_cast<std::uint32_t>(y << 8 | x) + 1; }

std::vector<std::uint32_t> pixels_of(const Bitmap& b) {
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < b.height; ++y) {
        for (std::int32_t x = 0; x < b.width; ++x) out.push_back(read_pixel(b, x, y));
    }
    return out;
}

// Where two pictures of the same bitmap first differ, or "" when they agree.
std::string first_difference(const Bitmap& b, const std::vector<std::uint32_t>& got,
                             const std::vector<std::uint32_t>& want) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return "at (" + std::to_string(i % static_cast<std::size_t>(b.width)) + ", " +
                   std::to_string(i / static_cast<std::size_t>(b.width)) + "): " + std::to_string(got[i]) +
                   " instead of " + std::to_string(want[i]);
        }
    }
    return "";
}

std::uint32_t m(std::uint32_t x, std::uint32_t y) { return x * y / 255; }
std::uint32_t dv(std::uint32_t x, std::uint32_t v) { return v == 0 || 255 * x / v > 255 ? 0 : 255 * x / v; }
std::uint32_t ch(std::uint32_t p, int shift) { return p >> shift & 255; }

std::uint32_t mix32(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const double step = (static_cast<double>(ch(s, shift)) - ch(d, shift)) * a / 256.0;
        out |= static_cast<std::uint32_t>(static_cast<std::int32_t>(ch(d, shift)) +
                                          static_cast<std::int32_t>(std::floor(step)))
               << shift;
    }
    return out;
}

std::uint32_t lay_over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    const std::uint32_t da = d >> 24, na = a + da - m(da, a);
    std::uint32_t out = na << 24;
    for (int shift : {0, 8, 16}) out |= dv(m(ch(s, shift), a) + m(m(ch(d, shift), da), 255 - a), na) << shift;
    return out;
}

// A cell of the solid fill: what chooses its rule. The MMX driver's own member, a 16-bit fill without key below
// alpha 255, floors its step by 256.
struct SolidCell {
    std::int32_t depth;
    bool key;
    std::uint32_t alpha;
    bool source_alpha, destination_alpha;
    bool floored = false;
};

// What destination pixel d becomes under source pixel s in a solid fill: the key skips 0, a translucent blit
// weighs the source, a source with coverage weighs itself and tests no key.
std::uint32_t solid(const SolidCell& c, std::uint32_t s, std::uint32_t d) {
    const std::uint32_t A = c.alpha, sa = s >> 24, da = d >> 24;
    if (c.source_alpha) {
        const std::uint32_t w = A == 255 ? sa : m(A, sa);
        if (!c.destination_alpha) {
            if (A == 255 ? sa == 0 : w == 0) return d;
            return A == 255 && sa == 255 ? s : mix32(s, d, w);
        }
        if (sa == 0) return d;
        if (A == 255) return sa == 255 || da == 0 ? s : lay_over(s, d, sa);
        return da == 0 ? (s & 0xFFFFFF) | w << 24 : lay_over(s, d, w);
    }
    if (c.key && s == 0) return d;
    if (c.depth == 8 || A == 255) return c.destination_alpha ? s | 0xFF000000u : s;
    if (c.depth == 16) {
        const auto f = [&](int shift, std::uint32_t mask) {
            const auto sc = static_cast<std::int32_t>(s >> shift & mask),
                       dc = static_cast<std::int32_t>(d >> shift & mask);
            const auto step = c.floored
                                  ? static_cast<std::int32_t>(std::floor((sc - dc) * static_cast<double>(A) / 256))
                                  : static_cast<std::int32_t>(A) * (sc - dc) / 255;
            return static_cast<std::uint32_t>(dc + step) << shift;
        };
        return f(11, 31) | f(5, 63) | f(0, 31);
    }
    if (!c.destination_alpha) return mix32(s, d, A);
    return da == 0 ? s | A << 24 : lay_over(s, d, A);
}

std::int64_t floor_mod(std::int64_t v, std::int64_t side) { return ((v % side) + side) % side; }

// Pixels of every kind: the key, opaque and transparent alpha bytes, and anything else.
void scramble(Bitmap& b, std::mt19937& random) {
    for (std::int32_t y = 0; y < b.height; ++y) {
        for (std::int32_t x = 0; x < b.width; ++x) {
            std::uint32_t v = random();
            if (b.depth == 32) {
                const std::uint32_t alphas[] = {0, 255, v >> 24, v >> 24};
                v = (v & 0xFFFFFF) | alphas[random() % 4] << 24;
            }
            write_pixel(b, x, y, random() % 5 == 0 ? 0 : v);
        }
    }
}

class BlitTiledTest : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        ASSERT_EQ(host->call("mode_set", 320, 200, 32, mode_donotfade), 1);
        services().bitmap_clear(services().ground, 0, 0);
    }

    // A w x h graphic of library 0 whose pixel (x, y) is numbered_value(x, y): every pixel its own, none the key.
    Bitmap* numbered(std::int32_t code, std::int32_t w, std::int32_t h) {
        Bitmap* b = graphic(code, w, h);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) write_pixel(*b, x, y, numbered_value(x, y));
        }
        return b;
    }

    Bitmap* bitmap(std::int32_t w, std::int32_t h, std::int32_t depth) {
        return services().bitmap_new(bitmap_type, w, h, depth, 1);
    }

    RenderRecord record(Bitmap* source, std::int32_t x, std::int32_t y, std::int32_t flags = flags_nokey) {
        RenderRecord r{};
        r.entity.asset.source.fnt = r.entity.asset.target.fnt = -1;
        r.entity.visibility.visible = 1;
        r.entity.visibility.region = -1;
        r.entity.transform.set.anchor = 0;
        r.entity.transform.set.flags = flags;
        r.entity.transform.set.tiled = 1;
        r.entity.transform.position = {x, y, 0};
        r.entity.fx.alpha = 255;
        r.source = source;
        r.destination = services().ground;
        r.drawn_box = {-1, -1, -1, -1};
        return r;
    }

    static void own_clip(RenderRecord& r, RegionBox box) {
        r.entity.visibility.region = 0;
        r.own_clip = 1;
        r.own_clip_box = box;
    }

    std::uint32_t ground_at(std::int32_t x, std::int32_t y) { return read_pixel(*services().ground, x, y); }
};

// A destination pixel and the source pixel that it must show.
struct Shows {
    std::int32_t x, y, sx, sy;
};

TEST_F(BlitTiledTest, ThePhaseComesFromThePositionAndTheBoxCorner) {
    constexpr RegionBox whole{0, 319, 0, 199};
    struct Case {
        const char* what;
        std::int32_t w, h, x, y, anchor;
        RegionBox box;
        std::vector<Shows> shows;
    };
    const Case cases[] = {
        {"the origin", 16, 16, 0, 0, 0, whole, {{0, 0, 0, 0}, {15, 15, 15, 15}, {16, 0, 0, 0}, {319, 199, 15, 7}}},
        // The pattern moves left as x grows; the first segment is 11 pixels.
        {"x 5", 16, 16, 5, 0, 0, whole, {{0, 0, 5, 0}, {10, 0, 15, 0}, {11, 0, 0, 0}, {27, 3, 0, 3}}},
        {"x -1", 16, 16, -1, 0, 0, whole, {{0, 0, 15, 0}, {1, 0, 0, 0}}},
        // A box reaching past an edge keeps the pattern laid from its own corner.
        {"a box from x -10", 16, 16, 0, 0, 0, {-10, 100, 0, 50}, {{0, 0, 10, 0}, {5, 1, 15, 1}, {6, 1, 0, 1}}},
        {"a box from y -3", 16, 16, 0, 0, 0, {0, 50, -3, 50}, {{0, 0, 0, 3}, {0, 12, 0, 15}}},
        {"a box inside", 16, 16, 0, 0, 0, {37, 80, 21, 60}, {{37, 21, 0, 0}, {53, 37, 0, 0}}},
        {"the centre anchor", 16, 16, 0, 0, 4, whole, {{0, 0, 8, 8}, {8, 8, 0, 0}}},
        {"odd sizes", 7, 5, 3, 9, 0, whole, {{0, 0, 3, 4}, {4, 1, 0, 0}, {319, 199, 0, 3}}},
    };
    for (const Case& c : cases) {
        services().bitmap_clear(services().ground, 0, 0);
        RenderRecord r = record(numbered(1000, c.w, c.h), c.x, c.y);
        r.entity.transform.set.anchor = c.anchor;
        own_clip(r, c.box);
        ASSERT_EQ(services().blit_tiled(&r), 1) << c.what;
        for (const Shows& s : c.shows) {
            EXPECT_EQ(ground_at(s.x, s.y), numbered_value(s.sx, s.sy)) << c.what << " at " << s.x << ", " << s.y;
        }
    }
}

TEST_F(BlitTiledTest, HostileValuesStayInsideBothBitmaps) {
    struct Case {
        const char* what;
        std::int32_t x, y, anchor;
        ControlPoint centre;
        bool boxed;
        RegionBox box;
        std::int32_t sx, sy;  // shown at (0, 0)
    };
    const Case cases[] = {
        {"INT_MIN positions", INT_MIN, INT_MIN, 0, {}, false, {}, 5, 2},
        {"INT_MAX minus a point at INT_MIN", INT_MAX, INT_MAX, -1, {INT_MIN, INT_MIN, 1}, false, {}, 3, 0},
        {"INT_MIN minus a point at INT_MAX", INT_MIN, INT_MIN, -1, {INT_MAX, INT_MAX, 1}, false, {}, 4, 0},
        {"a box over the whole int range", 0, 0, 0, {}, true, {INT_MIN, INT_MAX, INT_MIN, INT_MAX}, 2, 3},
    };
    for (const Case& c : cases) {
        services().bitmap_clear(services().ground, 0, 0);
        Bitmap* s = numbered(1000, 7, 5);
        s->control_points[0] = c.centre;
        RenderRecord r = record(s, c.x, c.y);
        r.entity.transform.set.anchor = c.anchor;
        if (c.boxed) own_clip(r, c.box);
        ASSERT_EQ(services().blit_tiled(&r), 1) << c.what;
        EXPECT_EQ(ground_at(0, 0), numbered_value(c.sx, c.sy)) << c.what;
        EXPECT_EQ(ground_at(319, 199), numbered_value((c.sx + 319) % 7, (c.sy + 199) % 5)) << c.what;
        EXPECT_EQ(r.drawn_box.x0, 0) << c.what;
        EXPECT_EQ(r.drawn_box.x1, 319) << c.what;
        EXPECT_EQ(r.drawn_box.y1, 199) << c.what;
    }
}

TEST_F(BlitTiledTest, TheAnchorOverrideIsTakenOnce) {
    Bitmap* s = numbered(1000, 8, 8);
    s->anchor_override = 1;
    s->anchor_x = 3;
    s->anchor_y = 1;
    RenderRecord r = record(s, 0, 0);
    ASSERT_EQ(services().blit_tiled(&r), 1);
    EXPECT_EQ(ground_at(0, 0), numbered_value(5, 7));
    EXPECT_EQ(s->anchor_override, 0);
    ASSERT_EQ(services().blit_tiled(&r), 1);
    EXPECT_EQ(ground_at(0, 0), numbered_value(0, 0));
}

TEST_F(BlitTiledTest, TheDrawnBoxIsTheBoxFilledAndTheOwnerIsNotTold) {
    Bitmap* s = numbered(1000, 3, 3);
    const ProcessId p = host->spawn(1);
    auto& words = reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(p))->host;
    words.drawn_x0 = words.drawn_y0 = words.drawn_x1 = words.drawn_y1 = 77;
    struct Case {
        RegionBox box, drawn;
    };
    const Case cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{300, 400, 190, 250}, {300, 319, 190, 199}},
        {{-5, 0, -5, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RenderRecord r = record(s, 0, 0);
        r.owner_process = p;
        own_clip(r, c.box);
        ASSERT_EQ(services().blit_tiled(&r), 1);
        EXPECT_EQ(r.drawn, 1);
        EXPECT_EQ(r.drawn_box.x0, c.drawn.x0);
        EXPECT_EQ(r.drawn_box.x1, c.drawn.x1);
        EXPECT_EQ(r.drawn_box.y0, c.drawn.y0);
        EXPECT_EQ(r.drawn_box.y1, c.drawn.y1);
    }
    EXPECT_EQ(ground_at(9, 30), 0u);
    EXPECT_EQ(ground_at(21, 30), 0u);
    EXPECT_EQ(words.drawn_x0, 77);
    EXPECT_EQ(words.drawn_y1, 77);
}

TEST_F(BlitTiledTest, RefusedAndSilentRequests) {
    Bitmap* s = numbered(1000, 4, 4);
    Bitmap* shallow = bitmap(4, 4, 16);
    struct Case {
        const char* what;
        void (*change)(RenderRecord&, Bitmap*);
        std::int32_t drawn_after;  // 0 refused; 1 the flag left as it was
    };
    const Case cases[] = {
        {"flags 1, a mirror", [](RenderRecord& r, Bitmap*) { r.entity.transform.set.flags = 1; }, 0},
        {"flags 2", [](RenderRecord& r, Bitmap*) { r.entity.transform.set.flags = 2; }, 0},
        {"flags 4, transparency", [](RenderRecord& r, Bitmap*) { r.entity.transform.set.flags = 4; }, 0},
        {"flags 9", [](RenderRecord& r, Bitmap*) { r.entity.transform.set.flags = 9; }, 0},
        {"flags 12", [](RenderRecord& r, Bitmap*) { r.entity.transform.set.flags = 12; }, 0},
        {"flags 4 with an undefined region",
         [](RenderRecord& r, Bitmap*) {
             r.entity.transform.set.flags = 4;
             r.entity.visibility.region = 7;
         },
         0},
        {"alpha 0", [](RenderRecord& r, Bitmap*) { r.entity.fx.alpha = 0; }, 0},
        {"mode dst", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 2; }, 0},
        {"mode 1015", [](RenderRecord& r, Bitmap*) { r.entity.fx.mode = 1015; }, 0},
        {"a source of another depth", [](RenderRecord& r, Bitmap* b) { r.source = b; }, 0},
        {"a box right of it",
         [](RenderRecord& r, Bitmap*) {
             own_clip(r, {400, 500, 0, 10});
         },
         0},
        {"a box below it",
         [](RenderRecord& r, Bitmap*) {
             own_clip(r, {0, 10, 200, 200});
         },
         0},
        {"a box inside out",
         [](RenderRecord& r, Bitmap*) {
             own_clip(r, {20, 10, 0, 10});
         },
         0},
        {"an undefined region", [](RenderRecord& r, Bitmap*) { r.entity.visibility.region = 7; }, 1},
        {"no source", [](RenderRecord& r, Bitmap*) { r.source = nullptr; }, 1},
        {"no destination", [](RenderRecord& r, Bitmap*) { r.destination = nullptr; }, 1},
    };
    for (const Case& c : cases) {
        RenderRecord r = record(s, 0, 0);
        r.drawn = 1;
        c.change(r, shallow);
        EXPECT_EQ(services().blit_tiled(&r), 0) << c.what;
        EXPECT_EQ(r.drawn, c.drawn_after) << c.what;
    }
    EXPECT_EQ(services().blit_tiled(nullptr), 0);
    EXPECT_EQ(ground_at(0, 0), 0u);
}

TEST_F(BlitTiledTest, TheKeyColumnAndAOnePixelSource) {
    Bitmap* s = numbered(1000, 2, 1);
    write_pixel(*s, 1, 0, 0);
    services().bitmap_clear(services().ground, 0x123456, 0);
    RenderRecord r = record(s, 0, 0, flags_key);
    ASSERT_EQ(services().blit_tiled(&r), 1);
    EXPECT_EQ(ground_at(0, 0), numbered_value(0, 0));
    EXPECT_EQ(ground_at(1, 0), 0x123456u);
    r.entity.transform.set.flags = flags_nokey;
    ASSERT_EQ(services().blit_tiled(&r), 1);
    EXPECT_EQ(ground_at(1, 0), 0u);

    services().bitmap_clear(services().ground, 0, 0);
    Bitmap* dot = graphic(1001, 1, 1, 0xABCDEF);
    RenderRecord one = record(dot, 9, 9);
    own_clip(one, {5, 9, 6, 8});
    ASSERT_EQ(services().blit_tiled(&one), 1);
    for (std::int32_t y = 5; y <= 9; ++y) {
        for (std::int32_t x = 4; x <= 10; ++x) {
            const bool inside = x >= 5 && x <= 9 && y >= 6 && y <= 8;
            EXPECT_EQ(ground_at(x, y), inside ? 0xABCDEFu : 0u) << x << ", " << y;
        }
    }
    services().bitmap_clear(dot, 0, 0);
    services().bitmap_clear(services().ground, 0x123456, 0);
    one.entity.transform.set.flags = flags_key;
    ASSERT_EQ(services().blit_tiled(&one), 1);
    EXPECT_EQ(ground_at(7, 7), 0x123456u);
}

TEST_F(BlitTiledTest, ABitmapTiledOntoItselfGoesInWalkOrder) {
    constexpr std::int32_t w = 40;  // wide enough for whole vectors
    Bitmap* b = bitmap(w, 4, 32);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < w; ++x) write_pixel(*b, x, y, numbered_value(x, y));
    }
    // Row 0 shifted right by one: column 0 takes the last column first, and every later pixel reads its left
    // neighbour's new value.
    RenderRecord r = record(b, w - 1, 0);
    r.destination = b;
    own_clip(r, {0, w - 1, 0, 0});
    ASSERT_EQ(services().blit_tiled(&r), 1);
    for (std::int32_t x = 0; x < w; ++x) EXPECT_EQ(read_pixel(*b, x, 0), numbered_value(w - 1, 0)) << x;
    // Rows 1 .. 3 from the rows above them, each read after it was written.
    r.entity.transform.position = {0, 0, 0};
    own_clip(r, {0, w - 1, 1, 3});
    ASSERT_EQ(services().blit_tiled(&r), 1);
    for (std::int32_t y = 1; y < 4; ++y) EXPECT_EQ(read_pixel(*b, 3, y), numbered_value(w - 1, 0)) << y;
}

TEST_F(BlitTiledTest, AProcessMarkedTiledFillsTheScreenWithTheFrame) {
    numbered(1000, 4, 4);
    const ProcessId p = host->spawn(1);
    host->local<std::int32_t>(p, "render.asset.source.graph") = 1000;
    host->local<std::int32_t>(p, "render.transform.set.anchor") = 0;
    host->local<std::int32_t>(p, "render.transform.set.tiled") = 1;
    host->local<std::int32_t>(p, "render.transform.set.flags") = flags_nokey;
    host->local<std::int32_t>(p, "render.transform.position.x") = 1;
    host->local<std::int32_t>(p, "render.transform.position.y") = 2;
    host->global<std::int32_t>("restore_type") = -1;
    host->frame();
    const Bitmap& screen = *services().screen;
    EXPECT_EQ(read_pixel(screen, 0, 0), numbered_value(1, 2));
    EXPECT_EQ(read_pixel(screen, 319, 199), numbered_value(0, 1));
}

TEST_F(BlitTiledTest, SrcWithoutKeyAtFullAlphaIsTheSolidCopy) {
    Bitmap* src = bitmap(2, 1, 32);
    Bitmap* dst = bitmap(2, 1, 32);
    write_pixel(*src, 0, 0, 0x00112233);
    dst->has_alpha = 1;
    RenderRecord r = record(src, 0, 0, flags_nokey);
    r.destination = dst;
    r.entity.fx.mode = 1;
    ASSERT_EQ(services().blit_tiled(&r), 1);
    EXPECT_EQ(read_pixel(*dst, 0, 0), 0xFF112233u);
    EXPECT_EQ(read_pixel(*dst, 1, 0), 0xFF000000u);  // the source's 0 lands opaque
}

TEST_F(BlitTiledTest, TheKeyCellsOfTheCompositeRowsTakeTheirOwnRules) {
    Bitmap* src = bitmap(2, 1, 32);
    write_pixel(*src, 0, 0, 0xFF102030);
    struct Case {
        const char* what;
        std::int32_t mode;
        std::uint32_t first, second;  // over a destination of 0x00405060 without coverage
    };
    const Case cases[] = {
        {"dstout clears under the source", 8, 0, 0x00405060},
        {"dstin clears where the source is not", 6, 0x00405060, 0},
        {"clear clears everything", 11, 0, 0},
        {"srcatop draws over what is there", 9, 0xFF102030, 0x00405060},
    };
    for (const Case& c : cases) {
        Bitmap* dst = bitmap(2, 1, 32);
        services().bitmap_clear(dst, 0x00405060, 0);
        RenderRecord r = record(src, 0, 0, flags_key);
        r.destination = dst;
        r.entity.fx.mode = c.mode;
        ASSERT_EQ(services().blit_tiled(&r), 1) << c.what;
        EXPECT_EQ(read_pixel(*dst, 0, 0), c.first) << c.what;
        EXPECT_EQ(read_pixel(*dst, 1, 0), c.second) << c.what;
        services().bitmap_destroy(dst);
    }
}

// A place of the pattern: the source's size, the position, and the own clip box if any.
struct Layout {
    std::int32_t w, h, x, y;
    bool boxed;
    RegionBox box;
};

// On a 131 x 13 destination, past each edge, one pixel wide or high, around the narrow-source run, and larger.
const Layout layouts[] = {
    {1, 1, 0, 0, false, {}},
    {3, 2, 1, -1, true, {-5, 20, -3, 9}},
    {5, 7, -13, 22, true, {4, 200, 2, 12}},
    {17, 3, 5, 1, true, {0, 0, 0, 12}},
    {2, 9, -1, -1, true, {3, 38, 6, 6}},
    {13, 1, INT_MIN, INT_MAX, true, {-100, 100, -100, 100}},
    {63, 4, 7, 0, false, {}},
    {64, 3, 0, 2, false, {}},
    {65, 2, -64, 1, false, {}},
    {70, 5, 69, 4, false, {}},
    {200, 20, 150, 3, false, {}},
};

// The rows that draw as fx_solid in a tiled fill, with their key column: solid and srcover in both, the other
// composites without key, and src without key where the blit has no alpha below 255.
struct SolidRow {
    std::int32_t mode, flags;
};
const SolidRow solid_rows[] = {{0, flags_key},   {0, flags_nokey}, {3, flags_key},   {3, flags_nokey},
                               {1, flags_nokey}, {7, flags_nokey}, {12, flags_nokey}};

// Whether the source's and the destination's alpha bytes are coverage: at 32 bits each way, else neither.
struct Coverage {
    bool source, destination;
};
std::vector<Coverage> coverages(std::int32_t depth) {
    if (depth != 32) return {{false, false}};
    return {{false, false}, {true, false}, {false, true}, {true, true}};
}

std::string describe(std::int32_t depth, Coverage c, std::int32_t alpha, std::int32_t mode, std::int32_t flags) {
    return "depth " + std::to_string(depth) + " source alpha " + std::to_string(c.source) + " destination alpha " +
           std::to_string(c.destination) + " alpha " + std::to_string(alpha) + " mode " + std::to_string(mode) +
           " flags " + std::to_string(flags);
}

class TiledSweep : public BlitTiledTest {
protected:
    std::mt19937 random{7};

    // A tint record in script memory, made once.
    std::uint32_t tint_address() {
        if (tint_ == 0) {
            tint_ = host->allocate(sizeof(TintFx));
            *reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_)) = {0, 0x00C08040, 150};
        }
        return tint_;
    }
    std::uint32_t tint_ = 0;

    // Every solid cell at every depth, on the vector target chosen now, under the plain or the MMX driver.
    void every_solid_cell(bool mmx);

    Bitmap* scrambled(std::int32_t w, std::int32_t h, std::int32_t depth, bool coverage) {
        Bitmap* b = bitmap(w, h, depth);
        scramble(*b, random);
        b->has_alpha = coverage ? 1 : 0;
        return b;
    }

    // One fill of a 131 x 13 destination against the plain reading: destination pixel (c, r) of the clip box
    // shows source pixel ((px + c - bx) mod W, (py + r - by) mod H), and the rest stays.
    void expect_solid_fill(const SolidCell& cell, Coverage coverage, std::int32_t alpha, const SolidRow& row,
                           const Layout& l, const std::string& what) {
        Bitmap* src = scrambled(l.w, l.h, cell.depth, coverage.source);
        Bitmap* dst = scrambled(131, 13, cell.depth, coverage.destination);
        RenderRecord r = record(src, l.x, l.y, row.flags);
        r.destination = dst;
        r.entity.fx.mode = row.mode;
        r.entity.fx.alpha = alpha;
        if (l.boxed) own_clip(r, l.box);
        std::vector<std::uint32_t> want = pixels_of(*dst);
        ASSERT_EQ(services().blit_tiled(&r), 1) << what;
        const RegionBox box = l.boxed ? l.box : RegionBox{0, 130, 0, 12};
        for (std::int32_t y = std::max(box.y0, 0); y <= std::min(box.y1, 12); ++y) {
            for (std::int32_t x = std::max(box.x0, 0); x <= std::min(box.x1, 130); ++x) {
                const auto sx = static_cast<std::int32_t>(floor_mod(std::int64_t{l.x} + x - box.x0, l.w));
                const auto sy = static_cast<std::int32_t>(floor_mod(std::int64_t{l.y} + y - box.y0, l.h));
                std::uint32_t& d = want[static_cast<std::size_t>(y) * 131 + x];
                d = solid(cell, read_pixel(*src, sx, sy), d);
            }
        }
        EXPECT_EQ(first_difference(*dst, pixels_of(*dst), want), "") << what << " source " << l.w << " x " << l.h;
        services().bitmap_destroy(src);
        services().bitmap_destroy(dst);
    }

    // A 9 x 4 tile in a 9 x 4 box laid from the box's corner, and the same source drawn there by blit_rect.
    void expect_as_rectangle(std::int32_t depth, Coverage coverage, std::int32_t alpha, std::int32_t mode,
                             std::int32_t flags) {
        const std::string what = describe(depth, coverage, alpha, mode, flags);
        Bitmap* src = scrambled(9, 4, depth, coverage.source);
        Bitmap* tiled = scrambled(23, 7, depth, coverage.destination);
        Bitmap* rect = bitmap(23, 7, depth);
        rect->has_alpha = tiled->has_alpha;
        for (std::int32_t y = 0; y < 7; ++y) {
            for (std::int32_t x = 0; x < 23; ++x) write_pixel(*rect, x, y, read_pixel(*tiled, x, y));
        }
        RenderRecord t = record(src, 0, 0, flags);
        RenderRecord p = record(src, 3, 2, flags);
        t.destination = tiled;
        p.destination = rect;
        for (RenderRecord* r : {&t, &p}) {
            r->entity.fx.mode = mode;
            r->entity.fx.alpha = alpha;
            if (mode == fx_advanced) r->entity.fx.fxref = script_ptr<void>::from_address(tint_address());
            own_clip(*r, {3, 11, 2, 5});
        }
        EXPECT_EQ(services().blit_tiled(&t), 1) << what;
        EXPECT_EQ(services().blit_rect(&p), 1) << what;
        EXPECT_EQ(first_difference(*tiled, pixels_of(*tiled), pixels_of(*rect)), "") << what;
        for (Bitmap* b : {src, tiled, rect}) services().bitmap_destroy(b);
    }
};

TEST_F(TiledSweep, EverySolidCellMatchesAPlainPerPixelReading) {
    on_each_vector_target([&] {
        for (const std::int32_t driver : {renderer_driver_software, renderer_driver_simd}) {
            ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
            every_solid_cell(driver == renderer_driver_simd);
        }
    });
}

void TiledSweep::every_solid_cell(bool mmx) {
    for (const std::int32_t depth : {8, 16, 32}) {
        for (const Coverage coverage : coverages(depth)) {
            for (const std::int32_t alpha : {255, 77}) {
                for (const SolidRow& row : solid_rows) {
                    // src draws itself from a source with coverage and at a blit alpha below 255
                    if (row.mode == 1 && (coverage.source || (depth != 8 && alpha != 255))) continue;
                    // 8 bits have no blit alpha
                    const auto weight = static_cast<std::uint32_t>(depth == 8 ? 255 : alpha);
                    const bool key = row.flags == flags_key;
                    const SolidCell cell{depth,
                                         key,
                                         weight,
                                         coverage.source,
                                         coverage.destination,
                                         mmx && depth == 16 && !key && alpha < 255};
                    const std::string what =
                        describe(depth, coverage, alpha, row.mode, row.flags) + (mmx ? " mmx" : " plain");
                    for (const Layout& l : layouts) expect_solid_fill(cell, coverage, alpha, row, l, what);
                }
            }
        }
    }
}

// The blend modes that a depth takes: fx_solid and the composites, and at 16 and 32 bits the blends, the inverts
// and scales, and the tint.
std::vector<std::int32_t> modes_of(std::int32_t depth) {
    std::vector<std::int32_t> modes;
    for (std::int32_t m = 0; m <= (depth == 8 ? 12 : 23); ++m) modes.push_back(m);
    if (depth == 8) return modes;
    for (std::int32_t m = 1001; m <= 1014; ++m) modes.push_back(m);
    modes.push_back(fx_advanced);
    return modes;
}

// Under the plain driver the tiled cells take the rectangle's members, a source with coverage in every composite
// row too; only src without key where no blit alpha applies differs (the solid copy above). The MMX driver's tiles
// and rectangles have members of their own in other cells.
TEST_F(TiledSweep, ATileAsLargeAsItsBoxDrawsWhatTheRectangleDraws) {
    ASSERT_EQ(host->call("mode_set_renderer", renderer_driver_software), 1);
    for (const std::int32_t depth : {8, 16, 32}) {
        for (const Coverage coverage : coverages(depth)) {
            for (const std::int32_t alpha : {255, 100}) {
                for (const std::int32_t mode : modes_of(depth)) {
                    for (const std::int32_t flags : {flags_key, flags_nokey}) {
                        const bool solid_src =
                            mode == 1 && flags == flags_nokey && !coverage.source && (depth == 8 || alpha == 255);
                        if (mode != 2 && !solid_src) expect_as_rectangle(depth, coverage, alpha, mode, flags);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
