// The image formats that a picture file may have, and the codec of each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "picture.h"

namespace qzv::graphics2d {

// The script's img_format values.
enum class ImageFormat : std::int32_t { map = 1, bmp = 2, jpeg = 3, pcx = 4, png = 5, tga = 6 };

// What a reader is given: the deepest picture that it may deliver, and the palette that 8-bit files write their
// colours into. The palette lives as long as the module; entries that a file does not give keep what they held.
struct ReadContext {
    std::int32_t screen_depth;
    Palette& palette;
};

// One codec of a picture format. Every entry takes the file name as the game gave it and reports nothing.
struct Codec {
    ImageFormat format;
    bool (*probe)(const char* name);  // the file looks like this format
    // The picture, or nothing when the file is refused or cannot be read; then nothing stays allocated.
    std::optional<Picture> (*read)(const char* name, const ReadContext& context);
    // Writes the picture; false when the file cannot be made or written in full, or a buffer cannot be had.
    bool (*write)(const char* name, const PictureView& picture, std::int32_t option);
    // The file's own palette into `palette`, 8-bit components; false when it has none or cannot be read.
    bool (*read_palette)(const char* name, Palette& palette);
};

// The image codecs other than MAP, in the order that their probes are tried: BMP, JPEG, PCX, PNG, TGA.
std::span<const Codec> image_codecs();
const Codec* image_codec(ImageFormat format);
// The codec whose probe takes the file, or null. A TGA header may hold the bytes that the PCX probe looks for;
// a file that both take is TGA, since the PCX reader would refuse it.
const Codec* probe_image(const char* name);

}  // namespace qzv::graphics2d
