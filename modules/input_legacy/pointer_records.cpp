// The pointer's render records: one in render list 0 of the graphics module for the screen, or one for each
// scroll that the pointer's cnumber selects, clipped to its region there and drawn at its screen position.
#include "common/graphics/lookup.h"
#include "common/render/draw_callback.h"
#include "common/script/arith.h"
#include "common/script/binding.h"
#include "mouse.h"
#include "qzv/graphics_services.h"
#include "qzv/scroll_services.h"

namespace qzv::input_legacy {
namespace {

constexpr std::int32_t pointer_list = 0;
constexpr std::int32_t on_screen = 0;
constexpr std::int32_t in_scrolls = 1;

const GraphicsServices* graphics() { return static_cast<const GraphicsServices*>(host_api->graphics_services); }

// The pointer's graphic, or null when nothing is to be drawn: no list, hidden, a graphic that does not resolve, or
// a plane kind other than the screen and the scrolls.
Bitmap* pointer_graphic(const GraphicsServices& g, const RenderEntity& r) {
    if (graphics::call(g.render_list_valid, pointer_list) == 0 || r.visibility.visible == 0) return nullptr;
    const std::int32_t file = r.asset.source.file;
    const std::int32_t graph = r.asset.source.graph;
    if (file < 0 || file >= graphics::call(g.fpg_capacity_get)) return nullptr;
    if (graph <= 0 || graph >= graphics::graph_limit(g, file)) return nullptr;
    const FpgRecord* library = graphics::call(g.fpg_record_get, file);
    if (library == nullptr || library->map_count == 0) return nullptr;
    const MapSlot* slot = graphics::call(g.map_slot_get, file, graph);
    if (slot == nullptr || slot->code == 0) return nullptr;
    if (r.visibility.ctype != on_screen && r.visibility.ctype != in_scrolls) return nullptr;
    return slot->bitmap;
}

// A position in 1/resolution pixels; a quotient beyond the int range is held to it.
std::int32_t by_resolution(std::int32_t v, std::int32_t resolution) { return saturate(std::int64_t{v} / resolution); }

void fill(const GraphicsServices& g, RenderRecord& record, const MouseGlobal& m, Bitmap* source,
          const RegionBox* clip) {
    record.owner_process = 0;
    record.entity = m.render;
    RenderEntity::Transform& t = record.entity.transform;
    if (const std::int32_t res = t.set.resolution; res != 0) {
        t.position.x = by_resolution(t.position.x, res);
        t.position.y = by_resolution(t.position.y, res);
    }
    record.legacy_angle = m.angle;
    if (m.angle != 0) t.rotation.z = m.angle;
    t.rotation.z %= full_turn;
    record.legacy_size = m.size;
    if (m.size != unscaled) t.scale = {m.size, m.size};
    record.own_clip = clip != nullptr ? 1 : 0;
    if (clip != nullptr) record.own_clip_box = *clip;
    record.source = source;
    record.destination = g.screen;
    record.draw = choose_blit(g, record.entity, true);
}

void queue_in_scrolls(const GraphicsServices& g, const MouseGlobal& m, Bitmap* source) {
    const ScrollServices* scrolls = g.scroll_services;
    if (scrolls == nullptr) return;
    const RenderEntity::Visibility& v = m.render.visibility;
    for (std::int32_t scroll = 0; scroll < scroll_count; ++scroll) {
        std::int32_t offset[2] = {};
        if (graphics::call(scrolls->offset_get, scroll, v.cnumber, offset) == 0) continue;
        RegionBox box{};
        if (graphics::call(scrolls->region_clip, scroll, v.cnumber, v.region, &box) == 0) continue;
        RenderRecord* record = graphics::call(g.render_list_next_entry, pointer_list);
        if (record == nullptr) return;
        fill(g, *record, m, source, &box);
    }
}

}  // namespace

void queue_pointer_records(const MouseGlobal& m) {
    const GraphicsServices* g = graphics();
    if (g == nullptr) return;
    Bitmap* source = pointer_graphic(*g, m.render);
    if (source == nullptr) return;
    if (m.render.visibility.ctype == in_scrolls) {
        queue_in_scrolls(*g, m, source);
        return;
    }
    if (RenderRecord* record = graphics::call(g->render_list_next_entry, pointer_list))
        fill(*g, *record, m, source, nullptr);
}

}  // namespace qzv::input_legacy
