// The showcase's sounds: tones that the program synthesises, written as WAV files and loaded by the sound module.
#pragma once

#include <cstdint>
#include <filesystem>

#include "showcase.h"

namespace showcase {

struct Tones {
    std::int32_t chime = -1;    // a lantern taken: two bright notes rising
    std::int32_t bump = -1;     // the moth caught the firefly: a falling growl
    std::int32_t fanfare = -1;  // the round is over: an arpeggio
};

// Writes the tones into `folder` and loads them.
Tones load_tones(Host& host, const std::filesystem::path& folder);

}  // namespace showcase
