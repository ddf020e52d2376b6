// The script functions of the engine as a whole: its settings and volumes, muting, and the statistics.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"
#include "usage.h"

namespace qzv::sound_legacy {

// Gives 1 when the engine was built, 0 when no setting changed or the build failed.
std::int32_t reset_sound();
std::int32_t set_volume();
std::int32_t audio_refresh_setup();
// Part 0 is the engine and part 1 the volumes; other values, or a missing state, are refused
// instead of giving 0.
Result<std::int32_t> audio_refresh_setup_part(std::int32_t part);
std::int32_t audio_mute();
std::int32_t audio_unmute();
std::int32_t audio_is_muted();
Dword audio_get_memoryusage(StructRef<MemoryUsage> record);

// The integer getters from here to the hardware channels give 0 when there is no state.
std::int32_t audiolib_get_soundchannels();
std::int32_t audiolib_get_songchannels();
std::int32_t audiolib_get_cdchannels();
std::int32_t audiolib_get_soundsloaded();
std::int32_t audiolib_get_songsloaded();
std::int32_t audiolib_get_cdsloaded();
std::int32_t audiolib_get_soundsplaying();
std::int32_t audiolib_get_songsplaying();
std::int32_t audiolib_get_cdsplaying();
std::int32_t audiolib_get_channelsplaying();
std::int32_t audiolib_get_numdrivers();
std::int32_t audiolib_get_numcddrives();
std::int32_t audiolib_get_softwarechannels();
std::int32_t audiolib_get_hardwarechannels();
std::int32_t audiolib_get_driver();
Text audiolib_get_drivername();
Dword audiolib_get_memoryusage();
// Gives 0 and leaves the record as it was while the engine is closed.
float audiolib_get_cpuusage(StructRef<CpuUsage> record);

}  // namespace qzv::sound_legacy
