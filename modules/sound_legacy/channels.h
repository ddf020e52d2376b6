// The three tables of channels that everything plays on: 256 for sounds, 24 for songs, 24 for CD audio.
//
// A channel mirrors one voice of the audio layer and keeps the values that the game program set, its state flags
// and a fade. It is busy while it holds a voice; the frame update lets go of one whose voice ended.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "settings.h"

namespace qzv::sound_legacy {

struct State;

enum class Kind : std::uint8_t { sound, song, cd };
inline constexpr std::size_t bank_count = 3;

inline constexpr int sound_channel_count = 256;
inline constexpr int song_channel_count = 24;
inline constexpr int cd_channel_count = 24;
// The elements of the script's `channel`: one for each channel of the three tables.
inline constexpr int channel_flags = sound_channel_count + song_channel_count + cd_channel_count;

enum class Fade : std::int32_t { none = 0, in = 1, out = 2 };

struct Channel {
    audio::Voice voice;                   // busy while set
    const audio::Sound* sound = nullptr;  // what the voice plays
    std::int32_t id = -1;                 // the sound, the song or the drive
    float default_frequency = -1;         // the rate of what it plays
    float frequency = -1;                 // CD: the rate in force
    float layer_pan = 0;                  // CD: the pan as the layer takes it
    std::int32_t kind = 0;                // songs: the song's kind
    std::int32_t mode = -1;               // CD: the play mode
    std::int32_t loop = -1;
    std::int32_t loop_count = 0;  // 0 for ever
    std::int32_t volume = -1;
    std::int32_t speed = -1;  // 256 is the rate of what it plays
    std::int32_t pan = -1;
    bool playing = false;
    bool paused = false;
    bool muted = false;
    bool fade_active = false;  // a fade step was taken in this frame
    Fade fade = Fade::none;
    double fade_ms = 0;       // the whole fade
    double fade_read_ms = 0;  // the clock at the fade's last step
};

struct Bank {
    Bank(Kind k, int first, audio::Group g, std::int32_t AudioSetup::*in_force, int size)
        : kind(k), base(first), group(g), count(in_force), channels(static_cast<std::size_t>(size)) {}

    Kind kind;
    int base;  // its channel 0 in the script's `channel`
    audio::Group group;
    std::int32_t AudioSetup::*count;  // the count in force
    std::vector<Channel> channels;
    std::int32_t playing = 0;  // plays started and not yet ended or stopped

    int size() const { return static_cast<int>(channels.size()); }
    bool holds(std::int32_t ch) const { return ch >= 0 && ch < size(); }
    Channel& operator[](std::int32_t ch) { return channels[static_cast<std::size_t>(ch)]; }
};

// A pan 0 .. 512 as the layer takes it, -1 .. 1, centred at 256.
float layer_pan(std::int32_t pan);

// The wall of the fades: a monotonic clock in ms.
double clock_ms();

// The first free channel from `first` to the count in force, or -1.
std::int32_t free_channel(const State& s, const Bank& bank, std::int32_t first);
// A start on channel `ch`: counted, and its element of `channel` set.
void count_start(State& s, Bank& bank, std::int32_t ch);
// Lets go of a channel as its kind does: the counter, the song's playing flag, the drive's disc.
void release(State& s, Bank& bank, std::int32_t ch);
// Stops the channel's voice and lets go of the channel, whether the voice was still there or had ended.
void stop_and_release(State& s, Bank& bank, std::int32_t ch);

void start_fade(Channel& c, Fade fade, double ms);

// How long what a channel plays is: its sound, its song, or the track of its disc that plays.
struct Lengths {
    std::int32_t seconds = 0;
    std::int32_t ms = 0;
    std::int32_t bytes = 0;
};
Lengths playing_lengths(State& s, const Bank& bank, const Channel& c);
// Once a frame: lets go of the channels whose voice ended and steps the fades.
void channels_update(State& s, Bank& bank);

}  // namespace qzv::sound_legacy
