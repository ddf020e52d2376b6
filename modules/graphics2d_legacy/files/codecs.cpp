/*
 * Holds the codecs in one constant table that both lookups scan from the top, by format or by what
 * each probe says of the file. The pointers handed out point into that table, so they stay valid
 * for the whole run.
 */
#include "codecs.h"

#include <array>

#include "bmp.h"
#include "jpeg.h"
#include "pcx.h"
#include "png.h"
#include "tga.h"

namespace qzv::graphics2d {
namespace {

// In probe order.
constexpr std::array codecs{
    Codec{ImageFormat::bmp, bmp_file_probe, bmp_file_read, bmp_file_write, bmp_palette_read},
    Codec{ImageFormat::jpeg, jpeg_file_probe, jpeg_file_read, jpeg_file_write, jpeg_palette_read},
    Codec{ImageFormat::pcx, pcx_file_probe, pcx_file_read, pcx_file_write, pcx_palette_read},
    Codec{ImageFormat::png, png_file_probe, png_file_read, png_file_write, png_palette_read},
    Codec{ImageFormat::tga, tga_file_probe, tga_file_read, tga_file_write, tga_palette_read},
};

}  // namespace

std::span<const Codec> image_codecs() { return codecs; }

const Codec* image_codec(ImageFormat format) {
    for (const Codec& c : codecs) {
        if (c.format == format) return &c;
    }
    return nullptr;
}

const Codec* probe_image(const char* name) {
    for (const Codec& c : codecs) {
        if (!c.probe(name)) continue;
        if (c.format == ImageFormat::pcx) {
            const Codec* tga = image_codec(ImageFormat::tga);
            // PCX stands before TGA in the table, so its probe alone would settle the matter; a
            // file that TGA declines stays PCX.
            if (tga != nullptr && tga->probe(name)) return tga;
        }
        return &c;
    }
    return nullptr;
}

}  // namespace qzv::graphics2d
