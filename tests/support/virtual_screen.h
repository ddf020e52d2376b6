// A screen of its own for the tests that open a real window: an X server, screenshots of it, and the pictures
// to compare them with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qzv::test {

// The program's path when it is installed.
std::optional<std::filesystem::path> on_path(const std::string& program);

// An X server on a free display number, stopped when this goes away; its name is empty when it did not start.
class VirtualScreen {
public:
    VirtualScreen(const std::filesystem::path& xvfb, int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    const std::string& name() const { return name_; }

private:
    int pid_ = -1;
    std::string name_;
};

struct Rgb {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

void write_ppm(const std::filesystem::path& path, const Rgb& image);
std::optional<Rgb> read_ppm(const std::filesystem::path& path);

// The whole screen as it stands, kept in `ppm`; nothing when the screenshot failed.
std::optional<Rgb> screenshot(const VirtualScreen& screen, const std::filesystem::path& ppm);

// Where `picture` stands whole in `screen`, if anywhere.
std::optional<std::pair<int, int>> find(const Rgb& screen, const Rgb& picture);

// PNG copies beside the PPMs, for a person to look at, where ImageMagick's convert is installed.
void write_pngs(std::initializer_list<std::filesystem::path> ppms);

}  // namespace qzv::test
