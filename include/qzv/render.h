// What a graphics module draws: the script's render entity, and the render records and lists that queue one
// drawing each for the frame.
//
// A render entity lives in script memory (a process's `render` local, a script variable handed to
// render_graphic) and keeps its 32-bit layout on every target. Render records and lists are native: the graphics
// module owns them, the text, scroll and mode-7 modules fill records through the graphics service table.
//
// Both graphics modules share these layouts. The legacy 2D engine counts a transform's position, rotation, scale
// and shear in ints and draws bitmaps; the OpenGL ES module counts them in floats and draws textures
// (`qzv/gl_graphics.h`). Each is one instance of the templates below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qzv/bitmap.h"
#include "qzv/process.h"
#include "qzv/script_ptr.h"
#include "qzv/slots.h"

namespace qzv {

// A graphic address: graph of library file, or the glyph graph of font fnt when fnt is 0 or more.
struct RenderSurface {
    std::int32_t fnt;
    std::int32_t file;
    std::int32_t graph;  // 1 and up a graphic; 0 the screen, -1 the ground where a caller allows them
};

template <class T>
struct Pair {
    T x, y;
};
template <class T>
struct Triple {
    T x, y, z;
};
using IntPair = Pair<std::int32_t>;
using IntTriple = Triple<std::int32_t>;

// Script type `render_entity`, its transform counted in Number. Field meanings are the engine's; see the engine's
// render entity rules.
template <class Number>
struct BasicRenderEntity {
    struct Asset {
        script_ptr<std::int32_t> xgraph;  // null, or {count, graph 1 .. graph count} chosen by the angle
        RenderSurface source;
        RenderSurface target;
    } asset;
    struct Visibility {
        std::int32_t ctype;    // 0 screen, 1 scroll planes, 2 mode-7 planes
        std::int32_t cnumber;  // mask of the planes to draw in, 0 for all
        std::int32_t region;   // the clipping region; -1 allowed
        std::int32_t visible;
    } visibility;
    struct Transform {
        struct Set {
            std::int32_t anchor;      // -1 control point 0, else one of nine anchor points
            std::int32_t flags;       // bit 0 horizontal mirror, bit 1 vertical; 0, 4 or 8 the key column
            std::int32_t order;       // order of scale, shear and rotation
            std::int32_t resolution;  // positions in 1/resolution pixels when not 0
            std::int32_t tiled;       // exactly 1 repeats the graphic over the target
        } set;
        struct Block {
            std::int32_t used;  // exactly 1 copies the block alone
            IntPair source;
            IntPair target;
            std::int32_t width, height;
        } block;
        Triple<Number> position;  // z orders the drawing: higher z first
        Triple<Number> rotation;  // z: thousandths of a degree
        Pair<Number> scale;       // percent
        Pair<Number> shear;
    } transform;
    struct Fx {
        std::int32_t mode;
        script_ptr<void> fxref;  // the tint of fx_advanced
        std::int32_t alpha;      // 0 .. 255, 255 opaque
        std::int32_t filter;     // carried, never read
    } fx;
};
using RenderEntity = BasicRenderEntity<std::int32_t>;
static_assert(sizeof(RenderEntity) == 148);
static_assert(offsetof(RenderEntity, asset.target) == 16 && offsetof(RenderEntity, visibility) == 28);
static_assert(offsetof(RenderEntity, transform.set) == 44 && offsetof(RenderEntity, transform.block) == 64);
static_assert(offsetof(RenderEntity, transform.position) == 92 && offsetof(RenderEntity, transform.scale) == 116);
static_assert(offsetof(RenderEntity, fx) == 132 && offsetof(RenderEntity, fx.fxref) == 136);

// A process local block as the graphics module lays it out: the host's words, then the module's three locals.
struct GraphicsLocals {
    HostLocals host;
    RenderEntity render;
    std::int32_t angle;  // thousandths of a degree; when not 0 it replaces render.transform.rotation.z
    std::int32_t size;   // percent; when not 100 it replaces both scales
};
static_assert(offsetof(GraphicsLocals, render) == 100 && offsetof(GraphicsLocals, angle) == 248);
static_assert(offsetof(GraphicsLocals, size) == 252);

// The fx mode whose fxref names a tint record (script type `fx_advancedtype_tint`), and the one kind of record that
// its mode word may name.
inline constexpr std::int32_t fx_advanced = 0x3fffffff;
inline constexpr std::int32_t fx_advanced_tint = 0;

// Script type `fx_advancedtype_tint`.
struct TintFx {
    std::int32_t mode;
    std::uint32_t color;
    std::int32_t intensity;  // 0 .. 255
};
static_assert(sizeof(TintFx) == 12);

// A clipping box: inclusive screen coordinates, -1 in all four when unset.
struct RegionBox {
    std::int32_t x0, x1, y0, y1;
};

// One queued drawing, and the argument block of every blit.
template <class Entity, class Picture>
struct BasicRenderRecord {
    std::int32_t owner_word;     // the queuer's own: draw object, scroll or plane index
    std::int32_t owner_process;  // the process local block of a process graphic, else 0
    std::int32_t drawn;          // set by the callback when it wrote pixels
    RegionBox drawn_box;         // the screen area written
    Entity entity;               // transform.position.z is the sort key
    std::int32_t legacy_angle;   // a process's `angle` local
    std::int32_t legacy_size;    // a process's `size` local
    std::int32_t reserved_b8[2];
    std::int32_t own_clip;  // 1: own_clip_box replaces the entity's region
    RegionBox own_clip_box;
    void* text_word;  // the text module's
    std::int32_t reserved_d8;
    Picture* source;
    Picture* destination;
    std::int32_t (*draw)(BasicRenderRecord* record);
};
using RenderRecord = BasicRenderRecord<RenderEntity, Bitmap>;
using DrawCallback = std::int32_t (*)(RenderRecord* record);
#define QZV_RECORD_AT(member, offset32) \
    static_assert(!::qzv::is_32_bit || offsetof(::qzv::RenderRecord, member) == (offset32), #member " offset")
QZV_RECORD_AT(entity, 0x1c);
QZV_RECORD_AT(legacy_angle, 0xb0);
QZV_RECORD_AT(own_clip, 0xc0);
QZV_RECORD_AT(text_word, 0xd4);
QZV_RECORD_AT(source, 0xdc);
QZV_RECORD_AT(draw, 0xe4);
#undef QZV_RECORD_AT
static_assert(!is_32_bit || sizeof(RenderRecord) == 232);

// A render list as its users see it. The entries and the z-order table belong to the graphics module; they keep
// their addresses until the list grows.
template <class Record>
struct BasicRenderListDescriptor {
    char* name;
    std::uint32_t capacity;
    std::uint32_t grow_step;
    std::uint32_t count;  // records queued in this frame
    std::uint32_t zorder_capacity;
    Record* entries;  // capacity records, reused from frame to frame
    Record** zorder;  // highest z first, after a sort
};
using RenderListDescriptor = BasicRenderListDescriptor<RenderRecord>;

template <class Record>
struct BasicRenderListRoot {
    std::int32_t capacity;
    std::int32_t count;  // lists made
    std::int32_t next_id;
    BasicRenderListDescriptor<Record>* descriptors;
};
using RenderListRoot = BasicRenderListRoot<RenderRecord>;

}  // namespace qzv
