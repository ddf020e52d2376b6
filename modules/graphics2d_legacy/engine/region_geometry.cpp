// Region geometry: bounding boxes and separating axes for the overlap, a clip loop over four half-planes for the
// part outside.
#include "region_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace qzv::graphics2d {
namespace {

constexpr float hundred = 100.0f;
constexpr float least_percent = 0.0001f;  // a smaller result is rounding, not area

// The edges of a quad run from point i - 1 to point i, point 3 to point 0 first.
constexpr std::size_t before(std::size_t i) { return (i + 3) % 4; }

// Whether a ray from `p` towards +x crosses an odd number of the quad's edges.
bool inside_by_ray(QuadPoint p, const Quad& q) {
    bool odd = false;
    for (std::size_t k = 0; k < 4; ++k) {
        const QuadPoint a = q[k];
        const QuadPoint b = q[before(k)];
        if ((a.y > p.y) == (b.y > p.y)) continue;
        const float crossing = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
        if (crossing > p.x) odd = !odd;
    }
    return odd;
}

struct Span {
    float least, greatest;
};

struct Box {
    float x0, x1, y0, y1;
};

Box box_of(const Quad& q) {
    Box b{q[0].x, q[0].x, q[0].y, q[0].y};
    for (const QuadPoint& p : q) {
        b.x0 = std::min(b.x0, p.x);
        b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Span project(const Quad& q, QuadPoint axis) {
    Span s{q[0].x * axis.x + q[0].y * axis.y, q[0].x * axis.x + q[0].y * axis.y};
    for (const QuadPoint& p : q) {
        const float d = p.x * axis.x + p.y * axis.y;
        s.least = std::min(s.least, d);
        s.greatest = std::max(s.greatest, d);
    }
    return s;
}

bool separated_along(const Quad& a, const Quad& b, QuadPoint axis) {
    const Span sa = project(a, axis);
    const Span sb = project(b, axis);
    return sa.least > sb.greatest || sb.least > sa.greatest;
}

QuadPoint edge_normal(const Quad& q, std::size_t i) { return {-(q[i].y - q[before(i)].y), q[i].x - q[before(i)].x}; }

// Quads whose boxes meet: a corner of either inside the other, else whether an edge of either separates them.
bool meet_past_boxes(const Quad& a, const Quad& b) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (inside_by_ray(b[i], a) || inside_by_ray(a[i], b)) return true;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (separated_along(a, b, edge_normal(a, i)) || separated_along(a, b, edge_normal(b, i))) return false;
    }
    return true;
}

// One side of the region: the points whose x (or y) is at most, or at least, the bound.
struct HalfPlane {
    bool vertical;  // bounds x; else y
    bool keep_below;
    float bound;

    float along(QuadPoint p) const { return vertical ? p.x : p.y; }
    bool keeps(QuadPoint p) const { return keep_below ? along(p) <= bound : along(p) >= bound; }
    // Where S-E crosses the bound; S and E lie on either side, so the two differ along the bound's axis.
    QuadPoint crossing(QuadPoint s, QuadPoint e) const {
        const float t = (bound - along(s)) / (along(e) - along(s));
        if (vertical) return {bound, s.y + (e.y - s.y) * t};
        return {s.x + (e.x - s.x) * t, bound};
    }
};

// Each clip at most doubles the point count: four clips of a quad stay within 64 points.
constexpr std::size_t clip_capacity = 64;
using Polygon = std::array<QuadPoint, clip_capacity>;

std::size_t clip(const Polygon& in, std::size_t n, const HalfPlane& plane, Polygon& out) {
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QuadPoint s = in[(i + n - 1) % n];
        const QuadPoint e = in[i];
        const bool s_in = plane.keeps(s);
        const bool e_in = plane.keeps(e);
        if (s_in != e_in) out[m++] = plane.crossing(s, e);
        if (e_in) out[m++] = e;
    }
    return m;
}

}  // namespace

Quad region_quad(const RegionBox& box) {
    const float x0 = static_cast<float>(box.x0), x1 = static_cast<float>(box.x1);
    const float y0 = static_cast<float>(box.y0), y1 = static_cast<float>(box.y1);
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

bool quad_contains(const Quad& q, QuadPoint p) { return inside_by_ray(p, q); }

bool quads_overlap(const Quad& a, const Quad& b) {
    const Box ba = box_of(a), bb = box_of(b);
    if (bb.x0 > ba.x1 || ba.x0 > bb.x1 || bb.y0 > ba.y1 || ba.y0 > bb.y1) return false;
    return meet_past_boxes(a, b);
}

bool region_quad_overlap(const Quad& g, const Quad& r) {
    const Box bg = box_of(g);
    if (r[0].x > bg.x1 || bg.x0 > r[1].x || r[0].y > bg.y1 || bg.y0 > r[3].y) return false;
    return meet_past_boxes(g, r);
}

float region_out_percent(const Quad& g, const Quad& r) {
    const float area = polygon_area(g);
    if (area == 0.0f) return region_quad_overlap(g, r) ? 0.0f : hundred;

    const std::array<HalfPlane, 4> sides = {{
        {.vertical = true, .keep_below = true, .bound = r[1].x},
        {.vertical = true, .keep_below = false, .bound = r[0].x},
        {.vertical = false, .keep_below = false, .bound = r[0].y},
        {.vertical = false, .keep_below = true, .bound = r[2].y},
    }};
    Polygon a{}, b{};
    std::copy(g.begin(), g.end(), a.begin());
    std::size_t n = g.size();
    for (const HalfPlane& side : sides) {
        n = clip(a, n, side, b);
        std::swap(a, b);
    }
    const float inside = polygon_area(std::span(a.data(), n));
    const float out = (area - inside) * hundred / area;
    return out < least_percent ? 0.0f : out;
}

float polygon_area(std::span<const QuadPoint> points) {
    const std::size_t n = points.size();
    if (n < 3) return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const QuadPoint p = points[i];
        const QuadPoint q = points[(i + 1) % n];
        sum += p.x * q.y - q.x * p.y;
    }
    return std::fabs(sum) * 0.5f;
}

}  // namespace qzv::graphics2d
