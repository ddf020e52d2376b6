// What every blit front-end checks and works out before it places a picture (the blend mode and alpha that the
// destination can take, the clip box, the kernel cell), and the drawing of a placed rectangle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "colour_tables.h"
#include "engine.h"
#include "kernel.h"
#include "key_run_table.h"
#include "qzv/render.h"
#include "regions.h"
#include "walk.h"

namespace qzv::graphics2d {

// The record's blend request as the renderer takes it: the mode's row and the blit alpha, 1 .. 255.
struct BlendRequest {
    std::int32_t row = 0;
    std::int32_t alpha = 255;
};

// A request that passed the shared checks: its blend, its transform flags (& 15) and its clip box, with the
// top-left corner of the box that the clip box was cut from (the own clip box or the region's; (0, 0) for the whole
// destination), which may lie outside the destination.
struct Prepared {
    BlendRequest request;
    std::int32_t flags = 0;
    RegionBox clip{};
    IntPair corner{};
};

// Clears the drawn flag and gives 0: what every refusal after the first checks does.
inline std::int32_t refuse(RenderRecord& record) {
    record.drawn = 0;
    return 0;
}

namespace detail {

inline constexpr std::int32_t fx_alphacomposite_dst = 2;
inline constexpr std::int32_t last_composite = 12;
inline constexpr std::int32_t last_blend = 23;
inline constexpr std::int32_t first_invert = 1001;
inline constexpr std::int32_t last_scale = 1014;
inline constexpr std::int32_t invert_row_offset = 977;  // fx_invert (1001) is row 24
inline constexpr std::int32_t tint_row = 38;

inline bool known_mode(std::int32_t m) {
    return (m >= 0 && m <= last_blend && m != fx_alphacomposite_dst) || (m >= first_invert && m <= last_scale) ||
           m == fx_advanced;
}

inline bool transparency(std::int32_t flags) { return (flags & 15) >= 4 && (flags & 15) <= 7; }

// The mode, alpha and depth tests shared by every front-end: false when the blit is refused.
inline bool check_blend(const RenderRecord& r, BlendRequest& request) {
    const Bitmap& destination = *r.destination;
    const RenderEntity::Fx& fx = r.entity.fx;
    // A source of another depth would be read with the wrong pixel size, past its buffer when it is shallower.
    if (r.source->depth != destination.depth) return false;
    // The blend modes past the composites and the blit alpha are refused by the screen's depth and by the
    // destination's: an 8-bit screen or destination takes none of those modes, and an alpha of 0 or less draws
    // only where both are of 8 bits, which ignore it.
    const bool eight = destination.depth == 8, eight_screen = mode().depth == 8;
    if ((eight || eight_screen) && fx.mode > last_composite) return false;
    if (!known_mode(fx.mode)) return false;
    if (fx.mode == fx_advanced && !fx.fxref) return false;
    if (!(eight && eight_screen) && fx.alpha <= 0) return false;
    if (eight && transparency(r.entity.transform.set.flags) && ghost_table() == nullptr) return false;
    request.alpha = std::clamp(fx.alpha, 1, 255);
    if (eight || fx.mode <= last_blend) {
        request.row = fx.mode;
    } else if (fx.mode <= last_scale) {
        request.row = fx.mode - invert_row_offset;
    } else {
        request.row = tint_row;
    }
    return true;
}

// The box that the record's region gives, not yet cut to the destination, or nothing when the region is not defined.
inline std::optional<RegionBox> region_box(const RenderRecord& r) {
    const Bitmap& d = *r.destination;
    const std::int32_t capacity = region_capacity_get();
    const std::int32_t region = std::clamp(r.entity.visibility.region, -1, capacity - 1);
    RegionBox box{0, d.width - 1, 0, d.height - 1};
    if (region != -1) {
        if (r.own_clip != 0) {
            box = r.own_clip_box;
        } else if (region_defined_get(region) != 0) {
            box = services().regions[region];
        } else {
            return std::nullopt;
        }
    }
    return box;
}

}  // namespace detail

// The shared checks and the clip box of a record whose bitmaps are there. Nothing when the blit draws nothing:
// the drawn flag is cleared for a refused blend and left for a bitmap without pixels or an undefined region.
// Inline, so that each front-end keeps what it finds in registers.
inline std::optional<Prepared> prepare(RenderRecord& r) {
    // A view whose pixels were never given, or were freed, is no more there than a missing bitmap.
    if (r.source->pixels == nullptr || r.destination->pixels == nullptr) return std::nullopt;
    key_runs_drop(r.destination);  // whatever the blit draws, the destination's pixels may change
    Prepared p;
    if (!detail::check_blend(r, p.request)) {
        refuse(r);
        return std::nullopt;
    }
    p.flags = r.entity.transform.set.flags & 15;
    const std::optional<RegionBox> box = detail::region_box(r);
    if (!box) return std::nullopt;
    const Bitmap& d = *r.destination;
    p.clip = {std::max(box->x0, 0), std::min(box->x1, d.width - 1), std::max(box->y0, 0),
              std::min(box->y1, d.height - 1)};
    p.corner = {box->x0, box->y0};
    return p;
}

// The kernel cell of a blit by the destination, the source, the request, the geometry and the driver in force.
renderer::Cell kernel_cell(const Bitmap& destination, const Bitmap& source, const BlendRequest& request,
                           std::int32_t flags, renderer::Geometry geometry);

// A blit's kernel and what it reads besides the rows.
struct Drawing {
    renderer::RowKernel kernel = nullptr;
    renderer::RowInputs inputs;
};

// The kernel of the record's cell and the tint that it reads, with the GHOST table made fresh for an 8-bit
// transparency blit. Nothing when the blit draws nothing: a tint record of another kind (not in script memory, or
// whose mode word is not the tint's) leaves the drawn flag as the front-end has set it, and a cell without a
// kernel clears it. The rect, block and tiled front-ends ask once the picture is placed, the span ones before.
std::optional<Drawing> drawing_for(RenderRecord& record, const BlendRequest& request, std::int32_t flags,
                                   renderer::Geometry geometry);

// Marks the ground as drawn into when it is the record's destination.
inline void note_ground(const RenderRecord& record) {
    if (record.destination == ground()) engine().frame.ground_in_use = 1;
}

// Copies the drawn box into the owner process's box words, when the record has an owner.
inline void tell_owner(const RenderRecord& record) {
    if (record.owner_process == 0) return;
    auto& host =
        reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(record.owner_process)))
            ->host;
    host.drawn_x0 = record.drawn_box.x0;
    host.drawn_y0 = record.drawn_box.y0;
    host.drawn_x1 = record.drawn_box.x1;
    host.drawn_y1 = record.drawn_box.y1;
}

// What a span blit records once its picture is placed: the drawn flag, the box it covers inside the clip box
// (empty when it lies outside), the ground mark and the owner's box words. 1.
std::int32_t placed(RenderRecord& record, const RegionBox& box);

// Draws the placed rectangle through the kernel of its cell: 1, or 0 when drawing_for gives nothing. Marks the
// ground as drawn into.
std::int32_t draw_rectangle(RenderRecord& record, const renderer::RectWalk& walk, BlendRequest request,
                            std::int32_t flags);

}  // namespace qzv::graphics2d
