// Songs: streams, tracker modules and MIDI, each played on one song channel at a time.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "platform/audio/audio.h"

namespace qzv::sound_legacy {

// Declared without its members, which is enough because reload_songs takes it by reference; code
// that reads the state includes state.h.
struct State;

// Loads every song slot in use again after an engine rebuild, into the same slot with its settings.
void reload_songs(State& s);

// Each argument count that a script can give has a function of its own, told apart by name and not
// by overloading or default arguments.
Result<std::int32_t> song_load(String name);
Result<std::int32_t> song_load_looped(String name, std::int32_t loop);
Result<std::int32_t> song_load_counted(String name, std::int32_t loop, std::int32_t count);

Result<std::int32_t> song_play(std::int32_t id);
Result<std::int32_t> song_play_looped(std::int32_t id, std::int32_t loop);
Result<std::int32_t> song_play_counted(std::int32_t id, std::int32_t loop, std::int32_t count);

Result<std::int32_t> song_get_numchannels(std::int32_t id);
Result<std::int32_t> song_get_pansep(std::int32_t id);
Result<std::int32_t> song_get_numorders(std::int32_t id);
Result<std::int32_t> song_get_numpatterns(std::int32_t id);

Result<std::int32_t> song_get_channelvolume(std::int32_t id, std::int32_t c);
// The answer is a plain integer where the functions around it give a Result, so a caller has no
// error to test for here.
std::int32_t song_is_channelmuted(std::int32_t id, std::int32_t c);
Result<std::int32_t> song_set_channelvolume(std::int32_t id, std::int32_t c, std::int32_t volume);
Result<std::int32_t> song_mutechannel(std::int32_t id, std::int32_t c);
Result<std::int32_t> song_unmutechannel(std::int32_t id, std::int32_t c);

Result<std::int32_t> songchannel_get_pos(std::int32_t ch);
// The forms ending in _first take no channel, so a caller that has a channel number needs the form
// without the suffix.
Result<std::int32_t> songchannel_get_pos_first();
Result<std::int32_t> songchannel_get_row(std::int32_t ch);
Result<std::int32_t> songchannel_get_row_first();
Result<std::int32_t> songchannel_get_order(std::int32_t ch);
Result<std::int32_t> songchannel_get_pattern(std::int32_t ch);
Result<std::int32_t> songchannel_get_numrows(std::int32_t ch);
// Channel first, then position: both are 32-bit integers, so the compiler accepts them swapped.
Result<std::int32_t> songchannel_set_pos(std::int32_t ch, std::int32_t position);
Result<std::int32_t> songchannel_set_pos_first(std::int32_t position);

}  // namespace qzv::sound_legacy
