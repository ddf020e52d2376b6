// A picture written as a PNG file, for a host whose graphics module saves none itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace showcase {

// `pixels`: width x height words 0xAARRGGBB, rows top first; the alpha bytes are left out.
void write_png(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
               std::span<const std::uint32_t> pixels);

}  // namespace showcase
