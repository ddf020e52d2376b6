/*
 * Loads a module's library directly and calls its two registration exports with tables of lambdas,
 * which copy what they are handed into one record. The lambdas capture nothing and find that
 * record through the global `recording`, which record() sets just before the exports run and
 * clears after them. recorded_registration() keeps each result by module name.
 */
#include "tests/support/recorded_registration.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>

#include "qzv/host_api.h"

namespace qzv::test {
namespace {

RecordedRegistration* recording = nullptr;  // the registration being recorded
HostApi fake_api{};

std::int32_t note(const char* call) {
    recording->calls.emplace_back(call);
    return 1;
}

template <class Record, class Value>
void take_constants(const Record* r, std::vector<std::pair<std::string, Value>>& into) {
    // Copies up to the record with no name; r then rests on that end record, whose value is
    // checked too.
    for (; r->name != nullptr; ++r) into.emplace_back(r->name, r->value);
    EXPECT_EQ(r->value, 0);
}

// All three slots add to one list, so the record shows the order of the values but not which slot
// took each.
const PropertiesTable recording_properties = {
    [](std::int32_t v) { recording->properties.push_back(v); },
    [](std::int32_t v) { recording->properties.push_back(v); },
    [](std::int32_t v) { recording->properties.push_back(v); },
};

const RegistrationTable recording_table = {
    [](const IntConstantRecord* r) {
        take_constants(r, recording->ints);
        return note("int_constants");
    },
    [](const FloatConstantRecord* r) {
        take_constants(r, recording->floats);
        return note("float_constants");
    },
    [](const DoubleConstantRecord* r) {
        take_constants(r, recording->doubles);
        return note("double_constants");
    },
    [](const char* text) {
        recording->types = text;
        return note("types");
    },
    [](const char* text) {
        recording->globals = text;
        return note("globals");
    },
    [](const char* text) {
        recording->locals = text;
        return note("locals");
    },
    [](const FunctionRecord* r) {
        for (; r->signature != nullptr; ++r) {
            recording->functions.push_back({r->signature, r->return_code, r->blocking, r->function});
        }
        // The end record is 16 zero bytes on the 32-bit layout: all of its members are zero.
        EXPECT_EQ(r->return_code, nullptr);
        EXPECT_EQ(r->blocking, 0);
        EXPECT_EQ(r->function, nullptr);
        return note("functions");
    },
    [](const HookRecord* r) {
        for (; r->kind != 0; ++r) {
            EXPECT_NE(r->hook, nullptr);
            recording->hooks.push_back(*r);
        }
        EXPECT_EQ(r->hook, nullptr);
        return note("hooks");
    },
    []() -> HostApi* {
        note("get_host_api");
        return &fake_api;
    },
};

RecordedRegistration record(const std::string& module) {
    RecordedRegistration r;
    // RTLD_NOW resolves symbols here, so a missing one makes the load fail instead of a later
    // call.
    void* handle = dlopen((std::string(QZV_MODULE_DIR) + "/" + module + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return r;
    auto properties = reinterpret_cast<PropertiesExport>(dlsym(handle, (module + "_MainLibraryProperties").c_str()));
    auto exports = reinterpret_cast<RegistrationExport>(dlsym(handle, (module + "_MainLibraryExports").c_str()));
    auto dependencies = static_cast<const char* const*>(dlsym(handle, (module + "_MainLibraryDependencies").c_str()));
    for (; dependencies != nullptr && *dependencies != nullptr; ++dependencies)
        r.dependencies.emplace_back(*dependencies);
    recording = &r;
    // Evaluated left to right: the registration export runs only once the properties export has
    // answered exactly 1.
    r.loaded = properties != nullptr && exports != nullptr && properties(&recording_properties) == 1 &&
               exports(&recording_table) == 1;
    recording = nullptr;
    // The strings in r are copies, but its function and hook addresses may point at unmapped code
    // from here on: compare them, never call them.
    dlclose(handle);
    return r;
}

}  // namespace

const RecordedRegistration& recorded_registration(const std::string& module) {
    static std::map<std::string, RecordedRegistration> done;
    auto it = done.find(module);
    // A failed load is kept as well, so later calls fail the expectation again without another
    // attempt. References to map elements stay valid as more are added.
    if (it == done.end()) it = done.emplace(module, record(module)).first;
    EXPECT_TRUE(it->second.loaded) << module;
    return it->second;
}

}  // namespace qzv::test
