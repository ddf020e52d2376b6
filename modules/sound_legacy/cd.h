// CD audio: a disc opened from a drive and played as a list of its tracks, on the CD channels.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "usage.h"

namespace qzv::sound_legacy {

// Both answer the number of the channel taken, for use with the cdchannel_ functions, or -1 when
// no channel is in force or free.
Result<std::int32_t> cd_play(std::int32_t track, std::int32_t mode);
Result<std::int32_t> cd_play_on(std::int32_t drive, std::int32_t track, std::int32_t mode);

// The three setters clamp a value outside the range and still answer 1; only a bad drive number is
// refused.
Result<std::int32_t> cd_set_volume(std::int32_t drive, std::int32_t volume);
Result<std::int32_t> cd_set_speed(std::int32_t drive, std::int32_t speed);
Result<std::int32_t> cd_set_pan(std::int32_t drive, std::int32_t pan);
Result<std::int32_t> cd_get_volume(std::int32_t drive);
Result<std::int32_t> cd_get_speed(std::int32_t drive);
Result<std::int32_t> cd_get_pan(std::int32_t drive);
Result<std::int32_t> cd_get_numtracks(std::int32_t drive);
// Whole seconds, rounded down: a disc of 185900 ms answers 185.
Result<std::int32_t> cd_get_length(std::int32_t drive);
Result<std::int32_t> cd_get_lengthms(std::int32_t drive);
Dword cd_get_memoryusage(std::int32_t drive, StructRef<MemoryUsage> record);
Text cd_get_name(std::int32_t drive);

Result<std::int32_t> cdchannel_get_trackplaying(std::int32_t ch);
Result<std::int32_t> cdchannel_get_tracklength(std::int32_t ch);
Result<std::int32_t> cdchannel_get_tracklengthms(std::int32_t ch);
Result<std::int32_t> cdchannel_get_tracktime(std::int32_t ch);
Result<std::int32_t> cdchannel_get_tracktimems(std::int32_t ch);
Text cdchannel_get_trackname(std::int32_t ch);
// An answer of 0 has two outcomes: a track past the disc's end leaves the channel playing as
// before, while a new play that fails to start frees it.
Result<std::int32_t> cdchannel_set_track(std::int32_t ch, std::int32_t track);

}  // namespace qzv::sound_legacy
