// Writes the reference page of each module from what it registers through the stand-in host, or tells which
// pages differ from it.
//
//   module_reference docs/reference            writes docs/reference/<module>.md for every module
//   module_reference --check docs/reference    exits with 1 when a page is missing, differs, or names no module
//   module_reference --help                    tells this and exits with 0
//
// Any other argument that starts with '-' is taken for an option that the program does not know: it tells its
// usage, writes nothing and exits with 2. A folder whose name starts with '-' is given as ./-name.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "qzv_host/host.h"
#include "reference_page.h"

namespace {

namespace fs = std::filesystem;

// The eleven modules, and the stand-in OpenGL ES graphics module, whose locals and types the two that depend on it
// use.
constexpr std::array<const char*, 12> modules = {
    "QZV_mod_voruzari2Vizi", "QZV_mod_math",        "QZV_mod_inputlgy",      "QZV_mod_soundlgy",
    "QZV_mod_text2Dlgy",     "QZV_mod_scroll2Dlgy", "QZV_mod_pathfind2Dlgy", "QZV_mod_timers",
    "QZV_mod_socket",        "QZV_mod_scroll2D",    "QZV_mod_mode7",         "QZV_mod_graphics2D",
};

// The page of one module, loaded (with what it depends on) into a host of its own, which never starts.
std::string page_of(const char* module) {
    qzv::host::Host host({.display = qzv::display::Backend::memory, .input = qzv::input::Backend::memory});
    host.load(module);
    return qzv::reference::reference_page(host.module(module));
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first line where two texts part, counted from 1.
std::size_t first_difference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string line_a, line_b;
    for (std::size_t line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(x, line_a));
        const bool more_b = static_cast<bool>(std::getline(y, line_b));
        if (more_a != more_b || line_a != line_b || !more_a) return line;
    }
}

bool is_module(const fs::path& page) {
    for (const char* m : modules) {
        if (page.filename() == std::string(m) + ".md") return true;
    }
    return false;
}

int check(const fs::path& folder) {
    int stale = 0;
    for (const char* m : modules) {
        const fs::path path = folder / (std::string(m) + ".md");
        const std::string now = page_of(m);
        const std::optional<std::string> kept = read_file(path);
        if (!kept) {
            std::cerr << path.string() << " is missing\n";
        } else if (*kept != now) {
            std::cerr << path.string() << " differs from what " << m << " registers, from line "
                      << first_difference(*kept, now) << " on\n";
        } else {
            continue;
        }
        ++stale;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".md" && !is_module(entry.path())) {
            std::cerr << entry.path().string() << " is the page of no module\n";
            ++stale;
        }
    }
    if (stale != 0) {
        std::cerr << "make docs writes the reference again\n";
        return 1;
    }
    std::cout << modules.size() << " pages match what the modules register\n";
    return 0;
}

int write(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* m : modules) {
        const fs::path path = folder / (std::string(m) + ".md");
        std::ofstream out(path, std::ios::binary);
        out << page_of(m);
        if (!out.flush()) {
            std::cerr << path.string() << " cannot be written\n";
            return 1;
        }
    }
    return 0;
}

constexpr int usage_error = 2;

void usage(std::ostream& out) {
    out << "usage: module_reference [--check] <folder>\n"
           "       module_reference --help\n"
           "Writes the reference page of every module into <folder>, or with --check tells which pages there\n"
           "differ from what the modules register. A folder whose name starts with '-' is given as ./-name.\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (std::ranges::find(arguments, "--help") != arguments.end()) {
        usage(std::cout);
        return 0;
    }
    const bool checking = !arguments.empty() && arguments[0] == "--check";
    const std::span<const std::string> folders = std::span(arguments).subspan(checking ? 1 : 0);
    if (folders.size() != 1 || folders[0].starts_with('-')) {
        usage(std::cerr);
        return usage_error;
    }
    try {
        return checking ? check(folders[0]) : write(folders[0]);
    } catch (const std::exception& e) {
        std::cerr << "module_reference: " << e.what() << "\n";
        return 1;
    }
}
