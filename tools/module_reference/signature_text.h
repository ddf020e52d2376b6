// A function record written as a game program declares the function: "string get_date(int)".
#pragma once

#include <string>
#include <string_view>

#include "qzv_host/host.h"

namespace qzv::reference {

// The type word of a parameter or result code: "I" is int, "IP" int *, "T(vec2)" vec2, "TP(vec2)" vec2 *.
std::string type_word(std::string_view code);

// The record's name and parameter types, with the value that a parameter takes when a call leaves it out
// ("mode_set(int, int = 0)").
std::string call_text(const host::FunctionInfo& function);

}  // namespace qzv::reference
