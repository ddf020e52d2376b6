// The numbers of the script errors that modules report through runtime_error.
//
// Every code that a module reports gets its name here, once, so that two modules that report the same fault
// report the same number.
#pragma once

#include <cstdint>

namespace qzv {

enum class ErrorCode : std::int32_t {
    arc_argument_out_of_range = 171,  // int asin, acos: a sine or cosine times 1000 outside -1000 .. 1000
};

}  // namespace qzv
