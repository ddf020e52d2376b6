/*
 * Fills, positions and draws from the single record in engine().frame, so a caller must finish its
 * draw before another blit_record call overwrites it.
 */
#include "blit_record.h"

#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t fx_solid = 0;
constexpr std::int32_t opaque = 255;

}  // namespace

IntPair held_at(const Bitmap& b) {
    // The halves round down: a 5 x 4 bitmap is held at (2, 2).
    if (b.control_points == nullptr) return {b.width >> 1, b.height >> 1};
    // Read whatever control_point_count says, since make_blank stores a centre here with a count
    // of 0.
    return {b.control_points[0].x, b.control_points[0].y};
}

RenderRecord& blit_record(Bitmap* source, Bitmap* destination, std::int32_t region, std::int32_t anchor,
                          std::int32_t flags) {
    RenderRecord& r = engine().frame.blit_arguments;
    r.owner_process = 0;
    r.own_clip = 0;
    r.entity.visibility.region = region;
    r.entity.transform.set.anchor = anchor;
    r.entity.transform.set.flags = flags;
    r.entity.fx.mode = fx_solid;
    r.entity.fx.alpha = opaque;
    r.source = source;
    r.destination = destination;
    return r;
}

// Needed after blit_record, which keeps the previous position.
void place(RenderRecord& r, std::int32_t x, std::int32_t y) {
    r.entity.transform.position.x = x;
    r.entity.transform.position.y = y;
}

std::int32_t draw_with(DrawCallback front_end, RenderRecord& r) { return front_end != nullptr ? front_end(&r) : 0; }

}  // namespace qzv::graphics2d
