// What a display operation gives back: nothing wrong, or which failure and what the machine said about it.
#pragma once

#include <cstdint>
#include <string>

namespace qzv::display {

enum class Failure : std::uint8_t {
    none,
    device_lost,       // the picture cannot be shown until recover() succeeds; the buffer is kept
    out_of_memory,     // the buffer or a machine resource could not be had
    invalid_call,      // a size, area or state that the operation does not take
    unsupported_mode,  // full screen at a size that the mode list does not hold
    unavailable,       // the machine's display refused, for a reason of its own
};

struct Status {
    Failure failure = Failure::none;
    std::string detail;  // the machine's own words, when it gave any

    bool ok() const { return failure == Failure::none; }
    explicit operator bool() const { return ok(); }
};

// A short English text for a failure, fit for an error report.
const char* describe(Failure failure);

}  // namespace qzv::display
