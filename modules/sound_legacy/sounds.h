// Sounds: samples decoded whole, played on the sound channels.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "platform/audio/audio.h"

namespace qzv::sound_legacy {

// A forward declaration keeps state.h and the headers it pulls in out of every file that includes
// this one.
struct State;

// Loads every sound slot in use again after an engine rebuild, into the same slot with its settings.
void reload_sounds(State& s);

// A successful load gives the slot id that the play functions take.
Result<std::int32_t> sound_load(String name);
Result<std::int32_t> sound_load_looped(String name, std::int32_t loop);
Result<std::int32_t> sound_load_counted(String name, std::int32_t loop, std::int32_t count);
Result<std::int32_t> load_pcm(String name, std::int32_t loop);
Result<std::int32_t> load_wav(String name, std::int32_t loop);

// A successful play gives the number of the channel it started on, which may be 0, so success
// cannot be tested as nonzero.
Result<std::int32_t> sound_play(std::int32_t id);
// The channel must lie below the count set by sound_reserve_channels and be idle; with none
// reserved, no channel can be named.
Result<std::int32_t> sound_play_on(std::int32_t id, std::int32_t channel);
Result<std::int32_t> sound_play_at(std::int32_t id, std::int32_t volume, std::int32_t speed);
Result<std::int32_t> sound_play_looped(std::int32_t id, std::int32_t volume, std::int32_t speed, std::int32_t loop);
Result<std::int32_t> sound_play_counted(std::int32_t id, std::int32_t volume, std::int32_t speed, std::int32_t loop,
                                        std::int32_t count);
Result<std::int32_t> sound_play_counted_on(std::int32_t id, std::int32_t volume, std::int32_t speed, std::int32_t loop,
                                           std::int32_t count, std::int32_t channel);

// Sets the whole reservation and does not add to it: 4 and then 2 leaves 2 reserved.
Result<std::int32_t> sound_reserve_channels(std::int32_t count);
Result<std::int32_t> change_channel(std::int32_t channel, std::int32_t volume, std::int32_t pan);
Result<std::int32_t> soundchannel_change(std::int32_t channel, std::int32_t volume, std::int32_t speed);

}  // namespace qzv::sound_legacy
