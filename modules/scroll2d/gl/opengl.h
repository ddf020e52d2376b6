// The OpenGL ES back end of the scroll core, for the OpenGL ES graphics module: a plane keeps no pixels, only its
// position, and each drawing puts it into the target straight from its graphic's textures, as quads that cover the
// window, through the GL function table that the graphics module publishes.
#pragma once

#include <cstdint>

#include "common/script/arith.h"
#include "modules/scroll2d/processes.h"
#include "modules/scroll2d/scroll.h"
#include "qzv/gl_graphics.h"

namespace qzv::scroll2d::opengl {

// What the back end keeps of the graphics module from the init hook on. Null tables draw nothing.
struct GlTables {
    const gl::Functions* functions = nullptr;
    GlSupport* support = nullptr;
    std::int32_t tile_size = 0;  // the edge of the tiles of a graphic kept as a grid
};

struct OpenGl {
    using Services = GlGraphicsServices;
    using Bitmap = GlBitmap;
    using Record = GlRenderRecord;
    using Locals = GlGraphicsLocals;
    using Wide = float;
    // A plane is drawn from its graphic at every drawing: there is nothing to make, fill or move.
    struct Cache {};
    using Tables = GlTables;
    static Tables tables(const Services& g);

    // Every picture of the module can be drawn from; only one of a single texture can be drawn into, which the
    // graphics module itself refuses otherwise.
    static bool drawable(const Bitmap* bitmap);

    static bool allocate(Scroll<OpenGl>&, int) { return true; }
    static void release(Cache&) {}
    static bool made(const Cache&) { return true; }
    static std::int64_t report_bytes(const Window&) { return 0; }
    static void fill(const Scroll<OpenGl>&, Plane<OpenGl>&) {}
    static void shift(const Scroll<OpenGl>&, Plane<OpenGl>&, std::int32_t, std::int32_t) {}
    static void compose(Role role, const Scroll<OpenGl>& s, Bitmap& target);

    // Toward zero, held to the int range; NaN is no step.
    static std::int64_t step(float d) { return saturate_to_int(d); }
    static void fill_process_record(GlRenderRecord& record, const GlGraphicsLocals& locals, bool angle_counts,
                                    Offset offset);
    static void move_record(GlRenderRecord& record, Offset offset);
};

}  // namespace qzv::scroll2d::opengl
