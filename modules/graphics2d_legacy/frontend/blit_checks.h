// What every blit front-end checks and works out before it places a picture (the blend mode and alpha that the
// destination can take, the clip box, the kernel cell), and the drawing of a placed rectangle.
#pragma once

#include <cstdint>
#include <optional>

#include "engine.h"
#include "kernel.h"
#include "qzv/render.h"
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

// The shared checks and the clip box of a record whose bitmaps are there. Nothing when the blit draws nothing:
// the drawn flag is cleared for a refused blend and left for a bitmap without pixels or an undefined region.
std::optional<Prepared> prepare(RenderRecord& record);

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

// Clears the drawn flag and gives 0: what every refusal after the first checks does.
inline std::int32_t refuse(RenderRecord& record) {
    record.drawn = 0;
    return 0;
}

// Draws the placed rectangle through the kernel of its cell: 1, or 0 when drawing_for gives nothing. Marks the
// ground as drawn into.
std::int32_t draw_rectangle(RenderRecord& record, const renderer::RectWalk& walk, const BlendRequest& request,
                            std::int32_t flags);

}  // namespace qzv::graphics2d
