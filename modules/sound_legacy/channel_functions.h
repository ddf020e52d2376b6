// The script functions that every kind of channel has, written once and registered under each prefix
// (`soundchannel_`, `songchannel_`, `cdchannel_`).
//
// A channel number outside the table, or an argument outside its set, gives INT_MIN; while no channel of the kind
// is in force the answer is -1, and the tests (`*_is_*`) answer 0 for both.
#pragma once

#include <algorithm>
#include <climits>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "state.h"
#include "usage.h"

namespace qzv::sound_legacy {

inline constexpr std::int32_t none_in_force = -1;  // also what a getter finds on a free channel
inline constexpr std::int32_t every_channel = -1;
inline constexpr std::int32_t default_fade_ms = 4000;

// Runs `f(state, bank, channel)` on a channel of the table.
template <Kind K, class F>
Result<std::int32_t> on_channel(std::int32_t ch, F f) {
    State* s = state();
    if (s == nullptr || !s->bank(K).holds(ch)) return refused;
    Bank& bank = s->bank(K);
    if (s->count(bank) == 0) return none_in_force;
    return f(*s, bank, bank[ch]);
}

// Channels first .. end - 1.
struct Range {
    std::int32_t first;
    std::int32_t end;
};

// Runs `f(state, bank, range)` on one channel of the table or, for -1, on those in force.
template <Kind K, class F>
Result<std::int32_t> on_range(std::int32_t ch, F f) {
    State* s = state();
    if (s == nullptr || (ch != every_channel && !s->bank(K).holds(ch))) return refused;
    Bank& bank = s->bank(K);
    const std::int32_t count = s->count(bank);
    if (count == 0) return none_in_force;
    return f(*s, bank, ch == every_channel ? Range{0, count} : Range{ch, ch + 1});
}

// Fades: direction 1 in, 0 out, over `time` ms; 0 ms sets the end at once and starts no fade. A fade starts over
// whatever fade runs, and the answer says whether none had been stepped in this frame.
template <Kind K>
Result<std::int32_t> channel_fade(std::int32_t ch, std::int32_t direction, std::int32_t time) {
    if ((direction != 0 && direction != 1) || time < 0) return refused;
    return on_channel<K>(ch, [&](State& s, Bank&, Channel& c) -> std::int32_t {
        if (!c.voice) return 0;
        const std::int32_t answer = c.fade_active ? 0 : 1;
        if (time == 0) {
            s.engine->set_volume(c.voice, direction == 1 ? 1.0f : 0.0f);
        } else {
            start_fade(c, direction == 1 ? Fade::in : Fade::out, time);
        }
        return answer;
    });
}

template <Kind K>
Result<std::int32_t> channel_fade_in(std::int32_t ch) {
    return channel_fade<K>(ch, 1, default_fade_ms);
}

template <Kind K>
Result<std::int32_t> channel_fade_out(std::int32_t ch) {
    return channel_fade<K>(ch, 0, default_fade_ms);
}

// 1 when every channel named had a voice to mute (or unmute).
template <Kind K, bool Muted>
Result<std::int32_t> channel_mute(std::int32_t ch) {
    return on_range<K>(ch, [](State& s, Bank& bank, Range r) -> std::int32_t {
        bool every = true;
        for (std::int32_t i = r.first; i < r.end; ++i) {
            Channel& c = bank[i];
            every &= static_cast<bool>(c.voice);
            if (!c.voice) continue;
            s.engine->set_muted(c.voice, Muted);
            c.muted = Muted;
        }
        return every ? 1 : 0;
    });
}

// The muted flag, which stays when the channel is let go; for -1, whether every channel in force has it.
template <Kind K>
std::int32_t channel_is_muted(std::int32_t ch) {
    State* s = state();
    if (s == nullptr || (ch != every_channel && !s->bank(K).holds(ch)) || s->count(s->bank(K)) == 0) return 0;
    Bank& bank = s->bank(K);
    const Range r = ch == every_channel ? Range{0, s->count(bank)} : Range{ch, ch + 1};
    for (std::int32_t i = r.first; i < r.end; ++i) {
        if (!bank[i].muted) return 0;
    }
    return 1;
}

// Pauses the channels that play, or resumes the paused ones; the number changed.
template <Kind K, bool Pause>
Result<std::int32_t> channel_pause(std::int32_t ch) {
    return on_range<K>(ch, [](State& s, Bank& bank, Range r) -> std::int32_t {
        std::int32_t changed = 0;
        for (std::int32_t i = r.first; i < r.end; ++i) {
            Channel& c = bank[i];
            if (!(Pause ? c.playing : c.paused) || s.engine->set_paused(c.voice, Pause) != audio::Status::ok) continue;
            c.playing = !Pause;
            c.paused = Pause;
            ++changed;
        }
        return changed;
    });
}

// The number stopped: a voice that already ended is the frame update's to let go.
template <Kind K>
Result<std::int32_t> channel_stop(std::int32_t ch) {
    return on_range<K>(ch, [](State& s, Bank& bank, Range r) -> std::int32_t {
        std::int32_t stopped = 0;
        for (std::int32_t i = r.first; i < r.end; ++i) {
            if (!bank[i].voice || s.engine->stop(bank[i].voice) != audio::Status::ok) continue;
            release(s, bank, i);
            ++stopped;
        }
        return stopped;
    });
}

template <Kind K>
Result<std::int32_t> channel_stop_all() {
    return channel_stop<K>(every_channel);
}

// A flag of a busy channel: playing, paused, or stepped by a fade in this frame.
template <Kind K, bool Channel::*Flag>
std::int32_t channel_is(std::int32_t ch) {
    State* s = state();
    if (s == nullptr || !s->bank(K).holds(ch) || s->count(s->bank(K)) == 0) return 0;
    const Channel& c = s->bank(K)[ch];
    return c.voice && c.*Flag ? 1 : 0;
}

template <Kind K>
std::int32_t channel_is_playing_first() {
    return channel_is<K, &Channel::playing>(0);
}

// A value that the channel keeps.
template <Kind K, std::int32_t Channel::*Field>
Result<std::int32_t> channel_get(std::int32_t ch) {
    return on_channel<K>(ch, [](State&, Bank&, Channel& c) { return c.voice ? c.*Field : none_in_force; });
}

template <Kind K>
Result<std::int32_t> channel_get_frequency(std::int32_t ch) {
    return on_channel<K>(ch, [](State& s, Bank&, Channel& c) {
        const std::optional<float> f = c.voice ? s.engine->frequency(c.voice) : std::nullopt;
        return f ? truncated(*f) : none_in_force;
    });
}

// Where the voice stands, in the unit over `divisor`.
template <Kind K, audio::Unit U, std::int32_t Divisor>
Result<std::int32_t> channel_get_position(std::int32_t ch) {
    return on_channel<K>(ch, [](State& s, Bank&, Channel& c) {
        const std::optional<std::int64_t> at = c.voice ? s.engine->position(c.voice, U) : std::nullopt;
        return at ? held_int(*at / Divisor) : none_in_force;
    });
}

template <Kind K>
Dword channel_get_memoryusage(std::int32_t ch, StructRef<MemoryUsage> record) {
    State* s = state();
    if (s == nullptr || !s->bank(K).holds(ch) || s->count(s->bank(K)) == 0) return {0};
    const Channel& c = s->bank(K)[ch];
    if (!c.voice || !s->engine->playing(c.voice)) return {0};
    return memory_result(record, s->engine->memory(c.voice));
}

// A setting of a busy channel: the value held to its range or refused outside it, then given to the voice; the
// channel keeps it once the voice took it.
struct Setting {
    std::int32_t low;
    std::int32_t high;
    bool refuse;
    std::int32_t Channel::*field;
    audio::Status (*apply)(audio::Engine&, Channel&, std::int32_t);
};

template <Kind K, const Setting& S>
Result<std::int32_t> channel_set(std::int32_t ch, std::int32_t value) {
    if (S.refuse && (value < S.low || value > S.high)) return refused;
    return on_channel<K>(ch, [value](State& s, Bank&, Channel& c) -> std::int32_t {
        if (!c.voice) return 0;
        const std::int32_t v = std::clamp(value, S.low, S.high);
        if (S.apply(*s.engine, c, v) != audio::Status::ok) return 0;
        c.*S.field = v;
        return 1;
    });
}

inline constexpr std::int32_t top_speed = 1024;
inline constexpr std::int32_t top_pan = 512;

inline constexpr Setting volume_setting{0, full_volume, false, &Channel::volume,
                                        [](audio::Engine& e, Channel& c, std::int32_t v) {
                                            return e.set_volume(c.voice, static_cast<float>(v) / full_volume);
                                        }};
inline constexpr Setting pan_setting{0, top_pan, false, &Channel::pan,
                                     [](audio::Engine& e, Channel& c, std::int32_t v) {
                                         const audio::Status status = e.set_pan(c.voice, layer_pan(v));
                                         if (status == audio::Status::ok) c.layer_pan = layer_pan(v);
                                         return status;
                                     }};
inline constexpr Setting speed_setting{0, top_speed, false, &Channel::speed,
                                       [](audio::Engine& e, Channel& c, std::int32_t v) {
                                           return e.set_frequency(c.voice, speed_frequency(v, c.default_frequency));
                                       }};
// A disc's rate is sent in whole hertz; the channel keeps the exact one.
inline constexpr Setting cd_speed_setting{
    0, top_speed, false, &Channel::speed, [](audio::Engine& e, Channel& c, std::int32_t v) {
        const std::int64_t sent = std::int64_t{truncated(c.default_frequency)} * v / full_volume;
        const audio::Status status = e.set_frequency(c.voice, static_cast<float>(sent));
        if (status == audio::Status::ok) c.frequency = speed_frequency(v, c.default_frequency);
        return status;
    }};
inline constexpr Setting loop_setting{0, 1, true, &Channel::loop, [](audio::Engine& e, Channel& c, std::int32_t v) {
                                          return e.set_loop(c.voice, v == 1);
                                      }};
// A count of 0 loops for ever; n repeats n times after the first pass.
inline constexpr Setting loop_count_setting{
    0, INT_MAX, true, &Channel::loop_count,
    [](audio::Engine& e, Channel& c, std::int32_t v) { return e.set_loop_count(c.voice, layer_loop_count(v)); }};

// A move of a busy channel, in a unit of the script's, to no further than the length of what it plays.
struct Seek {
    std::int64_t scale;  // the layer's units in one of the script's
    audio::Unit unit;
    std::int32_t Lengths::*limit;
};

template <Kind K, const Seek& S>
Result<std::int32_t> channel_seek(std::int32_t ch, std::int32_t value) {
    if (value < 0) return refused;
    return on_channel<K>(ch, [value](State& s, Bank& bank, Channel& c) -> std::int32_t {
        if (!c.voice || value > playing_lengths(s, bank, c).*S.limit) return 0;
        return s.engine->set_position(c.voice, value * S.scale, S.unit) == audio::Status::ok ? 1 : 0;
    });
}

inline constexpr Seek seconds_seek{ms_per_second, audio::Unit::ms, &Lengths::seconds};
inline constexpr Seek ms_seek{1, audio::Unit::ms, &Lengths::ms};
inline constexpr Seek bytes_seek{1, audio::Unit::bytes, &Lengths::bytes};

}  // namespace qzv::sound_legacy
