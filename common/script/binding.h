// Turns ordinary C++ functions into script functions, and a module's tables into its registration.
//
//   Result<int> region_delete(int region);
//   constexpr auto functions = std::array{
//       script<region_delete>("region_delete"),
//       script<region_delete>("delete_region").legacy(),
//   };
//
// The signature text, the pops (last parameter first) and the result all follow from the function's C++ type.
// A ScriptError is reported under the function's name in capitals, taken from its first record that is not a
// legacy name, and the call's int result becomes INT_MIN.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "arith.h"
#include "qzv/registration.h"
#include "result.h"
#include "script_types.h"

// Marks the two or three exports of a module; nothing else of a module is visible.
#define QZV_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace qzv {

namespace binding {

template <class F>
struct Signature;
template <class R, class... Args>
struct Signature<R (*)(Args...)> {
    using result = R;
    using arguments = std::tuple<std::remove_cvref_t<Args>...>;
};

template <class T>
struct Unwrap {
    using type = T;
};
template <class T>
struct Unwrap<Result<T>> {
    using type = T;
};

template <class Tuple, std::size_t... I>
void pop_last_first(Tuple& args, std::index_sequence<I...>) {
    constexpr std::size_t n = sizeof...(I);
    // A fold over the comma operator runs in order: the last parameter is popped first.
    ((std::get<n - 1 - I>(args) = ScriptType<std::tuple_element_t<n - 1 - I, Tuple>>::pop()), ...);
    // Some parameters complete themselves once every pop has been made.
    (
        [&] {
            using T = std::tuple_element_t<I, Tuple>;
            if constexpr (requires(T & t) { ScriptType<T>::complete(t); }) ScriptType<T>::complete(std::get<I>(args));
        }(),
        ...);
}

void report(const char* name, const ScriptError& error);

// A result that is not a value: its report, then its fallback or INT_MIN. Out of the way of the calls that succeed.
template <class R>
[[gnu::cold, gnu::noinline]] void deliver_failure(const R& value, const char* const& name) {
    if (const ScriptError* error = value.error()) report(name, *error);
    if (value.fallback()) return ScriptType<typename Unwrap<R>::type>::set(*value.fallback());
    host_api->return_int(int_min);
}

// `name` is read only for a report.
template <class R>
void deliver(const R& value, const char* const& name) {
    if constexpr (std::is_same_v<R, bool>) {
        host_api->return_int(value ? 1 : 0);
    } else if constexpr (requires { typename Unwrap<R>::type; } && !std::is_same_v<typename Unwrap<R>::type, R>) {
        if (value.ok()) [[likely]]
            return ScriptType<typename Unwrap<R>::type>::set(value.value());
        deliver_failure(value, name);
    } else {
        ScriptType<R>::set(value);
    }
}

template <auto F>
struct Native {
    using Sig = Signature<decltype(F)>;
    // Among the texts of the module's registration: a plain pointer, so that a function leaves the C library no
    // exit handler of its own to run when the module is unloaded.
    static inline const char* report_name = nullptr;

    static void call() {
        // The last guard of the module's boundary: a function that runs out of memory where it has no report of
        // its own refuses the call, and nothing is thrown into the host.
        try {
            typename Sig::arguments args{};
            pop_last_first(args, std::make_index_sequence<std::tuple_size_v<typename Sig::arguments>>{});
            deliver(std::apply(F, args), report_name);
        } catch (...) {
            host_api->return_int(int_min);
        }
    }

    // The texts are made once, at registration: kept small and out of the way of the calls.
    template <std::size_t... I>
    [[gnu::cold]] static std::string parameter_codes(std::index_sequence<I...>) {
        std::string codes;
        ((codes += (I == 0 ? "" : ","), codes += code_of<std::tuple_element_t<I, typename Sig::arguments>>()), ...);
        return codes;
    }
    [[gnu::cold]] static std::string parameter_codes() {
        return parameter_codes(std::make_index_sequence<std::tuple_size_v<typename Sig::arguments>>{});
    }
    [[gnu::cold]] static std::string return_code() {
        using R = typename Unwrap<typename Sig::result>::type;
        if constexpr (std::is_same_v<R, bool>) {
            return "I";
        } else {
            return code_of<R>();
        }
    }
    [[gnu::cold]] static void name_reports(const char* name) { report_name = name; }
};

}  // namespace binding

// One function record, before its texts are built.
struct FunctionSpec {
    const char* name;
    NativeFunction native;
    std::string (*parameter_codes)();
    std::string (*return_code)();
    void (*name_reports)(const char* name);  // the name in capitals, kept as long as the module
    bool is_blocking = false;
    bool is_legacy = false;
    const char* report_name = nullptr;

    constexpr FunctionSpec blocking() const {
        FunctionSpec s = *this;
        s.is_blocking = true;
        return s;
    }
    // An older name of the same function: it does not name the function's reports.
    constexpr FunctionSpec legacy() const {
        FunctionSpec s = *this;
        s.is_legacy = true;
        return s;
    }
    // Reports under a name of their own, as the function's old name gave them.
    constexpr FunctionSpec reports_as(const char* report) const {
        FunctionSpec s = *this;
        s.report_name = report;
        return s;
    }
};

template <auto F>
constexpr FunctionSpec script(const char* name) {
    using N = binding::Native<F>;
    return {name, &N::call, &N::parameter_codes, &N::return_code, &N::name_reports};
}

// Runs another script function of the module inside the running call, as the host would have: it takes its own
// arguments, reports under its own name and sets the call's result, which is given back here (read, so that the
// caller may set its own).
template <auto F>
std::int32_t call_script() {
    binding::Native<F>::call();
    return host_api->get_return_int();
}

namespace binding {

// A hook as the host calls it: whatever it cannot finish for want of memory, and has not reported itself, is left
// undone, and nothing is thrown into the host.
template <void (*F)()>
void guarded_hook() {
    try {
        F();
    } catch (...) {
    }
}

}  // namespace binding

// A module's hooks are guarded; the plain form below is for test fixtures that want what they throw seen.
template <void (*F)()>
constexpr HookRecord hook(HookKind kind) {
    return {static_cast<std::int32_t>(kind), &binding::guarded_hook<F>};
}
constexpr HookRecord hook(HookKind kind, void (*function)()) { return {static_cast<std::int32_t>(kind), function}; }

struct Properties {
    Category category = Category::general;
    Family family = Family::either;
    std::optional<std::int32_t> priority;
};

struct ModuleRegistration {
    std::span<const IntConstantRecord> int_constants;
    std::span<const FloatConstantRecord> float_constants;
    std::span<const DoubleConstantRecord> double_constants;
    const char* types = nullptr;
    const char* globals = nullptr;
    const char* locals = nullptr;
    std::span<const FunctionSpec> functions;
    std::span<const HookRecord> hooks;
};

// The body of a properties export; returns 1.
std::int32_t set_properties(const PropertiesTable* table, const Properties& properties);

// The body of a registration export: registers everything in slot order, keeps the host API table; returns 1.
std::int32_t register_module(const RegistrationTable* table, const ModuleRegistration& registration);

}  // namespace qzv
