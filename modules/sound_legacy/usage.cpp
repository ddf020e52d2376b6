/*
 * Declares the two statistics structures to the script and fills the memory one from the engine's
 * figures, with the field list in usage.h giving both the declared order and the storage index.
 */
#include "usage.h"

#include <algorithm>
#include <limits>

namespace qzv::sound_legacy {
namespace {

// An unlisted name would give 47, one past the last index, so callers must pass names from the
// list.
std::size_t field(std::string_view name) {
    return static_cast<std::size_t>(std::find(memory_usage_fields.begin(), memory_usage_fields.end(), name) -
                                    memory_usage_fields.begin());
}

// Caps instead of wrapping: 5 GiB reads as 4294967295, not as 1 GiB.
std::uint32_t held(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

std::string usage_declarations() {
    std::string text = "type audio_cpu_usage float dsp;float stream;float geometry;float update;float total;end ";
    text += "type audio_memory_usage ";
    for (std::string_view name : memory_usage_fields) text += "dword " + std::string(name) + ";";
    return text + "end ";
}

Dword memory_result(StructRef<MemoryUsage> record, const audio::MemoryUse& use) {
    if (!record.null()) {
        // Zeroed first, so the fields not set below reach the script as 0.
        MemoryUsage usage{};
        usage.bytes[field("system")] = held(use.mixer);
        usage.bytes[field("sound")] = held(use.samples);
        usage.bytes[field("streambuffer")] = held(use.streams);
        usage.bytes[field("codec")] = held(use.decoders);
        record.store(usage);
    }
    // Capped from the full sum, so it can be less than the stored fields added together.
    return {held(use.total())};
}

}  // namespace qzv::sound_legacy
