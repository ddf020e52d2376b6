/*
 * Runs an X server as a child process for a test, takes pictures of its screen through an outside
 * program and searches them for an expected picture. The constructor waits until the server has
 * told its display number over a pipe; screenshot() passes that name on, and the destructor ends
 * the child. Pictures travel as binary PPM files and are held as 0xRRGGBB pixels.
 */
#include "virtual_screen.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace qzv::test {

namespace fs = std::filesystem;

std::optional<fs::path> on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    // The `<=` lets an empty last entry be tried too. For "/a:/b" the starts are 0 and 3, then 6
    // ends the loop.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

VirtualScreen::VirtualScreen(const fs::path& xvfb, int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-br",
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves the parent's exit handlers and buffered
        // output alone.
        _exit(127);
    }
    // Without this the read below would never see the end of the pipe if the server exits before
    // it writes.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
    // A failed fork leaves -1 here, and kill(-1) would signal every process that the user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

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
    // Takes the single whitespace byte after 255; skipping more could eat a pixel byte such as
    // 0x20.
    in.get();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::uint32_t& p : image.pixels) {
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3)) return std::nullopt;
        p = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return image;
}

std::optional<Rgb> screenshot(const VirtualScreen& screen, const fs::path& ppm) {
    const std::string command = "import -display " + screen.name() + " -window root -depth 8 ppm:" + ppm.string();
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return read_ppm(ppm);
}

// Tries offsets row by row and gives the first exact match. On a screen 100 high, a picture 40
// high is tried at 0 to 60; one taller than the screen is never tried.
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

void write_pngs(std::initializer_list<fs::path> ppms) {
    if (access("/usr/bin/convert", X_OK) != 0) return;
    for (const fs::path& ppm : ppms) {
        // Works on a copy of the path, since replace_extension changes it in place; the PPM stays
        // beside its PNG.
        fs::path png = ppm;
        const std::string command = "/usr/bin/convert " + ppm.string() + " " + png.replace_extension(".png").string();
        (void)std::system(command.c_str());
    }
}

}  // namespace qzv::test
