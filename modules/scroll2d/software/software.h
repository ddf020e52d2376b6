// The software back end of the scroll core: planes cached in rings of screen pixels and composed into the target
// bitmap, for the legacy graphics module.
#pragma once

#include <cstdint>

#include "modules/scroll2d/processes.h"
#include "modules/scroll2d/scroll.h"
#include "qzv/bitmap.h"
#include "qzv/graphics_services.h"
#include "qzv/library.h"
#include "qzv/render.h"
#include "ring.h"

namespace qzv::scroll2d::software {

// 2 bytes a pixel at 16 bits, 4 at 32, 1 at any other depth.
inline std::int32_t pixel_size_of(std::int32_t depth) { return depth == 16 ? 2 : depth == 32 ? 4 : 1; }

struct Software {
    using Services = GraphicsServices;
    using Bitmap = qzv::Bitmap;
    using Record = RenderRecord;
    using Locals = GraphicsLocals;
    using Cache = Ring;
    using Wide = std::int64_t;
    // The depth and the driver are read at each drawing: nothing is kept from the init hook.
    struct Tables {};
    static Tables tables(const Services&) { return {}; }

    // The screen's depth as the video mode state has it now.
    static std::int32_t screen_depth();
    // Graphics count only with pixels of the screen's depth: any other is read as no graphic at all.
    static bool drawable(const Bitmap* bitmap);

    static bool allocate(Scroll<Software>& s, int plane);
    static void release(Ring& ring) { ring.release(); }
    static bool made(const Ring& ring) { return ring.made(); }
    // What a plane buffer takes as game programs count it: the window's rows and a spare row, each of the window's
    // width in the screen's pixels. The ring does without the spare row, but the report gives the count they know.
    static std::int64_t report_bytes(const Window& w);
    static void fill(const Scroll<Software>& s, Plane<Software>& p);
    static void shift(const Scroll<Software>& s, Plane<Software>& p, std::int32_t old_x, std::int32_t old_y);
    // By the screen's depth and driver as they stand.
    static void compose(Role role, const Scroll<Software>& s, Bitmap& target);

    static std::int64_t step(std::int64_t d) { return d; }
    static void fill_process_record(RenderRecord& record, const GraphicsLocals& locals, bool angle_counts,
                                    Offset offset);
    static void move_record(RenderRecord& record, Offset offset);
};

}  // namespace qzv::scroll2d::software
