/*
 * Decides whether a file's graphics must be remapped: the first palette taken is installed as it
 * stands, while later ones, if the palette is forced, are compared by sum and by bytes with what
 * note_loaded_palette stored.
 */
#include "file_palette.h"

#include <algorithm>

#include "engine.h"
#include "fade.h"
#include "palette.h"

namespace qzv::graphics2d {
namespace {

Palette six_bit(const Palette& p) {
    Palette out{};
    std::transform(p.begin(), p.end(), out.begin(), [](std::uint8_t c) { return static_cast<std::uint8_t>(c >> 2); });
    return out;
}

}  // namespace

std::uint32_t palette_checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t h = 0;
    // Bytes 1, 2, 3 give 2, then 8, then 22.
    for (std::uint8_t b : bytes) h = (h + b) * 2;
    return h;
}

bool take_file_palette(const Palette& file, ChecksumForm form) {
    PaletteState& p = engine().palette;
    if (p.palettes == nullptr) return false;
    if (p.loaded == 0) {
        p.palettes->current = file;
        fade_off_now();
        p.loaded = p.apply = p.ghost_dirty = p.changed = 1;
        fade_in_start();
        return false;
    }
    if (p.forced == 0) return false;
    const Palette stored = six_bit(file);
    const Palette& summed = form == ChecksumForm::six_bit ? stored : file;
    // The table is built from the 6-bit form whichever form is summed, and also when the answer
    // below is false.
    palette_remap_build(stored.data());
    return palette_checksum(summed) != p.checksum || summed != p.checksum_bytes;
}

void note_loaded_palette(std::span<const std::uint8_t> summed) {
    PaletteState& p = engine().palette;
    p.checksum = palette_checksum(summed);
    // Clearing first keeps the tail of a longer, earlier palette out of the comparison when
    // `summed` is shorter than the store.
    std::fill(p.checksum_bytes.begin(), p.checksum_bytes.end(), 0);
    std::copy_n(summed.begin(), std::min(summed.size(), p.checksum_bytes.size()), p.checksum_bytes.begin());
}

}  // namespace qzv::graphics2d
