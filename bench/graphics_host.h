// A host with the legacy 2D graphics module loaded, started and in a mode, as the graphics cases begin; with the
// modules that a case names loaded too, before the start.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qzv_host/host.h"

namespace qzv::bench {

inline std::unique_ptr<host::Host> graphics_host(std::int32_t width, std::int32_t height, std::int32_t depth,
                                                 const std::vector<std::string>& modules = {}) {
    constexpr std::int32_t mode_donotfade = 64;
    host::Options options;
    options.module_dirs = {QZV_MODULE_DIR};
    options.display = display::Backend::memory;
    auto h = std::make_unique<host::Host>(options);
    h->load("QZV_mod_voruzari2Vizi");
    for (const std::string& m : modules) h->load(m);
    h->start();
    h->call("mode_set", width, height, depth, mode_donotfade);
    return h;
}

// Saves graphic `code` of library 0 to a MAP file and loads it again under the same code, as a game's sprites come
// from files: the engine then owns the pixels and may keep their key runs. False when any step fails.
inline bool reload_from_file(host::Host& h, std::int32_t code) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qzv-bench-" + std::to_string(::getpid()) + ".map");
    const std::string name = file.string();
    const bool reloaded = h.call("map_save", 0, code, name.c_str()) == 1 && h.call("map_unload", code) == 1 &&
                          h.call("map_load", name.c_str()) == code;
    std::filesystem::remove(file);
    return reloaded;
}

}  // namespace qzv::bench
