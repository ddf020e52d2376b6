// The OpenGL ES graphics module's flavour of the shared records: its render entity counts a transform's position,
// rotation, scale and shear in floats, its records carry its GL bitmaps, and its graphics service table has the
// legacy table's slots and meanings over them, with the GL interface in slot 0x00.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qzv/gl_bitmap.h"
#include "qzv/gl_support.h"
#include "qzv/graphics_services.h"
#include "qzv/library.h"
#include "qzv/mode7_callbacks.h"
#include "qzv/process.h"
#include "qzv/render.h"
#include "qzv/scroll_services.h"

namespace qzv {

// Script type `render_entity` of this module: positions in pixels (or 1/resolution pixels), rotations in
// thousandths of a degree, scales in percent (100.0 unscaled), all floats.
using GlRenderEntity = BasicRenderEntity<float>;
static_assert(sizeof(GlRenderEntity) == 148);
static_assert(offsetof(GlRenderEntity, transform.position) == 92 && offsetof(GlRenderEntity, transform.scale) == 116);

// A process local block as this module lays it out: the host's words, then `render`. There is no `angle` or
// `size` local.
struct GlGraphicsLocals {
    HostLocals host;
    GlRenderEntity render;
};
static_assert(offsetof(GlGraphicsLocals, render) == 100);
static_assert(offsetof(GlGraphicsLocals, render.transform.position.x) == 0xc0);
static_assert(offsetof(GlGraphicsLocals, render.transform.rotation.z) == 0xd4);
static_assert(offsetof(GlGraphicsLocals, render.transform.scale) == 0xd8);
static_assert(offsetof(GlGraphicsLocals, render.transform.shear) == 0xe0);

struct GlGraphics {
    using Bitmap = GlBitmap;
    using Entity = GlRenderEntity;
    using Interface = GlInterface;
    using Mode7Callbacks = qzv::Mode7Callbacks<BasicRenderRecord<GlRenderEntity, GlBitmap>>;
};

using GlRenderRecord = BasicRenderRecord<GlRenderEntity, GlBitmap>;
using GlDrawCallback = std::int32_t (*)(GlRenderRecord* record);
using GlRenderListDescriptor = BasicRenderListDescriptor<GlRenderRecord>;
using GlMapSlot = BasicMapSlot<GlBitmap>;
using GlFpgRecord = BasicFpgRecord<GlBitmap>;
using GlScrollServices = BasicScrollServices<GlRenderRecord>;
using GlMode7Callbacks = GlGraphics::Mode7Callbacks;
using GlGraphicsServices = BasicGraphicsServices<GlGraphics>;

static_assert(!is_32_bit || sizeof(GlRenderRecord) == 232);
static_assert(!is_32_bit || offsetof(GlRenderRecord, entity.transform.position.z) == 0x80);
static_assert(!is_32_bit || sizeof(GlMapSlot) == 532);
QZV_PIN(GlMode7Callbacks, draw, 0x00);
QZV_PIN(GlMode7Callbacks, plane_stop, 0x04);
QZV_PIN(GlMode7Callbacks, stop_all, 0x08);
QZV_PIN(GlGraphicsServices, gl_interface, 0x00);
QZV_PIN(GlGraphicsServices, screen, 0x0c);
QZV_PIN(GlGraphicsServices, blit_rect, 0x5c);
QZV_PIN(GlGraphicsServices, scroll_services, 0x17c);
QZV_PIN(GlGraphicsServices, mode7_callbacks, 0x180);
static_assert(sizeof(GlGraphicsServices) == sizeof(GraphicsServices));

}  // namespace qzv
