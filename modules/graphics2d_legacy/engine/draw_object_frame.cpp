// Draw objects in the frame: each one that shows is queued into render list 0, and drawn in z order with the pens
// of the shapes, clipped by its region.
#include <algorithm>
#include <optional>
#include <vector>

#include "colour_tables.h"
#include "draw_objects.h"
#include "engine.h"
#include "libraries.h"
#include "pen_primitives.h"
#include "regions.h"
#include "render_lists.h"

namespace qzv::graphics2d {
namespace {

enum DrawType : std::int32_t { line = 1, box = 2, filled_box = 3, ellipse = 4, filled_ellipse = 5 };

// The object's region cut to the target; empty for a region that lies off it or is no longer in the list.
shapes::Box clip_box(std::int32_t region, const Bitmap& target) {
    const graphics::RegionList& regions = *engine().regions;
    if (!regions.in_list(region)) return {};
    const RegionBox& r = regions.box(region);
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, target.width - 1), std::min(r.y1, target.height - 1)};
}

// Where an object draws this frame and at what z; null when it does not show.
struct Placement {
    Bitmap* target = nullptr;
    std::int32_t z = 0;
};

Placement place(const DrawObject& d, const DrawGlobals& globals) {
    if (d.locked != 0) {
        if (d.visible == 0) return {};
        return {draw_target(d.target_file, d.target_graph), d.z};
    }
    if (globals.visible == 0) return {};
    if (globals.file < 0 || globals.file >= fpg_capacity_get()) return {};
    if (globals.graph < 0 || globals.graph >= primary_capacity_get()) return {};
    return {draw_target(globals.file, globals.graph), globals.z};
}

// Whether the object's box reaches into the clip box.
bool meets(const DrawObject& d, const shapes::Box& clip) {
    return std::max(d.x0, d.x1) >= clip.x0 && std::min(d.x0, d.x1) <= clip.x1 && std::max(d.y0, d.y1) >= clip.y0 &&
           std::min(d.y0, d.y1) <= clip.y1;
}

void queue(std::int32_t list, std::int32_t index, const DrawObject& d, const Placement& p) {
    RenderRecord* r = render_list_next_entry(list);
    if (r == nullptr) return;
    r->owner_word = index;
    r->owner_process = 0;
    // Records are reused from frame to frame: only the draw tells that this one was drawn.
    r->drawn = 0;
    r->entity.visibility.region = d.region;
    r->entity.transform.position.z = p.z;
    r->entity.fx.alpha = d.alpha;
    // An object may be given from any corner, and an update rectangle takes a box with x1 < x0 or y1 < y0 as
    // empty: the drawn box has its corners in order.
    r->drawn_box = {std::min(d.x0, d.x1), std::max(d.x0, d.x1), std::min(d.y0, d.y1), std::max(d.y0, d.y1)};
    r->own_clip = 0;
    r->source = nullptr;
    r->destination = p.target;
    r->draw = draw2d_draw;
}

// The pen of an object onto a target: opaque at the screen depth's full alpha. A translucent pen blends by the
// screen depth's rule, which means nothing on a graphic of another depth; it is null there.
std::optional<shapes::Pen> pen_for(const DrawObject& d, const Bitmap& target) {
    const std::int32_t depth = mode().depth;
    shapes::Pen pen{clip_box(d.region, target), d.colour, d.alpha, d.alpha != opaque_alpha_of(depth), nullptr};
    if (!pen.translucent) return pen;
    if (target.depth != depth) return std::nullopt;
    if (depth == 8) {
        ghost_table_refresh();
        const GhostTable* ghost = ghost_table();
        pen.ghost = ghost == nullptr ? nullptr : ghost->data();
    }
    return pen;
}

}  // namespace

void draw2d_collect() {
    const DrawState& s = engine().draws;
    if (s.count == 0) return;
    const std::int32_t list = engine().frame.list;
    const DrawGlobals globals = draw_globals();
    for (std::size_t i = 0; i < s.objects.size(); ++i) {
        const DrawObject& d = s.objects[i];
        if (d.used == 0) continue;
        const Placement p = place(d, globals);
        if (p.target == nullptr || !meets(d, clip_box(d.region, *p.target))) continue;
        queue(list, static_cast<std::int32_t>(i), d, p);
    }
}

std::int32_t draw2d_draw(RenderRecord* record) {
    const std::vector<DrawObject>& objects = engine().draws.objects;
    const auto index = static_cast<std::size_t>(record->owner_word);
    if (record->owner_word < 0 || index >= objects.size() || objects[index].used == 0) return 1;
    if (record->destination == nullptr) return 1;
    const DrawObject& d = objects[index];
    const std::optional<shapes::Pen> pen = pen_for(d, *record->destination);
    if (!pen) return 1;
    Bitmap* target = record->destination;
    switch (d.type) {
        case line:
            shapes::pen_line(target, *pen, d.x0, d.y0, d.x1, d.y1);
            break;
        case box:
        case filled_box:
            shapes::pen_box(target, *pen, d.x0, d.y0, d.x1, d.y1, d.type == filled_box);
            break;
        case ellipse:
        case filled_ellipse:
            shapes::pen_circle(target, *pen, d.x0, d.y0, d.x1, d.y1, d.type == filled_ellipse);
            break;
        default:
            return 1;
    }
    record->drawn = 1;
    return 1;
}

}  // namespace qzv::graphics2d
