// The frame: process graphics are queued, the previous frame's drawing undone, the list drawn in z order, the
// fade stepped, the screen presented, and the update rectangles kept for the next frame.
#include "frame.h"

#include <cstddef>
#include <cstdlib>
#include <span>

#include "common/graphics/lookup.h"
#include "common/render/draw_callback.h"
#include "common/script/arith.h"
#include "common/script/script_types.h"
#include "engine.h"
#include "fade.h"
#include "libraries.h"
#include "regions.h"
#include "render_lists.h"
#include "transform_geometry.h"
#include "update_rects.h"
#include "xgraph.h"

namespace qzv::graphics2d {
namespace {

enum class Ctype : std::int32_t { screen = 0, scroll = 1, mode7 = 2 };

constexpr std::size_t cache_line = 64;

GraphicsLocals& locals_of(ProcessRecord* p) { return *reinterpret_cast<GraphicsLocals*>(p->locals); }

// What the queuing of every process reads, looked up once a collection: nothing that a queuing does changes the
// libraries, the service table or the list.
struct Collection {
    graphics::LibraryStore<Bitmap>& libraries;
    const GraphicsServices& services;
    graphics::RenderLists<RenderRecord>& lists;
    std::int32_t list;
    std::int32_t fpg_capacity;

    bool file_in_list(std::int32_t file) const { return file >= 0 && file < fpg_capacity; }
};

// The source bitmap of a process: its font's glyph or its library's graphic.
Bitmap* process_source(const Collection& c, const RenderSurface& source) {
    if (source.fnt >= 0) {
        auto glyph = c.services.glyph_get;
        return glyph == nullptr ? nullptr : glyph(source.fnt, source.graph);
    }
    const FpgRecord* library = c.libraries.record(source.file);
    if (library == nullptr || library->map_count == 0 || library->map_slots == nullptr) return nullptr;
    const MapSlot& slot = library->map_slots[source.graph];
    return slot.code != 0 ? slot.bitmap : nullptr;
}

// The screen, or a graphic of a library; never the ground. The pair must lie in the lists as they stand, the
// screen's too, so that without a library 0 a process draws nowhere.
Bitmap* process_target(const Collection& c, const RenderSurface& target) {
    if (!c.file_in_list(target.file)) return nullptr;
    if (target.graph < 0 || target.graph >= c.libraries.graph_limit(target.file)) return nullptr;
    if (target.graph == 0) return target.file == 0 ? c.services.screen : nullptr;
    const MapSlot* slot = c.libraries.map_slot(target.file, target.graph);
    return slot != nullptr ? slot->bitmap : nullptr;
}

void queue_process(const Collection& c, ProcessRecord* p) {
    GraphicsLocals& l = locals_of(p);
    const std::int32_t status = l.host.status;
    if (status != 2 && status < 4) return;
    RenderEntity& r = l.render;
    if (r.visibility.visible < 1) return;
    if (!c.file_in_list(r.asset.source.file)) return;
    const bool has_xgraph = static_cast<bool>(r.asset.xgraph);
    if (has_xgraph && !apply_xgraph(l)) return;
    const std::int32_t graph = r.asset.source.graph;
    if (graph < 1 || graph >= c.libraries.graph_limit(r.asset.source.file)) return;
    Bitmap* source = process_source(c, r.asset.source);
    if (source == nullptr) return;
    Bitmap* destination = process_target(c, r.asset.target);
    if (destination == nullptr) return;
    RenderRecord* record = c.lists.next_entry(c.list);
    if (record == nullptr) return;

    record->owner_process = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(p->locals));
    record->drawn = 0;
    record->drawn_box = {-1, -1, -1, -1};
    record->entity = r;
    RenderEntity& e = record->entity;
    record->legacy_angle = l.angle;
    if (l.angle != 0) e.transform.rotation.z = l.angle;
    record->legacy_size = l.size;
    if (l.size != unscaled) e.transform.scale = {l.size, l.size};
    record->own_clip = 0;
    record->source = source;
    record->destination = destination;
    record->draw = choose_blit(c.services, e, !has_xgraph);
    if (const std::int32_t res = e.transform.set.resolution; res > 0) {
        e.transform.position.x /= res;
        e.transform.position.y /= res;
    }
}

void restore_background() {
    Engine& e = engine();
    const present::BackgroundRoutine routine =
        e.frame.ground_in_use != 0 ? e.video.background.restore : e.video.background.clear;
    if (routine == nullptr || screen() == nullptr) return;
    const present::Background background{
        .screen = screen(),
        .ground = ground(),
        .update_rects = {e.frame.update_rects.data(), static_cast<std::size_t>(e.frame.update_count)},
        .full_update = e.frame.full_update != 0,
        .fading = e.fade.active != 0,
        .colour = e.palette.screen_colour.value,
    };
    routine(background, e.frame.previous_restore == 1 ? 1 : 0);
}

// The z order visits the records all over the list, whose lines the drawing has long pushed out of the caches:
// each is fetched a few records ahead.
constexpr std::size_t fetch_ahead = 4;

void fetch(const RenderRecord& record) {
    const auto* bytes = reinterpret_cast<const char*>(&record);
    for (std::size_t at = 0; at < sizeof(RenderRecord); at += cache_line) __builtin_prefetch(bytes + at);
}

// The owner's box words of a record drawn a little ahead, whose record the fetch above has brought in: the drawing
// writes them, and in z order the owners' blocks lie all over script memory.
constexpr std::size_t owner_ahead = 2;

void fetch_owner(const RenderRecord& record) {
    if (record.owner_process == 0) return;
    const auto* owner = reinterpret_cast<const GraphicsLocals*>(
        static_cast<std::uintptr_t>(static_cast<std::uint32_t>(record.owner_process)));
    __builtin_prefetch(&owner->host.drawn_x0, 1);
    __builtin_prefetch(&owner->host.drawn_y1, 1);
}

void draw_list(std::int32_t list) {
    FrameState& f = engine().frame;
    render_list_zsort(list);
    const bool partial_dump = f.previous_dump == 0;
    const std::span<RenderRecord* const> sorted = render_list_sorted(list);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        RenderRecord* record = sorted[i];
        if (i + fetch_ahead < sorted.size()) fetch(*sorted[i + fetch_ahead]);
        if (i + owner_ahead < sorted.size()) fetch_owner(*sorted[i + owner_ahead]);
        if (record->draw != nullptr) record->draw(record);
        if (partial_dump && f.update_count < max_update_rects && record->drawn != 0) update_rect_add(*record);
    }
    if (f.update_count == max_update_rects) f.full_update = 1;
}

void fade_frame() {
    Engine& e = engine();
    if (fade_running()) {
        fade_step();
    } else if (mode().depth > 8 && !levels_unchanged()) {
        fade_apply();
    } else {
        e.fade.active = 0;
    }
}

}  // namespace

void collect_process_graphics() {
    Engine& e = engine();
    const Collection c{e.libraries, services(), e.render_lists, e.frame.list, e.libraries.fpg_capacity()};
    for (ProcessRecord* p = host_api->process_table->first_of_ctype(static_cast<std::int32_t>(Ctype::screen));
         p != nullptr; p = p->next_of_ctype) {
        queue_process(c, p);
    }
}

void render_frame() {
    Engine& e = engine();
    FrameState& f = e.frame;
    if (e.palette.apply != 0) palette_apply_fade();
    if (f.restore != no_restore) restore_background();
    // The present must show the whole screen when a full update asked for it, though the flag goes here.
    f.restored_whole = f.full_update != 0;
    f.full_update = 0;
    const std::int32_t n = render_list_count(f.list);
    if (n > 0) draw_list(f.list);
    fade_frame();
    if (e.video.present_callback != nullptr) e.video.present_callback();
    if (n > 0 && (f.dump == 0 || f.restore == 0)) {
        f.update_count = 0;
        update_rects_collect(render_list_sorted(f.list));
    }
    render_list_reset(f.list);
    // A draw callback may have sorted a list of its own: the frame's list is the current one again, whether or
    // not the rectangles were collected.
    render_list_select(f.list);
}

}  // namespace qzv::graphics2d
