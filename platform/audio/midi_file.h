// What a standard MIDI file says without being played: its time (tick rate, tempo changes and the tick of its last
// event), so that a song's length and a seek in ms can be told, and what its notes need of a sound font.
#pragma once

#include <array>
#include <bitset>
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

inline constexpr int midi_channel_count = 16;
inline constexpr int midi_program_count = 128;

struct MidiNotes {
    using Programs = std::bitset<midi_program_count>;
    // Every program that a program change names, and program 0, which a reset gives every channel.
    Programs named;
    // Each channel's programs in force when it starts a note, its events taken in tick order; a channel with none
    // plays no note.
    std::array<Programs, midi_channel_count> played;
    std::int64_t events = 0;  // of every track, meta events and system exclusives too
};

struct MidiFile {
    MidiTiming timing;
    MidiNotes notes;
};

// Nothing when the bytes are not a whole standard MIDI file: a header of six bytes, and every track chunk whole with
// events that end where it does.
std::optional<MidiFile> read_midi_file(std::span<const std::uint8_t> file);

}  // namespace qzv::audio
