// The graphics module in a real window: an X server of its own, the SDL display behind the host's window table,
// a frame drawn into the screen bitmap, and a screenshot that must show it pixel for pixel. Skipped where Xvfb
// is not installed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine_support.h"
#include "qzv/graphics_services.h"
#include "tests/support/test_host.h"

namespace qzv::test::graphics2d {
namespace {

namespace fs = std::filesystem;

constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr int attempts = 50;  // the server may take a moment to show what was presented
constexpr auto between_attempts = std::chrono::milliseconds(100);
constexpr std::int32_t mode_donotfade = 64;

bool on_path(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// An X server on a free display number, stopped when this goes away.
class VirtualScreen {
public:
    VirtualScreen() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-br",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualScreen() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Rgb {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

void write_ppm(const fs::path& path, const Rgb& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (std::uint32_t p : image.pixels) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
}

std::optional<Rgb> read_ppm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Rgb image;
    int max = 0;
    if (!(in >> magic >> image.width >> image.height >> max) || magic != "P6" || max != 255) return std::nullopt;
    in.get();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::uint32_t& p : image.pixels) {
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3)) return std::nullopt;
        p = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return image;
}

// Where `picture` stands whole in `screen`, if anywhere.
std::optional<std::pair<int, int>> find(const Rgb& screen, const Rgb& picture) {
    for (int oy = 0; oy + picture.height <= screen.height; ++oy) {
        for (int ox = 0; ox + picture.width <= screen.width; ++ox) {
            bool same = true;
            for (int y = 0; y < picture.height && same; ++y) {
                for (int x = 0; x < picture.width && same; ++x) same = screen.at(ox + x, oy + y) == picture.at(x, y);
            }
            if (same) return std::make_pair(ox, oy);
        }
    }
    return std::nullopt;
}

// Bands that change along both axes, drawn into the 32-bit screen bitmap as a game program's frame would be.
Rgb draw(Bitmap& screen) {
    Rgb drawn{screen.width, screen.height, {}};
    for (std::int32_t y = 0; y < screen.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen.pixels) +
                                                     std::ptrdiff_t{y} * screen.pitch);
        for (std::int32_t x = 0; x < screen.width; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / (screen.width - 1));
            const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / (screen.height - 1));
            const std::uint32_t b = (x / 8 + y / 8) % 2 == 0 ? 0x30 : 0xd0;
            row[x] = r << 16 | g << 8 | b;
            drawn.pixels.push_back(row[x]);
        }
    }
    return drawn;
}

TEST(PresenterWindow, AFrameDrawnIntoTheScreenIsShownInTheWindow) {
    if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(on_path("import")) << "the screenshot needs ImageMagick's import";
    VirtualScreen server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.name().c_str(), 1);
    qzv::host::Options options = test_options();
    options.display = display::Backend::sdl;
    auto host = std::make_unique<qzv::host::Host>(options);
    host->load(module_name);
    host->start();
    ASSERT_EQ(host->call<std::int32_t>("mode_set", 320, 240, 32, mode_donotfade), 1);
    auto& s = *static_cast<GraphicsServices*>(host->api().graphics_services);
    host->global<std::int32_t>("restore_type") = -1;  // the frames show the screen as drawn
    const Rgb drawn = draw(*s.screen);

    const fs::path out = fs::path(QZV_TEST_OUTPUT_DIR) / "video";
    fs::create_directories(out);
    const fs::path shot = out / "window-screenshot.ppm";
    write_ppm(out / "window-drawn.ppm", drawn);
    std::optional<std::pair<int, int>> where;
    for (int i = 0; i < attempts && !where; ++i) {
        host->frame();
        std::this_thread::sleep_for(between_attempts);
        const std::string command = "import -display " + server.name() + " -window root -depth 8 ppm:" + shot.string();
        if (std::system(command.c_str()) != 0) continue;
        if (const std::optional<Rgb> screen = read_ppm(shot)) where = find(*screen, drawn);
    }
    if (access("/usr/bin/convert", X_OK) == 0) {
        for (const char* name : {"window-drawn", "window-screenshot"}) {
            const std::string command = "/usr/bin/convert " + (out / (std::string(name) + ".ppm")).string() + " " +
                                        (out / (std::string(name) + ".png")).string();
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }
    EXPECT_TRUE(where) << "the screenshot does not show the frame; see " << out;
    host.reset();
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace qzv::test::graphics2d
