/*
 * Queues a render record for each plane that is to be shown and draws the plane when the graphics
 * module calls back. A record carries only the plane's number, its z and its clip box, so
 * mode7_draw looks up the state, the graphics, the view and the target again and gives up with 0
 * if one of them is gone. draw_scene then gathers the camera, projection and fog into one Scene,
 * which the floor and the processes share.
 */
#include "draw.h"

#include <optional>

#include "camera.h"
#include "common/graphics/lookup.h"
#include "functions.h"
#include "scene.h"
#include "view.h"

namespace qzv::mode7 {
namespace {

constexpr std::int32_t draw_list = 0;

// The element as the draw reads it: the fog's mode and density held to their ranges.
Element draw_element(const Element& e) {
    // Works on a copy, so the game's own values in m7 stay as it wrote them.
    Element d = e;
    d.fog = clamped_fog_mode(e.fog);
    d.fogdensity = clamped_density(e.fogdensity);
    return d;
}

void draw_scene(State& st, Plane& p, GlBitmap& target, GlBitmap& world, GlBitmap* exterior) {
    const Element e = draw_element(element(st, p.index));
    GlGraphicsLocals* camera = camera_of(e);
    if (camera == nullptr) return;
    const Camera c = camera_view(*camera, true);
    // A resolution of 0 or less counts as 1, which avoids a division by zero. A camera at x = 1000
    // with resolution 10 gets a floor x of 100.
    const float resolution = c.resolution > 0 ? static_cast<float>(c.resolution) : 1.0f;
    const Projection at(eye_of(c, e.distance), p.view, e.focus, e.horizon);
    const FogSpan fog =
        e.fog != 0 ? fog_span(p.view.y, p.view.width, p.view.height, e.height, e.horizon, e.focus, e.fogdensity)
                   : FogSpan{};
    const Scene s{p, e, c, c.x / resolution, c.y / resolution, at, fog, target, world, exterior};
    // Height 0 leaves out only the floor; the processes are placed all the same.
    if (e.height != 0) draw_floor(st, s);
    place_processes(st, s);
}

std::int32_t mode7_draw(GlRenderRecord* record) {
    State* st = current.get();
    if (st == nullptr || record == nullptr || !valid_plane(record->owner_word)) return 0;
    Plane& p = st->planes[record->owner_word];
    if (!p.active) return 0;
    const GlGraphicsServices& g = *graphics();
    GlBitmap* world = graphics::graphic_at(g, p.file, p.graph);
    GlBitmap* exterior = p.has_exterior ? graphics::graphic_at(g, p.file, p.exterior_graph) : nullptr;
    // A plane with an exterior graphic is not drawn at all while that graphic is missing; it does
    // not fall back to the plain colour.
    if (world == nullptr || (p.has_exterior && exterior == nullptr)) return 0;
    // Comes before the test for an empty view, which has to judge the refreshed one.
    refresh_view(p);
    GlBitmap* target = target_of(p);
    if (target == nullptr || p.view.empty()) return 0;
    draw_scene(*st, p, *target, *world, exterior);
    record->drawn = 1;
    return 1;
}

void mode7_plane_stop(std::int32_t plane) {
    State* st = current.get();
    if (st == nullptr || !valid_plane(plane)) return;
    if (st->planes[plane].active) halt(st->planes[plane]);
    detach_unshown(*st);
}

void mode7_stop_all() {
    State* st = current.get();
    if (st == nullptr) return;
    for (Plane& p : st->planes) {
        if (p.active) halt(p);
    }
    // Takes the whole state, so it runs once, after the last halt, and also when no plane was
    // active.
    detach_unshown(*st);
}

}  // namespace

GlMode7Callbacks callbacks{mode7_draw, mode7_plane_stop, mode7_stop_all};

void queue_planes(State& st) {
    const GlGraphicsServices& g = *graphics();
    if (graphics::call(g.render_list_valid, draw_list) == 0) return;
    for (Plane& p : st.planes) {
        const Element& e = element(st, p.index);
        if (e.visible < 1 || !p.active) continue;
        if (p.target_file >= 0 && p.target_graph != 0 &&
            graphics::graphic_at(g, p.target_file, p.target_graph) == nullptr)
            continue;
        // An entry is taken only after the tests above, so a skipped plane leaves no unfilled
        // record behind. When the list gives no entry, the planes after this one are left out as
        // well.
        GlRenderRecord* r = graphics::call(g.render_list_next_entry, draw_list);
        if (r == nullptr) return;
        r->owner_word = p.index;
        r->owner_process = 0;
        r->entity.transform.position.z = static_cast<float>(e.z);
        r->drawn_box = p.clip;
        r->own_clip = 0;
        r->draw = mode7_draw;
    }
}

}  // namespace qzv::mode7
