// A host with the input module over the memory input devices.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "platform/input/memory_input.h"
#include "qzv/input_services.h"
#include "tests/support/test_host.h"

namespace qzv::test {

// Builds a host, loads the input module into it and gives tests direct reach to the in-memory
// devices, the service table and the globals. The constructor loads but does not start, so a test
// can fill devices() before it calls host->start().
class InputHost {
public:
    explicit InputHost(const host::Options& options = test_options()) : host(std::make_unique<host::Host>(options)) {
        host->load("QZV_mod_inputlgy");
    }

    std::unique_ptr<host::Host> host;

    // The reference cast throws std::bad_cast when the host's input is of another kind.
    input::MemoryInput& devices() { return dynamic_cast<input::MemoryInput&>(host->input()); }
    const InputServices& services() {
        const void* table = host->api().input_services;
        EXPECT_NE(table, nullptr);
        return *static_cast<const InputServices*>(table);
    }
    std::int32_t& global(const char* name) { return host->global<std::int32_t>(name); }
    std::vector<std::string> engine_errors() const {
        std::vector<std::string> texts;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::engine_error) texts.push_back(r.text);
        }
        return texts;
    }
};

}  // namespace qzv::test
