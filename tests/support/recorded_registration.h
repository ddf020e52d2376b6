// A module's registration exports as they run outside any host: its library loaded on its own, its exports called
// with tables that record every call and every record that they hand over.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qzv/registration.h"

namespace qzv::test {

struct RecordedRegistration {
    bool loaded = false;             // the library loaded and both exports answered 1
    std::vector<std::string> calls;  // "int_constants", "float_constants", ... "get_host_api", in order
    std::vector<std::int32_t> properties;
    std::vector<std::string> dependencies;
    std::vector<std::pair<std::string, std::int32_t>> ints;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, double>> doubles;
    std::string types, globals, locals;
    struct Function {
        std::string signature, return_code;
        std::int32_t blocking;
        NativeFunction native;
    };
    std::vector<Function> functions;
    std::vector<HookRecord> hooks;
    // The hooks' kinds, in their order.
    std::vector<std::int32_t> hook_kinds() const {
        std::vector<std::int32_t> kinds;
        for (const HookRecord& h : hooks) kinds.push_back(h.kind);
        return kinds;
    }
};

// The registration of the module of that name, found in the project's module folder; recorded once a process.
// Every array must end with its zero record, which is checked as it is read.
const RecordedRegistration& recorded_registration(const std::string& module);

}  // namespace qzv::test
