/*
 * Maps each Failure to a fixed English string literal, so the caller never frees the result; a
 * value outside the enumeration gets the same text as unavailable.
 */
#include "status.h"

namespace qzv::display {

const char* describe(Failure failure) {
    switch (failure) {
        case Failure::none:
            return "No error";
        case Failure::device_lost:
            return "Device was lost";
        case Failure::out_of_memory:
            return "Out of memory";
        case Failure::invalid_call:
            return "Invalid call";
        case Failure::unsupported_mode:
            return "Display mode not available";
        case Failure::unavailable:
            return "Unspecified error";
    }
    return "Unspecified error";
}

}  // namespace qzv::display
