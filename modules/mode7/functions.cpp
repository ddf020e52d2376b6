/*
 * Starts, retargets and stops planes by editing their records in the shared State; nothing is
 * drawn here. Each command first checks its arguments, then writes the records, and refresh_view
 * brings a plane's view in line with its new region or target. The active flag is what the rest
 * relies on: detach_unshown reads it to decide which processes still have a plane, so it has to
 * run after halt. The number after an error code is the position of the offending argument,
 * counted from 1.
 */
#include "functions.h"

#include <optional>

#include "camera.h"
#include "common/planes/plane_rules.h"
#include "view.h"

namespace qzv::mode7 {
namespace {

constexpr std::int32_t largest_exterior_side = 8192;

// 1, 2, 4, ... 8192: the exterior graphic repeats by its texture's own wrap.
bool power_of_two_side(std::int32_t side) {
    // 64 & 63 is 0, while 96 & 95 is 64. Zero would pass the bit test, hence the separate check
    // for a positive side.
    return side > 0 && side <= largest_exterior_side && (side & (side - 1)) == 0;
}

// Both ends are included, so a single plane is a range whose ends are equal.
struct Range {
    std::int32_t first, last;
};
Range range_of(std::int32_t plane) { return plane == all_planes ? Range{0, plane_count - 1} : Range{plane, plane}; }
bool valid_or_all(std::int32_t plane) { return plane == all_planes || valid_plane(plane); }

}  // namespace

void halt(Plane& p) {
    p.active = false;
    p.has_exterior = false;
}

// The callback answers whether a process still has a plane. One without a mask (cnumber 0) stays
// even when no plane runs; one whose mask takes planes 1 and 2 stays until both have stopped.
void detach_unshown(const State& st) {
    planes::detach_walk(c_m7, [&](const std::uint8_t* locals) {
        const std::int32_t cnumber = reinterpret_cast<const GlGraphicsLocals*>(locals)->render.visibility.cnumber;
        if (cnumber == 0) return true;
        for (const Plane& p : st.planes) {
            if (p.active && planes::mask_takes(cnumber, p.index)) return true;
        }
        return false;
    });
}

Result<std::int32_t> mode7_start(std::int32_t plane, std::int32_t file, std::int32_t graph, std::int32_t exterior_graph,
                                 std::int32_t region, std::int32_t horizon) {
    State* st = current.get();
    if (st == nullptr) return refused;
    if (!valid_plane(plane)) return ScriptError{ErrorCode::bad_mode7_plane, 1, plane};
    const GlGraphicsServices& g = *graphics();
    if (auto error = planes::start_checks(g, file, graph, exterior_graph, region)) return *error;
    GlBitmap* world = graphics::graphic_at(g, file, graph);
    GlBitmap* exterior = graphics::graphic_at(g, file, exterior_graph);
    std::int32_t world_graph = graph;
    // The exterior graphic steps in for a missing world and is then no longer an exterior: with
    // exterior_graph 7 the plane ends up with graph 7 and exterior_graph 0.
    if (world == nullptr) {
        if (exterior == nullptr) return ScriptError{ErrorCode::no_mode7_graphic, 3, graph};
        world_graph = exterior_graph;
        exterior = nullptr;
    }

    Plane& p = st->planes[plane];
    // Restarting a running plane hands back the processes that it alone showed. The checks above
    // come first, so a refused call leaves the plane running.
    if (p.active) {
        halt(p);
        detach_unshown(*st);
    }
    p.file = file;
    p.region = region;
    // From here a failure leaves the plane stopped, with its new file and region already stored.
    refresh_view(p);
    // A target that has gone leaves no view either.
    if (p.view.width == 0 || p.view.height == 0) return ScriptError{ErrorCode::empty_mode7_view, 5, region};
    p.graph = world_graph;
    p.exterior_graph = exterior != nullptr ? exterior_graph : 0;
    // An exterior of 256 by 100 keeps its number in exterior_graph but is not used as one, since
    // has_exterior also demands both sides to be powers of two.
    p.has_exterior = exterior != nullptr && power_of_two_side(exterior->width) && power_of_two_side(exterior->height);
    p.active = true;
    element(*st, plane).horizon = horizon;
    return plane;
}

// Stopped planes are retargeted too, and none is started. The result is the last plane's number
// plus 1, so plane 2 gives 3, and 0 means that nothing was changed.
Result<std::int32_t> mode7_set_target(std::int32_t plane, std::int32_t file, std::int32_t graph, std::int32_t region) {
    State* st = current.get();
    if (st == nullptr) return refused;
    if (!valid_or_all(plane)) return ScriptError{ErrorCode::bad_mode7_plane, 1, plane};
    const GlGraphicsServices& g = *graphics();
    if (auto error = planes::target_checks(g, file, graph, region)) return *error;
    if (graph == 0 && file != 0) return 0;
    if (graphics::target_at(g, file, graph) == nullptr) return 0;
    const Range r = range_of(plane);
    for (std::int32_t i = r.first; i <= r.last; ++i) {
        Plane& p = st->planes[i];
        p.target_file = file;
        p.target_graph = graph;
        p.region = region;
        refresh_view(p);
    }
    return r.last + 1;
}

Result<std::int32_t> mode7_stop(std::int32_t plane) {
    State* st = current.get();
    if (st == nullptr) return refused;
    if (!valid_or_all(plane)) return ScriptError{ErrorCode::bad_mode7_plane, 1, plane};
    std::int32_t stopped = 0;
    const Range r = range_of(plane);
    for (std::int32_t i = r.first; i <= r.last; ++i) {
        if (!st->planes[i].active) continue;
        halt(st->planes[i]);
        ++stopped;
    }
    // One walk serves all the planes halted above. Stopping a plane that is not running is no
    // error; it just adds nothing to the count.
    if (stopped > 0) detach_unshown(*st);
    return stopped;
}

}  // namespace qzv::mode7
