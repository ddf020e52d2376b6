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

// Whether the process shows its graphic on the screen plain (no angle table, turn, size or shear), as far as its
// locals tell. A walk asks it of every candidate, so each group of words is tested at once.
inline bool shown_plain(const GraphicsLocals& p) {
    const RenderEntity& r = p.render;
    const RenderEntity::Transform& t = r.transform;
    const bool unturned = (p.angle | t.rotation.z | t.shear.x | t.shear.y) == 0;
    const bool unscaled_all = ((p.size ^ unscaled) | (t.scale.x ^ unscaled) | (t.scale.y ^ unscaled)) == 0;
    return unturned & unscaled_all & (r.visibility.ctype != c_scroll) & !r.asset.xgraph;
}

// Passes over the candidates of a pixel walk whose boxes miss the subject's, before any record is filled: a
// process shown plain, of a graphic without an anchor override pending, has the box of the rect front-end, which
// its locals give. Nothing that a walk does changes a graphic, its control points or its anchor override, and the
// processes of one type mostly share a graphic, so the filter keeps what it worked out for the last one it met.
class BoxFilter {
public:
    // No subject box turns the filter off: every candidate is then tested in full.
    BoxFilter(const std::optional<WideBox>& subject, const LibraryView& libraries)
        : subject_(subject.value_or(WideBox{})), on_(subject.has_value()), libraries_(libraries) {}

    // True when the process is shown plain and its box misses the subject's; false when it may meet it, or when
    // only a full test can tell.
    bool misses(const GraphicsLocals& p) {
        if (!on_ || !shown_plain(p)) return false;
        const RenderEntity::Transform& t = p.render.transform;
        const RenderSurface& from = p.render.asset.source;
        if (from.file != met_.file || from.graph != met_.graph || t.set.anchor != met_.anchor) {
            if (!meet_graphic(from.file, from.graph, t.set.anchor)) return false;
        }
        IntPair at{t.position.x, t.position.y};
        if (t.set.resolution > 0) at = {at.x / t.set.resolution, at.y / t.set.resolution};
        const bool h = (t.set.flags & horizontal_mirror) != 0, v = (t.set.flags & vertical_mirror) != 0;
        return !met_.x[h].holds(at.x) || !met_.y[v].holds(at.y);
    }

private:
    struct Span {
        std::int64_t low = 0, high = -1;
        bool holds(std::int64_t v) const { return v >= low && v <= high; }
    };
    // The graphic met last, and the positions at which its box meets the subject's: unmirrored, then mirrored,
    // since a mirror takes the anchor from the far edge.
    struct Met {
        std::int32_t file = -1, graph = 0, anchor = 0;  // at first no library: only processes that are no candidates
        Span x[2], y[2];
    };

    // Works out the spans of a graphic; false, keeping the last one, when it has no box that the filter can tell.
    bool meet_graphic(std::int32_t file, std::int32_t graph, std::int32_t anchor);

    WideBox subject_;
    bool on_;
    LibraryView libraries_;
    Met met_;
};

inline GraphicsLocals& locals_of(ProcessId id) {
    return *script_ptr<GraphicsLocals>::from_address(static_cast<std::uint32_t>(id)).get();
}
inline ProcessId id_of(const ProcessRecord& record) {
    return static_cast<ProcessId>(reinterpret_cast<std::uintptr_t>(record.locals));
}

}  // namespace qzv::graphics2d
