// blit_rect: the whole source, unscaled and unrotated, at the position minus its anchor, clipped to the clip box.
#include <algorithm>
#include <cstdint>

#include "blit.h"
#include "blit_checks.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t refused_flags = 12;  // flags 12 .. 15 have no key column here

// blit_rect of a record that is there, leaving out the checks of what the caller knows. A scratch row that cannot
// grow for want of memory refuses the blit; what was drawn stays.
template <Known known = Known{}>
[[gnu::always_inline]] inline std::int32_t rect_blit(RenderRecord& r) try {
    if (r.source == nullptr || r.destination == nullptr) return 0;
    Prepared prepared;
    if (!prepare_into<known>(r, prepared)) return 0;
    const std::int32_t flags = prepared.flags;
    const RegionBox& clip = prepared.clip;
    Bitmap& source = *r.source;
    const bool hmirror = (flags & 1) != 0, vmirror = (flags & 2) != 0;
    const RectAnchor a = rect_anchor(source, r.entity.transform.set.anchor, hmirror, vmirror);
    const std::int64_t w = source.width, h = source.height;
    const std::int64_t x = std::int64_t{r.entity.transform.position.x} - a.x;
    const std::int64_t y = std::int64_t{r.entity.transform.position.y} - a.y;
    // The picture cut by the clip box, once: nothing is left of one that lies outside it or of an empty clip box.
    const std::int64_t x0 = std::max<std::int64_t>(x, clip.x0), x1 = std::min<std::int64_t>(x + w - 1, clip.x1);
    const std::int64_t y0 = std::max<std::int64_t>(y, clip.y0), y1 = std::min<std::int64_t>(y + h - 1, clip.y1);
    if (x1 < x0 || y1 < y0 || flags >= refused_flags) return refuse(r);
    const auto lx = static_cast<std::int32_t>(x0 - x), ly = static_cast<std::int32_t>(y0 - y);
    const renderer::RectWalk walk{.destination = r.destination,
                                  .source = &source,
                                  .dst_x = static_cast<std::int32_t>(x0),
                                  .dst_y = static_cast<std::int32_t>(y0),
                                  .width = static_cast<std::int32_t>(x1 - x0 + 1),
                                  .height = static_cast<std::int32_t>(y1 - y0 + 1),
                                  .src_x = hmirror ? source.width - 1 - lx : lx,
                                  .src_y = vmirror ? source.height - 1 - ly : ly,
                                  .hmirror = hmirror,
                                  .vmirror = vmirror};
    r.drawn_box = {walk.dst_x, static_cast<std::int32_t>(x1), walk.dst_y, static_cast<std::int32_t>(y1)};
    r.drawn = 1;

    if (draw_rectangle(r, walk, prepared.request, flags) == 0) return 0;
    if constexpr (!known.plain_record) tell_owner(r);
    return 1;
} catch (...) {
    return refuse(r);
}

}  // namespace

std::int32_t blit_rect(RenderRecord* record) { return record != nullptr ? rect_blit(*record) : 0; }

std::int32_t blit_rect_of_entity(RenderRecord& record) {
    return rect_blit<Known{.region_in_range = true, .plain_record = true}>(record);
}

}  // namespace qzv::graphics2d
