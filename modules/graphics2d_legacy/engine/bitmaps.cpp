// Bitmaps: the three constructors, resizing, clearing and the registry of every live bitmap.
#include "bitmaps.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine.h"
#include "pixel_block.h"
#include "render_lists.h"

namespace qzv::graphics2d {
namespace {

// Builds, resizes, clears and frees bitmaps. The constructors check size, depth and byte count,
// make a record, give it pixels (a view gets none here) and end in `registered`, which appends it
// to the engine's doubly linked registry. A bitmap whose `view` is 0 owns its pixel block, and
// that flag decides what may be freed, replaced or moved. Width, height, pitch and counts change
// together in `set_geometry`, with rows packed tightly. Code that changes pixels here mostly drops
// or forgets the bitmap's key runs first.
bool valid_size(std::int32_t width, std::int32_t height) {
    return width >= 1 && width <= bitmap_max_side && height >= 1 && height <= bitmap_max_side;
}
bool valid_depth(std::int32_t depth) { return depth == 8 || depth == 16 || depth == 32; }

// Bytes of a width x height picture at depth, or -1 when they do not fit an int32 count.
std::int64_t byte_count_of(std::int32_t width, std::int32_t height, std::int32_t depth) {
    // Widening to 64 bits before multiplying keeps the product exact: 30000 x 30000 at depth 32 is
    // 3,600,000,000 bytes, above INT32_MAX, so the answer is -1 and not a wrapped count.
    const std::int64_t bytes = std::int64_t{depth / 8} * width * height;
    return bytes > INT32_MAX ? -1 : bytes;
}

// Reads `b.depth`, so the depth must be set first, and the size must have passed `byte_count_of`,
// since these products are 32-bit. At depth 16, 100 x 50 gives pitch 200, 5000 pixels and 10000
// bytes.
void set_geometry(Bitmap& b, std::int32_t width, std::int32_t height) {
    b.width = width;
    b.height = height;
    b.pitch = b.depth / 8 * width;
    b.pixel_count = width * height;
    b.byte_count = b.pitch * height;
}

// A record with its one-point control point array (point 0 the centre, not defined), or null. Control points
// come from the C heap, so that whoever adds points can grow the array with realloc.
Bitmap* record_new(std::int32_t width, std::int32_t height, std::int32_t depth, bool view) {
    auto* b = new (std::nothrow) Bitmap{};
    if (b == nullptr) return nullptr;
    b->control_points = static_cast<ControlPoint*>(std::calloc(1, sizeof(ControlPoint)));
    // The record is not linked yet, so a plain delete undoes everything done so far.
    if (b->control_points == nullptr) {
        delete b;
        return nullptr;
    }
    b->type = bitmap_type;
    b->view = view ? 1 : 0;
    b->depth = depth;
    set_geometry(*b, width, height);
    b->control_points[0] = {width >> 1, height >> 1, 0};
    return b;
}

// Frees the memory alone. A linked record must leave the registry first, or the registry must be
// reset afterwards. A view's pixels are left to whoever supplied them.
void record_free(Bitmap* b) {
    std::free(b->control_points);
    if (b->view == 0) pixels_free(b->pixels);
    delete b;
}

// Appends at the tail, so the list runs in order of creation. False means that there is no engine
// to hold the registry, and the bitmap is left unlinked.
bool registry_link(Bitmap* b) {
    if (!engine_exists()) return false;
    BitmapRegistry& r = engine().bitmaps.registry;
    b->next = nullptr;
    b->previous = r.head == nullptr ? nullptr : r.tail;
    if (r.head == nullptr) {
        r.head = b;
    } else {
        r.tail->next = b;
    }
    r.tail = b;
    ++r.count;
    return true;
}

// The bitmap must be linked: a null neighbour is taken to mean that it is the head or the tail,
// and the count drops without a check.
void registry_unlink(Bitmap* b) {
    if (!engine_exists()) return;
    BitmapRegistry& r = engine().bitmaps.registry;
    if (b->previous != nullptr) {
        b->previous->next = b->next;
    } else {
        r.head = b->next;
    }
    if (b->next != nullptr) {
        b->next->previous = b->previous;
    } else {
        r.tail = b->previous;
    }
    --r.count;
}

// Links a finished record, or frees what the constructor made when there is no registry: a block that was
// handed over stays the caller's.
Bitmap* registered(Bitmap* b, bool pixels_handed_over = false) {
    if (registry_link(b)) return b;
    // Clearing the pointer keeps `record_free` from freeing the caller's block.
    if (pixels_handed_over) b->pixels = nullptr;
    record_free(b);
    return nullptr;
}

// `count` is in pixels, not bytes, and the value is cut to the pixel's width: 0x1234 fills 8-bit
// pixels with 0x34.
template <class Pixel>
void fill(void* destination, std::uint32_t value, std::int32_t count) {
    auto* p = static_cast<Pixel*>(destination);
    const auto v = static_cast<Pixel>(value);
    for (std::int32_t i = 0; i < count; ++i) p[i] = v;
}

using Fill = void (*)(void*, std::uint32_t, std::int32_t);

// `keep_alpha` matters only at depth 32; at 8 and 16 it is ignored.
Fill fill_for(std::int32_t depth, bool keep_alpha) {
    switch (depth) {
        case 16:
            return fill_16;
        case 32:
            return keep_alpha ? fill_32_keep_alpha : fill_32;
        default:
            return fill_8;
    }
}

// Fills every row of the bitmap, stepping by its pitch.
void fill_rows(Bitmap& b, Fill routine, std::uint32_t value) {
    auto* row = static_cast<std::uint8_t*>(b.pixels);
    for (std::int32_t y = 0; y < b.height; ++y, row += b.pitch) routine(row, value, b.width);
}

}  // namespace

void fill_8(void* destination, std::uint32_t value, std::int32_t count) {
    fill<std::uint8_t>(destination, value, count);
}
void fill_16(void* destination, std::uint32_t value, std::int32_t count) {
    fill<std::uint16_t>(destination, value, count);
}
void fill_32(void* destination, std::uint32_t value, std::int32_t count) {
    fill<std::uint32_t>(destination, value, count);
}
void fill_32_keep_alpha(void* destination, std::uint32_t value, std::int32_t count) {
    auto* p = static_cast<std::uint32_t*>(destination);
    // The top byte stays and the lower three are replaced: a pixel 0x80112233 filled with
    // 0xff445566 becomes 0x80445566.
    for (std::int32_t i = 0; i < count; ++i) p[i] = (p[i] & 0xff000000u) | (value & 0x00ffffffu);
}

Bitmap* bitmap_new(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t clear) {
    (void)clear;  // new pixels are always zero
    if (type != bitmap_type || !valid_size(width, height) || !valid_depth(depth)) return nullptr;
    if (byte_count_of(width, height, depth) < 0) return nullptr;
    Bitmap* b = record_new(width, height, depth, false);
    if (b == nullptr) return nullptr;
    b->pixels = pixels_alloc(b->byte_count);
    if (b->pixels == nullptr) {
        record_free(b);
        return nullptr;
    }
    return registered(b);
}

Bitmap* bitmap_new_from_pixels(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t depth,
                               std::int32_t has_alpha, std::int32_t copy, void* pixels) {
    if (type != bitmap_type || !valid_size(width, height) || !valid_depth(depth)) return nullptr;
    if (byte_count_of(width, height, depth) < 0) return nullptr;
    Bitmap* b = record_new(width, height, depth, false);
    if (b == nullptr) return nullptr;
    // Only the low byte of `copy` counts, so 0x100 hands the block over just as 0 does.
    if ((copy & 0xff) != 0) {
        b->pixels = pixels_alloc(b->byte_count);
        if (b->pixels == nullptr) {
            record_free(b);
            return nullptr;
        }
        // The source must hold `byte_count` bytes in tightly packed rows. With a null source the
        // new block stays zero.
        if (pixels != nullptr) std::memcpy(b->pixels, pixels, static_cast<std::size_t>(b->byte_count));
    } else {
        b->pixels = pixels;  // taken over: it came from pixels_alloc
    }
    b->has_alpha = static_cast<std::uint8_t>(has_alpha);
    return registered(b, (copy & 0xff) == 0);
}

// The record starts without pixels; its user points `pixels` at a block that must outlive that
// use.
Bitmap* bitmap_new_view(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (!valid_size(width, height) || !valid_depth(depth)) return nullptr;
    if (byte_count_of(width, height, depth) < 0) return nullptr;
    Bitmap* b = record_new(width, height, depth, true);
    return b == nullptr ? nullptr : registered(b);
}

// Gives 1 on success and 0 on refusal. The old picture is not carried into a new size. At an
// unchanged size the block is kept and `recentre` has no effect.
std::int32_t bitmap_resize(Bitmap* bitmap, std::int32_t width, std::int32_t height, std::int32_t recentre,
                           std::int32_t clear) {
    if (bitmap == nullptr || !valid_size(width, height) || bitmap->view != 0) return 0;
    key_runs_drop(bitmap);
    const std::int64_t bytes = byte_count_of(width, height, bitmap->depth);
    if (bytes < 0) return 0;
    if (width == bitmap->width && height == bitmap->height) {
        // The pixels may have been released by `bitmap_free_pixels`, which leaves the geometry in
        // place.
        if (bitmap->pixels == nullptr) {
            bitmap->pixels = pixels_alloc(bitmap->byte_count);
            if (bitmap->pixels == nullptr) return 0;
        }
    } else {
        // The new block is obtained before the old one is freed, so a failed allocation leaves the
        // old picture and size intact.
        void* fresh = pixels_alloc(bytes);
        if (fresh == nullptr) return 0;
        bitmap_resize_onto(bitmap, width, height, fresh, recentre);
    }
    if ((clear & 0xff) != 0) bitmap_clear(bitmap, 0, 0);
    return 1;
}

// Makes a block that can later be passed to `bitmap_resize_onto`, so the allocation, which can
// fail, is separate from the swap.
void* bitmap_block_new(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (!valid_size(width, height) || !valid_depth(depth)) return nullptr;
    const std::int64_t bytes = byte_count_of(width, height, depth);
    return bytes < 0 ? nullptr : pixels_alloc(bytes);
}

// Takes over `block`, which must fit the new size at the bitmap's depth; nothing is checked here.
// Recentring moves control point 0 alone and keeps its `defined` flag: 101 x 50 puts it at 50, 25.
void bitmap_resize_onto(Bitmap* bitmap, std::int32_t width, std::int32_t height, void* block, std::int32_t recentre) {
    key_runs_drop(bitmap);
    pixels_free(bitmap->pixels);
    bitmap->pixels = block;
    set_geometry(*bitmap, width, height);
    if ((recentre & 0xff) != 0)
        bitmap->control_points[0] = {width >> 1, height >> 1, bitmap->control_points[0].defined};
}

// Changes only the geometry; the pixel pointer stays as its user set it.
std::int32_t bitmap_view_resize(Bitmap* bitmap, std::int32_t width, std::int32_t height, std::int32_t recentre,
                                std::int32_t clear) {
    if (bitmap == nullptr || !valid_size(width, height) || bitmap->view == 0) return 0;
    if (byte_count_of(width, height, bitmap->depth) < 0) return 0;
    if (width != bitmap->width || height != bitmap->height) {
        set_geometry(*bitmap, width, height);
        if ((recentre & 0xff) != 0)
            bitmap->control_points[0] = {width >> 1, height >> 1, bitmap->control_points[0].defined};
    }
    // The clear covers the new geometry, so the pixels must already be that large. It is skipped,
    // still giving 1, when the depth differs from the screen's or no pixels are attached.
    if ((clear & 0xff) != 0 && bitmap->depth == mode().depth && bitmap->pixels != nullptr) bitmap_clear(bitmap, 0, 0);
    return 1;
}

void bitmap_destroy(Bitmap* bitmap) {
    if (bitmap == nullptr) return;
    // These calls take the bitmap's address, so they come before the record is freed.
    key_runs_forget(bitmap);
    render_lists_forget(bitmap);
    registry_unlink(bitmap);
    record_free(bitmap);
}

void bitmap_free_pixels(Bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->view != 0) return;
    key_runs_drop(bitmap);
    pixels_free(bitmap->pixels);
    // The record stays registered with its size; the null lets `bitmap_clear` refuse it and
    // `bitmap_resize` allocate again.
    bitmap->pixels = nullptr;
}

bool bitmap_pixels_to_script_memory(Bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->view != 0 || bitmap->pixels == nullptr) return false;
    key_runs_forget(bitmap);  // a game program may write the pixels from now on
    void* moved = pixels_to_script_memory(bitmap->pixels, bitmap->byte_count);
    // On failure the bitmap keeps its present block.
    if (moved == nullptr) return false;
    bitmap->pixels = moved;
    return true;
}

std::int32_t bitmap_clear(Bitmap* bitmap, std::uint32_t value, std::int32_t keep_alpha) {
    if (bitmap == nullptr || bitmap->pixels == nullptr) return 0;
    key_runs_drop(bitmap);
    fill_rows(*bitmap, fill_for(bitmap->depth, keep_alpha != 0), value);
    return 1;
}

std::int32_t ground_clear() {
    Engine& e = engine();
    if (Bitmap* g = ground(); g != nullptr && g->pixels != nullptr) {
        fill_rows(*g, fill_for(g->depth, false), e.palette.screen_colour.value);
    }
    // The flag is reset even when there is no ground or it has no pixels.
    e.frame.ground_in_use = 0;
    return 1;
}

void bitmap_registry_free_all() {
    const PixelsMovedLater all_of_them;  // no block is moved out of an arena that goes with the rest
    BitmapRegistry& r = engine().bitmaps.registry;
    for (Bitmap* b = r.head; b != nullptr;) {
        // The link is read before `record_free` deletes the record that holds it.
        Bitmap* next = b->next;
        record_free(b);
        b = next;
    }
    // Resets head, tail and count together, so the registry no longer points at freed records.
    r = {};
}

}  // namespace qzv::graphics2d
