// The slots of loaded sounds and songs: one table of 128 for each. A sound's or song's id is its slot number.
//
// A slot is in use from its load to its unload. An engine rebuild lets go of its audio and loads it again into the
// same slot, so a slot can be in use without audio for a while (when that load failed, until a later rebuild).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/script/result.h"
#include "platform/audio/audio.h"
#include "settings.h"

namespace qzv::sound_legacy {

inline constexpr int clip_slots = 128;

enum class SongKind : std::int32_t { none = -1, stream = 0, tracker = 1, midi = 2 };

// A music channel of a tracker module or MIDI song.
struct MusicChannel {
    std::int32_t volume = 0;  // 0 .. 256
    bool muted = false;
};

struct Clip {
    std::unique_ptr<audio::Sound> sound;  // null while the slot is empty, or its audio was let go
    bool in_use = false;
    audio::Format format = audio::Format::raw_pcm8;
    std::int32_t loop = 0;        // 0 or 1
    std::int32_t loop_count = 0;  // 0 for ever
    std::int32_t volume = -1;     // 0 .. 256
    std::int32_t speed = -1;      // 0 .. 1024, 256 its own rate
    std::int32_t pan = -1;        // 0 .. 512
    float frequency = -1;         // in force: speed x default frequency / 256
    std::int32_t length_s = 0;
    std::int32_t length_ms = 0;
    std::int32_t size = 0;  // PCM bytes
    float default_frequency = -1;
    std::string name;  // the file, as the host resolved it

    // Songs.
    SongKind kind = SongKind::none;
    std::int32_t music_count = -1;
    std::int32_t orders = 0;
    std::int32_t patterns = 0;
    std::int32_t pan_separation = -1;
    std::unique_ptr<MusicChannel[]> music;  // music_count of them
    bool playing = false;
    std::int32_t channel = -1;  // the song channel of its play

    // A music channel of a song that has them, or null.
    MusicChannel* music_channel(std::int32_t c) {
        return music != nullptr && c >= 0 && c < music_count ? &music[static_cast<std::size_t>(c)] : nullptr;
    }
    const MusicChannel* music_channel(std::int32_t c) const { return const_cast<Clip*>(this)->music_channel(c); }
};

struct ClipTable {
    std::array<Clip, clip_slots> slots;
    std::int32_t loaded = 0;  // slots in use

    static bool holds(std::int32_t id) { return id >= 0 && id < clip_slots; }
    Clip& operator[](std::int32_t id) { return slots[static_cast<std::size_t>(id)]; }
    // The slot in use of an id, or null.
    Clip* used(std::int32_t id) { return holds(id) && (*this)[id].in_use ? &(*this)[id] : nullptr; }
    // The first slot not in use, or -1.
    std::int32_t free_slot() const;
    // Gives a slot in use back, with its audio, and counts it out.
    void empty(Clip& clip);
};

// The names of a format, short and long, as sounds and as songs tell it; "Unknown" and "Unknown Format" for one
// that is not of their kind.
struct FormatName {
    const char* short_name;
    const char* long_name;
};
FormatName sound_format(audio::Format format);
FormatName song_format(audio::Format format);

// A file name as the host resolves it for reading; the name itself when the host refuses it. The text stays the
// host's, valid through the call.
const char* resolved_name(const char* name);

// The report of a load that failed: it names the file (a text of script memory), but for want of memory nothing.
ScriptError load_error(ErrorCode code, const char* file);
// Reports a load of a slot's file that failed while the engine was rebuilt, under the name of the load.
void report_load(const char* report_name, ErrorCode code, const std::string& file);

// A loop count of the script's as the layer takes it: 0 loops for ever.
constexpr int layer_loop_count(std::int32_t count) { return count == 0 ? -1 : count; }

// What a slot learns of its audio when it is loaded, and again after a rebuild: lengths and rate.
void take_lengths(Clip& clip, const audio::Sound& sound);

// A slot that a load fills, its audio and lengths taken: the audio's own volume and rate, the centre, the loop
// settings asked for, and the file's name.
void take_defaults(Clip& clip, std::int32_t loop, std::int32_t loop_count, const char* name);

// The rate that a speed gives a sound of that default rate.
float speed_frequency(std::int32_t speed, float default_frequency);
// A float truncated to an int, held to the int range.
std::int32_t truncated(double value);
// A length or position of the layer's held to the int range.
std::int32_t held_int(std::int64_t value);

}  // namespace qzv::sound_legacy
