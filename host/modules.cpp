// Loading modules and taking their registrations.
#include <dlfcn.h>

#include <algorithm>
#include <utility>

#include "state.h"

namespace qzv::host {
namespace {

constexpr const char* host_module = "QZV_mod_stdmain";  // the host itself: always there
constexpr std::size_t max_dependencies = 256;

Module& registering() { return *active->registering; }

// Runs one registration operation; a fault is kept for the host to throw once the export has returned.
template <class Body>
std::int32_t guarded(const char* operation, Body body) {
    State& s = *active;
    if (s.registering == nullptr) {
        s.note_fault(std::string(operation) + " outside a module's registration");
        return 0;
    }
    try {
        body();
        return 1;
    } catch (const std::exception& e) {
        s.note_fault(s.registering->name + ": " + operation + ": " + e.what());
        return 0;
    }
}

std::optional<ConstantValue> lookup_constant(std::string_view name) {
    auto it = active->constants.find(name);
    if (it == active->constants.end()) return std::nullopt;
    return it->second;
}

void add_constant(const char* name, ConstantValue v) {
    auto [it, added] = active->constants.emplace(name, v);
    const ConstantValue& old = it->second;
    if (!added && (old.is_float != v.is_float || old.integer != v.integer || old.real != v.real)) {
        throw Error("constant '" + std::string(name) + "' is already registered with another value");
    }
}

template <class Record, class Value>
void add_constants(const Record* records, Value value) {
    for (; records != nullptr && records->name != nullptr; ++records) add_constant(records->name, value(*records));
}

void declare(const char* text, Scope* scope) {
    if (text == nullptr) throw Error("no text");
    parse_declarations(text, active->types, scope, lookup_constant);
}

void add_functions(const FunctionRecord* records) {
    State& s = *active;
    for (; records != nullptr && records->signature != nullptr; ++records) {
        Overload o;
        o.text = records->signature;
        o.signature = parse_signature(o.text);
        if (records->return_code == nullptr) throw Error(o.text + " has no return code");
        o.return_code = records->return_code;
        check_return_code(o.return_code);
        auto check_type = [&](std::string_view code) {
            const std::string_view type = struct_type_of(code);
            if (!type.empty() && s.types.find(type) == nullptr) {
                throw Error(o.text + " names the unknown type " + std::string(type));
            }
        };
        check_type(o.return_code);
        for (const Parameter& p : o.signature.parameters) {
            check_type(p.code);
            const TypeDef* type = p.code.starts_with("T(") ? s.types.find(struct_type_of(p.code)) : nullptr;
            o.struct_sizes.push_back(type != nullptr ? type->size : 0);
        }
        if (records->function == nullptr) throw Error(o.text + " has no function");
        if (records->blocking != 0 && records->blocking != 1) throw Error(o.text + " has a blocking flag not 0 or 1");
        o.blocking = records->blocking == 1;
        o.native = records->function;
        o.module = s.registering;
        auto& overloads = s.functions[o.signature.name].overloads;
        for (const Overload& other : overloads) {
            if (other.text == o.text) throw Error(o.text + " is already registered by " + other.module->name);
        }
        overloads.push_back(std::move(o));
    }
}

void add_hooks(const HookRecord* records) {
    for (; records != nullptr && records->kind != 0; ++records) {
        if (records->kind < 1 || records->kind > 4) throw Error("no hook kind " + std::to_string(records->kind));
        if (records->hook == nullptr) throw Error("hook of kind " + std::to_string(records->kind) + " has no function");
        registering().hooks.emplace_back(static_cast<HookKind>(records->kind), records->hook);
    }
}

const PropertiesTable properties_table = {
    [](std::int32_t v) { guarded("set_category", [v] { registering().category = v; }); },
    [](std::int32_t v) { guarded("set_family", [v] { registering().family = v; }); },
    [](std::int32_t v) { guarded("set_priority", [v] { registering().priority = v; }); },
};

const RegistrationTable registration_table = {
    [](const IntConstantRecord* r) {
        return guarded("register_int_constants", [r] {
            add_constants(r, [](const IntConstantRecord& c) { return ConstantValue{false, c.value, 0}; });
        });
    },
    [](const FloatConstantRecord* r) {
        return guarded("register_float_constants", [r] {
            add_constants(r, [](const FloatConstantRecord& c) { return ConstantValue{true, 0, c.value}; });
        });
    },
    [](const DoubleConstantRecord* r) {
        return guarded("register_double_constants", [r] {
            add_constants(r, [](const DoubleConstantRecord& c) { return ConstantValue{true, 0, c.value}; });
        });
    },
    [](const char* text) { return guarded("declare_types", [text] { declare(text, nullptr); }); },
    [](const char* text) { return guarded("declare_globals", [text] { declare(text, &active->globals); }); },
    [](const char* text) { return guarded("declare_locals", [text] { declare(text, &active->locals); }); },
    [](const FunctionRecord* r) { return guarded("register_functions", [r] { add_functions(r); }); },
    [](const HookRecord* r) { return guarded("register_hooks", [r] { add_hooks(r); }); },
    []() -> HostApi* { return &active->api; },
};

bool is_module_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::filesystem::path find_module(const State& s, const std::string& name, const std::string& needed_by) {
    for (const auto& dir : s.options.module_dirs) {
        std::filesystem::path p = dir / (name + ".so");
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    std::string where;
    for (const auto& dir : s.options.module_dirs) where += (where.empty() ? "" : ", ") + dir.string();
    throw Error("module " + name + (needed_by.empty() ? "" : " (needed by " + needed_by + ")") + " not found in " +
                (where.empty() ? "no folder" : where));
}

template <class T>
T symbol(void* handle, const std::string& name) {
    return reinterpret_cast<T>(dlsym(handle, name.c_str()));
}

// Closes a module's library unless it was taken over by the host.
struct Library {
    void* handle = nullptr;
    ~Library() {
        if (handle != nullptr) dlclose(handle);
    }
};

void load_module(State& s, const std::string& name, const std::string& needed_by) {
    if (name == host_module) return;
    if (!is_module_name(name)) throw Error("\"" + name + "\" is not a module name");
    for (const auto& m : s.modules) {
        if (m->name == name) return;
    }
    if (std::find(s.loading.begin(), s.loading.end(), name) != s.loading.end()) {
        std::string chain;
        for (const std::string& n : s.loading) chain += n + " -> ";
        throw Error("dependency cycle: " + chain + name);
    }
    const std::filesystem::path path = find_module(s, name, needed_by);
    Library library{dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)};
    if (library.handle == nullptr) throw Error("module " + name + " cannot be opened: " + dlerror());

    auto module = std::make_unique<Module>();
    module->name = name;
    if (auto deps = symbol<const char* const*>(library.handle, name + "_MainLibraryDependencies")) {
        for (std::size_t i = 0; deps[i] != nullptr; ++i) {
            if (i == max_dependencies) throw Error(name + ": the dependency list has no end");
            module->dependencies.emplace_back(deps[i]);
        }
    }
    auto properties = symbol<PropertiesExport>(library.handle, name + "_MainLibraryProperties");
    auto exports = symbol<RegistrationExport>(library.handle, name + "_MainLibraryExports");
    if (properties == nullptr) throw Error(name + ": no export " + name + "_MainLibraryProperties");
    if (exports == nullptr) throw Error(name + ": no export " + name + "_MainLibraryExports");

    s.loading.push_back(name);
    for (const std::string& dependency : module->dependencies) load_module(s, dependency, name);
    s.loading.pop_back();

    s.registering = module.get();
    properties(&properties_table);
    exports(&registration_table);
    s.registering = nullptr;
    // Part of the module may have registered: the host cannot go on with half a module.
    if (s.fault) s.broken = "the registration of " + name + " failed";
    s.throw_fault();

    module->handle = std::exchange(library.handle, nullptr);
    s.modules.push_back(std::move(module));
}

}  // namespace

void load(State& s, std::string_view name) {
    if (s.started) throw Error("cannot load " + std::string(name) + ": the host has started");
    s.loading.clear();
    load_module(s, std::string(name), "");
}

void unload_all(State& s) {
    for (auto it = s.modules.rbegin(); it != s.modules.rend(); ++it) dlclose((*it)->handle);
    s.modules.clear();
}

}  // namespace qzv::host
