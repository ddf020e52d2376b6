// The numbers of the script errors that modules report through runtime_error.
//
// Every code that a module reports gets its name here, once, so that two modules that report the same fault
// report the same number.
#pragma once

#include <cstdint>

namespace qzv {

enum class ErrorCode : std::int32_t {
    bad_region = 108,                 // a region number outside the REGION list, or one not defined where it must be
    bad_library = 109,                // a library number outside the FPG list
    bad_graph = 110,                  // a graph code outside its library's range
    library_not_loaded = 111,         // a library without map slots
    negative_size = 120,              // a width or height below 0
    graphic_not_loaded = 121,         // a map slot without a bitmap
    mode7_process = 137,              // a process drawn in the mode-7 planes, which no screen test measures
    arc_argument_out_of_range = 171,  // int asin, acos: a sine or cosine times 1000 outside -1000 .. 1000
};

}  // namespace qzv
