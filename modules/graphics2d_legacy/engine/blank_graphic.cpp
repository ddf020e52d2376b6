/*
 * Turns a graphic's description into a bitmap whose pixels are written once.
 */
#include "blank_graphic.h"

#include "bitmaps.h"
#include "engine.h"

namespace qzv::graphics2d {

Bitmap* make_blank(const BlankGraphic& g) {
    // No colour and colour 0 both leave the clearing to bitmap_new; any other value is written by
    // bitmap_clear instead.
    const bool zeros = !g.colour || *g.colour == 0;
    Bitmap* b = bitmap_new(bitmap_type, g.width, g.height, mode().depth, zeros ? 1 : 0);
    if (b == nullptr) return nullptr;
    b->control_points[0] = {g.x, g.y, g.point_defined ? 1 : 0};
    b->control_point_count = g.point_defined ? 1 : 0;
    if (g.alpha) b->has_alpha = 1;
    if (!zeros) bitmap_clear(b, *g.colour, 0);
    return b;
}

}  // namespace qzv::graphics2d
