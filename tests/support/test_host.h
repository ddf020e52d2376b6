// Hosts for tests: they find the project's modules and the test fixtures, and keep every report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qzv_host/host.h"

namespace qzv::test {

qzv::host::Options test_options();

// A host with the given modules loaded.
std::unique_ptr<qzv::host::Host> host_with(const std::vector<std::string>& modules);

// The message of the Error that `load` throws, or "" when it loads.
std::string load_error(const std::string& module);

}  // namespace qzv::test
