// render_graphic: an entity that the game program gives is drawn at once into a graphic or the ground, queued
// for the screen with the frame, or queued into every scroll plane that it names.
#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "blit.h"
#include "common/graphics/lookup.h"
#include "common/render/anchors.h"
#include "common/render/draw_callback.h"
#include "common/render/units.h"
#include "common/script/arith.h"
#include "engine.h"
#include "frame.h"
#include "libraries.h"
#include "qzv/scroll_services.h"
#include "regions.h"
#include "render_lists.h"

namespace qzv::graphics2d {
namespace {

using Libraries = graphics::LibraryStore<Bitmap>;

// The surface that (file, graph) names, without any report.
// Found through the engine's own slots: the service slot hands the graphic out, which would cost it its key runs.
[[gnu::always_inline]] inline Bitmap* resolve(const RenderSurface& s, Libraries& libraries) {
    if (s.graph == -1) return ground();
    if (s.graph == 0) return screen();
    const MapSlot* slot = libraries.map_slot(s.file, s.graph);
    return slot != nullptr ? slot->bitmap : nullptr;
}

// `files` is the number of library codes.
std::optional<ScriptError> check_file(const RenderSurface& s, std::int32_t files) {
    if (s.file < 0 || s.file >= files) return ScriptError{ErrorCode::bad_library, 4, s.file};
    return std::nullopt;
}

// `limit` is the graph limit of the surface's library.
std::optional<ScriptError> check_graph(const RenderSurface& s, std::int32_t limit) {
    if (s.graph < -1 || s.graph >= limit) return ScriptError{ErrorCode::bad_graph, 5, s.graph};
    return std::nullopt;
}

// A graphic of a library must be there; `bitmap` is what resolve gave for the surface. A graphic found in its slot
// has its library there, so the library is looked at only when the graphic is missing.
std::optional<ScriptError> missing_graphic(const RenderSurface& s) {
    const FpgRecord* library = fpg_record_get(s.file);
    if (library == nullptr || library->map_slots == nullptr) return ScriptError{ErrorCode::no_library, 1, s.file};
    return ScriptError{ErrorCode::no_graphic, 2, s.graph};
}

[[gnu::always_inline]] inline std::optional<ScriptError> check_graphic(const RenderSurface& s, const Bitmap* bitmap) {
    if (s.graph <= 0 || bitmap != nullptr) return std::nullopt;
    return missing_graphic(s);
}

// The source and target bitmaps of the entity, resolved by the caller.
struct Surfaces {
    Bitmap* source;
    Bitmap* target;
};

// The checked members of an entity (of each surface its file and graph alone), read one by one straight from
// script memory, so that the whole entity is copied once, into the record that draws it.
struct Head {
    RenderSurface source, target;
    std::int32_t ctype, region, visible, anchor;
};

template <std::size_t Offset>
std::int32_t word_at(const std::byte* bytes) {
    std::int32_t v;
    std::memcpy(&v, bytes + Offset, sizeof v);
    return v;
}

Head head_of(const void* entity) {
    const auto* b = static_cast<const std::byte*>(entity);
    return {.source = {0, word_at<offsetof(RenderEntity, asset.source.file)>(b),
                       word_at<offsetof(RenderEntity, asset.source.graph)>(b)},
            .target = {0, word_at<offsetof(RenderEntity, asset.target.file)>(b),
                       word_at<offsetof(RenderEntity, asset.target.graph)>(b)},
            .ctype = word_at<offsetof(RenderEntity, visibility.ctype)>(b),
            .region = word_at<offsetof(RenderEntity, visibility.region)>(b),
            .visible = word_at<offsetof(RenderEntity, visibility.visible)>(b),
            .anchor = word_at<offsetof(RenderEntity, transform.set.anchor)>(b)};
}

// The entity's bytes into a record, in unaligned vectors of 16 bytes: a whole-struct copy into the record's
// 4-aligned member would be done word by word, and the compiler splits a copy through byte arrays in halves.
[[gnu::always_inline]] inline void copy_entity(RenderEntity& to, const void* from) {
    constexpr std::size_t piece = 16, pieces = sizeof(RenderEntity) / piece;
    auto* d = reinterpret_cast<std::byte*>(&to);
    const auto* s = static_cast<const std::byte*>(from);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto one = [&](std::size_t at) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at)));
        };
        (one(I * piece), ...);
    }
    (std::make_index_sequence<pieces>{});
    std::memcpy(d + pieces * piece, s + pieces * piece, sizeof(RenderEntity) - pieces * piece);
}

// `entity` is the entity's bytes: in script memory, or a copy of them.
[[gnu::always_inline]] inline void fill(RenderRecord& record, const void* entity, const Surfaces& surfaces,
                                        const RegionBox* clip) {
    // The blit is chosen from the entity's own words, before the copy, so that they are read where they lie. An
    // angle within a turn is its own remainder: most are, and they skip the division. A wrapped angle is one that
    // choose_blit would leave as it is, so the blit is chosen by the transform alone.
    const RenderEntity::Transform& from = static_cast<const RenderEntity*>(entity)->transform;
    const std::int32_t angle = from.rotation.z;
    const bool turns = angle >= full_turn || angle <= -full_turn;
    const std::int32_t z = turns ? angle % full_turn : angle;
    const std::int32_t res = from.set.resolution;
    record.draw = qzv::detail::blit_for(services(), from, z != 0);
    record.owner_process = 0;
    copy_entity(record.entity, entity);
    RenderEntity& e = record.entity;
    if (res != 0) {
        e.transform.position.x = in_pixels(e.transform.position.x, res);
        e.transform.position.y = in_pixels(e.transform.position.y, res);
    }
    if (turns) e.transform.rotation.z = z;
    record.drawn = 0;
    record.drawn_box = {-1, -1, -1, -1};
    record.own_clip = clip != nullptr ? 1 : 0;
    if (clip != nullptr) record.own_clip_box = *clip;
    record.source = surfaces.source;
    record.destination = surfaces.target;
}

Result<std::int32_t> draw_on_screen(const void* entity, std::int32_t target_graph, const Surfaces& surfaces) {
    Engine& e = engine();
    if (target_graph == 0) {
        RenderRecord* record = render_list_next_entry(e.frame.list);
        if (record == nullptr) return refused;
        fill(*record, entity, surfaces, nullptr);
        return 0;
    }
    RenderRecord& args = e.frame.blit_arguments;
    fill(args, entity, surfaces, nullptr);
    // The rect front-end, when the slot holds the module's own, skips the checks made above.
    if (args.draw == &blit_rect) return blit_rect_of_entity(args);
    return args.draw != nullptr ? args.draw(&args) : 0;
}

std::int32_t queue_in_scrolls(const StructRef<RenderEntity>& entity_ref, const Surfaces& surfaces) {
    const ScrollServices* scrolls = services().scroll_services;
    if (scrolls == nullptr) return 0;
    // Every plane's record takes the entity as it was when the call began, whatever the planes' clip boxes do.
    const RenderEntity entity = entity_ref.load();
    for (std::int32_t scroll = 0; scroll < scroll_count; ++scroll) {
        RegionBox box{};
        if (scrolls->region_clip(scroll, entity.visibility.cnumber, entity.visibility.region, &box) == 0) continue;
        RenderRecord* record = scrolls->list_next_entry(scroll);
        if (record != nullptr) fill(*record, &entity, surfaces, &box);
    }
    return 0;
}

}  // namespace

Result<std::int32_t> render_graphic(StructRef<RenderEntity> entity_ref) {
    if (entity_ref.null()) return refused;
    const Head entity = head_of(entity_ref.address);
    const RenderSurface& source = entity.source;
    const RenderSurface& target = entity.target;
    Libraries& libraries = engine().libraries;
    const std::int32_t files = libraries.fpg_capacity();
    if (auto error = check_file(source, files)) return *error;
    if (auto error = check_file(target, files)) return *error;
    const std::int32_t source_limit = libraries.graph_limit(source.file);
    if (auto error = check_graph(source, source_limit)) return *error;
    const std::int32_t target_limit = target.file == source.file ? source_limit : libraries.graph_limit(target.file);
    if (auto error = check_graph(target, target_limit)) return *error;
    // Never onto itself: the same address, or two addresses of the screen or of the ground.
    if (source.file == target.file && source.graph == target.graph) return refused;
    // Each surface is resolved once: nothing below changes what its address names.
    const Surfaces surfaces{resolve(source, libraries), resolve(target, libraries)};
    if (source.graph <= 0 && target.graph <= 0 && surfaces.source != nullptr && surfaces.source == surfaces.target) {
        return refused;
    }
    const std::int32_t anchor = entity.anchor;
    if (!is_anchor(anchor)) return ScriptError{ErrorCode::bad_anchor, 4, anchor};
    const std::int32_t region = entity.region;
    if (region < -1 || region >= region_capacity_get()) return ScriptError{ErrorCode::bad_region, 14, region};
    if (entity.visible == 0) return 0;
    if (auto error = check_graphic(source, surfaces.source)) return *error;
    if (auto error = check_graphic(target, surfaces.target)) return *error;
    if (surfaces.source == surfaces.target) return refused;  // one bitmap stored under two codes
    switch (entity.ctype) {
        case 0:
            return draw_on_screen(entity_ref.address, target.graph, surfaces);
        case 1:
            return queue_in_scrolls(entity_ref, surfaces);
        case 2:
            return 0;  // mode-7 planes draw their own processes
        default:
            return refused;
    }
}

}  // namespace qzv::graphics2d
