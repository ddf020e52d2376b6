// The collision records filled from processes: the graphic that a process shows, placed as the frame places it,
// but without writing back what the frame writes back (the graph and the angle that an angle table chose).
#pragma once

#include <cstdint>
#include <optional>

#include "collision_pixels.h"
#include "common/script/result.h"
#include "qzv/library.h"
#include "qzv/process.h"
#include "qzv/render.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {

inline constexpr std::int32_t c_screen = 0;
inline constexpr std::int32_t c_scroll = 1;
inline constexpr std::int32_t c_m7 = 2;

struct Fill {
    enum class Outcome : std::uint8_t {
        filled,
        no_graphic,  // the process shows no graphic; `error` says which check failed, for an asking process
        bad_table,   // an angle table with a count outside 1 .. 256: the whole call ends with 0, silently
    };
    Outcome outcome = Outcome::filled;
    std::optional<ScriptError> error;
};

// Fills the record's source and transform from the process. An angle table leaves its one mark in the process:
// the mirror bit of its flags, cleared or set by the entry (and the bits above the low byte cleared).
Fill record_from_process(GraphicsLocals& process, RenderRecord& record);

// The libraries as one walk sees them: nothing is loaded or unloaded while it runs.
struct LibraryView {
    const FpgRecord* records;  // files 0 .. capacity - 1
    std::int32_t capacity, primary_capacity;

    static LibraryView now();
    bool holds(std::int32_t file) const { return file >= 0 && file < capacity; }
    // The graphic at (file, graph), or null: a file outside the list or not loaded, a graph outside its codes.
    [[gnu::always_inline]] Bitmap* graphic(std::int32_t file, std::int32_t graph) const {
        if (!holds(file)) return nullptr;
        const std::int32_t limit = file == 0 ? primary_capacity : library_graph_limit;
        const MapSlot* slots = records[file].map_slots;
        if (graph < 1 || graph >= limit || slots == nullptr) return nullptr;
        return slots[graph].bitmap;
    }
};

inline constexpr std::int32_t status_alive = 2;
inline constexpr std::int32_t status_first_running = 4;  // 3 is asleep; 4 and up run

// What a process must be to be tested at all, before its record is filled: shown on the screen or in the scroll
// planes, alive (status 2, or 4 and up), and of a loaded library.
// The walks ask this and the next of every process, so they are here to be inlined.
inline bool candidate_eligible(const GraphicsLocals& p, const LibraryView& libraries) {
    const RenderEntity& r = p.render;
    if (r.visibility.ctype >= c_m7) return false;
    const std::int32_t status = p.host.status;
    if (status != status_alive && status < status_first_running) return false;
    const std::int32_t file = r.asset.source.file;
    return libraries.holds(file) && libraries.records[file].map_slots != nullptr;
}

// The box that the pixel test would find for a screen process shown plain (no angle table, turn, size or shear,
// and no anchor override pending), worked out without filling a record; nothing for any other process.
// The plain graphic that a walk last found; the processes of one type mostly share theirs. Nothing that a walk
// does changes a graphic, its control points or its anchor override.
struct PlainGraphic {
    std::int32_t file = -1, graph = 0, anchor = 0;
    std::int32_t width = 0, height = 0;
    IntPair point{};  // the anchor without mirrors
};

inline std::optional<WideBox> plain_box(const GraphicsLocals& p, const LibraryView& libraries, PlainGraphic& last) {
    const RenderEntity& r = p.render;
    const RenderEntity::Transform& t = r.transform;
    if (r.visibility.ctype == c_scroll || r.asset.xgraph || p.angle != 0 || t.rotation.z != 0 || p.size != unscaled ||
        t.scale.x != unscaled || t.scale.y != unscaled || t.shear.x != 0 || t.shear.y != 0) {
        return std::nullopt;
    }
    const RenderSurface& from = r.asset.source;
    if (from.file != last.file || from.graph != last.graph || t.set.anchor != last.anchor) {
        const Bitmap* source = libraries.graphic(from.file, from.graph);
        if (source == nullptr || source->anchor_override != 0) return std::nullopt;
        last = {from.file,     from.graph,     t.set.anchor,
                source->width, source->height, plain_anchor(*source, t.set.anchor)};
    }
    // A mirror takes the anchor from the far edge, as the rect front-end does.
    const std::int64_t ax =
        (t.set.flags & horizontal_mirror) != 0 ? last.width - std::int64_t{last.point.x} : last.point.x;
    const std::int64_t ay =
        (t.set.flags & vertical_mirror) != 0 ? last.height - std::int64_t{last.point.y} : last.point.y;
    IntPair at{t.position.x, t.position.y};
    if (t.set.resolution > 0) at = {at.x / t.set.resolution, at.y / t.set.resolution};
    const std::int64_t x0 = at.x - ax, y0 = at.y - ay;
    return WideBox{x0, x0 + last.width - 1, y0, y0 + last.height - 1};
}

inline GraphicsLocals& locals_of(ProcessId id) {
    return *script_ptr<GraphicsLocals>::from_address(static_cast<std::uint32_t>(id)).get();
}
inline ProcessId id_of(const ProcessRecord& record) {
    return static_cast<ProcessId>(reinterpret_cast<std::uintptr_t>(record.locals));
}

}  // namespace qzv::graphics2d
