// The four affine front-ends, one body: the source's quad under the transforms that the front-end takes, cut into
// one span per destination row inside the clip box by the walk of its two edge chains. blit_rotated draws a quad
// that comes out upright along its rows and columns instead.
#include <algorithm>

#include "blit.h"
#include "blit_checks.h"
#include "common/render/units.h"
#include "span_geometry.h"
#include "span_walk.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

// Which transforms a front-end takes from the record; the others are absent, whatever the record holds.
struct Shape {
    bool sized, sheared, turned;
};
constexpr Shape scaled_sheared{.sized = true, .sheared = true, .turned = false};
constexpr Shape rotated{.sized = false, .sheared = false, .turned = true};
constexpr Shape rotated_scaled{.sized = true, .sheared = false, .turned = true};
constexpr Shape general{.sized = true, .sheared = true, .turned = true};

// The shear product (shear x times shear y, over 100) from which the chains swap.
constexpr std::int64_t swapping_shear = 98;
constexpr std::int64_t percent = 100;
constexpr float unsized_half_step = 0.5f;

Quad quad_of(Bitmap& source, const QuadTransform& t, Shape shape) {
    if (!shape.turned) return quad_scale_shear(source, t);
    if (shape.sheared) return quad_rotate_scale_shear(source, t);
    return shape.sized ? quad_rotate_scale(source, t) : quad_rotate(source, t);
}

// One negative size and one mirror flag each turn the outline over, and so exchange the chains; so does a shear
// product of 98 percent or more, though only one above 100 turns it over.
bool chains_swap(const QuadTransform& t) {
    const bool one_negative = (t.size.x < 0) != (t.size.y < 0);
    const bool one_mirror = ((t.flags & horizontal_mirror) != 0) != ((t.flags & vertical_mirror) != 0);
    const bool folded = std::int64_t{t.shear.x} * t.shear.y / percent >= swapping_shear;
    return (one_negative != one_mirror) != folded;
}

// Rounded to pixels, 4 corners with the source points drawn there, half a step in from the source's edges.
Corners corners_of(const Quad& q, float hx, float hy, const Bitmap& source) {
    const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    const std::array<std::array<float, 2>, 4> points = {{{hx, hy}, {w - hx, hy}, {hx, h - hy}, {w - hx, h - hy}}};
    Corners c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i] = {to_pixel(q[i].x), to_pixel(q[i].y), points[i][0], points[i][1]};
    }
    return c;
}

// The box around the rounded corners, which lie in the int range.
RegionBox bounds(const Corners& c) {
    const auto [left, right] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
    const auto [top, bottom] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(right), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(bottom)};
}

RegionBox clipped(const RegionBox& b, const RegionBox& clip) {
    return {std::max(b.x0, clip.x0), std::min(b.x1, clip.x1), std::max(b.y0, clip.y0), std::min(b.y1, clip.y1)};
}

// --- blit_rotated's upright quads ---

// The corners lie on one rectangle, upright or on its side.
bool upright(const Corners& c) {
    const Vertex &tl = c[0], &tr = c[1], &bl = c[2], &br = c[3];
    return (tl.x == bl.x && tl.y == tr.y && tr.x == br.x && bl.y == br.y) ||
           (tl.x == tr.x && tr.y == br.y && bl.x == br.x && bl.y == tl.y);
}

enum class Turn : std::uint8_t { none, quarter, half, three_quarters };

constexpr std::int32_t eighth_turn = 45000;
constexpr std::int32_t three_eighths_turn = 135000;
constexpr std::int32_t five_eighths_turn = 225000;
constexpr std::int32_t seven_eighths_turn = 315000;

// The turn an upright quad shows, by its angle; the eighths themselves fall to the three-quarter turn.
Turn turn_of(std::int32_t angle) {
    const std::int32_t a = wrap_angle(angle);
    if (a < eighth_turn || a > seven_eighths_turn) return Turn::none;
    if (a > eighth_turn && a < three_eighths_turn) return Turn::quarter;
    if (a > three_eighths_turn && a < five_eighths_turn) return Turn::half;
    return Turn::three_quarters;
}

// A source coordinate sampled from one end of a side to the other, half a pixel in from its edges.
struct Run {
    float from, to;
    Run reversed() const { return {to, from}; }
};

// Each destination row reads one source row (no turn, half turn) or one source column (quarter turns): one source
// coordinate runs along the row, the other goes on by a step per row.
void draw_upright(const renderer::AffineSpans& spans, const Bitmap& s, const Corners& c, std::int32_t angle,
                  std::int32_t flags, const RegionBox& clip) {
    const Run xs{0.5f, static_cast<float>(s.width) - 0.5f}, ys{0.5f, static_cast<float>(s.height) - 0.5f};
    const Turn turn = turn_of(angle);
    const bool rows_read_columns = turn == Turn::quarter || turn == Turn::three_quarters;
    Run along = xs, down = ys;
    switch (turn) {
        case Turn::none:
            break;
        case Turn::quarter:
            along = ys;
            down = xs.reversed();
            break;
        case Turn::half:
            along = xs.reversed();
            down = ys.reversed();
            break;
        case Turn::three_quarters:
            along = ys.reversed();
            down = xs;
            break;
    }
    if ((flags & horizontal_mirror) != 0) along = along.reversed();
    if ((flags & vertical_mirror) != 0) down = down.reversed();

    const RegionBox box = bounds(c);
    const Axis a = upright_axis(box.x0, box.x1, along.from, along.to, clip.x0, clip.x1);
    const Axis d = upright_axis(box.y0, box.y1, down.from, down.to, clip.y0, clip.y1);
    if (a.last < a.first) return;
    const std::int64_t start = to_fixed(a.start), step = to_fixed(a.step);
    float across = d.start;
    for (std::int64_t y = d.first; y <= d.last; ++y, across += d.step) {
        renderer::AffineSpan span{.dst_x = static_cast<std::int32_t>(a.first),
                                  .dst_y = static_cast<std::int32_t>(y),
                                  .count = static_cast<std::int32_t>(a.last - a.first + 1)};
        if (rows_read_columns) {
            span.x = to_fixed(across);
            span.y = start;
            span.step_y = step;
        } else {
            span.x = start;
            span.y = to_fixed(across);
            span.step_x = step;
        }
        spans.draw(span);
    }
}

// A scratch row that cannot grow for want of memory refuses the blit; what was drawn stays.
std::int32_t blit_transformed(RenderRecord* record, Shape shape) try {
    if (record == nullptr || record->source == nullptr || record->destination == nullptr) return 0;
    RenderRecord& r = *record;
    const RenderEntity::Transform& t = r.entity.transform;
    if (shape.sized && (t.scale.x == 0 || t.scale.y == 0)) return refuse(r);
    const std::optional<Prepared> prepared = prepare(r);
    if (!prepared) return 0;
    const RegionBox& clip = prepared->clip;
    const std::optional<Drawing> drawing =
        drawing_for(r, prepared->request, prepared->flags, renderer::Geometry::affine);
    if (!drawing) return 0;

    Bitmap& source = *r.source;
    const QuadTransform transform{.position = {t.position.x, t.position.y},
                                  .size = shape.sized ? t.scale : IntPair{unscaled, unscaled},
                                  .shear = shape.sheared ? t.shear : IntPair{0, 0},
                                  .angle = shape.turned ? t.rotation.z : 0,
                                  .order = t.set.order,
                                  .anchor = t.set.anchor,
                                  .flags = prepared->flags};
    const Quad quad = quad_of(source, transform, shape);
    float hx = unsized_half_step, hy = unsized_half_step;
    if (shape.sized) {
        hx = half_step(t.scale.x);
        hy = half_step(t.scale.y);
        if (hx >= static_cast<float>(source.width) || hy >= static_cast<float>(source.height)) return refuse(r);
    }
    const Corners corners = corners_of(quad, hx, hy, source);
    const renderer::SpanBlit blit{r.destination, &source, drawing->kernel, drawing->inputs};
    const RegionBox drawn = clipped(bounds(corners), clip);
    // No span is longer than the box drawn is wide.
    const auto longest = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{drawn.x1} - drawn.x0 + 1, 1));
    const renderer::AffineSpans spans(blit, longest);
    if (!shape.sized && !shape.sheared && upright(corners)) {
        draw_upright(spans, source, corners, transform.angle, transform.flags, clip);
    } else {
        walk_spans(walk_order(corners, chains_swap(transform)), clip, spans);
    }
    return placed(r, drawn);
} catch (...) {
    return refuse(*record);
}

}  // namespace

std::int32_t blit_scaled_sheared(RenderRecord* record) { return blit_transformed(record, scaled_sheared); }
std::int32_t blit_rotated(RenderRecord* record) { return blit_transformed(record, rotated); }
std::int32_t blit_rotated_scaled(RenderRecord* record) { return blit_transformed(record, rotated_scaled); }
std::int32_t blit_affine(RenderRecord* record) { return blit_transformed(record, general); }

}  // namespace qzv::graphics2d
