// The software back end's rules of graphics, caches, cameras and process records.
#include "software.h"

#include "common/render/draw_callback.h"
#include "common/render/xgraph.h"
#include "modules/scroll2d/graphics.h"
#include "platform/script_memory/script_memory.h"

namespace qzv::scroll2d::software {
namespace {

bool in_script_memory(const void* p, std::size_t n) { return script_memory::owns(p, n); }

}  // namespace

Bitmap* Software::screen() { return graphics() != nullptr ? graphics()->screen : nullptr; }

Bitmap* Software::slot_bitmap(const MapSlot* slot) { return slot != nullptr ? slot->bitmap : nullptr; }

bool Software::drawable(const Bitmap* b) {
    return b != nullptr && b->pixels != nullptr && b->width > 0 && b->height > 0 && b->depth == screen_depth();
}

std::optional<PlaneGraphic<Bitmap>> Software::plane_graphic(const MapSlot* slot) {
    Bitmap* b = slot_bitmap(slot);
    if (!drawable(b)) return std::nullopt;
    return PlaneGraphic<Bitmap>{b, b->width, b->height, b->has_alpha != 0};
}

std::array<std::int32_t, 2> Software::start_point(const Bitmap& g) {
    if (g.control_point_count > 0 && g.control_points != nullptr) return {g.control_points[0].x, g.control_points[0].y};
    return {0, 0};
}

std::int64_t Software::cache_bytes(const Window& w) {
    return Ring::bytes_for(w.width, w.height, pixel_size_of(screen_depth()));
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

std::array<std::int64_t, 2> Software::camera_point(ProcessId camera) {
    const auto& l = *script_ptr<GraphicsLocals>::from_address(static_cast<std::uint32_t>(camera)).get();
    const RenderEntity::Transform& t = l.render.transform;
    std::int64_t x = t.position.x, y = t.position.y;
    if (t.set.resolution > 0) {
        x /= t.set.resolution;
        y /= t.set.resolution;
    }
    return {x, y};
}

bool Software::apply_xgraph(GraphicsLocals& locals) { return qzv::apply_xgraph(locals, in_script_memory); }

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
    record.draw = choose_blit(*graphics(), record.entity, angle_counts);
}

void Software::move_record(RenderRecord& record, Offset o) {
    IntTriple& p = record.entity.transform.position;
    p.x = moved(p.x, o.x);
    p.y = moved(p.y, o.y);
}

}  // namespace qzv::scroll2d::software
