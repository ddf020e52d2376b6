// blit_tiled: the whole clip box filled with copies of the source laid edge to edge, the pattern's phase set by
// the position minus the anchor and fixed to the corner of the box that the clip box was cut from.
#include <cstdint>

#include "blit.h"
#include "blit_checks.h"
#include "tiled_walk.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

// Only these flags tile: the key column, or no key; a mirror or transparency has no tiled member.
constexpr std::int32_t flags_key = 0;
constexpr std::int32_t flags_nokey = 8;

// The non-negative remainder: the source column or row that a phase of `offset` pixels shows first.
std::int32_t phase(std::int64_t offset, std::int32_t side) {
    const std::int64_t m = offset % side;
    return static_cast<std::int32_t>(m < 0 ? m + side : m);
}

}  // namespace

// A scratch row that cannot grow for want of memory refuses the blit; what was drawn stays.
std::int32_t blit_tiled(RenderRecord* record) try {
    if (record == nullptr || record->source == nullptr || record->destination == nullptr) return 0;
    RenderRecord& r = *record;
    const std::int32_t flags = r.entity.transform.set.flags & 15;
    if (flags != flags_key && flags != flags_nokey) return refuse(r);
    const std::optional<Prepared> prepared = prepare(r);
    if (!prepared) return 0;
    const RegionBox& clip = prepared->clip;
    Bitmap& source = *r.source;
    // No mirror moves the anchor here; an override is still taken and cleared.
    const IntPair a = anchor_point(source, r.entity.transform.set.anchor);
    if (clip.x1 < clip.x0 || clip.y1 < clip.y0 || source.width < 1 || source.height < 1) return refuse(r);

    // Destination column c shows source column (px + c - bx) mod W, and rows alike: the clip box starts
    // clip.x0 - bx columns into the pattern laid from the box's own corner.
    const std::int64_t px = std::int64_t{r.entity.transform.position.x} - a.x;
    const std::int64_t py = std::int64_t{r.entity.transform.position.y} - a.y;
    const renderer::TiledWalk walk{
        .destination = r.destination,
        .source = &source,
        .dst_x = clip.x0,
        .dst_y = clip.y0,
        .width = clip.x1 - clip.x0 + 1,
        .height = clip.y1 - clip.y0 + 1,
        .src_x = phase(px + clip.x0 - prepared->corner.x, source.width),
        .src_y = phase(py + clip.y0 - prepared->corner.y, source.height),
    };
    // The box really filled, so that the update rectangles cover it; the owner's box words are left.
    r.drawn_box = clip;
    r.drawn = 1;
    const std::optional<Drawing> drawing = drawing_for(r, prepared->request, flags, renderer::Geometry::tiled);
    if (!drawing) return 0;
    renderer::walk_tiled(walk, drawing->kernel, drawing->inputs);
    note_ground(r);
    return 1;
} catch (...) {
    return refuse(*record);
}

}  // namespace qzv::graphics2d
