/*
 * Reads and rewrites the pixels of graphics for game programs. Functions that take a file and
 * graph resolve them through a GraphLookup and return early when it gives an error. Single-pixel
 * reads go through pixel_of, which settles the alpha byte, and the channel readers share one
 * template that differs only in the unpacking call. Palette conversion runs in three steps,
 * indices found, table read, pixels rewritten, so a bad table is noticed before any pixel changes.
 */
#include "pixel_functions.h"

#include <array>
#include <cstring>

#include "bitmaps.h"
#include "colour_argument.h"
#include "engine.h"
#include "graph_arguments.h"
#include "palette.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/script_ptr.h"

namespace qzv::graphics2d {
namespace {

constexpr std::uint32_t colour_bits = 0x00ffffff;
constexpr std::int32_t done = 1;
constexpr std::int32_t not_done = 0;
constexpr std::int32_t colour_position = 3;
constexpr std::int32_t new_colour_position = 4;
constexpr std::size_t indices = 256;

GraphLookup lookup(std::int32_t file, std::int32_t graph) { return {file, graph, 1, 2}; }

// On a 32-bit screen a pixel carries alpha only where its graphic has an alpha channel; other screens give the
// pixel as it is stored.
std::uint32_t pixel_of(const Bitmap& b, std::int32_t x, std::int32_t y) {
    const std::uint32_t value = services().bitmap_get_pixel(&b, x, y);
    // The mask follows the screen's depth and the graphic's alpha flag: on a 32-bit screen
    // 0x80123456 comes back as 0x00123456 unless the graphic has alpha.
    return mode().depth == 32 && b.has_alpha == 0 ? value & colour_bits : value;
}

// The channels of the pixel by its graphic's depth, which has no channels at 8 bits.
template <class Unpack>
Result<std::int32_t> channels(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y, Unpack unpack) {
    // Tested ahead of the lookup, so on an 8-bit screen even a wrong file or graph gives 0 without
    // a report.
    if (mode().depth == 8) return not_done;
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return {*error, not_done};
    const Bitmap& b = g.bitmap();
    // The graphic's own depth picks the unpacker, since a graphic may differ in depth from the
    // screen.
    const ColourPacking packing = colour_packing(b.depth);
    if (packing.unpack_rgb == nullptr) return not_done;
    return unpack(packing, pixel_of(b, x, y));
}

// The order of the tests decides which error a program sees: number ranges, then the colour, then
// the flag, and only then whether the graphic is there.
Result<std::int32_t> clear(std::int32_t file, std::int32_t graph, std::int32_t colour, std::int32_t keep_alpha) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.range()) return *error;
    const auto value = static_cast<std::uint32_t>(colour);
    if (auto r = colour_refusal(value, colour_position)) return *r;
    if (!is_flag(keep_alpha)) return refused;
    if (auto error = g.presence()) return *error;
    return bitmap_clear(&g.bitmap(), value, keep_alpha);
}

// The indices that occur in an 8-bit graphic.
std::array<bool, indices> indices_in(const Bitmap& b) {
    // Rows advance by pitch but only width bytes are looked at, so padding cannot mark an index
    // that no pixel uses.
    std::array<bool, indices> seen{};
    const auto* row = static_cast<const std::uint8_t*>(b.pixels);
    for (std::int32_t y = 0; y < b.height; ++y, row += b.pitch) {
        for (std::int32_t x = 0; x < b.width; ++x) seen[row[x]] = true;
    }
    return seen;
}

// The low bytes of the table's entries for the indices seen; nothing when one of them is not script memory.
std::optional<std::array<std::uint8_t, indices>> remap_from(std::uint32_t table,
                                                            const std::array<bool, indices>& seen) {
    std::array<std::uint8_t, indices> to{};
    for (std::size_t i = 0; i < indices; ++i) {
        // An unseen index keeps 0 in the result, which remap never looks up; its table entry may
        // therefore lie outside script memory.
        if (!seen[i]) continue;
        // Summed in 64 bits so that a table near the top of the address range cannot wrap:
        // 0xFFFFFFF0 with index 4 gives 0x100000000 and is turned down.
        const std::uint64_t address = std::uint64_t{table} + i * sizeof(std::int32_t);
        if (address > UINT32_MAX) return std::nullopt;
        const void* entry = script_ptr<const void>::from_address(static_cast<std::uint32_t>(address)).get();
        if (!script_memory::owns(entry, sizeof(std::int32_t))) return std::nullopt;
        std::int32_t value = 0;
        // Copied bytewise because the program's table address need not be aligned for an int.
        std::memcpy(&value, entry, sizeof value);
        // Only the low byte counts: 258 becomes 2 and -1 becomes 255.
        to[i] = static_cast<std::uint8_t>(value);
    }
    return to;
}

// Each pixel is replaced once from its old value, so a table that sends 1 to 2 and 2 to 1 swaps
// them.
void remap(Bitmap& b, const std::array<std::uint8_t, indices>& to) {
    auto* row = static_cast<std::uint8_t*>(b.pixels);
    for (std::int32_t y = 0; y < b.height; ++y, row += b.pitch) {
        for (std::int32_t x = 0; x < b.width; ++x) row[x] = to[row[x]];
    }
}

}  // namespace

Result<std::int32_t> map_get_pixel(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    // A pixel with its top bit set reaches the program as a negative number, 0xFF000000 as
    // -16777216.
    return static_cast<std::int32_t>(pixel_of(g.bitmap(), x, y));
}

std::int32_t ground_get_pixel(std::int32_t x, std::int32_t y) {
    const std::uint32_t value = services().bitmap_get_pixel(ground(), x, y);
    return static_cast<std::int32_t>(mode().depth == 32 ? value & colour_bits : value);
}

Result<std::int32_t> map_get_rgb(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                 std::int32_t* red, std::int32_t* green, std::int32_t* blue) {
    return channels(file, graph, x, y,
                    [&](const ColourPacking& p, std::uint32_t value) { return p.unpack_rgb(value, red, green, blue); });
}

Result<std::int32_t> map_get_rgba(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                  std::int32_t* red, std::int32_t* green, std::int32_t* blue, std::int32_t* alpha) {
    return channels(file, graph, x, y, [&](const ColourPacking& p, std::uint32_t value) {
        return p.unpack_rgba(value, red, green, blue, alpha);
    });
}

Result<std::int32_t> map_get_buffer(std::int32_t file, std::int32_t graph) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return {*error, not_done};
    Bitmap& b = g.bitmap();
    if (!bitmap_pixels_to_script_memory(&b)) return not_done;
    // The address is taken after the move, which may have changed b.pixels.
    return static_cast<std::int32_t>(script_ptr<void>::from(b.pixels).address());
}

Result<std::int32_t> map_clear(std::int32_t file, std::int32_t graph, std::int32_t colour) {
    return clear(file, graph, colour, 0);
}

Result<std::int32_t> map_clear_keep_alpha(std::int32_t file, std::int32_t graph, std::int32_t colour,
                                          std::int32_t keep_alpha) {
    return clear(file, graph, colour, keep_alpha);
}

Result<std::int32_t> map_set_color(std::int32_t file, std::int32_t graph, Dword old_colour, Dword new_colour) {
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    if (auto r = colour_refusal(old_colour.value, colour_position)) return *r;
    if (auto r = colour_refusal(new_colour.value, new_colour_position)) return *r;
    // The screen's depth checks the values, but a graphic kept from another depth may be shallower: an old value
    // beyond its pixels matches none of them, under either driver.
    const Bitmap& b = g.bitmap();
    // The depth test comes first because shifting a 32-bit value by 32 is undefined. For a 16-bit
    // graphic, 0x123456 >> 16 leaves 0x12, so nothing is replaced and the call still gives 1.
    if (b.depth < 32 && old_colour.value >> b.depth != 0) return done;
    services().colour_replace(&g.bitmap(), old_colour.value, new_colour.value);
    return done;
}

Result<std::int32_t> map_convert_palette(std::int32_t file, std::int32_t graph, std::int32_t table) {
    if (mode().depth != 8) return not_done;
    const GraphLookup g = lookup(file, graph);
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    if (b.depth != 8 || b.pixels == nullptr) return not_done;
    // The cast lets a table address above 0x7FFFFFFF, which arrives as a negative int, keep its
    // value.
    const auto to = remap_from(static_cast<std::uint32_t>(table), indices_in(b));
    if (!to) return not_done;
    remap(b, *to);
    return done;
}

}  // namespace qzv::graphics2d
