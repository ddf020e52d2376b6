// What hostile calls do, written on the standard error stream when QZV_HOSTILE_TRACE is set in the environment, so
// that an input that found a fault reads as the calls that a test makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qzv_host/host.h"

namespace qzv::fuzz {

void trace(const std::string& signature, const std::vector<host::Argument>& args, const host::CallResult& result);
// A step other than a call: a frame, a spawn, a write into a variable.
void trace(const std::string& what);
// The int at `at`, as a trace writes it.
std::string word_at(const std::uint8_t* at);

}  // namespace qzv::fuzz
