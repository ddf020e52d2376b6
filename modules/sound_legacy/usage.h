// The script structures that the statistics fill: `audio_memory_usage` and `audio_cpu_usage`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/script/script_types.h"
#include "platform/audio/audio.h"

namespace qzv::sound_legacy {

inline constexpr std::array<std::string_view, 47> memory_usage_fields{
    "other",
    "stringdata",
    "system",
    "plugins",
    "output",
    "channel",
    "channelgroup",
    "codec",
    "file",
    "sound",
    "secondaryram",
    "soundgroup",
    "streambuffer",
    "dspconnection",
    "dsp",
    "dspcodec",
    "profile",
    "recordbuffer",
    "reverb",
    "reverbchannelprops",
    "geometry",
    "syncpoint",
    "eventsystem",
    "musicsystem",
    "fev",
    "memoryfsb",
    "eventproject",
    "eventgroupi",
    "soundbankclass",
    "soundbanklist",
    "streaminstance",
    "sounddefclass",
    "sounddefdefclass",
    "sounddefpool",
    "reverbdef",
    "eventreverb",
    "eventinstance",
    "eventinstance_complex",
    "eventinstance_simple",
    "eventinstance_layer",
    "eventinstance_sound",
    "eventenvelope",
    "eventenvelopedef",
    "eventparameter",
    "eventcategory",
    "eventenvelopepoint",
    "eventinstancepool",
};

// Bytes by what holds them. The layer's memory falls into four of the fields: the mixer into `system`, decoded
// sounds into `sound`, what streams decode ahead into `streambuffer` and the decoders into `codec`.
struct MemoryUsage {
    std::array<std::uint32_t, memory_usage_fields.size()> bytes;
};
static_assert(sizeof(MemoryUsage) == 188);

// Percent of the time, by part.
struct CpuUsage {
    float dsp, stream, geometry, update, total;
};
static_assert(sizeof(CpuUsage) == 20);

}  // namespace qzv::sound_legacy

template <>
struct qzv::ScriptStruct<qzv::sound_legacy::MemoryUsage> {
    static constexpr std::string_view name = "audio_memory_usage";
};
template <>
struct qzv::ScriptStruct<qzv::sound_legacy::CpuUsage> {
    static constexpr std::string_view name = "audio_cpu_usage";
};

namespace qzv::sound_legacy {

// The text of both types, for the declaration.
std::string usage_declarations();

// The memory of what `use` counts into the record when there is one; the total.
Dword memory_result(StructRef<MemoryUsage> record, const audio::MemoryUse& use);

}  // namespace qzv::sound_legacy
