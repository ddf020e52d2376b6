// Bitmaps, their pixel blocks and the registry that chains every live bitmap.
#pragma once

#include <cstdint>

#include "qzv/bitmap.h"

namespace qzv::graphics2d {

Bitmap* bitmap_new(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t clear);
Bitmap* bitmap_new_from_pixels(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t depth,
                               std::int32_t has_alpha, std::int32_t copy, void* pixels);
Bitmap* bitmap_new_view(std::int32_t width, std::int32_t height, std::int32_t depth);
std::int32_t bitmap_resize(Bitmap* bitmap, std::int32_t width, std::int32_t height, std::int32_t recentre,
                           std::int32_t clear);
// A resize in two steps, for callers that must have every block before any bitmap changes: a zeroed block for a
// width x height picture at `depth` (null when a bitmap cannot take that size, or without the memory), then the
// resize onto it, which cannot fail. The bitmap takes the block and frees its former pixels.
void* bitmap_block_new(std::int32_t width, std::int32_t height, std::int32_t depth);
void bitmap_resize_onto(Bitmap* bitmap, std::int32_t width, std::int32_t height, void* block, std::int32_t recentre);
std::int32_t bitmap_view_resize(Bitmap* bitmap, std::int32_t width, std::int32_t height, std::int32_t recentre,
                                std::int32_t clear);
void bitmap_destroy(Bitmap* bitmap);
void bitmap_free_pixels(Bitmap* bitmap);
// Moves an owned pixel block to script memory, where a game program can address it; it stays there until the
// bitmap frees or replaces it. False for a view, a bitmap without pixels, or when script memory has no room.
bool bitmap_pixels_to_script_memory(Bitmap* bitmap);
std::int32_t bitmap_clear(Bitmap* bitmap, std::uint32_t value, std::int32_t keep_alpha);
std::int32_t ground_clear();

// Runs of pixels set to one value; the keep-alpha fill leaves byte 3 of every pixel as it was.
void fill_8(void* destination, std::uint32_t value, std::int32_t count);
void fill_16(void* destination, std::uint32_t value, std::int32_t count);
void fill_32(void* destination, std::uint32_t value, std::int32_t count);
void fill_32_keep_alpha(void* destination, std::uint32_t value, std::int32_t count);

// Destroys every bitmap still registered (the shutdown).
void bitmap_registry_free_all();

}  // namespace qzv::graphics2d
