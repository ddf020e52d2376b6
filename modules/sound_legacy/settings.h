// The settings that a game program gives the audio engine: the script structures `audio_setup` and, for older
// programs, `setup`, with their declared defaults.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace qzv::sound_legacy {

inline constexpr std::int32_t full_volume = 256;
inline constexpr std::int32_t own_speed = 256;  // the rate of what plays
inline constexpr std::int32_t centre_pan = 256;
inline constexpr std::int32_t ms_per_second = 1000;

// A field of a script structure and its declared default.
struct DeclaredField {
    const char* name;
    std::int32_t value;
};

inline constexpr std::array<DeclaredField, 15> audio_setup_fields{{
    {"driver", 0},
    {"mixer", 1},
    {"mixerbuffer", 1024},
    {"mixerlatency", 4},
    {"streambuffer", 16384},
    {"rate", 44100},
    {"bits", 16},
    {"speaker", 2},
    {"sound_channels", 64},
    {"song_channels", 1},
    {"cd_channels", 1},
    {"master_volume", full_volume},
    {"sound_volume", full_volume},
    {"song_volume", full_volume},
    {"cdaudio_volume", full_volume},
}};

// `card`, `port`, `irq`, `dma` and `dma2` are there for old programs and have no effect.
inline constexpr std::array<DeclaredField, 11> setup_fields{{
    {"card", 0},
    {"port", 0},
    {"irq", 0},
    {"dma", 0},
    {"dma2", 0},
    {"mixer", 1},
    {"rate", 44100},
    {"bits", 16},
    {"master", 15},
    {"sound_fx", 15},
    {"cd_audio", 15},
}};

// `struct audio_setup` as the script lays it out.
struct AudioSetup {
    std::int32_t driver, mixer, mixerbuffer, mixerlatency, streambuffer, rate, bits, speaker;
    std::int32_t sound_channels, song_channels, cd_channels;
    std::int32_t master_volume, sound_volume, song_volume, cdaudio_volume;
};

// `struct setup` as the script lays it out. Its volumes count 0 .. 15.
struct LegacySetup {
    std::int32_t card, port, irq, dma, dma2, mixer, rate, bits, master, sound_fx, cd_audio;
};

template <class Struct, std::size_t N>
constexpr Struct defaults_of(const std::array<DeclaredField, N>& fields) {
    static_assert(sizeof(Struct) == N * sizeof(std::int32_t));
    std::array<std::int32_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = fields[i].value;
    return std::bit_cast<Struct>(values);
}

inline constexpr AudioSetup audio_setup_defaults = defaults_of<AudioSetup>(audio_setup_fields);
inline constexpr LegacySetup setup_defaults = defaults_of<LegacySetup>(setup_fields);

// What the next build hands to the audio layer, in the script's own values.
struct BuildConfig {
    std::int32_t driver = audio_setup_defaults.driver;
    std::int32_t mixer = audio_setup_defaults.mixer;
    std::int32_t mixerbuffer = audio_setup_defaults.mixerbuffer;
    std::int32_t mixerlatency = audio_setup_defaults.mixerlatency;
    std::int32_t streambuffer = audio_setup_defaults.streambuffer;
    std::int32_t rate = audio_setup_defaults.rate;
    std::int32_t bits = audio_setup_defaults.bits;
    std::int32_t speaker = audio_setup_defaults.speaker;
};

// A volume of `setup` on the 256 scale: 15 is full, any other step counts 17.
constexpr std::int32_t legacy_volume(std::int32_t steps) {
    constexpr std::int32_t top_step = 15;
    constexpr std::int32_t step = 17;
    return steps == top_step ? full_volume : steps * step;
}

}  // namespace qzv::sound_legacy
