// blit_scaled: the source stretched by its size per axis, upright, one span per destination row inside the clip
// box. The first and the last destination pixel of each axis sample the source half a destination pixel in from
// its edges, so pixel centres are sampled; every row walks its source row alike.
#include <algorithm>
#include <utility>

#include "blit.h"
#include "blit_checks.h"
#include "common/script/arith.h"
#include "span_geometry.h"
#include "span_walk.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

// The source coordinates that the first and the last pixel of an axis sample: inset by `half` from both edges,
// from the far edge first when the axis is mirrored.
std::pair<float, float> sampled(float half, std::int32_t side, bool mirrored) {
    const float near = half, far = static_cast<float>(side) - half;
    return mirrored ? std::pair{far, near} : std::pair{near, far};
}

}  // namespace

// A scratch row that cannot grow for want of memory refuses the blit; what was drawn stays.
std::int32_t blit_scaled(RenderRecord* record) try {
    if (record == nullptr || record->source == nullptr || record->destination == nullptr) return 0;
    RenderRecord& r = *record;
    const RenderEntity::Transform& t = r.entity.transform;
    if (t.scale.x == 0 || t.scale.y == 0) return refuse(r);
    const std::optional<Prepared> prepared = prepare(r);
    if (!prepared) return 0;
    const std::int32_t flags = prepared->flags;
    const RegionBox& clip = prepared->clip;
    const std::optional<Drawing> drawing = drawing_for(r, prepared->request, flags, renderer::Geometry::scaled);
    if (!drawing) return 0;

    Bitmap& source = *r.source;
    const auto [p0, p1] = quad_scale(
        source, {.position = {t.position.x, t.position.y}, .size = t.scale, .anchor = t.set.anchor, .flags = flags});
    const std::int64_t x0 = to_pixel(p0.x), x1 = to_pixel(p1.x), y0 = to_pixel(p0.y), y1 = to_pixel(p1.y);
    const float hx = half_step(t.scale.x), hy = half_step(t.scale.y);
    if (hx >= static_cast<float>(source.width) || hy >= static_cast<float>(source.height)) return refuse(r);

    // A negative size mirrors its axis, and so does the flag: both together cancel.
    const auto [u0, u1] = sampled(hx, source.width, (t.scale.x < 0) != ((flags & horizontal_mirror) != 0));
    const auto [v0, v1] = sampled(hy, source.height, (t.scale.y < 0) != ((flags & vertical_mirror) != 0));
    const Axis across = upright_axis(std::min(x0, x1), std::max(x0, x1), u0, u1, clip.x0, clip.x1);
    const Axis down = upright_axis(std::min(y0, y1), std::max(y0, y1), v0, v1, clip.y0, clip.y1);

    if (across.last >= across.first) {
        renderer::ScaledSpans rows(
            {r.destination, &source, drawing->kernel, drawing->inputs}, static_cast<std::int32_t>(across.first),
            static_cast<std::int32_t>(across.last - across.first + 1), to_fixed(across.start), to_fixed(across.step));
        // The source row goes on by a float step per row, truncated for each.
        float v = down.start;
        for (std::int64_t y = down.first; y <= down.last; ++y, v += down.step) {
            rows.draw(static_cast<std::int32_t>(y), saturate_to_int(v));
        }
    }
    return placed(r, {saturate(across.first), saturate(across.last), saturate(down.first), saturate(down.last)});
} catch (...) {
    return refuse(*record);
}

}  // namespace qzv::graphics2d
