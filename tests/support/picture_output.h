// Pictures that tests leave beside the build for a person to look at: 0xRRGGBB pixels written as a PNG (through
// ImageMagick when it is there, else kept as a PPM) in a folder of the test target's output directory.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace qzv::test {

inline void write_picture(const std::filesystem::path& folder, const std::string& name, std::int32_t width,
                          std::int32_t height, const std::function<std::uint32_t(std::int32_t, std::int32_t)>& rgb) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path ppm = folder / (name + ".ppm");
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t p = rgb(x, y);
                const char bytes[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
                out.write(bytes, 3);
            }
        }
    }
    if (std::filesystem::exists("/usr/bin/convert")) {
        const std::string command =
            "/usr/bin/convert " + ppm.string() + " " + (folder / (name + ".png")).string() + " 2>/dev/null";
        if (std::system(command.c_str()) == 0) std::filesystem::remove(ppm);
    }
}

}  // namespace qzv::test
