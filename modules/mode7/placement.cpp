// The processes that stand on a plane: each is projected from the eye, the list is sorted far to near, and each
// is drawn into the plane's target as an upright sprite through the graphics module's blits, its foot on the
// floor and its size by its depth.
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "common/planes/plane_rules.h"
#include "common/render/xgraph.h"
#include "common/script/arith.h"
#include "platform/script_memory/script_memory.h"
#include "scene.h"

namespace qzv::mode7 {
namespace {

constexpr std::int32_t nearest_drawn = 32;  // in 1/16 pixel
constexpr std::int32_t directions = 4096;   // steps of a turn for the directional frames
constexpr std::int32_t quarter_directions = 1024;
constexpr float minus_turn_radians = -6.2831853f;  // the frames turn the other way round from the angles
constexpr float scale_height = 1000.0f;
constexpr const char* list_fault = "QZV_mod_mode72D internal MODE7 PROCESS";

template <class T>
T& local(std::uint8_t* locals, std::int32_t offset) {
    return *reinterpret_cast<T*>(locals + offset);
}

bool considered(const GlGraphicsLocals& l, std::int32_t plane) {
    const std::int32_t status = l.host.status;
    return (status == static_cast<std::int32_t>(ProcessStatus::alive) || status >= 4) &&
           (l.render.visibility.cnumber == 0 || planes::mask_takes(l.render.visibility.cnumber, plane));
}

std::int64_t sixteenths_of(float v, std::int32_t resolution) {
    const std::int64_t whole = saturate_to_int(v);
    return resolution > 0 ? whole * 16 / resolution : whole * 16;
}

// The walk's processes that lie in view, with their depths written into them.
bool list_processes(State& st, const Scene& s) {
    st.listed.clear();
    for (ProcessRecord* p = host_api->process_table->first_of_ctype(c_m7); p != nullptr; p = p->next_of_ctype) {
        auto& l = *reinterpret_cast<GlGraphicsLocals*>(p->locals);
        if (!considered(l, s.plane.index)) {
            l.host.plane_depth = 0;
            continue;
        }
        l.host.plane_mark = 0;
        if (l.render.visibility.visible <= 0) continue;
        const auto& t = l.render.transform;
        const std::int32_t r = t.set.resolution;
        const std::optional<Depth> d =
            s.projection.depth(sixteenths_of(t.position.x, r), sixteenths_of(t.position.y, r));
        if (!d) {
            l.host.plane_depth = 0;
            continue;
        }
        l.host.plane_depth = d->depth;
        l.host.plane_offset = d->lateral;
        if (d->depth == 0) continue;
        try {
            st.listed.push_back({p->locals, d->depth, d->lateral, saturate_to_int(t.position.z)});
        } catch (const std::bad_alloc&) {
            host_api->runtime_error(static_cast<std::int32_t>(ErrorCode::out_of_memory), list_fault, 0, 0, 0);
            return false;
        }
    }
    return true;
}

// The frame of a directional table for the process's rotation seen from the eye, written back into the process
// with its mirror bit. False when the table cannot be read. The frames count the turn in their own steps, the other
// way round from the angles, from a quarter turn on.
bool choose_direction(GlGraphicsLocals& l, float theta) {
    auto& r = l.render;
    const auto entries = xgraph_entries(r.asset.xgraph, script_memory::owns);
    if (!entries) return false;
    // Multiplied, then divided: each step rounds in single precision, and the frames follow those roundings.
    const float seen = r.transform.rotation.z / millidegrees_per_radian - theta;
    const float turned = seen * static_cast<float>(directions) / minus_turn_radians;
    const std::int64_t v0 = std::int64_t{quarter_directions} - saturate_to_int(turned);
    const std::int64_t v = ((v0 % directions) + directions) % directions;
    const auto count = static_cast<std::int32_t>(entries->size());
    const XgraphEntry entry = xgraph_entry(*entries, xgraph_index(v, count, directions), r.transform.set.flags);
    r.asset.source.graph = entry.graph;
    r.transform.set.flags = entry.flags;
    return true;
}

GlBitmap* source_of(const RenderSurface& source) {
    const GlGraphicsServices& g = *graphics();
    if (source.fnt >= 0) return graphics::call(g.glyph_get, source.fnt, source.graph);
    const GlFpgRecord* library = graphics::call(g.fpg_record_get, source.file);
    if (library == nullptr || library->map_count == 0) return nullptr;
    return graphics::graphic_at(g, source.file, source.graph);
}

// A sprite is sized by its depth, so it goes through a scaled slot even where that comes to 100 percent, and it
// turns by its m7_angle local: the common rule of choose_blit does not serve it.
GlDrawCallback blit_for(const GlRenderEntity::Transform& t, float angle) {
    const GlGraphicsServices& g = *graphics();
    const bool sheared = t.shear.x != 0.0f || t.shear.y != 0.0f;
    if (angle == 0.0f) return sheared ? g.blit_scaled_sheared : g.blit_scaled;
    return sheared ? g.blit_affine : g.blit_rotated_scaled;
}

void fill_fx(State& st, const Scene& s, const GlGraphicsLocals& l, std::int32_t depth, bool fogged) {
    GlRenderEntity::Fx& fx = st.sprite.entity.fx;
    fx = l.render.fx;
    if (!fogged || st.tint == nullptr) return;
    const std::int64_t row = std::int64_t{s.projection.row(s.e.height, depth)} - s.plane.clip.y0;
    const std::int64_t rows = row > s.e.horizon ? row - s.e.horizon : s.e.horizon - row;
    st.tint->color = static_cast<std::uint32_t>(s.e.fogcolor);
    st.tint->intensity = fog_intensity(s.e.fog, s.e.fogdensity, s.fog.span, rows);
    fx.mode = fx_advanced;
    fx.fxref = script_ptr<void>::from(st.tint);
}

void draw_sprite(State& st, const Scene& s, const Listed& entry) {
    auto& l = *reinterpret_cast<GlGraphicsLocals*>(entry.locals);
    auto& r = l.render;
    const GlGraphicsServices& g = *graphics();
    l.host.plane_mark = 1;
    const std::int64_t height = std::int64_t{s.e.height} - local<std::int32_t>(entry.locals, st.locals.height);
    const Depth d{entry.lateral, entry.depth};
    if (r.asset.source.file < 0 || r.asset.source.file >= graphics::call(g.fpg_capacity_get)) return;
    const bool own_fog = std::clamp(local<std::int32_t>(entry.locals, st.locals.fog), 0, 1) != 0;
    if (r.asset.xgraph && r.asset.source.fnt < 0 && !choose_direction(l, s.projection.eye().theta)) return;
    const std::int32_t graph = r.asset.source.graph;
    if (graph < 1 || graph >= graphics::graph_limit(g, r.asset.source.file)) return;
    GlBitmap* source = source_of(r.asset.source);
    if (source == nullptr) return;

    GlRenderRecord& rec = st.sprite;
    auto& t = rec.entity.transform;
    const float angle = local<float>(entry.locals, st.locals.angle);
    const float factor = static_cast<float>(s.projection.scale_factor(height, d.depth));
    rec.owner_process = static_cast<std::int32_t>(script_ptr<std::uint8_t>::from(entry.locals).address());
    rec.entity.visibility.region = 0;
    t.set.anchor = -1;
    t.set.flags = r.transform.set.flags;
    t.position.x = static_cast<float>(s.projection.column(d));
    t.position.y = static_cast<float>(s.projection.row(height, d.depth));
    t.rotation.z = angle;
    t.scale.x = static_cast<float>(saturate_to_int(r.transform.scale.x * factor / scale_height));
    t.scale.y = static_cast<float>(saturate_to_int(r.transform.scale.y * factor / scale_height));
    t.shear = r.transform.shear;
    fill_fx(st, s, l, d.depth, s.e.fog != 0 && own_fog);
    rec.own_clip = 1;
    rec.own_clip_box = s.plane.clip;
    if (source->control_point_count == 0) {
        source->anchor_override = 1;
        source->anchor_x = source->width >> 1;
        source->anchor_y = source->height - 1;
    }
    rec.source = source;
    rec.destination = &s.target;
    const GlDrawCallback blit = blit_for(r.transform, angle);
    if (blit != nullptr) blit(&rec);
}

}  // namespace

void place_processes(State& st, const Scene& s) {
    if (st.locals.height < 0 || st.locals.angle < 0 || st.locals.fog < 0) return;
    if (!list_processes(st, s)) return;
    std::stable_sort(st.listed.begin(), st.listed.end(), [](const Listed& a, const Listed& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.z > b.z;
    });
    for (const Listed& entry : st.listed) {
        if (entry.depth >= nearest_drawn) draw_sprite(st, s, entry);
    }
}

}  // namespace qzv::mode7
