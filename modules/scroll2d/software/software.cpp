// The software back end's rules of graphics, caches and process records.
#include "software.h"

#include "common/render/draw_callback.h"
#include "modules/scroll2d/graphics.h"

namespace qzv::scroll2d::software {

std::int32_t Software::screen_depth() {
    const GraphicsServices* g = graphics<Software>();
    return g != nullptr && g->video_mode != nullptr ? g->video_mode->depth : 0;
}

bool Software::drawable(const Bitmap* b) {
    return b != nullptr && b->pixels != nullptr && b->width > 0 && b->height > 0 && b->depth == screen_depth();
}

std::int64_t Software::report_bytes(const Window& w) {
    const std::int64_t row_bytes = std::int64_t{pixel_size_of(screen_depth())} * w.width;
    return (std::int64_t{w.height} + 1) * row_bytes;
}

bool Software::allocate(Scroll<Software>& s, int plane) {
    return s.planes[plane].cache.allocate(s.window.width, s.window.height, pixel_size_of(screen_depth()));
}

void Software::fill(const Scroll<Software>&, Plane<Software>& p) {
    if (p.graphic.bitmap != nullptr) p.cache.fill(*p.graphic.bitmap, p.x, p.y);
}

void Software::shift(const Scroll<Software>&, Plane<Software>& p, std::int32_t old_x, std::int32_t old_y) {
    if (p.graphic.bitmap != nullptr) p.cache.shift(*p.graphic.bitmap, old_x, old_y, p.x, p.y);
}

// The process as the frame would queue it, its angle and size locals over its entity's, its position in whole
// pixels and then in the target's coordinates.
void Software::fill_process_record(RenderRecord& record, const GraphicsLocals& l, bool angle_counts, Offset o) {
    record.entity = l.render;
    RenderEntity::Transform& t = record.entity.transform;
    record.legacy_angle = l.angle;
    if (l.angle != 0) t.rotation.z = l.angle;
    record.legacy_size = l.size;
    if (l.size != unscaled) t.scale = {l.size, l.size};
    if (const std::int32_t res = t.set.resolution; res > 0) {
        t.position.x /= res;
        t.position.y /= res;
    }
    move_record(record, o);
    record.draw = choose_blit(*graphics<Software>(), record.entity, angle_counts);
}

void Software::move_record(RenderRecord& record, Offset o) {
    IntTriple& p = record.entity.transform.position;
    p.x = moved(p.x, o.x);
    p.y = moved(p.y, o.y);
}

}  // namespace qzv::scroll2d::software
