// The CD drives: up to 24, each with the disc that a play opened and what that play asked for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace qzv::sound_legacy {

inline constexpr int max_drives = 24;
inline constexpr int max_tracks = 100;

// Play modes: bit value 1 runs on to the disc's last track, 2 loops.
inline constexpr std::int32_t continuous_mode = 1;
inline constexpr std::int32_t looped_mode = 2;
inline constexpr std::int32_t last_mode = 3;

struct Drive {
    std::unique_ptr<audio::Sound> disc;  // the open disc, null without one
    audio::Voice voice;                  // of its play
    std::int32_t mode = -1;
    std::int32_t volume = -1;  // 0 .. 256
    std::int32_t speed = -1;   // 0 .. 1024
    std::int32_t pan = -1;     // 0 .. 512
    float frequency = -1;      // in force
    std::int32_t length_ms = 0;
    std::int32_t tracks = 0;         // at most max_tracks
    std::int32_t first_track = 0;    // of the play, from 1
    std::int32_t track_playing = 0;  // from 1
    std::array<std::int32_t, max_tracks> track_ms{};
    std::int32_t channel = -1;  // the CD channel of its play
    float default_frequency = -1;
    bool playing = false;

    // The length of the track playing, 0 when there is none.
    std::int32_t playing_track_ms() const {
        return track_playing >= 1 && track_playing <= tracks ? track_ms[static_cast<std::size_t>(track_playing - 1)]
                                                             : 0;
    }
};

struct Discs {
    std::array<Drive, max_drives> drives;
    std::vector<std::string> names =
        std::vector<std::string>(max_drives);  // of the first 24 drives, read at the first build
    std::int32_t drive_count = 0;              // as the layer counts them
    std::int32_t loaded = 0;                   // drives with an open disc

    static bool holds(std::int32_t drive) { return drive >= 0 && drive < max_drives; }
    Drive& operator[](std::int32_t drive) { return drives[static_cast<std::size_t>(drive)]; }
    // Closes the drive's disc, when it has one: its play and playing flag go with it.
    void release(Drive& drive);
};

}  // namespace qzv::sound_legacy
