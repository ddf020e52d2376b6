/*
 * Sets up hosts whose display and input are memory back ends, with modules loaded but not yet
 * started.
 */
#include "test_host.h"

namespace qzv::test {

qzv::host::Options test_options() {
    qzv::host::Options o;
    o.module_dirs = {QZV_MODULE_DIR, QZV_TEST_MODULE_DIR};
    o.on_report = [](const qzv::host::Report&) {};
    o.display = qzv::display::Backend::memory;
    o.input = qzv::input::Backend::memory;
    return o;
}

std::unique_ptr<qzv::host::Host> host_with(const std::vector<std::string>& modules) {
    auto host = std::make_unique<qzv::host::Host>(test_options());
    for (const std::string& m : modules) host->load(m);
    return host;
}

std::string load_error(const std::string& module) {
    qzv::host::Host host(test_options());
    try {
        // Only a host::Error is turned into text; an exception of another type reaches the caller.
        host.load(module);
    } catch (const qzv::host::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace qzv::test
