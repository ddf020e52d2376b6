// The direction, the distance and the steps between processes, from the positions in their `render` locals.
#include "angle_functions.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/script/arith.h"
#include "common/script/processes.h"
#include "qzv/process.h"
#include "qzv/render.h"

namespace qzv::graphics2d {
namespace {

constexpr double millidegrees_per_radian = 57295.77951;

// A gap is halved, both axes at once, until the sum of its axes falls below this, so that the sum of the squares
// of what is left fits in 32 bits.
constexpr std::int64_t halving_limit = 46000;

// The running process is not asked whether it lives, since it is running; null only when no process runs the
// call.
GraphicsLocals* running_locals() {
    const ProcessId id = running_process();
    return id == 0 ? nullptr : &locals_at<GraphicsLocals>(id);
}

struct Positions {
    IntPair a, b;
};

// Both processes live, or nothing.
std::optional<Positions> positions_of(ProcessId a, ProcessId b) {
    const GraphicsLocals* la = live_locals<GraphicsLocals>(a);
    const GraphicsLocals* lb = live_locals<GraphicsLocals>(b);
    if (la == nullptr || lb == nullptr) return std::nullopt;
    const IntTriple& pa = la->render.transform.position;
    const IntTriple& pb = lb->render.transform.position;
    return Positions{{pa.x, pa.y}, {pb.x, pb.y}};
}

// The axes of the gap between two positions after halving, and the factor that the halving took from them.
struct HalvedGap {
    std::int64_t ax, ay, factor;
};

HalvedGap halved_gap(const Positions& p) {
    HalvedGap g{std::llabs(std::int64_t{p.a.x} - p.b.x), std::llabs(std::int64_t{p.a.y} - p.b.y), 1};
    while (g.ax + g.ay >= halving_limit) {
        g.ax >>= 1;
        g.ay >>= 1;
        g.factor *= 2;
    }
    return g;
}

std::int32_t angle_of(const Positions& p) {
    const std::int64_t dx = std::int64_t{p.b.x} - p.a.x;
    const std::int64_t dy = std::int64_t{p.a.y} - p.b.y;  // the screen's y grows downward
    if (dx == 0 && dy == 0) return 0;
    // The turn is taken through single precision, whose rounding shows in the last digits.
    const auto radians = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    return static_cast<std::int32_t>(static_cast<double>(radians) * millidegrees_per_radian);
}

std::int32_t dist_of(const Positions& p) {
    const HalvedGap g = halved_gap(p);
    const auto ax = static_cast<double>(g.ax);
    const auto ay = static_cast<double>(g.ay);
    return saturate_to_int(std::sqrt(ax * ax + ay * ay) * static_cast<double>(g.factor));
}

// The square of the halved gap scaled back: four for each halving.
std::int32_t distsq_of(const Positions& p) {
    const HalvedGap g = halved_gap(p);
    const std::int64_t squares = g.ax * g.ax + g.ay * g.ay;
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(squares, g.factor * g.factor, &scaled)) return int_max;
    return saturate(scaled);
}

// One axis's step: the single-precision product of the rounded cosine or sine and the distance, toward zero.
std::int32_t step(double unit, std::int32_t distance) {
    return saturate_to_int(static_cast<float>(unit) * static_cast<float>(distance));
}

void move(GraphicsLocals& locals, std::int32_t angle, std::int32_t distance) {
    IntTriple& position = locals.render.transform.position;
    const double radians = angle / millidegrees_per_radian;
    position.x = wrap_add(position.x, step(std::cos(radians), distance));
    position.y = wrap_sub(position.y, step(std::sin(radians), distance));
}

std::int32_t own_angle(const GraphicsLocals& locals) {
    return locals.angle != 0 ? locals.angle : locals.render.transform.rotation.z;
}

}  // namespace

Result<std::int32_t> get_angle(std::int32_t to) { return get_angle_between(running_process(), to); }

Result<std::int32_t> get_angle_between(std::int32_t from, std::int32_t to) {
    const std::optional<Positions> p = positions_of(from, to);
    if (!p) return refused;
    return angle_of(*p);
}

Result<std::int32_t> get_dist(std::int32_t b) { return get_dist_between(running_process(), b); }

Result<std::int32_t> get_dist_between(std::int32_t a, std::int32_t b) {
    const std::optional<Positions> p = positions_of(a, b);
    if (!p) return refused;
    return dist_of(*p);
}

Result<std::int32_t> get_distsq(std::int32_t b) { return get_distsq_between(running_process(), b); }

Result<std::int32_t> get_distsq_between(std::int32_t a, std::int32_t b) {
    const std::optional<Positions> p = positions_of(a, b);
    if (!p) return refused;
    return distsq_of(*p);
}

// With no process running the call, nothing moves.
Result<std::int32_t> advance(std::int32_t distance) {
    if (GraphicsLocals* locals = running_locals()) move(*locals, own_angle(*locals), distance);
    return 1;
}

Result<std::int32_t> advance_process(std::int32_t process, std::int32_t distance) {
    GraphicsLocals* locals = live_locals<GraphicsLocals>(process);
    if (locals == nullptr) return refused;
    move(*locals, own_angle(*locals), distance);
    return 1;
}

Result<std::int32_t> xadvance(std::int32_t angle, std::int32_t distance) {
    if (GraphicsLocals* locals = running_locals()) move(*locals, angle, distance);
    return 1;
}

Result<std::int32_t> xadvance_process(std::int32_t process, std::int32_t angle, std::int32_t distance) {
    GraphicsLocals* locals = live_locals<GraphicsLocals>(process);
    if (locals == nullptr) return refused;
    move(*locals, angle, distance);
    return 1;
}

}  // namespace qzv::graphics2d
