// Script errors as tests compare them, (code, name, position, value), taken from what a host was told.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "qzv_host/host.h"

namespace qzv::test {

struct Reported {
    std::int32_t code;
    std::string name;
    std::int32_t position;
    std::intptr_t value;
    friend bool operator==(const Reported&, const Reported&) = default;
};
inline void PrintTo(const Reported& r, std::ostream* os) {
    *os << r.code << " " << r.name << " at " << r.position << " with " << r.value;
}

// The script errors since the host's reports were last cleared, which they then are; none of them names a text.
inline std::vector<Reported> take_script_errors(host::Host& host) {
    std::vector<Reported> out;
    for (const host::Report& r : host.reports()) {
        if (r.kind != host::Report::Kind::runtime_error) continue;
        EXPECT_FALSE(r.value_is_string);
        out.push_back({r.code, r.name, r.position, r.value});
    }
    host.clear_reports();
    return out;
}

}  // namespace qzv::test
