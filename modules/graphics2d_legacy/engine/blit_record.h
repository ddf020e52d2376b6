// The shared blit record, as the script functions that draw one graphic onto another fill it.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

inline constexpr std::int32_t whole_destination = -1;  // region: clip by the destination alone
inline constexpr std::int32_t flags_normal = 0;
inline constexpr std::int32_t flags_nokey = 8;

// Control point 0: where a graphic is held. Every bitmap has it; one without points is held by its centre.
IntPair held_at(const Bitmap& b);

// Fills what every such function writes into the shared blit record (no owner, the region's clip, fx_solid at
// full alpha and the two bitmaps) and leaves the rest as the last user left it.
RenderRecord& blit_record(Bitmap* source, Bitmap* destination, std::int32_t region, std::int32_t anchor,
                          std::int32_t flags);
void place(RenderRecord& r, std::int32_t x, std::int32_t y);

// Through the slot, so that a front-end that a client module put there is the one that draws; an empty slot
// draws nothing.
std::int32_t draw_with(DrawCallback front_end, RenderRecord& r);

}  // namespace qzv::graphics2d
