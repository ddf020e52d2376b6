// How a module introduces itself to the host.
//
// A module is a shared library named after itself (`QZV_mod_timers.so`) with two or three exports of C linkage:
//
//   int <module>_MainLibraryProperties(const PropertiesTable*);   sets category, family and priority; returns 1
//   int <module>_MainLibraryExports(const RegistrationTable*);    registers its vocabulary; returns 1
//   const char* const <module>_MainLibraryDependencies[];         modules to load first, ended by NULL (optional)
//
// The host owns both tables and keeps copies of whatever the module hands it: every array and text passed to a
// registration operation may live in the export call's own storage and be gone when the call returns.
#pragma once

#include <cstdint>

#include "qzv/slots.h"

namespace qzv {

struct HostApi;

enum class Category : std::int32_t { general = 0, sound = 1, graphics = 2 };
enum class Family : std::int32_t { either = 0, legacy_graphics = 1, graphics = 2 };

// Called by the properties export only: category, family, then priority where the module has one.
struct PropertiesTable {
    void (*set_category)(std::int32_t category);
    void (*set_family)(std::int32_t family);
    void (*set_priority)(std::int32_t priority);
};
QZV_PIN(PropertiesTable, set_category, 0x00);
QZV_PIN(PropertiesTable, set_family, 0x04);
QZV_PIN(PropertiesTable, set_priority, 0x08);

struct IntConstantRecord {  // an array ends with {NULL, 0}
    const char* name;
    QZV_SLOT std::int32_t value;
};
QZV_PIN(IntConstantRecord, value, 0x04);

struct FloatConstantRecord {  // an array ends with {NULL, 0}
    const char* name;
    QZV_SLOT float value;
};
QZV_PIN(FloatConstantRecord, value, 0x04);

struct DoubleConstantRecord {  // an array ends with a record of zero bytes
    const char* name;
    alignas(8) double value;
};
static_assert(offsetof(DoubleConstantRecord, value) == 8 && sizeof(DoubleConstantRecord) == 16);

using NativeFunction = void (*)();

// One script signature of a native function. A native stands in one record per signature it serves.
struct FunctionRecord {       // an array ends with a record of zero bytes
    const char* signature;    // "get_date(I)": the script name and the parameter codes
    const char* return_code;  // "I", "F", "S", "T(vec2)", ...
    QZV_SLOT std::int32_t blocking;
    NativeFunction function;  // pops its arguments from the host and sets exactly one result
};
QZV_PIN(FunctionRecord, return_code, 0x04);
QZV_PIN(FunctionRecord, blocking, 0x08);
QZV_PIN(FunctionRecord, function, 0x0c);

enum class HookKind : std::int32_t { init = 1, frame = 2, mode_change = 3, shutdown = 4 };

struct HookRecord {  // an array ends with {0, NULL}
    QZV_SLOT std::int32_t kind;
    void (*hook)();
};
QZV_PIN(HookRecord, hook, 0x04);

// Called by the registration export, each operation at most once and in slot order; results are not read.
// `get_host_api` comes last, and its table is the module's only way to the host from then on.
struct RegistrationTable {
    std::int32_t (*register_int_constants)(const IntConstantRecord* records);
    std::int32_t (*register_float_constants)(const FloatConstantRecord* records);
    std::int32_t (*register_double_constants)(const DoubleConstantRecord* records);
    std::int32_t (*declare_types)(const char* text);
    std::int32_t (*declare_globals)(const char* text);
    std::int32_t (*declare_locals)(const char* text);
    std::int32_t (*register_functions)(const FunctionRecord* records);
    std::int32_t (*register_hooks)(const HookRecord* records);
    HostApi* (*get_host_api)();
};
QZV_PIN(RegistrationTable, register_float_constants, 0x04);
QZV_PIN(RegistrationTable, register_double_constants, 0x08);
QZV_PIN(RegistrationTable, declare_types, 0x0c);
QZV_PIN(RegistrationTable, declare_globals, 0x10);
QZV_PIN(RegistrationTable, declare_locals, 0x14);
QZV_PIN(RegistrationTable, register_functions, 0x18);
QZV_PIN(RegistrationTable, register_hooks, 0x1c);
QZV_PIN(RegistrationTable, get_host_api, 0x20);

using PropertiesExport = std::int32_t (*)(const PropertiesTable*);
using RegistrationExport = std::int32_t (*)(const RegistrationTable*);

}  // namespace qzv
