// The mode-7 projection between the plane and a plane's view, in fixed point and without GL: the eye behind the
// camera, a point's depth and lateral offset from it, the screen position and scale at a depth, and the inverse
// of the floor that the shaders compute, row by row.
//
// Units: the eye in 16.16 fixed point, points, depths and lateral offsets in 1/16 pixel, angles in thousandths of
// a degree. Every step that could pass the int range works in 64 bits and is held to the int range where a result
// leaves it; the inverse keeps the low 32 bits where its steps say so.
#pragma once

#include <cstdint>
#include <optional>

#include "angles.h"

namespace qzv::mode7 {

// The rectangle of the target in which a plane is drawn.
struct View {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// What the camera gives the eye: its position (floats, in 1/resolution pixels when the resolution is above 0) and
// its rotation, already normalised.
struct Camera {
    float x = 0, y = 0;
    std::int32_t resolution = 0;
    float rotation = 0;
};

struct Eye {
    std::int64_t x = 0, y = 0;  // 16.16
    float theta = 0;            // the camera's rotation in radians

    std::int64_t x16() const { return x / 4096; }  // in 1/16 pixel
    std::int64_t y16() const { return y / 4096; }
};

// `distance` pixels behind the camera, along its rotation (libm's trigonometry).
Eye eye_of(const Camera& camera, std::int32_t distance);

// A point relative to the eye: across the line of sight and along it.
struct Depth {
    std::int32_t lateral = 0;  // u
    std::int32_t depth = 0;    // t
};

// The farthest that a point may lie from the eye, in 1/16 pixel along each axis together.
inline constexpr std::int64_t depth_reach = 44800;

// From the point's offset to the eye (dx = px - ex, dy = ey - py): nothing at the eye itself and beyond the reach.
std::optional<Depth> depth_of_offset(const Eye& eye, std::int64_t dx, std::int64_t dy);

// The plane's optics in its view.
class Projection {
public:
    Projection(const Eye& eye, const View& view, std::int32_t focus, std::int32_t horizon);

    const Eye& eye() const { return eye_; }
    // F: the focal distance in 1/16 pixel.
    std::int32_t focal() const { return focal_; }

    // A point in 1/16 pixel.
    std::optional<Depth> depth(std::int64_t px, std::int64_t py) const {
        return depth_of_offset(eye_, px - eye_.x16(), eye_.y16() - py);
    }
    // A depth t of 1 and more only: the column of the point, and the row of a point `height` units below the eye.
    std::int32_t column(const Depth& d) const;
    std::int32_t row(std::int64_t height, std::int32_t t) const;
    // How many pixels 1000 height units span at depth t.
    std::int32_t scale_factor(std::int64_t height, std::int32_t t) const;

private:
    Eye eye_;
    std::int32_t focal_;
    std::int64_t centre_x_;  // vx + (vw >> 1)
    std::int64_t centre_y_;  // vy + (vh >> 1)
    std::int64_t horizon_offset_;
};

// What the inverse of the floor reads.
struct Floor {
    Eye eye;
    View view;
    std::int32_t clip_x0 = 0, clip_y0 = 0;
    std::int32_t focus = 0, horizon = 0;
    std::int32_t height = 0;        // Hc: not 0
    std::int32_t sin = 0, cos = 0;  // the tables' entries for the camera's rotation
};

struct PlanePoint {
    std::int32_t x = 0, y = 0;
};

// The point of the floor (or ceiling) that a pixel of the target shows, in plane pixels; nothing above the horizon
// of a floor or below that of a ceiling.
std::optional<PlanePoint> plane_point_at(const Floor& f, std::int32_t screen_x, std::int32_t screen_y);

}  // namespace qzv::mode7
