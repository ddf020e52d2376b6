// The numbers of the script errors that modules report through runtime_error.
//
// Every code that a module reports gets its name here, once, so that two modules that report the same fault
// report the same number.
#pragma once

#include <cstdint>

namespace qzv {

enum class ErrorCode : std::int32_t {};

}  // namespace qzv
