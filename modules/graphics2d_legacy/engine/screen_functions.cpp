// The colour and screen script functions. What depends on the depth goes through the service table: the colour
// packing, the nearest palette entry, the pixel reader, the ground clear and the rectangle front-end.
#include "screen_functions.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "blit_record.h"
#include "common/graphics/pixels.h"
#include "engine.h"
#include "graph_arguments.h"
#include "ground_copy.h"
#include "regions.h"
#include "transform_geometry.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// Converts colours between script values and components for the current depth, keeps the screen
// colour, and copies the screen or clears the ground. Packing, palette search, pixel reading and
// clearing go through service table slots, and while such a slot is null the result falls back to
// 0. Both setters build a ScreenColour and finish in screen_colour_set, which stores it in the
// engine's palette state, where the getters read it.
constexpr std::int32_t palette_depth = 8;
constexpr std::int32_t high_colour_depth = 16;
constexpr std::int32_t true_colour_depth = 32;
constexpr std::uint32_t palette_entries = 256;
constexpr std::uint32_t largest_high_colour = 0xFFFF;
constexpr std::uint32_t colour_bits = 0x00FFFFFF;  // a 32-bit pixel without its alpha byte
constexpr std::int32_t colour_index_position = 3;
constexpr std::int32_t six_bit_values = 64;
// Components of 0 to 63 are stored as bytes by this shift and read back by the opposite one: 63 is
// held as 252.
constexpr std::int32_t six_bit_shift = 2;
constexpr std::int32_t component_max = 255;

std::int32_t depth() { return mode().depth; }

std::int32_t clamped(std::int32_t c) { return std::clamp(c, 0, component_max); }

// A component as a program gives it for an 8-bit screen: its absolute value modulo 64; widened, so that INT_MIN
// has one.
std::int32_t six_bit(std::int32_t c) { return static_cast<std::int32_t>(std::llabs(std::int64_t{c}) % six_bit_values); }

std::uint8_t byte(std::uint32_t v) { return static_cast<std::uint8_t>(v); }

// The clear routine depends on whether the screen colour is 0, so the present routines are chosen again.
std::int32_t screen_colour_set(const ScreenColour& colour) {
    // Stored before the call below, which is given no colour and has to find the new one in the
    // engine.
    engine().palette.screen_colour = colour;
    select_present_routine();
    return 1;
}

// The current palette entry of an index, or null.
const std::uint8_t* palette_entry(std::uint32_t index) {
    const auto& palettes = engine().palette.palettes;
    // Callers test for null and then keep the component bytes they already have.
    if (palettes == nullptr || index >= palette_entries) return nullptr;
    // An entry takes three bytes, so index 10 starts at byte 30. The pointer leads into the live
    // palette, not to a copy.
    return &palettes->current[static_cast<std::size_t>(index) * 3];
}

void write(std::int32_t* out, std::int32_t value) {
    if (out != nullptr) *out = value;
}

}  // namespace

Dword rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
    const auto pack = services().colour_pack_rgb;
    // The depth is tested as well as the slot, because select_depth_services fills the slot at 8
    // bits too.
    return {depth() == palette_depth || pack == nullptr ? 0 : pack(r, g, b)};
}

Dword rgbx(std::int32_t r, std::int32_t g, std::int32_t b) {
    const auto pack = services().colour_pack_rgbx;
    return {depth() == palette_depth || pack == nullptr ? 0 : pack(r, g, b)};
}

Dword rgba(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    const auto pack = services().colour_pack_rgba;
    return {depth() == palette_depth || pack == nullptr ? 0 : pack(r, g, b, a)};
}

std::int32_t get_rgb(Dword colour, std::int32_t* r, std::int32_t* g, std::int32_t* b) {
    const auto unpack = services().colour_unpack_rgb;
    if (depth() == palette_depth || unpack == nullptr) return 0;
    // Refused before unpacking, so the caller's variables stay as they were; 0x10000 fails here
    // and 0xFFFF passes.
    if (depth() == high_colour_depth && colour.value > largest_high_colour) return 0;
    unpack(colour.value, r, g, b);
    return 1;
}

std::int32_t get_rgba(Dword colour, std::int32_t* r, std::int32_t* g, std::int32_t* b, std::int32_t* a) {
    const auto unpack = services().colour_unpack_rgba;
    if (depth() == palette_depth || unpack == nullptr) return 0;
    if (depth() == high_colour_depth && colour.value > largest_high_colour) return 0;
    unpack(colour.value, r, g, b, a);
    return 1;
}

Result<std::int32_t> screen_set_color_value(Dword value) {
    const std::uint32_t v = value.value;
    // Starts from the present colour, so the component bytes keep their old values where no branch
    // below replaces them, as at 8 bits without a palette.
    ScreenColour c = engine().palette.screen_colour;
    c.value = v;
    c.depth = depth();
    if (depth() == palette_depth) {
        // This return, like the refusal at 16 bits, comes before screen_colour_set, so a bad value
        // leaves the engine's colour untouched.
        if (v >= palette_entries) {
            return ScriptError{ErrorCode::bad_colour_index, colour_index_position, static_cast<std::int32_t>(v)};
        }
        if (const std::uint8_t* entry = palette_entry(v)) c = {v, entry[0], entry[1], entry[2], c.depth};
    } else if (depth() == high_colour_depth) {
        if (v > largest_high_colour) return refused;
        // The components are derived from the packed value, so value and bytes describe the same
        // colour.
        const graphics::Rgb rgb = graphics::rgb565_components(static_cast<std::uint16_t>(v));
        c = {v, rgb.r, rgb.g, rgb.b, c.depth};
    } else if (depth() == true_colour_depth) {
        // The top byte stays in the value but reaches no component: 0xFF102030 gives 0x10, 0x20
        // and 0x30.
        c = {v, byte(v >> 16), byte(v >> 8), byte(v), c.depth};
    }
    return screen_colour_set(c);
}

// Out-of-range components wrap at 8 bits but saturate at the other depths: 300 counts as 44 on a
// palette screen and as 255 elsewhere.
std::int32_t screen_set_color_rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
    ScreenColour c{};
    c.depth = depth();
    if (depth() == palette_depth) {
        // The bytes are the colour asked for, not the entry found.
        const std::int32_t r6 = six_bit(r), g6 = six_bit(g), b6 = six_bit(b);
        const auto nearest = services().palette_find_nearest;
        // The search receives the components in the 0 to 63 range, before they are shifted into
        // bytes.
        c.value = nearest != nullptr ? static_cast<std::uint32_t>(nearest(r6, g6, b6)) : 0;
        // A component of -70 becomes 6 in six_bit and is stored as 24.
        c.r = byte(static_cast<std::uint32_t>(r6) << six_bit_shift);
        c.g = byte(static_cast<std::uint32_t>(g6) << six_bit_shift);
        c.b = byte(static_cast<std::uint32_t>(b6) << six_bit_shift);
    } else {
        const auto r8 = static_cast<std::uint32_t>(clamped(r)), g8 = static_cast<std::uint32_t>(clamped(g)),
                   b8 = static_cast<std::uint32_t>(clamped(b));
        if (depth() == high_colour_depth) {
            // Packed first and then split again, so the stored bytes are those of the 16-bit
            // colour and not the finer ones that were asked for.
            const std::uint16_t v = graphics::rgb565(r8, g8, b8);
            const graphics::Rgb rgb = graphics::rgb565_components(v);
            c = {v, rgb.r, rgb.g, rgb.b, c.depth};
        } else {
            c = {graphics::xrgb(r8, g8, b8), byte(r8), byte(g8), byte(b8), c.depth};
        }
    }
    return screen_colour_set(c);
}

std::int32_t screen_get_color() { return static_cast<std::int32_t>(engine().palette.screen_colour.value); }

std::int32_t screen_get_color_rgb(std::int32_t* r, std::int32_t* g, std::int32_t* b) {
    const ScreenColour& c = engine().palette.screen_colour;
    std::array<std::uint8_t, 3> rgb{c.r, c.g, c.b};
    if (depth() == palette_depth) {
        // Read from the palette at each call, so a palette change since the colour was set shows
        // in the answer. Without an entry the stored bytes serve instead.
        if (const std::uint8_t* entry = palette_entry(c.index())) rgb = {entry[0], entry[1], entry[2]};
        // Both sources hold shifted bytes, so one step brings either back to 0 to 63: 252 gives
        // 63.
        for (std::uint8_t& component : rgb) component = static_cast<std::uint8_t>(component >> six_bit_shift);
    }
    write(r, rgb[0]);
    write(g, rgb[1]);
    write(b, rgb[2]);
    return screen_get_color();
}

std::int32_t screen_get_pixel(std::int32_t x, std::int32_t y) {
    const auto get_pixel = services().bitmap_get_pixel;
    if (get_pixel == nullptr || screen() == nullptr) return 0;
    std::uint32_t pixel = get_pixel(screen(), x, y);
    // Without the mask, an alpha byte of 0x80 or more would make the signed result negative.
    if (depth() == true_colour_depth) pixel &= colour_bits;
    return static_cast<std::int32_t>(pixel);
}

// The screen's control point 0 lands on the graphic's, so a graphic whose point was moved gets the picture
// shifted.
Result<std::int32_t> screen_get(std::int32_t file, std::int32_t graph) {
    // The last two numbers are the places of file and graph in the script call, used when an error
    // is reported; screen_copy has the region in front, so there they are 2 and 3.
    const GraphLookup g{file, graph, 1, 2};
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    // The size has to match exactly in both directions; nothing is scaled or cropped to fit.
    if (b.width != mode().width || b.height != mode().height) return refused;
    RenderRecord& r = blit_record(screen(), &b, whole_destination, transform_anchor_cpoint0, flags_nokey);
    const IntPair at = held_at(b);
    place(r, at.x, at.y);
    return draw_with(services().blit_rect, r);
}

Result<std::int32_t> screen_copy(std::int32_t region, std::int32_t file, std::int32_t graph, std::int32_t x,
                                 std::int32_t y, std::int32_t width, std::int32_t height) {
    // The region is tested first, so a call with both a bad region and a bad graphic reports the
    // region.
    if (region_defined_get(region) == 0) return ScriptError{ErrorCode::bad_region, 1, region};
    const GraphLookup g{file, graph, 2, 3};
    if (auto error = g.check()) return *error;
    return copy_rescaled(screen(), region, g.bitmap(), {x, y, width, height});
}

std::int32_t screen_clear() {
    const auto clear = services().ground_clear;
    return clear != nullptr ? clear() : 0;
}

}  // namespace qzv::graphics2d
