// Loading modules and taking their registrations.
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <utility>

#include "state.h"

namespace qzv::host {
namespace {

constexpr const char* host_module = "QZV_mod_stdmain";  // the host itself: always there
constexpr std::size_t max_dependencies = 256;

// The registration operations by slot, and those that every module must call.
enum Operation {
    int_constants,
    float_constants,
    double_constants,
    types,
    globals,
    locals,
    functions,
    hooks,
    host_api,
    operation_count
};
constexpr std::array<const char*, operation_count> operation_names = {
    "register_int_constants", "register_float_constants", "register_double_constants",
    "declare_types",          "declare_globals",          "declare_locals",
    "register_functions",     "register_hooks",           "get_host_api"};
constexpr std::array<Operation, 4> required = {int_constants, functions, hooks, host_api};

Module& registering() { return *active->registering; }

// Runs one registration operation; a fault is kept for the host to throw once the export has returned.
// Operations come in slot order, each at most once, and none after get_host_api.
template <class Body>
std::int32_t guarded(Operation operation, Body body) {
    State& s = *active;
    const char* name = operation_names[operation];
    if (s.registering == nullptr) {
        s.note_fault(std::string(name) + " outside a module's registration");
        return 0;
    }
    Module& m = *s.registering;
    if (operation <= m.last_operation) {
        s.note_fault(m.name + ": " + name + " comes after " + operation_names[m.last_operation] +
                     (operation == m.last_operation ? " again" : ", out of order"));
        return 0;
    }
    m.last_operation = operation;
    try {
        body();
        return 1;
    } catch (const std::exception& e) {
        s.note_fault(m.name + ": " + name + ": " + e.what());
        return 0;
    }
}

// Properties come as category, family, then priority, each once, and category and family take known values.
void set_property(int which, const char* name, std::int32_t value, std::int32_t highest) {
    State& s = *active;
    if (s.registering == nullptr) return s.note_fault(std::string(name) + " outside a module's properties");
    Module& m = registering();
    if (which <= m.last_property) return s.note_fault(m.name + ": " + name + " out of order or twice");
    if (highest >= 0 && (value < 0 || value > highest)) {
        return s.note_fault(m.name + ": " + name + "(" + std::to_string(value) + ") is no known value");
    }
    m.last_property = which;
    if (which == 0) m.category = value;
    if (which == 1) m.family = value;
    if (which == 2) m.priority = value;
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

ConstantValue value_of(std::int32_t v) { return {false, v, 0}; }
ConstantValue value_of(double v) { return {true, 0, v}; }

template <class Record>
void add_constants(const Record* records) {
    for (; records != nullptr && records->name != nullptr; ++records) {
        add_constant(records->name, value_of(records->value));
        registering().constants.push_back({records->name, records->value});
    }
}

void declare(const char* text, Scope* scope) {
    if (text == nullptr) throw Error("no text");
    parse_declarations(text, context_of(*active, registering()), scope);
}

void declare_globals(const char* text) {
    declare(text, &active->globals);
    registering().globals = text;
}

// Locals are laid out when the host starts; a trial layout finds their faults now.
void declare_locals(const char* text) {
    if (text == nullptr) throw Error("no text");
    Scope trial(first_module_local);
    parse_declarations(text, context_of(*active, registering()), &trial);
    registering().locals = text;
}

void add_functions(const FunctionRecord* records) {
    State& s = *active;
    Module& m = registering();
    for (; records != nullptr && records->signature != nullptr; ++records) {
        Overload o;
        o.text = records->signature;
        o.signature = parse_signature(o.text);
        if (records->return_code == nullptr) throw Error(o.text + " has no return code");
        o.return_code = records->return_code;
        check_return_code(o.return_code);
        auto check_type = [&](std::string_view code) {
            const std::string_view name = struct_type_of(code);
            if (name.empty()) return;
            const TypeDef* type = s.types.find(name);
            if (type == nullptr || m.sees.count(type->owner) == 0) {
                throw Error(o.text + " names the unknown type " + std::string(name));
            }
        };
        check_type(o.return_code);
        const std::string& r = o.return_code;
        o.result_kind = r == "F"              ? CallResult::Kind::float_
                        : r == "D"            ? CallResult::Kind::double_
                        : r.starts_with("T(") ? CallResult::Kind::struct_
                                              : CallResult::Kind::int_;
        o.text_result = r == "S";
        o.plain_kind = o.text_result ? static_cast<CallResult::Kind>(-1) : o.result_kind;
        if (o.result_kind == CallResult::Kind::struct_)
            o.result_size = static_cast<std::size_t>(s.types.find(struct_type_of(r))->size);
        for (const Parameter& p : o.signature.parameters) {
            check_type(p.code);
            const TypeDef* type = p.code.starts_with("T(") ? s.types.find(struct_type_of(p.code)) : nullptr;
            o.struct_sizes.push_back(type != nullptr ? type->size : 0);
            if (type != nullptr && type->size != 0) {
                o.struct_parameters.push_back(
                    {static_cast<std::uint32_t>(o.struct_sizes.size() - 1), static_cast<std::uint32_t>(type->size)});
            }
            const TypeDef* pointee = p.code.starts_with("TP(") ? s.types.find(struct_type_of(p.code)) : nullptr;
            Slot slot;
            slot.code = &p.code;  // in the parameters' buffer, which stays put as the overload moves
            slot.word = p.default_value ? default_word(p) : 0;
            slot.pointee_size = pointee != nullptr ? pointee->size : 0;
            o.slots.push_back(slot);
        }
        o.arity = o.slots.size();
        for (std::size_t i = 0; i < o.arity && o.vp_slot < 0; ++i) {
            if (*o.slots[i].code == "VP") o.vp_slot = static_cast<std::int32_t>(i);
        }
        const bool small_structs =
            std::all_of(o.struct_parameters.begin(), o.struct_parameters.end(),
                        [](const StructParameter& p) { return p.size <= State::spare_block_size; });
        o.preparable = small_structs;
        if (records->function == nullptr) throw Error(o.text + " has no function");
        if (records->blocking != 0 && records->blocking != 1) throw Error(o.text + " has a blocking flag not 0 or 1");
        o.blocking = records->blocking == 1;
        o.native = records->function;
        o.module = &m;
        auto& overloads = s.functions[o.signature.name].overloads;
        for (const Overload& other : overloads) {
            if (other.text == o.text) throw Error(o.text + " is already registered by " + other.module->name);
        }
        m.records.push_back({o.text, o.return_code, o.blocking});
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

constexpr std::int32_t highest_category = 2;
constexpr std::int32_t highest_family = 2;

const PropertiesTable properties_table = {
    [](std::int32_t v) { set_property(0, "set_category", v, highest_category); },
    [](std::int32_t v) { set_property(1, "set_family", v, highest_family); },
    [](std::int32_t v) { set_property(2, "set_priority", v, -1); },
};

const RegistrationTable registration_table = {
    [](const IntConstantRecord* r) { return guarded(int_constants, [r] { add_constants(r); }); },
    [](const FloatConstantRecord* r) { return guarded(float_constants, [r] { add_constants(r); }); },
    [](const DoubleConstantRecord* r) { return guarded(double_constants, [r] { add_constants(r); }); },
    [](const char* text) { return guarded(types, [text] { declare(text, nullptr); }); },
    [](const char* text) { return guarded(globals, [text] { declare_globals(text); }); },
    [](const char* text) { return guarded(locals, [text] { declare_locals(text); }); },
    [](const FunctionRecord* r) { return guarded(functions, [r] { add_functions(r); }); },
    [](const HookRecord* r) { return guarded(hooks, [r] { add_hooks(r); }); },
    []() -> HostApi* {
        guarded(host_api, [] { registering().took_host_api = true; });
        return &active->api;
    },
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

const Module* loaded(const State& s, std::string_view name) {
    for (const auto& m : s.modules) {
        if (m->name == name) return m.get();
    }
    return nullptr;
}

// What an export call left undone: a required operation, get_host_api last, the result 1.
void check_registration(State& s, const Module& m, std::int32_t properties_result, std::int32_t exports_result) {
    for (Operation op : required) {
        if (op > m.last_operation || (op == host_api && !m.took_host_api)) {
            s.note_fault(m.name + ": the registration never calls " + operation_names[op]);
        }
    }
    if (properties_result != 1)
        s.note_fault(m.name + ": the properties export gives " + std::to_string(properties_result));
    if (exports_result != 1) s.note_fault(m.name + ": the registration export gives " + std::to_string(exports_result));
}

void load_module(State& s, const std::string& name, const std::string& needed_by) {
    if (name == host_module) return;
    if (!is_module_name(name)) throw Error("\"" + name + "\" is not a module name");
    if (loaded(s, name) != nullptr) return;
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

    module->sees.insert(name);
    for (const std::string& dependency : module->dependencies) {
        if (const Module* d = loaded(s, dependency)) module->sees.insert(d->sees.begin(), d->sees.end());
    }

    s.registering = module.get();
    const std::int32_t properties_result = properties(&properties_table);
    const std::int32_t exports_result = exports(&registration_table);
    s.registering = nullptr;
    check_registration(s, *module, properties_result, exports_result);
    // Part of the module may have registered: the host cannot go on with half a module.
    if (s.fault) s.broken = "the registration of " + name + " failed";
    s.throw_fault();

    module->handle = std::exchange(library.handle, nullptr);
    s.modules.push_back(std::move(module));
}

// The modules that the others draw through: a graphics module none of whose dependencies is one.
bool is_graphics_base(const State& s, const Module& m) {
    if (m.category != static_cast<std::int32_t>(Category::graphics)) return false;
    return std::none_of(m.dependencies.begin(), m.dependencies.end(), [&](const std::string& d) {
        const Module* dep = loaded(s, d);
        return dep != nullptr && dep->category == static_cast<std::int32_t>(Category::graphics);
    });
}

}  // namespace

DeclarationContext context_of(State& s, const Module& m) {
    return {s.types, lookup_constant, m.name, [&m](const TypeDef& t) { return m.sees.count(t.owner) != 0; }};
}

void load(State& s, std::string_view name) {
    if (s.started) throw Error("cannot load " + std::string(name) + ": the host has started");
    s.loading.clear();
    load_module(s, std::string(name), "");
}

void lay_out_locals(State& s) {
    for (const bool base : {true, false}) {
        for (const auto& m : s.modules) {
            if (m->locals && is_graphics_base(s, *m) == base)
                parse_declarations(*m->locals, context_of(s, *m), &s.locals);
        }
    }
}

void unload_all(State& s) {
    for (auto it = s.modules.rbegin(); it != s.modules.rend(); ++it) dlclose((*it)->handle);
    s.modules.clear();
}

}  // namespace qzv::host
