// The two hosts of the showcase and what they need before their scenes: the legacy 2D engine's host, with its
// input, sound, text, scroll, path-finding, timer and socket modules, and the OpenGL ES graphics module's, with
// its scroll and mode 7. The two never run together.
#pragma once

#include <array>
#include <filesystem>

#include "showcase.h"
#include "tones.h"

namespace showcase {

// The modules of the legacy 2D engine's host; each brings the modules it depends on.
inline constexpr std::array legacy_modules = {
    "QZV_mod_voruzari2Vizi", "QZV_mod_inputlgy",      "QZV_mod_soundlgy", "QZV_mod_text2Dlgy",
    "QZV_mod_scroll2Dlgy",   "QZV_mod_pathfind2Dlgy", "QZV_mod_timers",   "QZV_mod_socket",
};
inline constexpr std::array gl_modules = {"QZV_mod_graphics2D", "QZV_mod_scroll2D", "QZV_mod_mode7"};

// Either host, paced at the scenes' rate: in the machine's window for a person, in memory for the program playing
// itself.
qzv::host::Options host_options(bool autoplay);

// A folder beside the build's modules: build/<preset>/<name>.
std::filesystem::path beside_build(const char* name);

// What the legacy scenes ask of their host first: the screen at the scenes' size, their rate, the pointer, and the
// tones, written into `tones` and loaded.
Tones set_the_stage(Showcase& show, const std::filesystem::path& tones);

}  // namespace showcase
