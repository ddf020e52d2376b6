// The three script functions that project between a plane and its view.
#include <optional>

#include "camera.h"
#include "common/script/arith.h"
#include "functions.h"
#include "view.h"

namespace qzv::mode7 {
namespace {

constexpr std::int32_t nearest_depth = 32;  // in 1/16 pixel: nearer points are not shown
constexpr float sixteenths = 16.0f;

// The plane of a coordinate function: a number outside 0 .. 9 is an error, reported under the function's name.
std::optional<ScriptError> plane_check(std::int32_t plane) {
    if (!valid_plane(plane)) return ScriptError{ErrorCode::bad_mode7_plane, 1, plane};
    return std::nullopt;
}

// A null pointer skips that coordinate only; the other one is still stored.
void store(std::int32_t* to, std::int32_t value) {
    if (to != nullptr) *to = value;
}

// `f(state, plane, element, camera)` for a plane whose camera is a live process; 0 without one.
template <class F>
Result<std::int32_t> with_camera(std::int32_t plane, F f) {
    State* st = current.get();
    if (st == nullptr) return refused;
    // Has to come before element() and planes[], which are indexed with the script's number.
    if (auto error = plane_check(plane)) return *error;
    const Element& e = element(*st, plane);
    GlGraphicsLocals* camera = camera_of(e);
    if (camera == nullptr) return 0;
    return f(*st, st->planes[plane], e, *camera);
}

}  // namespace

// Needs a running plane and refreshes its view first, so the scale fits the view as it stands now.
// The result is 0 when the plane is stopped, the view is empty, the camera is gone or the point is
// too near.
Result<std::int32_t> mode7_get_scalefactor(std::int32_t plane, std::int32_t y, std::int32_t x, std::int32_t height,
                                           std::int32_t resolution) {
    State* st = current.get();
    if (st == nullptr) return refused;
    if (auto error = plane_check(plane)) return *error;
    Plane& p = st->planes[plane];
    if (!p.active) return 0;
    refresh_view(p);
    const Element& e = element(*st, plane);
    GlGraphicsLocals* camera = camera_of(e);
    if (p.view.empty() || camera == nullptr) return 0;

    // The normalised rotation is written back into the camera's process here; the two functions
    // below leave the process as it is.
    const Projection at(eye_of(camera_view(*camera, true), e.distance), p.view, e.focus, e.horizon);
    float px = static_cast<float>(x) * sixteenths, py = static_cast<float>(y) * sixteenths;
    // Brings the point to sixteenths of a pixel, the unit of the eye: x = 100 at resolution 10
    // becomes 1600 / 10 = 160, which is 10 pixels. A resolution of 0 or less leaves the point in
    // whole pixels.
    if (resolution > 0) {
        px /= static_cast<float>(resolution);
        py /= static_cast<float>(resolution);
    }
    const auto dx = saturate_to_int(px - static_cast<float>(at.eye().x16()));
    // Taken the other way round from dx: a point whose y is smaller than the eye's has a positive
    // offset.
    const auto dy = saturate_to_int(static_cast<float>(at.eye().y16()) - py);
    const std::optional<Depth> d = depth_of_offset(at.eye(), dx, dy);
    if (!d || d->depth < nearest_depth) return 0;
    // Widened to 64 bits so that two extreme heights cannot overflow the difference.
    return at.scale_factor(std::int64_t{e.height} - height, d->depth);
}

// Works on the plane's view as it was last found, whether or not the plane runs.
Result<std::int32_t> mode7_to_screen(std::int32_t plane, std::int32_t x, std::int32_t y, std::int32_t height,
                                     std::int32_t* screen_x, std::int32_t* screen_y) {
    return with_camera(plane, [&](const State&, const Plane& p, const Element& e, GlGraphicsLocals& camera) {
        const Projection at(eye_of(camera_view(camera, false), e.distance), p.view, e.focus, e.horizon);
        const std::optional<Depth> d = at.depth(std::int64_t{x} * 16, std::int64_t{y} * 16);
        // Leaves before either store, so after a 0 the caller's variables hold what they held
        // before.
        if (!d || d->depth <= nearest_depth) return 0;
        store(screen_x, at.column(*d));
        store(screen_y, at.row(std::int64_t{e.height} - height, d->depth));
        return 1;
    });
}

Result<std::int32_t> screen_to_mode7(std::int32_t plane, std::int32_t screen_x, std::int32_t screen_y, std::int32_t* x,
                                     std::int32_t* y) {
    return with_camera(plane, [&](const State& st, const Plane& p, const Element& e, GlGraphicsLocals& camera) {
        // An eye at height 0 lies in the plane itself; the draw leaves out the floor in this case
        // too.
        if (e.height == 0) return 0;
        const Camera c = camera_view(camera, false);
        // camera_view has normalised the rotation, which keeps the index within the 4097 entries.
        // draw_floor picks its sine and cosine by the same index.
        const std::int32_t i = table_index(c.rotation);
        const Floor f{eye_of(c, e.distance), p.view,        p.clip.x0, p.clip.y0, e.focus, e.horizon, e.height,
                      st.trig.sin[i],        st.trig.cos[i]};
        const std::optional<PlanePoint> point = plane_point_at(f, screen_x, screen_y);
        if (!point) return 0;
        store(x, point->x);
        store(y, point->y);
        return 1;
    });
}

}  // namespace qzv::mode7
