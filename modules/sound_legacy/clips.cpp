/*
 * Manages clip slots and converts between the audio layer's values and the script's integers. A
 * slot comes from free_slot, gets its lengths and rate from take_lengths and its settings from
 * take_defaults, which marks it in use, and goes back through empty. take_defaults reads the rate
 * that take_lengths stored, so that order matters.
 */
#include "clips.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/script/binding.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/host_api.h"
#include "qzv/host_system.h"

namespace qzv::sound_legacy {
namespace {

// A known format need not be of both kinds: MIDI is listed for songs alone, so sound_format gives
// the unknown names for it.
struct NamedFormat {
    audio::Format format;
    FormatName name;
    bool of_sounds;
    bool of_songs;
};

constexpr NamedFormat format_names[] = {
    {audio::Format::it, {"IT", "Impulse Tracker"}, false, true},
    {audio::Format::midi, {"MID", "MIDI"}, false, true},
    {audio::Format::mod, {"MOD", "Protracker / Fasttracker"}, false, true},
    {audio::Format::mpeg, {"MP2/MP3", "MPEG Layer 2/3"}, true, true},
    {audio::Format::ogg_vorbis, {"OGG", "Ogg vorbis"}, true, true},
    {audio::Format::raw_pcm8, {"PCM", "PCM data"}, true, false},
    {audio::Format::s3m, {"S3M", "ScreamTracker 3"}, false, true},
    {audio::Format::wav, {"WAV", "Microsoft WAV"}, true, true},
    {audio::Format::xm, {"XM", "FastTracker 2"}, false, true},
};
constexpr FormatName unknown_format{"Unknown", "Unknown Format"};

}  // namespace

FormatName sound_format(audio::Format format) {
    for (const NamedFormat& f : format_names) {
        if (f.format == format && f.of_sounds) return f.name;
    }
    return unknown_format;
}

FormatName song_format(audio::Format format) {
    for (const NamedFormat& f : format_names) {
        if (f.format == format && f.of_songs) return f.name;
    }
    return unknown_format;
}

std::int32_t ClipTable::free_slot() const {
    // Nothing is reserved here: until take_defaults sets in_use, a second call gives the same id.
    for (std::int32_t id = 0; id < clip_slots; ++id) {
        if (!slots[static_cast<std::size_t>(id)].in_use) return id;
    }
    return -1;
}

void ClipTable::empty(Clip& clip) {
    // Assigning a fresh Clip frees the audio and music channels through their owners. The count
    // drops without a check, so the slot must be one in use.
    clip = Clip{};
    --loaded;
}

const char* resolved_name(const char* name) {
    char* path = const_cast<char*>(name != nullptr ? name : "");
    const HostSystem* system = host_api->host_system;
    if (system != nullptr && system->resolve_path_in_place != nullptr) system->resolve_path_in_place(&path);
    return path;
}

ScriptError load_error(ErrorCode code, const char* file) {
    if (code == ErrorCode::out_of_memory) return {code, 0, 0};
    return {code, 1, file};
}

// The host reads a report's text from script memory, so the name goes there for the report.
void report_load(const char* report_name, ErrorCode code, const std::string& file) {
    const auto block = static_cast<char*>(script_memory::allocate(file.size() + 1));
    if (block != nullptr) std::copy(file.begin(), file.end(), block);
    // The error carries the pointer, so the block is released after the report. When the
    // allocation failed, the report goes out with an empty name.
    binding::report(report_name, load_error(code, block != nullptr ? block : ""));
    script_memory::release(block);
}

void take_lengths(Clip& clip, const audio::Sound& sound) {
    clip.length_ms = held_int(sound.length(audio::Unit::ms).value_or(0));
    // Whole seconds, the rest dropped: 2999 ms gives 2.
    clip.length_s = clip.length_ms / ms_per_second;
    clip.size = held_int(sound.length(audio::Unit::bytes).value_or(0));
    clip.default_frequency = sound.frequency();
}

float speed_frequency(std::int32_t speed, float default_frequency) {
    // Speed 128 at a default rate of 44100 gives 22050.
    return static_cast<float>(speed) * default_frequency / own_speed;
}

void take_defaults(Clip& clip, std::int32_t loop, std::int32_t loop_count, const char* name) {
    clip.frequency = clip.default_frequency;
    clip.loop = loop;
    clip.loop_count = loop_count;
    // Needs the clip's audio in place; a layer volume of 0.5 becomes 128.
    clip.volume = truncated(clip.sound->volume() * full_volume);
    clip.speed = own_speed;
    clip.pan = centre_pan;
    clip.name = name;
    clip.in_use = true;
}

std::int32_t truncated(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // A NaN passes through clamp unchanged, and converting it to an int is undefined, so it is
    // caught first.
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

std::int32_t held_int(std::int64_t value) {
    // A length of 3000000000 bytes becomes 2147483647 instead of wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace qzv::sound_legacy
