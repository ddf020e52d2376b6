// The palette operations of the service table, the palette video tables and palette activation.
#include "palette.h"

#include <cstdlib>
#include <cstring>

#include "common/graphics/pixels.h"
#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::size_t components_per_entry = 3;
constexpr std::int32_t first_choice = 1;   // nearest-colour searches never give entry 0 ...
constexpr std::int32_t last_choice = 254;  // ... nor entry 255
constexpr std::int32_t no_distance_yet = 999;
constexpr std::int32_t six_bit_values = 64;
constexpr std::int32_t six_bit_scale = 4;

PaletteState::Palettes* palettes() { return engine().palette.palettes.get(); }

// A component from a 6-bit source: its absolute value, taken modulo 64, times 4. Widened first, so that INT_MIN
// has an absolute value.
std::uint8_t six_bit_component(std::int32_t c) {
    return static_cast<std::uint8_t>(std::llabs(std::int64_t{c}) % six_bit_values * six_bit_scale);
}

// The first of entries 1 .. 254 with the least sum of absolute component differences.
std::int32_t nearest_entry(const Palette& palette, std::int32_t r, std::int32_t g, std::int32_t b) {
    std::int32_t best = no_distance_yet;
    std::int32_t index = 0;
    for (std::int32_t i = first_choice; i <= last_choice; ++i) {
        const std::uint8_t* c = &palette[static_cast<std::size_t>(i) * components_per_entry];
        const std::int32_t distance = std::abs(r - c[0]) + std::abs(g - c[1]) + std::abs(b - c[2]);
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

}  // namespace

std::int32_t palette_set_entry(std::int32_t index, std::int32_t r, std::int32_t g, std::int32_t b) {
    PaletteState& p = engine().palette;
    if (p.palettes == nullptr) return 0;
    std::uint8_t* entry = &p.palettes->current[static_cast<std::size_t>(index & 0xff) * components_per_entry];
    entry[0] = six_bit_component(r);
    entry[1] = six_bit_component(g);
    entry[2] = six_bit_component(b);
    p.apply = p.ghost_dirty = p.changed = 1;
    return 1;
}

std::int32_t palette_find_nearest(std::int32_t r, std::int32_t g, std::int32_t b) {
    if (palettes() == nullptr) return 0;
    return nearest_entry(palettes()->current, six_bit_component(r), six_bit_component(g), six_bit_component(b));
}

std::int32_t palette_remap_build(const std::uint8_t* palette) {
    if (palette == nullptr || palettes() == nullptr) return 0;
    std::array<std::uint8_t, 256>& remap = engine().palette.remap;
    for (std::int32_t i = 1; i < 256; ++i) {
        const std::uint8_t* c = palette + static_cast<std::size_t>(i) * components_per_entry;
        const auto component = [&](std::int32_t k) { return c[k] % six_bit_values * six_bit_scale; };
        remap[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(nearest_entry(palettes()->current, component(0), component(1), component(2)));
    }
    return 1;
}

std::int32_t palette_get(std::uint8_t** palette) {
    if (palette == nullptr || palettes() == nullptr) return 0;
    *palette = palettes()->current.data();
    return 1;
}

std::int32_t palette_set(const std::uint8_t* palette) {
    PaletteState& p = engine().palette;
    if (palette == nullptr || p.palettes == nullptr) return 0;
    std::memcpy(p.palettes->current.data(), palette, sizeof(Palette));
    p.apply = p.ghost_dirty = 1;
    return 1;
}

std::int32_t palette_copy(std::uint8_t* buffer) {
    if (buffer == nullptr || palettes() == nullptr) return 0;
    std::memcpy(buffer, palettes()->current.data(), sizeof(Palette));
    return 1;
}

void palette_default_load() {
    if (palettes() != nullptr) palettes()->current = default_palette;
}

// Both tables, whatever the desktop: the picture is always presented from 32-bit memory, and the 16-bit table
// costs 256 words.
void palette_video_table_build(const Palette& palette) {
    PaletteState& p = engine().palette;
    if (p.video == nullptr) return;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint32_t r = palette[3 * i], g = palette[3 * i + 1], b = palette[3 * i + 2];
        p.video->rgb565[i] = graphics::rgb565(r, g, b);
        p.video->xrgb[i] = graphics::xrgb(r, g, b);
    }
    p.video_table_rebuilt = true;
}

// In a window a running fade owns the live palette; in full screen the live palette follows at 8 bits whatever
// the fade.
std::int32_t palette_activate(const Palette& palette) {
    palette_video_table_build(palette);
    PaletteState::Palettes* p = palettes();
    if (p == nullptr || &palette == &p->live) return 1;
    const Engine& e = engine();
    const bool take = e.video.fullscreen != 0 ? mode().depth == 8 : e.fade.active == 0;
    if (take) p->live = palette;
    return 1;
}

const std::uint16_t* palette_video16() {
    const auto& video = engine().palette.video;
    return video != nullptr ? video->rgb565.data() : nullptr;
}

const std::uint32_t* palette_video32() {
    const auto& video = engine().palette.video;
    return video != nullptr ? video->xrgb.data() : nullptr;
}

}  // namespace qzv::graphics2d
