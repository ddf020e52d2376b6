// What a scroll draws after its planes: its "SCROLL2D" render list, where every process of the scroll planes
// that the scroll shows becomes a record in plane coordinates, clipped to the window, beside the records that
// other modules put there and, in the layer modes, the foreground itself. And the walk that hands back to the
// host the processes that no running scroll shows.
//
// The back end gives fill_process_record(record, locals, angle_counts, offset),
// which copies what the process asks for into the record, takes its position to the target and picks its blit;
// move_record(record, offset) for the records of other modules; and compose(role, scroll, target).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/render/xgraph.h"
#include "graphics.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/process.h"
#include "state.h"

namespace qzv::scroll2d {

inline constexpr std::int32_t c_scroll = 1;

enum class Role : std::uint8_t { single, front, back, both };

// The foreground of a layer mode, sorted among the scroll's processes: a record of its list whose owner word names
// the scroll. The record itself is not drawn.
template <class B>
std::int32_t layer_draw(typename B::Record* r) {
    State<B>* st = state<B>();
    if (st == nullptr || r == nullptr || !valid_index(r->owner_word)) return 0;
    const Scroll<B>& s = st->scrolls[r->owner_word];
    typename B::Bitmap* target = target_of(s);
    if (!s.active || target == nullptr) return 0;
    B::compose(Role::front, s, *target);
    return 1;
}

// The source of a process: its font's glyph, or its library's graphic. Null when it has none.
template <class B>
typename B::Bitmap* process_source(const RenderSurface& source) {
    const typename B::Services* g = graphics<B>();
    if (source.fnt >= 0) return call(g->glyph_get, source.fnt, source.graph);
    const auto* library = call(g->fpg_record_get, source.file);
    const auto* slot = map_slot<B>(source.file, source.graph);
    if (library == nullptr || library->map_count == 0 || slot == nullptr || slot->code == 0) return nullptr;
    return slot->bitmap;
}

// The own clip box of a process: its region moved into the window and cut to it, or the whole window for region 0
// and every region that is not a defined one of the list.
template <class B>
RegionBox process_clip(const Scroll<B>& s, std::int32_t region) {
    const RegionBox window = s.window.box();
    const std::optional<RegionBox> box = region_box<B>(region);
    if (region == 0 || !box || !region_defined<B>(region)) return window;
    const Offset o = offset_of(s);
    return {std::max(moved(box->x0, o.x), window.x0), std::min(moved(box->x1, o.x), window.x1),
            std::max(moved(box->y0, o.y), window.y0), std::min(moved(box->y1, o.y), window.y1)};
}

template <class Visibility>
bool shown(const Visibility& v, std::int32_t status, std::int32_t scroll) {
    return (status == static_cast<std::int32_t>(ProcessStatus::alive) || status >= 4) &&
           mask_takes(v.cnumber, scroll) && v.visible > 0;
}

// One process into the list. It is marked as handled once it has passed the first tests, whether or not it has a
// graphic to draw or a record to draw it with.
template <class B>
void queue_process(const State<B>& st, const Scroll<B>& s, ProcessRecord& p, typename B::Bitmap& target) {
    auto& l = *reinterpret_cast<typename B::Locals*>(p.locals);
    auto& r = l.render;
    const std::int32_t file = r.asset.source.file;
    if (!shown(r.visibility, l.host.status, s.index) || file < 0 || file >= call(graphics<B>()->fpg_capacity_get))
        return;
    const bool has_xgraph = r.asset.xgraph && r.asset.source.fnt < 0;
    if (has_xgraph && !apply_xgraph(l, script_memory::owns)) return;
    l.host.plane_mark = 1;
    const std::int32_t graph = r.asset.source.graph;
    if (graph <= 0 || graph >= graph_limit<B>(file)) return;
    typename B::Bitmap* source = process_source<B>(r.asset.source);
    if (source == nullptr) return;
    typename B::Record* record = call(graphics<B>()->render_list_next_entry, st.lists[s.index]);
    if (record == nullptr) return;
    record->owner_process = static_cast<std::int32_t>(script_ptr<std::uint8_t>::from(p.locals).address());
    B::fill_process_record(*record, l, !r.asset.xgraph, offset_of(s));
    record->own_clip = 1;
    record->own_clip_box = process_clip(s, r.visibility.region);
    record->source = source;
    record->destination = &target;
}

// Sorts and draws the list, records of other modules moved from plane to window coordinates, and empties it.
template <class B>
void draw_list(Scroll<B>& s, std::int32_t list) {
    const typename B::Services* g = graphics<B>();
    const std::int32_t n = g->render_list_count(list);
    if (n > 0) {
        g->render_list_zsort(list);
        typename B::Record** order = g->render_list_descriptor_get(list)->zorder;
        const Offset o = offset_of(s);
        s.drawing_list = true;
        for (std::int32_t i = 0; i < n; ++i) {
            typename B::Record* record = order[i];
            if (record->owner_process == 0) B::move_record(*record, o);
            if (record->draw != nullptr) record->draw(record);
        }
        s.drawing_list = false;
    }
    g->render_list_reset(list);
}

template <class B>
void scroll_list_draw(const State<B>& st, Scroll<B>& s, const typename B::Record& scroll_record,
                      typename B::Bitmap& target) {
    const typename B::Services* g = graphics<B>();
    const std::int32_t list = st.lists[s.index];
    if (call(g->render_list_valid, list) == 0) return;
    if (s.layered()) {
        if (typename B::Record* layer = call(g->render_list_next_entry, list)) {
            layer->owner_word = s.index;
            layer->owner_process = 0;
            layer->entity.transform.position.z = scroll_record.entity.transform.position.z;
            layer->draw = layer_draw<B>;
        }
    }
    for (ProcessRecord* p = host_api->process_table->first_of_ctype(c_scroll); p != nullptr; p = p->next_of_ctype) {
        queue_process(st, s, *p, target);
    }
    draw_list(s, list);
}

// Every process of the scroll planes that no running scroll shows goes back to the host.
template <class B>
void scroll_process_walk(const State<B>& st) {
    planes::detach_walk(c_scroll, [&](const std::uint8_t* locals) {
        const std::int32_t cnumber = reinterpret_cast<const typename B::Locals*>(locals)->render.visibility.cnumber;
        for (const Scroll<B>& s : st.scrolls) {
            if (s.active && mask_takes(cnumber, s.index)) return true;
        }
        return false;
    });
}

}  // namespace qzv::scroll2d
