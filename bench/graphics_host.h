// A host with the legacy 2D graphics module loaded, started and in a mode, as the graphics cases begin; with the
// modules that a case names loaded too, before the start.
#pragma once

#include <cstdint>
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

}  // namespace qzv::bench
