// blit_block: a block cut out of the (mirrored) source, drawn at a target relative to the clip box's corner.
#include <algorithm>

#include "blit.h"
#include "blit_checks.h"
#include "common/render/anchors.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t refused_flags = 12;

// The anchor inside the block: its left, middle or right column and top, middle or bottom row; any other anchor
// is the source's control point 0, and an override replaces both. Mirrors do not move it.
IntPair block_anchor(Bitmap& source, std::int32_t anchor, std::int32_t bw, std::int32_t bh) {
    if (source.anchor_override != 0 || !is_box_anchor(anchor)) return anchor_point(source, anchor);
    return box_anchor(bw, bh, anchor);
}

// One axis of the block: where it starts in the destination, how many pixels, and from which source pixel.
struct Span {
    std::int64_t dst, count, src;
};

// `target` is relative to the clip box [c0, c1]; `start` the block's first source pixel, `side` the source's size.
std::optional<Span> place(std::int64_t target, std::int64_t start, std::int64_t wanted, std::int64_t side,
                          std::int64_t c0, std::int64_t c1) {
    const std::int64_t extent = c1 - c0 + 1;
    start = std::clamp<std::int64_t>(start, 0, side);
    std::int64_t count = std::min(wanted, side - start);
    if (target + count > extent) count = extent - target;
    if (count <= 0 || target > c1) return std::nullopt;
    Span s{c0 + target, count, start};
    if (target < 0) {  // the part left of the clip box is dropped, from the source too
        s.count += target;
        s.dst = c0;
        s.src -= target;
    }
    s.count = std::min(s.count, extent);
    if (s.count <= 0 || s.src < 0 || s.src >= side) return std::nullopt;
    return s;
}

}  // namespace

// A scratch row that cannot grow for want of memory refuses the blit; what was drawn stays.
std::int32_t blit_block(RenderRecord* record) try {
    if (record == nullptr) return 0;
    RenderRecord& r = *record;
    const RenderEntity::Transform::Block& block = r.entity.transform.block;
    if (r.source == nullptr || r.destination == nullptr || block.width <= 0 || block.height <= 0) return refuse(r);
    const std::optional<Prepared> prepared = prepare(r);
    if (!prepared) return 0;
    const std::int32_t flags = prepared->flags;
    const RegionBox& clip = prepared->clip;
    Bitmap& source = *r.source;
    const IntPair a = block_anchor(source, r.entity.transform.set.anchor, block.width, block.height);
    const std::optional<Span> x =
        place(std::int64_t{block.target.x} - a.x, block.source.x, block.width, source.width, clip.x0, clip.x1);
    const std::optional<Span> y =
        place(std::int64_t{block.target.y} - a.y, block.source.y, block.height, source.height, clip.y0, clip.y1);
    if (!x || !y || flags >= refused_flags) return refuse(r);
    const bool hmirror = (flags & 1) != 0, vmirror = (flags & 2) != 0;
    // The block is cut from the mirrored picture: its first walked pixel counts from the far edge.
    const renderer::RectWalk walk{.destination = r.destination,
                                  .source = &source,
                                  .dst_x = static_cast<std::int32_t>(x->dst),
                                  .dst_y = static_cast<std::int32_t>(y->dst),
                                  .width = static_cast<std::int32_t>(x->count),
                                  .height = static_cast<std::int32_t>(y->count),
                                  .src_x = static_cast<std::int32_t>(hmirror ? source.width - x->src - 1 : x->src),
                                  .src_y = static_cast<std::int32_t>(vmirror ? source.height - y->src - 1 : y->src),
                                  .hmirror = hmirror,
                                  .vmirror = vmirror};
    // The box really drawn, so that the update rectangles cover it.
    r.drawn_box = {walk.dst_x, walk.dst_x + walk.width - 1, walk.dst_y, walk.dst_y + walk.height - 1};
    r.drawn = 1;
    return draw_rectangle(r, walk, prepared->request, flags);
} catch (...) {
    return refuse(*record);
}

}  // namespace qzv::graphics2d
