// Render lists: growable arrays of render records, sorted by z once a frame and drawn in that order; the service
// table's slots over the engine's lists (`common/graphics/render_lists.h`).
#pragma once

#include <cstdint>
#include <span>

#include "qzv/render.h"

namespace qzv::graphics2d {

std::int32_t render_list_create(const char* name, std::uint32_t capacity, std::uint32_t grow_step);
std::int32_t render_list_valid(std::int32_t list);
RenderRecord* render_list_next_entry(std::int32_t list);
std::int32_t render_list_store_copy(std::int32_t index, const RenderRecord* record);
void render_list_zsort(std::int32_t list);
// Makes the list the current one, which render_list_store_copy writes into.
void render_list_select(std::int32_t list);
void render_list_reset(std::int32_t list);
RenderListDescriptor* render_list_descriptor_get(std::int32_t list);
std::int32_t render_list_count(std::int32_t list);

// The records of the last sort, highest z first; empty for a bad id.
std::span<RenderRecord* const> render_list_sorted(std::int32_t list);

// A bitmap is going away: queued records that name it lose it, so that their draw refuses them.
void render_lists_forget(const Bitmap* bitmap);

}  // namespace qzv::graphics2d
