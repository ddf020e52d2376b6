// The collision records filled from processes: the graphic that a process shows, placed as the frame places it,
// but without writing back what the frame writes back (the graph and the angle that an angle table chose).
#pragma once

#include <cstdint>
#include <optional>

#include "common/script/result.h"
#include "qzv/process.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

inline constexpr std::int32_t c_screen = 0;
inline constexpr std::int32_t c_scroll = 1;
inline constexpr std::int32_t c_m7 = 2;

struct Fill {
    enum class Outcome : std::uint8_t {
        filled,
        no_graphic,  // the process shows no graphic; `error` says which check failed, for an asking process
        bad_table,   // an angle table with a count outside 1 .. 256: the whole call ends with 0, silently
    };
    Outcome outcome = Outcome::filled;
    std::optional<ScriptError> error;
};

// Fills the record's source and transform from the process. An angle table leaves its one mark in the process:
// the mirror bit of its flags, cleared or set by the entry (and the bits above the low byte cleared).
Fill record_from_process(GraphicsLocals& process, RenderRecord& record);

// What a process must be to be tested at all, before its record is filled: shown on the screen or in the scroll
// planes, alive (status 2, or 4 and up), and of a loaded library.
bool candidate_eligible(const GraphicsLocals& process);

GraphicsLocals& locals_of(ProcessId id);
ProcessId id_of(const ProcessRecord& record);

}  // namespace qzv::graphics2d
