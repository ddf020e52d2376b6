// What one drawing of a plane works with: the element as the draw reads it, the camera's view and eye, the
// projection and the fog. The floor and the sprites read the same scene, so both stand on one plane.
#pragma once

#include <cstdint>

#include "fog.h"
#include "projection.h"
#include "qzv/gl_graphics.h"
#include "state.h"

namespace qzv::mode7 {

struct Scene {
    const Plane& plane;
    Element e;  // copied at the start of the draw, fog and fogdensity held to their ranges
    Camera camera;
    float floor_x, floor_y;  // the camera's position in pixels
    Projection projection;
    FogSpan fog;
    GlBitmap& target;
    GlBitmap& world;
    GlBitmap* exterior;  // null without one
};

// The floor (or ceiling) of the scene in one quad, through the programs.
void draw_floor(const State& st, const Scene& s);

// The processes that the plane shows, projected, sorted far to near and drawn over the floor.
void place_processes(State& st, const Scene& s);

}  // namespace qzv::mode7
