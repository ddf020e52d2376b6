// The control point script functions, straight on the bitmap's point array, and the placement of one point of a
// process's graphic on the screen.
#include "control_points.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "common/render/anchors.h"
#include "common/script/arith.h"
#include "common/script/processes.h"
#include "common/script/script_types.h"
#include "graph_arguments.h"
#include "libraries.h"
#include "qzv/render.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t point_position = 3;
constexpr std::int32_t highest_new_point = 999;
constexpr std::int32_t most_defined_points = 1000;
constexpr std::int32_t bytes_per_point = static_cast<std::int32_t>(sizeof(ControlPoint));
constexpr std::int32_t created = 1;
constexpr std::int32_t already_defined = 0;
constexpr std::int32_t graphic_full = -1;
// A point deleted, or left as a gap when the array grew.
constexpr ControlPoint unset_point{-1, -1, 0};

GraphLookup lookup(std::int32_t file, std::int32_t graph) { return {file, graph, 1, 2}; }

ScriptError bad_point(std::int32_t point, std::int32_t position = point_position) {
    return {ErrorCode::bad_control_point, position, point};
}

bool in_array(const Bitmap& b, std::int32_t point) {
    return b.control_points != nullptr && point >= 0 && point <= b.highest_control_point;
}

ControlPoint& entry(const Bitmap& b, std::int32_t point) { return b.control_points[static_cast<std::size_t>(point)]; }

// Points that a game reads come back as signed 16-bit values, the way picture files store them.
std::int32_t as_short(std::int32_t stored) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(stored)); }

void define(Bitmap& b, ControlPoint& p, std::int32_t x, std::int32_t y) {
    if (p.defined == 0) ++b.control_point_count;
    p = {std::clamp(x, 0, b.width - 1), std::clamp(y, 0, b.height - 1), 1};
}

// A point added or deleted counts in the usage of its slot and of its library alike.
void count_usage(std::int32_t file, std::int32_t graph, std::int32_t bytes) {
    MapSlot* slot = map_slot_get(file, graph);
    if (slot != nullptr) slot->memory_usage = wrap_add(slot->memory_usage, bytes);
    FpgRecord* library = fpg_record_get(file);
    if (library != nullptr) library->memory_usage = wrap_add(library->memory_usage, bytes);
}

// Entries 0 .. point, the old ones kept and the new ones unset but the last. False without the memory, the
// array then unchanged.
bool grow(Bitmap& b, std::int32_t point) {
    const auto count = static_cast<std::size_t>(point) + 1;
    auto* points = static_cast<ControlPoint*>(std::malloc(count * sizeof(ControlPoint)));
    if (points == nullptr) return false;
    const std::size_t kept = b.control_points == nullptr ? 0 : static_cast<std::size_t>(b.highest_control_point) + 1;
    if (kept != 0) std::memcpy(points, b.control_points, kept * sizeof(ControlPoint));
    std::fill(points + kept, points + count, unset_point);
    std::free(b.control_points);
    b.control_points = points;
    b.highest_control_point = point;
    return true;
}

}  // namespace

Result<std::int32_t> map_set_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point, std::int32_t x,
                                    std::int32_t y) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    if (!in_array(b, point)) return bad_point(point);
    define(b, entry(b, point), x, y);
    return 1;
}

Result<std::int32_t> map_set_center(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    if (!in_array(b, 0)) return refused;
    define(b, entry(b, 0), x, y);
    return 1;
}

Result<std::int32_t> map_new_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point, std::int32_t x,
                                    std::int32_t y) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    if (point < 1 || point > highest_new_point) return bad_point(point);
    if (in_array(b, point) && entry(b, point).defined != 0) return already_defined;
    if (b.control_point_count >= most_defined_points) return graphic_full;
    if (!in_array(b, point) && !grow(b, point)) return ScriptError{ErrorCode::out_of_memory, 0, 0};
    define(b, entry(b, point), x, y);
    count_usage(file, graph, bytes_per_point);
    return created;
}

Result<std::int32_t> map_delete_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    if (point < 1 || !in_array(b, point) || entry(b, point).defined == 0) return bad_point(point);
    entry(b, point) = unset_point;
    --b.control_point_count;
    count_usage(file, graph, -bytes_per_point);
    return 1;
}

std::int32_t map_cpoint_exists(std::int32_t file, std::int32_t graph, std::int32_t point) {
    const GraphLookup g = lookup(file, graph);
    if (g.check()) return 0;
    const Bitmap& b = g.bitmap();
    return in_array(b, point) && entry(b, point).defined != 0 ? 1 : 0;
}

Result<std::int32_t> map_get_cpoint(std::int32_t file, std::int32_t graph, std::int32_t point, std::int32_t* x,
                                    std::int32_t* y) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    const Bitmap& b = g.bitmap();
    if (!in_array(b, point) || (point > 0 && entry(b, point).defined == 0)) return bad_point(point);
    const ControlPoint& p = entry(b, point);
    if (x != nullptr) *x = as_short(p.x);
    if (y != nullptr) *y = as_short(p.y);
    return 1;
}

Result<std::int32_t> map_get_xcenter(std::int32_t file, std::int32_t graph) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    const Bitmap& b = g.bitmap();
    return in_array(b, 0) ? entry(b, 0).x : b.width >> 1;
}

Result<std::int32_t> map_get_ycenter(std::int32_t file, std::int32_t graph) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    const Bitmap& b = g.bitmap();
    return in_array(b, 0) ? entry(b, 0).y : b.height >> 1;
}

// Where a point of a process's graphic lands: its offset from the anchor, sheared, scaled and turned in the
// process's order, mirrored, moved to the position and rounded, all in single precision.
namespace {

constexpr std::int32_t three_argument_point = 1;
constexpr std::int32_t four_argument_point = 2;

using Offset = QuadPoint;

// The process's transform: its legacy angle and size replace the render entity's when they are set.
struct Placement {
    std::int32_t angle;
    IntPair scale;
    IntPair shear;
    std::int32_t order;
};

Placement placement_of(const GraphicsLocals& l) {
    const RenderEntity::Transform& t = l.render.transform;
    return {l.angle != 0 ? l.angle : t.rotation.z, l.size != unscaled ? IntPair{l.size, l.size} : t.scale, t.shear,
            t.set.order};
}

bool transforms(const Placement& p) {
    return p.angle != 0 || p.scale.x != unscaled || p.scale.y != unscaled || p.shear.x != 0 || p.shear.y != 0;
}

// The turn's angle is rounded to single precision before its cosine and sine are taken.
TransformFactors factors_of(const Placement& p) {
    const auto theta = static_cast<float>(transform_theta(p.angle));
    return transform_factors(static_cast<double>(theta), p.scale, p.shear);
}

// Anchors 0 .. 8 name the corners, edge middles and centre of the graphic's box; any other value its point 0.
IntPair anchor_of(const Bitmap& b, std::int32_t anchor) {
    if (!is_box_anchor(anchor)) return in_array(b, 0) ? IntPair{entry(b, 0).x, entry(b, 0).y} : IntPair{};
    return box_anchor(b.width, b.height, anchor);
}

// A point with a negative coordinate sits on the anchor.
Offset offset_of(const Bitmap& b, std::int32_t point, std::int32_t anchor) {
    if (b.control_point_count == 0) point = 0;
    const ControlPoint& p = entry(b, point);
    const auto cx = static_cast<float>(as_short(p.x));
    const auto cy = static_cast<float>(as_short(p.y));
    if (cx < 0.0f || cy < 0.0f) return {0.0f, 0.0f};
    const IntPair a = anchor_of(b, anchor);
    return {cx - static_cast<float>(a.x), cy - static_cast<float>(a.y)};
}

Offset transformed(Offset d, const Placement& p) {
    if (!transforms(p) || p.order < 0 || p.order >= transform_orders) return d;
    const TransformFactors f = factors_of(p);
    for (TransformStep step : transform_steps(p.order)) d = transform_step(step, f, d);
    return d;
}

// Half away from zero, through double precision.
float rounded(float v) {
    const auto wide = static_cast<double>(v);
    return static_cast<float>(wide >= 0.0 ? wide + 0.5 : wide - 0.5);
}

// Back to the position's units; the int range clamps what falls outside it.
std::int32_t in_units(float v, std::int32_t resolution) {
    return saturate_to_int(resolution > 0 ? static_cast<float>(resolution) * v : v);
}

std::int32_t in_pixels(std::int32_t v, std::int32_t resolution) { return resolution > 0 ? v / resolution : v; }

Result<std::int32_t> real_point(const GraphicsLocals& l, std::int32_t point, std::int32_t position, std::int32_t* x,
                                std::int32_t* y) {
    const RenderSurface& source = l.render.asset.source;
    const GraphLookup g{source.file, source.graph, 0, 0};
    if (auto error = g.check()) return *error;
    const Bitmap& b = g.bitmap();
    if (!in_array(b, point) || (point > 0 && entry(b, point).defined == 0)) return bad_point(point, position);

    const RenderEntity::Transform& t = l.render.transform;
    const std::int32_t resolution = t.set.resolution;
    Offset d = transformed(offset_of(b, point, t.set.anchor), placement_of(l));
    if ((t.set.flags & horizontal_mirror) != 0) d.x = -d.x;
    if ((t.set.flags & vertical_mirror) != 0) d.y = -d.y;
    const float rx = static_cast<float>(in_pixels(t.position.x, resolution)) + d.x;
    const float ry = static_cast<float>(in_pixels(t.position.y, resolution)) + d.y;
    if (x != nullptr) *x = in_units(rounded(rx), resolution);
    if (y != nullptr) *y = in_units(rounded(ry), resolution);
    return 1;
}

}  // namespace

Result<std::int32_t> map_get_realcpoint(std::int32_t point, std::int32_t* x, std::int32_t* y) {
    const ProcessId process = running_process();
    if (process == 0) return refused;
    return real_point(locals_at<GraphicsLocals>(process), point, three_argument_point, x, y);
}

Result<std::int32_t> map_get_realcpoint_of(ProcessId process, std::int32_t point, std::int32_t* x, std::int32_t* y) {
    const GraphicsLocals* locals = live_locals<GraphicsLocals>(process);
    if (locals == nullptr) return refused;
    return real_point(*locals, point, four_argument_point, x, y);
}

}  // namespace qzv::graphics2d
