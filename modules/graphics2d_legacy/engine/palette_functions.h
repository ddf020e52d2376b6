// The palette script functions of an 8-bit screen: PAL files, palettes taken from other files, single entries,
// runs, rolls, the nearest colour and the forced palette. On deeper screens they do nothing.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// The current palette as a PAL file, components divided by 4. 1; INT_MIN without a report at another depth or
// for a name that the host refuses.
Result<std::int32_t> palette_save(TextWord name);
// Replaces the current palette by the one in a PAL, 8-bit FPG, FNT or MAP file (6-bit components, times 4) or,
// for any other file, by the palette of the picture codec whose probe takes it. 1; INT_MIN without a report
// when the palette is the current one already or the screen is not 8 bits deep.
Result<std::int32_t> palette_load(TextWord name);
// A name loads a palette and forces it when the load gave 1; 0 only releases the force.
Result<std::int32_t> palette_force(PeekedText name);
// `count` entries from `first` on, from triples of ints; entries past 255 are not written.
Result<std::int32_t> palette_set_colors(std::int32_t first, std::int32_t count, std::int32_t* colours);
std::int32_t palette_set_color(std::int32_t index, std::int32_t r, std::int32_t g, std::int32_t b);
// Rotates `count` entries from `first` on by `step` places, towards higher indices for a positive step.
Result<std::int32_t> palette_roll(std::int32_t first, std::int32_t count, std::int32_t step);
Result<std::int32_t> find_color(std::int32_t r, std::int32_t g, std::int32_t b);

// The screen colour's bytes from the current palette entry of its index, when there is a palette: whatever the
// index, or only when it is `index`.
void screen_colour_take_entry();
void screen_colour_take_entry(std::int64_t index);

}  // namespace qzv::graphics2d
