// What a standard MIDI file says about time: its tick rate, its tempo changes and the tick of its last event, so that
// a song's length and a seek in ms can be told without playing it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qzv::audio {

struct MidiTiming {
    // Ticks a quarter note, or with `ticks_per_second` set, a fixed rate that tempo changes do not touch.
    std::int32_t ticks_per_quarter = 0;
    std::int32_t ticks_per_second = 0;
    struct Tempo {
        std::int64_t tick = 0;
        std::int64_t microseconds_per_quarter = 500000;
    };
    std::vector<Tempo> tempos;  // in tick order, the first at tick 0
    std::int64_t last_tick = 0;

    // Held to the longest length that the layer takes (longest_seconds), however far apart the file's events are.
    double seconds_at(std::int64_t tick) const;
    std::int64_t tick_at(double seconds) const;
};

// Nothing when the bytes are not a whole standard MIDI file: a header of six bytes, and every track chunk whole with
// events that end where it does.
std::optional<MidiTiming> read_midi_timing(std::span<const std::uint8_t> file);

}  // namespace qzv::audio
