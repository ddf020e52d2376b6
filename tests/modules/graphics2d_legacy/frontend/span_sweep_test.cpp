// Every span front-end over many transforms, and every blend cell through each of them, against a plain reading of
// the span rules written here: for each destination row, the run that the rules give and the source pixel that
// each of its pixels reads. The pixels are then blended by a one-row block blit of the pixels read, whose rules
// are the same for every geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "common/render/units.h"
#include "span_support.h"
#include "tests/support/vector_targets.h"
#include "transform_geometry.h"

namespace qzv::test::graphics2d {
namespace {

using qzv::graphics2d::Quad;
using qzv::graphics2d::QuadTransform;
using namespace qzv::graphics2d;  // the quad builders

// The mode whose settings come from a TintFx; every_cell points fx.fxref at one for this mode and
// leaves it unset for the rest.
constexpr std::int32_t fx_advanced = 0x3fffffff;
// blend_row tests for this mode because its keyless form treats a source pixel of 0 differently in
// a span than in a block.
constexpr std::int32_t fx_blend_add = 13;

// The enumerators' values index name_of's names and the slots in front(), so a new or moved one
// has to change both tables and the fronts list in step.
enum class Front { scaled, scaled_sheared, rotated, rotated_scaled, affine };
constexpr std::array<Front, 5> fronts = {Front::scaled, Front::scaled_sheared, Front::rotated, Front::rotated_scaled,
                                         Front::affine};
const char* name_of(Front f) {
    constexpr std::array<const char*, 5> names = {"scaled", "scaled_sheared", "rotated", "rotated_scaled", "affine"};
    return names[static_cast<std::size_t>(f)];
}

// ---- The plain reading ----

struct Row {
    // The row's first destination pixel; from[i] lands on (x + i, y).
    std::int32_t y, x;
    std::vector<std::array<std::int32_t, 2>> from;  // the source pixel of each destination pixel
};
// What a front-end should report and draw. A reading with no rows still counts as drawn, with the
// box that cut() gives; a front-end that should refuse the record is an empty optional instead.
struct Reading {
    RegionBox box;
    std::vector<Row> rows;
};

// Half a destination pixel measured in source pixels: 0.5 at size 100, 0.25 at 200, 2.5 at 20. The
// callers turn a size of 0 away before they get here, since it would divide by zero.
float half(std::int32_t size) { return 50.0f / std::fabs(static_cast<float>(size)); }
// Rounds half away from zero, because the cast drops the fraction: 2.5 gives 3 and -2.5 gives -3.
std::int64_t pixel(float v) { return static_cast<std::int64_t>(v >= 0 ? v + 0.5f : v - 0.5f); }
// To 16.16 fixed point, cut towards zero: 1.5 gives 98304. Steps are cut the same way, so a long
// row drifts by the lost fraction times its length.
std::int64_t fixed(float v) { return static_cast<std::int64_t>(v * 65536.0f); }
// The source column or row under a 16.16 position, held inside the source. Division alone would
// cut towards zero, so negative positions are floored by hand: -1 floors to -1 and is then clamped
// to 0. The side must be at least 1.
std::int32_t source_pixel(std::int64_t position, std::int32_t side) {
    const std::int64_t floor = position >= 0 ? position / 65536 : -((-position + 65535) / 65536);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(floor, 0, side - 1));
}
// Both boxes include their last column and row. Boxes that don't meet give an inverted result,
// such as x0 30 with x1 20, and compare() expects that very box from the front-end.
RegionBox cut(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, const RegionBox& c) {
    return {static_cast<std::int32_t>(std::max<std::int64_t>(x0, c.x0)),
            static_cast<std::int32_t>(std::min<std::int64_t>(x1, c.x1)),
            static_cast<std::int32_t>(std::max<std::int64_t>(y0, c.y0)),
            static_cast<std::int32_t>(std::min<std::int64_t>(y1, c.y1))};
}

// Reads an upright scaled sprite. Columns and rows are independent here, so one source position
// runs along x and another down y, both between the centres of the first and last samples.
std::optional<Reading> read_scaled(const RenderRecord& r, const RegionBox& clip) {
    const RenderEntity::Transform& t = r.entity.transform;
    Bitmap& s = *r.source;
    const std::int32_t flags = t.set.flags & 15;
    if (t.scale.x == 0 || t.scale.y == 0) return std::nullopt;
    const auto q = quad_scale(
        s, {.position = {t.position.x, t.position.y}, .size = t.scale, .anchor = t.set.anchor, .flags = flags});
    // Minimum and maximum keep l <= rr and top <= b whichever way round the two corners come. The
    // mirroring is settled apart from this, by mx and my.
    const std::int64_t l = std::min(pixel(q[0].x), pixel(q[1].x)), rr = std::max(pixel(q[0].x), pixel(q[1].x));
    const std::int64_t top = std::min(pixel(q[0].y), pixel(q[1].y)), b = std::max(pixel(q[0].y), pixel(q[1].y));
    const float hx = half(t.scale.x), hy = half(t.scale.y), w = static_cast<float>(s.width),
                h = static_cast<float>(s.height);
    // When half a step spans the whole source there is no sample to take. A source one pixel wide
    // at scale 37 has hx 1.35 and is refused; at 63 hx is 0.79 and it is drawn.
    if (hx >= w || hy >= h) return std::nullopt;
    // A negative scale and a mirror flag on the same axis cancel out, hence the comparison by
    // inequality.
    const bool mx = (t.scale.x < 0) != ((flags & 1) != 0), my = (t.scale.y < 0) != ((flags & 2) != 0);
    float u0 = mx ? w - hx : hx, u1 = mx ? hx : w - hx, v0 = my ? h - hy : hy, v1 = my ? hy : h - hy;
    // The ends are inclusive, so the range is divided by the number of steps, not of pixels: 7
    // columns at scale 100 go from 0.5 to 6.5 in 6 steps of 1. A single column has no step, and 0
    // avoids the division by zero.
    const float du = rr == l ? 0.0f : (u1 - u0) / static_cast<float>(rr - l);
    const float dv = b == top ? 0.0f : (v1 - v0) / static_cast<float>(b - top);
    std::int64_t xs = l, xe = rr, ys = top, ye = b;
    // Columns cut off on the left still advance the source position, so a clipped sprite shows the
    // same pixels in the same places. A cut on the right or at the bottom just ends the walk
    // sooner.
    if (l < clip.x0) xs = clip.x0, u0 += static_cast<float>(clip.x0 - l) * du;
    if (rr > clip.x1) xe = clip.x1;
    if (top < clip.y0) ys = clip.y0, v0 += static_cast<float>(clip.y0 - top) * dv;
    if (b > clip.y1) ye = clip.y1;
    Reading out{cut(l, rr, top, b, clip), {}};
    // Nothing is left between the side edges, so there are no rows, but the record still counts as
    // drawn. When the clip misses vertically, the loop below simply runs zero times.
    if (xe < xs) return out;
    float v = v0;
    // v is summed in float from row to row, while the columns step in fixed point. Computing v0 +
    // k * dv instead could round differently and pick the neighbouring source row where v sits
    // close to a whole number.
    for (std::int64_t y = ys; y <= ye; ++y, v += dv) {
        Row row{static_cast<std::int32_t>(y), static_cast<std::int32_t>(xs), {}};
        for (std::int64_t i = 0; i <= xe - xs; ++i) {
            row.from.push_back({source_pixel(fixed(u0) + i * fixed(du), s.width),
                                std::clamp(static_cast<std::int32_t>(v), 0, s.height - 1)});
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

// A corner of the quad: the destination pixel it rounds to, and the source position that is read
// there.
struct Corner {
    std::int64_t x, y;
    float u, v;
};
// Where an outline edge crosses one destination row, with the source position at that crossing.
struct EdgePoint {
    std::int64_t x;
    float u, v;
};

// Row k of the edge a -> b, read from a on the left chain and back from b on the right one.
EdgePoint on_edge(const Corner& a, const Corner& b, std::int64_t k, bool right) {
    // A flat edge has no rows to interpolate over, so it gives its far end on the right and its
    // near end on the left. A flat top from x 2 to x 9 thus fills its row from 2 to 9.
    const std::int64_t dy = b.y - a.y;
    if (dy <= 0) return right ? EdgePoint{b.x, b.u, b.v} : EdgePoint{a.x, a.u, a.v};
    const float du = (b.u - a.u) / static_cast<float>(dy), dv = (b.v - a.v) / static_cast<float>(dy);
    // The integer division cuts towards the corner that the edge is measured from, so the side
    // matters. An edge from x 0 to x 3 over 2 rows crosses row 1 at 0 + 3 / 2 = 1 on the left, but
    // at 3 - 3 / 2 = 2 on the right.
    if (!right) {
        return {a.x + (b.x - a.x) * k / dy, a.u + static_cast<float>(k) * du, a.v + static_cast<float>(k) * dv};
    }
    const float back = static_cast<float>(dy - k);
    return {b.x - (b.x - a.x) * (dy - k) / dy, b.u - back * du, b.v - back * dv};
}
// One side of the outline, from the top corner through its neighbour to the opposite corner. The
// neighbour's own row belongs to the upper edge, where k equals dy and gives the neighbour itself.
EdgePoint on_chain(const Corner& top, const Corner& middle, const Corner& opposite, std::int64_t y, bool right) {
    return y <= middle.y ? on_edge(top, middle, y - top.y, right) : on_edge(middle, opposite, y - middle.y, right);
}

// blit_rotated's quads that come out upright: one source row or column per destination row.
Reading read_upright(const std::array<Corner, 4>& c, const RenderEntity::Transform& t, const Bitmap& s,
                     const RegionBox& clip) {
    const std::int64_t l = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), rr = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const std::int64_t top = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), b = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // The centre of the last source column and row. This front-end doesn't scale, so the half
    // pixel is a fixed 0.5.
    const float w = static_cast<float>(s.width) - 0.5f, h = static_cast<float>(s.height) - 0.5f;
    const std::int32_t a = qzv::wrap_angle(t.rotation.z);
    // {along from, along to, down from, down to}, and whether the row runs along the source's y.
    std::array<float, 4> run = {0.5f, w, 0.5f, h};
    bool along_y = false;
    // Around a quarter turn the source's top edge points up, so a destination row walks down one
    // source column, and going down the destination moves from the last source column to the
    // first.
    if (a > 45000 && a < 135000) run = {0.5f, h, w, 0.5f}, along_y = true;
    if (a > 135000 && a < 225000) run = {w, 0.5f, h, 0.5f};
    // Around three quarter turns both directions are the reverse of that.
    if (a >= 225000 && a <= 315000) run = {h, 0.5f, 0.5f, w}, along_y = true;
    // Exactly 45000 and 135000 miss the strict ranges above and read like the band around 270000.
    // A 1 x 1 source gets here at such angles, because its four corners round to the same pixel.
    if (a == 45000 || a == 135000) run = {h, 0.5f, 0.5f, w}, along_y = true;
    // The mirrors act on the destination's axes after the turn, so flag 1 reverses the walk along
    // the row and flag 2 the walk from row to row, whichever source axis those follow.
    if ((t.set.flags & 1) != 0) std::swap(run[0], run[1]);
    if ((t.set.flags & 2) != 0) std::swap(run[2], run[3]);
    const float step = rr == l ? 0.0f : (run[1] - run[0]) / static_cast<float>(rr - l);
    const float down = b == top ? 0.0f : (run[3] - run[2]) / static_cast<float>(b - top);
    float along0 = run[0], across = run[2];
    std::int64_t xs = l, ys = top;
    if (l < clip.x0) xs = clip.x0, along0 += static_cast<float>(clip.x0 - l) * step;
    if (top < clip.y0) ys = clip.y0, across += static_cast<float>(clip.y0 - top) * down;
    const std::int64_t xe = std::min<std::int64_t>(rr, clip.x1), ye = std::min<std::int64_t>(b, clip.y1);
    Reading out{cut(l, rr, top, b, clip), {}};
    if (xe < xs) return out;
    for (std::int64_t y = ys; y <= ye; ++y, across += down) {
        Row row{static_cast<std::int32_t>(y), static_cast<std::int32_t>(xs), {}};
        for (std::int64_t i = 0; i <= xe - xs; ++i) {
            // p moves along the row by a fixed step, while q comes afresh from the float sum in
            // each row. along_y decides which of them is the source's x.
            const std::int64_t p = fixed(along0) + i * fixed(step), q = fixed(across);
            row.from.push_back(along_y ? std::array{source_pixel(q, s.width), source_pixel(p, s.height)}
                                       : std::array{source_pixel(p, s.width), source_pixel(q, s.height)});
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

// Reads the other four front-ends as one outline: the quad's corners are rounded, two chains of
// edges run from the top corner to the opposite one, and each row is interpolated between them
// after clipping.
std::optional<Reading> read_affine(const RenderRecord& r, Front f, const RegionBox& clip) {
    const RenderEntity::Transform& t = r.entity.transform;
    Bitmap& s = *r.source;
    // Which of the record's transforms the front-end takes. The others are passed to the builder
    // as neutral values, so a shear set on a rotated record, for example, must change nothing.
    const bool sized = f != Front::rotated, sheared = f == Front::scaled_sheared || f == Front::affine,
               turned = f != Front::scaled_sheared;
    if (sized && (t.scale.x == 0 || t.scale.y == 0)) return std::nullopt;
    const QuadTransform qt{.position = {t.position.x, t.position.y},
                           .size = sized ? t.scale : IntPair{100, 100},
                           .shear = sheared ? t.shear : IntPair{0, 0},
                           .angle = turned ? t.rotation.z : 0,
                           .order = t.set.order,
                           .anchor = t.set.anchor,
                           .flags = t.set.flags & 15};
    const Quad q = f == Front::scaled_sheared   ? quad_scale_shear(s, qt)
                   : f == Front::rotated        ? quad_rotate(s, qt)
                   : f == Front::rotated_scaled ? quad_rotate_scale(s, qt)
                                                : quad_rotate_scale_shear(s, qt);
    const float hx = sized ? half(t.scale.x) : 0.5f, hy = sized ? half(t.scale.y) : 0.5f;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    if (sized && (hx >= w || hy >= h)) return std::nullopt;
    // The corners stay in the builder's order, top-left, top-right, bottom-left, bottom-right.
    // That makes 3 - i the corner opposite i, which is used below.
    const std::array<Corner, 4> c = {
        Corner{pixel(q[0].x), pixel(q[0].y), hx, hy}, Corner{pixel(q[1].x), pixel(q[1].y), w - hx, hy},
        Corner{pixel(q[2].x), pixel(q[2].y), hx, h - hy}, Corner{pixel(q[3].x), pixel(q[3].y), w - hx, h - hy}};
    // True when the rounded corners form an upright box, either unturned or half turned, or else
    // standing on its side. Small sprites get here at angles that are merely close to a quarter
    // turn, since the test is on whole pixels.
    if (f == Front::rotated && ((c[0].x == c[2].x && c[0].y == c[1].y && c[1].x == c[3].x && c[2].y == c[3].y) ||
                                (c[0].x == c[1].x && c[1].y == c[3].y && c[2].x == c[3].x && c[2].y == c[0].y))) {
        return read_upright(c, t, s, clip);
    }
    // The top corner, and its neighbours on the outline top-left, top-right, bottom-right, bottom-left.
    const std::array<int, 4> outline = {0, 1, 3, 2};
    int top = 0;
    // Of two corners at the same height the left one is the top, so that a flat top edge lies on
    // the right chain, where on_edge returns its far end.
    for (int i = 1; i < 4; ++i) {
        if (c[i].y < c[top].y || (c[i].y == c[top].y && c[i].x < c[top].x)) top = i;
    }
    const int at = static_cast<int>(std::find(outline.begin(), outline.end(), top) - outline.begin());
    // Adding 3 steps back by one without going below zero. With corner 1 on top the left neighbour
    // is 0 and the right one 3; with corner 0 on top they are 2 and 1.
    int left = outline[(at + 3) % 4], right = outline[(at + 1) % 4];
    const int flags = t.set.flags & 15;
    // Each reflection turns the outline's direction over and exchanges the left and right chains;
    // two of them cancel, so just the parity counts. Both mirrors together, or both scales
    // negative, leave the sides as they were.
    int swaps = ((flags & 1) != 0) != ((flags & 2) != 0) ? 1 : 0;
    if (sized && (t.scale.x < 0) != (t.scale.y < 0)) ++swaps;
    // A shear reflects once its two factors multiply to more than 1, but the rule counts it from
    // 0.98: 98 with 100 gives 98 and swaps, 98 with 30 gives 29 and doesn't. The product is taken
    // in 64 bits so that large shears can't overflow.
    if (sheared && std::int64_t{t.shear.x} * t.shear.y / 100 >= 98) ++swaps;
    if (swaps % 2 == 1) std::swap(left, right);
    const Corner &a = c[top], &o = c[3 - top];
    Reading out{cut(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].x, c[1].x, c[2].x, c[3].x}),
                    std::min({c[0].y, c[1].y, c[2].y, c[3].y}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}), clip),
                {}};
    for (std::int64_t y = a.y; y <= o.y; ++y) {
        const EdgePoint pl = on_chain(a, c[left], o, y, false), pr = on_chain(a, c[right], o, y, true);
        if (y < clip.y0 || y > clip.y1) continue;
        std::int64_t xl = pl.x, xr = pr.x;
        float ul = pl.u, vl = pl.v, ur = pr.u, vr = pr.v;
        // Moves the left end to the clip and the source position along with it, in proportion to
        // the width cut off. The second condition keeps a one-pixel row from dividing by zero.
        if (xl < clip.x0 && xr > xl) {
            const float k = static_cast<float>(clip.x0 - xl) / static_cast<float>(xr - xl);
            ul += (ur - ul) * k, vl += (vr - vl) * k, xl = clip.x0;
        }
        // This works on the row as the left cut has left it, so the two steps can't trade places.
        // A row from 0 to 10 with u equal to x and a clip of 2 to 8 first loses 2/10, then 2/8 of
        // the rest, and ends with u from 2 to 8.
        if (xr > clip.x1 && xr > xl) {
            const float k = static_cast<float>(xr - clip.x1) / static_cast<float>(xr - xl);
            ur -= (ur - ul) * k, vr -= (vr - vl) * k, xr = clip.x1;
        }
        // Drops rows whose ends have crossed, also through the cuts above, and one-pixel rows
        // outside the clip, which the cuts leave alone.
        if (xr < xl || xl < clip.x0 || xr > clip.x1) continue;
        const std::int64_t n = xr - xl;
        const std::int64_t sx = fixed(ul), sy = fixed(vl);
        // Both ends of the row are sampled, so n is the number of steps and a single pixel has
        // none. The step is cut to fixed point once and then multiplied, so the row's last pixel
        // may read slightly short of ur and vr.
        const std::int64_t stx = n == 0 ? 0 : fixed((ur - ul) / static_cast<float>(n));
        const std::int64_t sty = n == 0 ? 0 : fixed((vr - vl) / static_cast<float>(n));
        Row row{static_cast<std::int32_t>(y), static_cast<std::int32_t>(xl), {}};
        for (std::int64_t i = 0; i <= n; ++i) {
            row.from.push_back({source_pixel(sx + i * stx, s.width), source_pixel(sy + i * sty, s.height)});
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

// ---- The sweep ----

class SpanSweep : public SpanTest {
protected:
    // Every cell at every depth through every front-end, on the vector target chosen now.
    void every_cell(std::uint32_t tint_address);

    DrawCallback front(Front f) {
        GraphicsServices& s = services();
        // Pointers to members in the order of Front, so that the enumerator's value picks the
        // service to call.
        constexpr std::array<DrawCallback GraphicsServices::*, 5> slots = {
            &GraphicsServices::blit_scaled, &GraphicsServices::blit_scaled_sheared, &GraphicsServices::blit_rotated,
            &GraphicsServices::blit_rotated_scaled, &GraphicsServices::blit_affine};
        return s.*slots[static_cast<std::size_t>(f)];
    }

    // The record's blend drawn through a one-row block: the same rules on the pixels that the reading gives.
    std::int32_t blend_row(const RenderRecord& r, Bitmap& destination, const Row& row, bool scaled) {
        // The row's source pixels side by side, with the depth and alpha setting of the real
        // source, because the blend rules depend on both.
        Bitmap* line = bitmap(static_cast<std::int32_t>(row.from.size()), 1, r.source->depth);
        line->has_alpha = r.source->has_alpha;
        for (std::size_t i = 0; i < row.from.size(); ++i) {
            put(*line, static_cast<std::int32_t>(i), 0, at(*r.source, row.from[i][0], row.from[i][1]));
        }
        RenderRecord b = record(line, &destination, 0, 0);
        b.entity.fx = r.entity.fx;
        // The scaled src member of a source with alpha has no form below alpha 255.
        if (scaled && r.entity.fx.mode == 1 && r.source->has_alpha != 0) b.entity.fx.alpha = 255;
        // The reading has already applied the mirrors, so the two low bits are dropped and just
        // the key choice is kept: 5 becomes 4, while 10 and 15 both become 8.
        const std::int32_t flags = r.entity.transform.set.flags & 15;
        b.entity.transform.set.flags = flags < 4 ? 0 : flags < 8 ? 4 : 8;
        b.entity.transform.block = {1, {0, 0}, {row.x, row.y}, static_cast<std::int32_t>(row.from.size()), 1};
        const std::int32_t drawn = services().blit_block(&b);
        // A span of add without key draws the source 0 too, where the rectangle skips it: on a 32-bit destination
        // without alpha that clears the pixel's alpha byte, and nothing else shows.
        const bool add_nokey = r.entity.fx.mode == fx_blend_add && b.entity.transform.set.flags == 8;
        if (drawn == 1 && add_nokey && destination.depth == 32 && destination.has_alpha == 0 && line->has_alpha == 0) {
            for (std::size_t i = 0; i < row.from.size(); ++i) {
                const auto x = row.x + static_cast<std::int32_t>(i);
                if (at(*line, static_cast<std::int32_t>(i), 0) == 0)
                    put(destination, x, row.y, at(destination, x, row.y) & 0xFFFFFF);
            }
        }
        services().bitmap_destroy(line);
        return drawn;
    }

    // Draws the record through the front-end under the driver in force and through the reading under the plain
    // driver, and compares the two: spans have no member of the MMX driver's own.
    void compare(RenderRecord r, Front f, const std::string& what) {
        // The driver under test is remembered, since the wanted picture is drawn by the software
        // driver and this one has to be back in force before the front-end is called.
        const std::int32_t driver = services().current_driver;
        ASSERT_EQ(host->call("mode_set_renderer", renderer_driver_software), 1);
        Bitmap& d = *r.destination;
        // The wanted picture starts as a copy of the destination, because the blends read what is
        // already there.
        Bitmap* want = bitmap(d.width, d.height, d.depth);
        want->has_alpha = d.has_alpha;
        std::memcpy(want->pixels, d.pixels, static_cast<std::size_t>(d.byte_count));
        // A record's own box may reach past the bitmap, as the random ones do, so it is cut to the
        // destination first.
        const RegionBox clip = r.own_clip != 0 ? cut(r.own_clip_box.x0, r.own_clip_box.x1, r.own_clip_box.y0,
                                                     r.own_clip_box.y1, {0, d.width - 1, 0, d.height - 1})
                                               : RegionBox{0, d.width - 1, 0, d.height - 1};
        const std::optional<Reading> reading = f == Front::scaled ? read_scaled(r, clip) : read_affine(r, f, clip);
        // Whether the cell has a kernel: a one-pixel row of the same blend draws or not.
        const bool blends = blend_row(r, *want, Row{0, 0, {{0, 0}}}, f == Front::scaled) == 1;
        // The probe row may have written to pixel (0, 0), so the wanted picture is put back to the
        // untouched destination before the real rows are drawn.
        std::memcpy(want->pixels, d.pixels, static_cast<std::size_t>(d.byte_count));
        if (reading && blends) {
            for (const Row& row : reading->rows) blend_row(r, *want, row, f == Front::scaled);
        }
        ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
        // A value that is neither 0 nor 1, so the checks below notice a front-end that leaves the
        // field alone.
        r.drawn = 5;
        const std::int32_t result = front(f)(&r);
        if (!reading || !blends) {
            EXPECT_EQ(result, 0) << what;
            EXPECT_EQ(r.drawn, 0) << what;
        } else {
            EXPECT_EQ(result, 1) << what;
            EXPECT_EQ(r.drawn, 1) << what;
            EXPECT_EQ(r.drawn_box.x0, reading->box.x0) << what;
            EXPECT_EQ(r.drawn_box.x1, reading->box.x1) << what;
            EXPECT_EQ(r.drawn_box.y0, reading->box.y0) << what;
            EXPECT_EQ(r.drawn_box.y1, reading->box.y1) << what;
        }
        // This holds for refused records too: the wanted picture is then the unchanged copy, so a
        // front-end that returns 0 after writing some pixels fails here.
        EXPECT_TRUE(same_pixels(d, *want)) << what;
        services().bitmap_destroy(want);
    }

    // Pixels that meet the rules' edges often: the key, opaque and clear alpha bytes, and anything.
    std::uint32_t random_pixel(std::int32_t depth) {
        // Out of five draws, on average one is the key 0, one has an opaque alpha byte, one a
        // clear alpha byte, and two are left as they come. At 8 and 16 bits just the low bits
        // remain.
        const std::uint32_t r = random_();
        const std::uint32_t v = r % 5 == 0   ? 0
                                : r % 5 == 1 ? 0xFF000000u | random_()
                                : r % 5 == 2 ? random_() & 0xFFFFFF
                                             : random_();
        return depth == 32 ? v : depth == 16 ? v & 0xFFFF : v & 0xFF;
    }
    Bitmap* random_bitmap(std::int32_t w, std::int32_t h, std::int32_t depth) {
        Bitmap* b = bitmap(w, h, depth);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) put(*b, x, y, random_pixel(depth));
        }
        return b;
    }
    template <class T>
    T pick(std::initializer_list<T> values) {
        // The list must not be empty, as the remainder would divide by zero.
        return values.begin()[random_() % values.size()];
    }

    // A fixed seed, and a new fixture for each test, make a failing case number come up again on
    // the next run. An extra draw anywhere shifts the cases after it.
    std::mt19937 random_{17};
};

TEST_F(SpanSweep, EveryFrontEndOverManyTransformsReadsAsTheRulesSay) {
    // Sides of one pixel are here on purpose: they give rows without a step, corners that
    // coincide, and sources too narrow for the smaller scales.
    const std::array<std::array<std::int32_t, 2>, 7> sizes = {
        {{7, 5}, {9, 9}, {13, 3}, {1, 1}, {1, 7}, {5, 1}, {3, 11}}};
    for (Front f : fronts) {
        for (int n = 0; n < 400; ++n) {
            const auto [w, h] = sizes[static_cast<std::size_t>(n) % sizes.size()];
            Bitmap* source = random_bitmap(w, h, 32);
            Bitmap* destination = random_bitmap(41, 37, 32);
            RenderRecord r = record(source, destination, static_cast<std::int32_t>(random_() % 41),
                                    static_cast<std::int32_t>(random_() % 37));
            RenderEntity::Transform& t = r.entity.transform;
            // From -1 to 9, one past the nine named anchors at either end.
            t.set.anchor = static_cast<std::int32_t>(random_() % 11) - 1;
            t.set.flags = static_cast<std::int32_t>(random_() % 16);
            // 9 names no order, so the builders' fallback for unknown orders is drawn as well.
            t.set.order = pick({0, 1, 2, 3, 4, 5, 9});
            t.rotation.z = pick({1000, 30000, 45000, 89999, 90000, 90001, 135000, 180000, 200000, 270000, 300000,
                                 -45000, -90000, 359999, 750000});
            t.scale = {pick({100, 200, -100, 150, 37, -250, 63, 20}), pick({100, 300, -100, 150, 41, -60, 25})};
            // 98, 99 and 100 against 100 sit at the threshold where read_affine swaps the chains.
            t.shear = {pick({0, 25, -40, 100, 98, 99, 150, -100}), pick({0, 30, -20, 100, 120, -70})};
            // Two cases in three are clipped. The box starts between -5 and 14 and may end beyond
            // the 41 x 37 destination, so both kinds of overhang occur.
            if (random_() % 3 != 0) {
                const std::int32_t x0 = static_cast<std::int32_t>(random_() % 20) - 5,
                                   y0 = static_cast<std::int32_t>(random_() % 20) - 5;
                clip_to(r, x0, x0 + 5 + static_cast<std::int32_t>(random_() % 40), y0,
                        y0 + 5 + static_cast<std::int32_t>(random_() % 40));
            }
            compare(r, f, std::string(name_of(f)) + " case " + std::to_string(n));
            services().bitmap_destroy(source);
            services().bitmap_destroy(destination);
        }
    }
}

// Sprites wide enough that their rows fill whole vectors, turned by many angles, with and without a clip box that
// cuts them, at every depth and on every vector target: the same source pixels as the rules read, at the rows'
// ends and where their positions round.
TEST_F(SpanSweep, WideTurnedSpritesReadAsTheRulesSay) {
    constexpr std::array<std::int32_t, 5> sides = {8, 9, 17, 32, 45};
    constexpr std::array<std::int32_t, 9> angles = {1000, 17000, 33000, 44999, 61000, 95000, 142000, 251000, 307000};
    constexpr std::array<Front, 3> turning = {Front::rotated, Front::rotated_scaled, Front::affine};
    on_each_vector_target([&] {
        for (std::int32_t depth : {8, 16, 32}) {
            use_depth(depth);
            for (std::size_t n = 0; n < sides.size() * angles.size(); ++n) {
                // n runs once through the 45 pairs of side and angle: the remainder picks the side
                // and the quotient the angle.
                const std::int32_t side = sides[n % sides.size()], angle = angles[n / sides.size()];
                for (const bool cut_by_clip : {false, true}) {
                    for (Front f : turning) {
                        Bitmap* source = random_bitmap(side, side + 3, depth);
                        source->has_alpha = depth == 32 ? 1 : 0;
                        Bitmap* destination = random_bitmap(90, 80, depth);
                        RenderRecord r = record(source, destination, 45, 40);
                        RenderEntity::Transform& t = r.entity.transform;
                        t.set.anchor = 4;
                        t.set.flags = static_cast<std::int32_t>(n % 4);
                        t.rotation.z = angle;
                        t.scale = {n % 3 == 0 ? 130 : 100, n % 2 == 0 ? 100 : -90};
                        t.shear = {n % 5 == 0 ? 20 : 0, 0};
                        // Anchor 4 is the sprite's middle, at (45, 40), so the box leaves 7
                        // columns to its left and 16 to its right. The wide sprites lose pieces of
                        // different width at the two ends.
                        if (cut_by_clip) clip_to(r, 38, 61, 30, 55);
                        compare(r, f,
                                std::string(name_of(f)) + " depth " + std::to_string(depth) + " side " +
                                    std::to_string(side) + " angle " + std::to_string(angle) +
                                    (cut_by_clip ? " clipped" : ""));
                        services().bitmap_destroy(source);
                        services().bitmap_destroy(destination);
                    }
                }
            }
        }
    });
}

// The blend modes that a depth takes: fx_solid, the composites but dst, and at 16 and 32 bits the blends, the
// inverts and scales, and the tint.
std::vector<std::int32_t> modes_of(std::int32_t depth) {
    std::vector<std::int32_t> modes = {0, 1};
    // Mode 2 is the one skipped. This makes 12 modes at 8 bits and 2 + 21 + 14 + 1 = 38 at 16 and
    // 32 bits.
    for (std::int32_t m = 3; m <= (depth == 8 ? 12 : 23); ++m) modes.push_back(m);
    if (depth == 8) return modes;
    for (std::int32_t m = 1001; m <= 1014; ++m) modes.push_back(m);
    modes.push_back(fx_advanced);
    return modes;
}

TEST_F(SpanSweep, EveryCellDrawsThroughEveryFrontEndAsThroughARowOfItsPixels) {
    // The record refers to its effect by a script address, so the TintFx is allocated from the
    // host and not put on the stack.
    const std::uint32_t tint_address = host->allocate(sizeof(TintFx));
    auto* tint = reinterpret_cast<TintFx*>(static_cast<std::uintptr_t>(tint_address));
    *tint = {0, 0x00C08040, 150};
    on_each_vector_target([&] {
        for (const std::int32_t driver : {renderer_driver_software, renderer_driver_simd}) {
            // Inside a lambda a failed ASSERT leaves just the lambda, so the test goes on with
            // whatever on_each_vector_target does next.
            ASSERT_EQ(host->call("mode_set_renderer", driver), 1);
            every_cell(tint_address);
        }
    });
}

// One call compares 240 cases at 8 bits, 1520 at 16 and 6080 at 32, so 7840 for each driver on
// each vector target. A new value in one of these loops multiplies that.
void SpanSweep::every_cell(std::uint32_t tint_address) {
    for (std::int32_t depth : {8, 16, 32}) {
        use_depth(depth);
        for (std::int32_t mode : modes_of(depth)) {
            // The mirror bits and the key bits vary together: 0 has neither, 5 is 1 + 4, 10 is 2 +
            // 8, and 15 sets the four of them.
            for (std::int32_t flags : {0, 5, 10, 15}) {
                for (std::int32_t alpha : {255, 100}) {
                    if (depth == 8 && alpha != 255) continue;
                    // Bit 0 gives the source an alpha channel and bit 1 the destination, which
                    // makes four combinations at 32 bits. The other depths run once, with neither.
                    for (int coverage = 0; coverage < (depth == 32 ? 4 : 1); ++coverage) {
                        for (Front f : fronts) {
                            Bitmap* source = random_bitmap(7, 5, depth);
                            Bitmap* destination = random_bitmap(23, 19, depth);
                            source->has_alpha = (coverage & 1) != 0 ? 1 : 0;
                            destination->has_alpha = (coverage & 2) != 0 ? 1 : 0;
                            RenderRecord r = record(source, destination, 11, 9);
                            RenderEntity::Transform& t = r.entity.transform;
                            t.set.anchor = 4;
                            t.set.flags = flags;
                            // Ties the angle to the mode, from 25000 for mode 0 up to 94000 for
                            // mode 23, so the blends meet rows of many shapes without another
                            // loop.
                            t.rotation.z = 25000 + 3000 * (mode % 100);
                            t.scale = {150, mode % 2 == 0 ? 130 : -110};
                            t.shear = {20, -15};
                            r.entity.fx.mode = mode;
                            r.entity.fx.alpha = alpha;
                            if (mode == fx_advanced) r.entity.fx.fxref = script_ptr<void>::from_address(tint_address);
                            clip_to(r, 2, 20, 1, 17);
                            compare(r, f,
                                    std::string(name_of(f)) + " driver " + std::to_string(services().current_driver) +
                                        " depth " + std::to_string(depth) + " mode " + std::to_string(mode) +
                                        " flags " + std::to_string(flags) + " alpha " + std::to_string(alpha) +
                                        " coverage " + std::to_string(coverage));
                            services().bitmap_destroy(source);
                            services().bitmap_destroy(destination);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
