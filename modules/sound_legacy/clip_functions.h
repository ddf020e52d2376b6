// The script functions that sounds and songs share, written once and registered under each prefix (`sound_`,
// `song_`): the getters of a slot, its settings, and unloading.
//
// An id outside 0 .. 127 gives INT_MIN ("(null)" for the text getters, 0 for the memory); a slot not in use gives
// -1.
#pragma once

#include <algorithm>
#include <climits>

#include "channel_functions.h"
#include "common/script/result.h"
#include "common/script/script_types.h"
#include "state.h"
#include "texts.h"
#include "usage.h"

namespace qzv::sound_legacy {

template <Kind K>
ClipTable& clips_of(State& s) {
    static_assert(K != Kind::cd);
    return K == Kind::sound ? s.sounds : s.songs;
}

// Runs `f(state, clip)` on a slot in use.
template <Kind K, class F>
Result<std::int32_t> on_clip(std::int32_t id, F f) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id)) return refused;
    Clip* clip = clips_of<K>(*s).used(id);
    return clip != nullptr ? Result<std::int32_t>(f(*s, *clip)) : Result<std::int32_t>(none_in_force);
}

template <Kind K, std::int32_t Clip::*Field>
Result<std::int32_t> clip_get(std::int32_t id) {
    return on_clip<K>(id, [](State&, Clip& clip) { return clip.*Field; });
}

template <Kind K>
Result<std::int32_t> clip_get_frequency(std::int32_t id) {
    return on_clip<K>(id, [](State&, Clip& clip) { return truncated(clip.frequency); });
}

// The slot's audio, or null.
template <Kind K>
const audio::Sound* clip_sound(std::int32_t id) {
    State* s = state();
    const Clip* clip = s != nullptr ? clips_of<K>(*s).used(id) : nullptr;
    return clip != nullptr ? clip->sound.get() : nullptr;
}

template <Kind K>
Text clip_get_name(std::int32_t id) {
    const audio::Sound* sound = clip_sound<K>(id);
    return sound != nullptr ? name_text(sound->name()) : Text{null_text};
}

// The slot's format by the kind's own names, short or long.
template <Kind K, const char* FormatName::*Name>
Text clip_get_format(std::int32_t id) {
    State* s = state();
    const Clip* clip = s != nullptr ? clips_of<K>(*s).used(id) : nullptr;
    if (clip == nullptr) return {null_text};
    return {(K == Kind::sound ? sound_format(clip->format) : song_format(clip->format)).*Name};
}

template <Kind K>
Dword clip_get_memoryusage(std::int32_t id, StructRef<MemoryUsage> record) {
    const audio::Sound* sound = clip_sound<K>(id);
    return sound != nullptr ? memory_result(record, sound->memory()) : Dword{0};
}

// A setting of a slot: held to its range or refused outside it, given to the slot's audio first where the audio
// keeps one, and with apply 1 given to the channels that play it (every busy sound channel, whatever it plays, or
// the song's own channel while the song plays).
struct ClipSetting {
    std::int32_t low;
    std::int32_t high;
    bool refuse;
    audio::Status (*on_sound)(audio::Sound&, std::int32_t);  // null where the audio keeps nothing of it
    void (*store)(Clip&, std::int32_t);
    void (*apply)(audio::Engine&, Channel&, const Clip&, std::int32_t);
};

template <Kind K, class F>
void for_each_player(State& s, const Clip& clip, F f) {
    Bank& bank = s.bank(K);
    if constexpr (K == Kind::sound) {
        for (std::int32_t ch = 0; ch < s.count(bank); ++ch) {
            if (bank[ch].voice) f(bank[ch]);
        }
    } else {
        if (clip.playing && bank.holds(clip.channel) && bank[clip.channel].voice) f(bank[clip.channel]);
    }
}

template <Kind K, const ClipSetting& S>
Result<std::int32_t> clip_set(std::int32_t id, std::int32_t value, std::int32_t apply) {
    State* s = state();
    if (s == nullptr || !ClipTable::holds(id) || (apply != 0 && apply != 1)) return refused;
    if (S.refuse && (value < S.low || value > S.high)) return refused;
    Clip* clip = clips_of<K>(*s).used(id);
    if (clip == nullptr) return 0;
    const std::int32_t v = std::clamp(value, S.low, S.high);
    if (S.on_sound != nullptr && (clip->sound == nullptr || S.on_sound(*clip->sound, v) != audio::Status::ok)) return 0;
    S.store(*clip, v);
    if (apply == 1) for_each_player<K>(*s, *clip, [&](Channel& c) { S.apply(*s->engine, c, *clip, v); });
    return 1;
}

inline constexpr ClipSetting clip_volume{0,
                                         full_volume,
                                         false,
                                         nullptr,
                                         [](Clip& clip, std::int32_t v) { clip.volume = v; },
                                         [](audio::Engine& e, Channel& c, const Clip&, std::int32_t v) {
                                             e.set_volume(c.voice, static_cast<float>(v) / full_volume);
                                             c.volume = v;
                                         }};
inline constexpr ClipSetting clip_pan{0,
                                      top_pan,
                                      false,
                                      nullptr,
                                      [](Clip& clip, std::int32_t v) { clip.pan = v; },
                                      [](audio::Engine& e, Channel& c, const Clip&, std::int32_t v) {
                                          e.set_pan(c.voice, layer_pan(v));
                                          c.pan = v;
                                      }};
// Every channel takes the slot's rate, whatever it plays.
inline constexpr ClipSetting clip_speed{0,
                                        top_speed,
                                        false,
                                        nullptr,
                                        [](Clip& clip, std::int32_t v) {
                                            clip.speed = v;
                                            clip.frequency = speed_frequency(v, clip.default_frequency);
                                        },
                                        [](audio::Engine& e, Channel& c, const Clip& clip, std::int32_t v) {
                                            e.set_frequency(c.voice, clip.frequency);
                                            c.speed = v;
                                        }};
inline constexpr ClipSetting clip_loop{0,
                                       1,
                                       true,
                                       [](audio::Sound& sound, std::int32_t v) {
                                           sound.set_loop(v == 1);
                                           return audio::Status::ok;
                                       },
                                       [](Clip& clip, std::int32_t v) { clip.loop = v; },
                                       [](audio::Engine& e, Channel& c, const Clip&, std::int32_t v) {
                                           e.set_loop(c.voice, v == 1);
                                           c.loop = v;
                                       }};
inline constexpr ClipSetting clip_loop_count{
    0,
    INT_MAX,
    true,
    [](audio::Sound& sound, std::int32_t v) { return sound.set_loop_count(layer_loop_count(v)); },
    [](Clip& clip, std::int32_t v) { clip.loop_count = v; },
    [](audio::Engine& e, Channel& c, const Clip&, std::int32_t v) {
        e.set_loop_count(c.voice, layer_loop_count(v));
        c.loop_count = v;
    }};

// Unloads one slot or, for -1, every slot; the channels that play it stop first. A slot in use counts whether or
// not its audio is there.
template <Kind K>
Result<std::int32_t> clip_unload(std::int32_t id) {
    State* s = state();
    if (s == nullptr || (id != -1 && !ClipTable::holds(id))) return refused;
    ClipTable& table = clips_of<K>(*s);
    Bank& bank = s->bank(K);
    const std::int32_t first = id == -1 ? 0 : id;
    const std::int32_t end = id == -1 ? clip_slots : id + 1;
    std::int32_t unloaded = 0;
    for (std::int32_t i = first; i < end; ++i) {
        Clip& clip = table[i];
        if (!clip.in_use) continue;
        for (std::int32_t ch = 0; clip.sound != nullptr && ch < s->count(bank); ++ch) {
            if (bank[ch].voice && bank[ch].sound == clip.sound.get()) stop_and_release(*s, bank, ch);
        }
        table.empty(clip);
        ++unloaded;
    }
    return unloaded;
}

}  // namespace qzv::sound_legacy
