// The pixel-exact collision tests. A graphic is drawn through the ordinary blit front-ends into one of two scratch
// bitmaps of the screen depth, over only the area that the test needs, and the scratch pixels are compared by the
// testers of that depth; so a graphic collides exactly where it would show on screen, mirrored, scaled, turned
// and sheared alike.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "qzv/render.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {

// An inclusive box in the records' coordinates, wide enough for a position minus any control point.
struct WideBox {
    std::int64_t x0, x1, y0, y1;
};

// The scratch bitmaps, 1 x 1 at the screen depth; made at init and again after each change of depth.
void collision_init();
void collision_shutdown();

// The box that the record's graphic covers: the rectangle of the rect front-end for a graphic that is neither
// turned, scaled nor sheared, else the box around its rounded quad. A pending anchor override stays pending.
WideBox collision_record_box(RenderRecord& record);

// The record's quad, as bounding_quad gives it. A pending anchor override stays pending.
Quad collision_record_quad(RenderRecord& record);

// Whether the two records share a set pixel. Boxes that do not meet give false before anything is drawn; a
// meeting larger than a scratch can take is drawn and compared a band at a time, up to the first shared pixel.
bool collision_pixel_perfect(RenderRecord& subject, RenderRecord& candidate);

// Whether the candidate has a set pixel at the point; a point outside its box gives false at once, and a box
// larger than a scratch can take is drawn over the point's pixel alone.
bool collision_pixel_point(RenderRecord& candidate, std::int32_t x, std::int32_t y);

// The same for the subject at the mouse's position, in scratch B and with its angle as it is.
bool collision_pixel_mouse(RenderRecord& subject, std::int32_t x, std::int32_t y);

// The testers of a screen depth, for the service table.
struct CollisionTesters {
    std::int32_t (*point_a)(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels);
    std::int32_t (*point_b)(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels);
    std::int32_t (*overlap)(const void* b, const void* a, std::int32_t width, std::int32_t height);
};
CollisionTesters collision_testers(std::int32_t depth);

// Script functions.
std::int32_t collision_get_alphathreshold();
Result<std::int32_t> collision_set_alphathreshold(std::int32_t threshold);

}  // namespace qzv::graphics2d
