/*
 * Packs the pixels into three-byte RGB and has libpng's simplified API write them in one call,
 * throwing if that fails.
 */
#include "png_picture.h"

#include <png.h>

#include <vector>

#include "qzv_host/host.h"

namespace showcase {

void write_png(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
               std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const std::uint32_t p : pixels) {
        // Shifts take out the channels whatever the machine's byte order: 0xFF102030 gives 10, 20,
        // 30 in hex.
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows lie without padding, as packed above.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        throw qzv::host::Error("cannot write " + path.string() + ": " + image.message);
    }
}

}  // namespace showcase
