// What every blit front-end checks and works out before it places a picture: the blend mode and alpha that the
// destination can take, the clip box, and the kernel cell.
#pragma once

#include <cstdint>
#include <optional>

#include "kernel.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

// The record's blend request as the renderer takes it: the mode's row and the blit alpha, 1 .. 255.
struct BlendRequest {
    std::int32_t row = 0;
    std::int32_t alpha = 255;
};

enum class Check : std::uint8_t { accepted, refused, silent };

// The mode, alpha and depth tests shared by every front-end. `refused` clears the drawn flag; `silent` (nothing
// to draw with) leaves it.
Check check_blend(const RenderRecord& record, BlendRequest& request);

// The clip box inside the destination for the record's region, or nothing when the region is not defined.
std::optional<RegionBox> clip_box(const RenderRecord& record);

// The kernel cell of a blit by the destination, the source and the request.
renderer::Cell kernel_cell(const Bitmap& destination, const Bitmap& source, const BlendRequest& request,
                           std::int32_t flags);

}  // namespace qzv::graphics2d
