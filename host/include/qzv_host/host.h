// A stand-in for the host runtime, with a C++ face for tests and examples.
//
//   qzv::host::Host host;
//   host.load("QZV_mod_timers");
//   host.frame();
//   int secs = host.call<int>("get_secs");
//   host.global<int>("timer_status") = 0;
//
// It loads the real modules, hands them the host API table, lays out the script variables they declare, calls
// their functions as a game program would, keeps processes and runs frames. It is not a language: there is no
// compiler and no interpreter. One host runs at a time in a process; a later one starts clean.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "qzv/host_api.h"
#include "qzv/registration.h"

namespace qzv::host {

// A fault that the host found: a module that cannot load, a malformed declaration, a call that matches no
// signature, or a module that broke the call protocol. The message names the thing.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A runtime_error or engine_error that a module reported, with all its fields.
struct Report {
    enum class Kind { runtime_error, engine_error };
    Kind kind = Kind::runtime_error;
    std::int32_t code = 0;
    std::string name;  // the reporting function, for script errors
    bool value_is_string = false;
    std::int32_t position = 0;
    std::intptr_t value = 0;
    std::string text;  // the value as text for a string value; the message of an engine error

    std::string describe() const;
};

// What the program window asks of whoever draws into it.
enum class WindowEvent { exposed, restored };

struct Options {
    // Folders searched for `<module>.so`, in order.
    std::vector<std::filesystem::path> module_dirs;
    // Frames wait for their time at the rate that host_set_fps asks; tests run unpaced.
    bool paced = false;
    // The desktop's size where the display does not know it (the memory display).
    std::int32_t desktop_width = 1920;
    std::int32_t desktop_height = 1080;
    std::int32_t desktop_depth = 32;
    std::string title = "QZV";
    // Receives every report; by default each is printed as one line on the standard error stream.
    std::function<void(const Report&)> on_report;
    // The display behind the window table: the machine's when it has one, else memory. Tests ask for memory.
    display::Backend display = display::Backend::automatic;
    // The input devices that the host installs for the modules: the machine's over the machine's display, else
    // none. Tests ask for memory.
    input::Backend input = input::Backend::automatic;
    // Called, between frames, when the window was exposed or restored and its picture must be drawn again. The
    // graphics module's service table is the one to answer: present again for an exposed window, restore the
    // mode for a restored one.
    std::function<void(WindowEvent)> on_window_event;
};

// Arguments beyond plain numbers and texts.
struct Struct {  // T(type): a struct by value
    std::string type;
    std::vector<std::byte> bytes;
    std::string code;  // "T(type)", made once by `of` for an argument passed again and again; empty: made per call

    template <class T>
    static Struct of(std::string type, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Struct s{std::move(type), std::vector<std::byte>(sizeof value), {}};
        std::memcpy(s.bytes.data(), &value, sizeof value);
        s.code = "T(" + s.type + ")";
        return s;
    }
};

struct Pointer {  // IP, FP, ..., SP, TP(type) or VP: an address in script memory
    std::string code;
    std::uint32_t address = 0;
    std::int32_t element_size = 0;  // what pointer_element_size answers for a VP
};

struct HostString {  // S: a host string made by Host::string
    std::uint32_t address = 0;
};

// One argument as the host passes it: a code and a word, or a struct's bytes.
struct Argument {
    std::string code;
    std::uint64_t word = 0;
    std::vector<std::byte> bytes;
    std::int32_t element_size = 0;
    std::optional<std::string> text;  // an S argument that the host turns into a string for the call
    // A struct that `Host::call` passes without copying: it outlives the call. Its code and bytes stand in for
    // the members above.
    const Struct* borrowed = nullptr;

    // A pointer that `Host::call` passes without copying its code, for the same reason.
    const Pointer* borrowed_pointer = nullptr;

    struct Borrowed {
        const Struct& value;
    };
    explicit Argument(Borrowed b);
    struct BorrowedPointer {
        const Pointer& value;
    };
    explicit Argument(BorrowedPointer p);

    std::string_view code_view() const {
        if (borrowed_pointer != nullptr) return borrowed_pointer->code;
        return borrowed != nullptr && code.empty() ? borrowed->code : code;
    }
    std::span<const std::byte> bytes_view() const { return borrowed != nullptr ? borrowed->bytes : bytes; }

    Argument(std::int32_t v);        // NOLINT(google-explicit-constructor): arguments read as values
    Argument(std::uint32_t v);       // NOLINT(google-explicit-constructor)
    Argument(std::uint16_t v);       // NOLINT(google-explicit-constructor)
    Argument(float v);               // NOLINT(google-explicit-constructor)
    Argument(double v);              // NOLINT(google-explicit-constructor)
    Argument(const char* v);         // NOLINT(google-explicit-constructor)
    Argument(std::string_view v);    // NOLINT(google-explicit-constructor)
    Argument(const std::string& v);  // NOLINT(google-explicit-constructor)
    Argument(HostString v);          // NOLINT(google-explicit-constructor)
    Argument(const Struct& v);       // NOLINT(google-explicit-constructor)
    Argument(const Pointer& v);      // NOLINT(google-explicit-constructor)
};

// What a call gave back.
struct CallResult {
    enum class Kind { none, int_, float_, double_, struct_ };
    Kind kind = Kind::none;
    std::int32_t int_value = 0;
    float float_value = 0;
    double double_value = 0;
    std::vector<std::byte> bytes;
    std::optional<std::string> text;  // for a function whose result code is S: the text, or none for 0
};

// What a module registered, in its own order.
struct FunctionInfo {
    std::string signature;
    std::string return_code;
    bool blocking = false;
    friend bool operator==(const FunctionInfo&, const FunctionInfo&) = default;
};

// A constant as its module registered it: by an int, a float or a double record.
struct ConstantInfo {
    std::string name;
    std::variant<std::int32_t, float, double> value;
    friend bool operator==(const ConstantInfo&, const ConstantInfo&) = default;
};

// A script type, a global or a local, as its module's declaration text has it.
struct DeclarationInfo {
    std::string name;
    // The type word: "int", "dword", "float", "double" or a script type's name; with `pointer`, what it points at
    // ("void" too). Empty for a type, and for a `struct name[n] ... end` variable: their members follow.
    std::string type;
    bool pointer = false;
    std::int32_t count = 1;  // the elements of an array
    std::int32_t size = 0;   // the bytes of one element
    // The default of each element, as a declaration writes it ("1", "0.5f", "null", "100, 100"), a double without
    // the `f` ("0.5"); empty where it is the defaults of its type.
    std::string default_value;
    std::vector<DeclarationInfo> members;
    friend bool operator==(const DeclarationInfo&, const DeclarationInfo&) = default;
};

struct ModuleInfo {
    std::string name;
    std::int32_t category = 0;
    std::int32_t family = 0;
    std::optional<std::int32_t> priority;
    std::vector<std::string> dependencies;
    std::vector<FunctionInfo> functions;
    std::vector<HookKind> hooks;
    std::vector<ConstantInfo> constants;
    std::vector<DeclarationInfo> types;  // those that the module declared itself
    std::vector<DeclarationInfo> globals;
    std::vector<DeclarationInfo> locals;
};

// One scalar of a script type or of the globals, for a caller that fills or reads them field by field.
struct ScalarField {
    std::int32_t offset = 0;
    char code = 'I';  // 'I' an int or dword, 'F' a float, 'D' a double, 'P' a pointer
};

// A declared type's size and its scalars, arrays element by element and nested types field by field.
struct TypeLayout {
    std::int32_t size = 0;
    std::vector<ScalarField> scalars;
};

struct State;
struct Overload;
class Host;

// One argument of a resolved call: a word, or a struct's bytes.
struct PassedArgument {
    std::uint64_t word = 0;
    const std::byte* bytes = nullptr;  // a struct's, else null
    std::uint32_t size = 0;            // of the bytes
    std::int32_t element_size = 0;     // of a VP pointer
};

// A script function resolved once to one of its signatures, as a compiled program calls it: each call hands its
// arguments straight to that signature and reads the result where the function left it, with no look-up by name
// and no comparison of codes. Made by Host::resolve; valid as long as its host.
template <class R, class... A>
class Resolved {
public:
    Resolved() = default;
    R operator()(const A&... arguments) const;
    // The signature that it calls, as the module registered it.
    std::string_view signature() const { return signature_; }

private:
    friend class Host;
    Resolved(Host* host, const void* overload, std::string_view signature, bool result_fits)
        : host_(host), overload_(overload), signature_(signature), result_fits_(result_fits) {}
    Host* host_ = nullptr;
    const void* overload_ = nullptr;
    std::string_view signature_;
    // For a struct result: the signature's result has the size of R. A call gives back a struct result only of
    // its signature's size, or fails, so this stands for the size of each call's result.
    bool result_fits_ = false;
};

class Host {
public:
    explicit Host(Options options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads a module and, first, every module it depends on. Modules register as they load; no init hook runs
    // before start.
    void load(std::string_view module);

    // Lays out the script variables and runs the init hooks. The first call, frame, spawn or variable access
    // starts the host by itself.
    void start();

    // Calls a script function by name, picking the signature by the arguments, or by its whole signature text
    // ("get_date(I)"). Missing arguments with defaults are supplied.
    CallResult call_with(std::string_view function, std::vector<Argument> arguments);

    template <class R = std::int32_t, class... A>
    R call(std::string_view function, A&&... arguments) {
        std::array<Argument, sizeof...(A)> list{argument(std::forward<A>(arguments))...};  // on the stack
        CallResult result = call_arguments(function, list);
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            R value = convert<R>(result, function);
            recycle(std::move(result));
            return value;
        }
    }

    // The signature that `call(function, arguments...)` would pick, resolved once, for a caller that calls it again
    // and again with arguments of the same types and codes (a pointer's code, a struct's type); the example
    // arguments pick it and are not passed. The result type is checked against the signature's return code here.
    // Texts go as host strings.
    template <class R = std::int32_t, class... A>
    Resolved<R, std::remove_cvref_t<A>...> resolve(std::string_view function, const A&... examples) {
        static_assert((resolvable<std::remove_cvref_t<A>> && ...),
                      "a resolved call takes words, pointers, structs "
                      "and host strings");
        std::array<Argument, sizeof...(A)> list{argument(examples)...};
        const void* overload = resolve_arguments(function, list, result_kind<R>());
        bool fits = false;
        if constexpr (result_kind<R>() == CallResult::Kind::struct_) fits = result_size_of(overload) == sizeof(R);
        return Resolved<R, std::remove_cvref_t<A>...>(this, overload, signature_of(overload), fits);
    }

    // A script global or a process local, by dotted name ("mouse.x"); T must fit inside it.
    template <class T>
    T& global(std::string_view name) {
        return *static_cast<T*>(variable(VariableScope::global, 0, name, sizeof(T)));
    }
    template <class T>
    T& local(ProcessId process, std::string_view name) {
        return *static_cast<T*>(variable(VariableScope::local, process, name, sizeof(T)));
    }

    std::int32_t constant(std::string_view name) const;

    // A loaded module's properties and registration.
    ModuleInfo module(std::string_view name) const;

    // The layout of a declared type, or none for a name that no module declared.
    std::optional<TypeLayout> type_layout(std::string_view type) const;
    // The scalars of every global, at their offsets from the global memory base, and of every local, at their
    // offsets in a process's local block; the host starts first.
    std::vector<ScalarField> global_scalars();
    std::vector<ScalarField> local_scalars();

    // Processes. A killed process stops existing but its block stays mapped until the host ends.
    ProcessId spawn(std::int32_t type);
    void kill(ProcessId process);
    void set_current_process(ProcessId process);  // 0: no process is running

    // One frame: the window's events, pacing, every frame hook, then the per-frame reset of the processes'
    // collision walks. Closing the window ends the program there, as exit_program does.
    void frame();

    // A host string: it keeps its address when its content changes (up to 65535 characters).
    HostString string(std::string_view text);
    void set_string(HostString s, std::string_view text);
    // Lets a host string go, as a program does with a string that it no longer holds: its block goes back to
    // script memory.
    void release_string(HostString s);
    std::string read_string(std::uint32_t address) const;  // a text in script memory

    // A zeroed block of script memory that lives until the host ends.
    std::uint32_t allocate(std::size_t bytes);

    const std::vector<Report>& reports() const;
    void clear_reports();

    HostApi& api();
    HostSystem& system();
    // The display behind the window table; its window handle.
    display::Display& display();
    // The input devices installed for the modules, which the host's event loop also reads.
    input::InputDevices& input();

    // The call of a resolved signature: the result stays in the host until the next call.
    const CallResult& invoke(const void* overload, std::span<const PassedArgument> arguments);

private:
    template <class T>
    static constexpr bool resolvable =
        std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint16_t> ||
        std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, HostString> ||
        std::is_same_v<T, Pointer> || std::is_same_v<T, Struct>;
    // The kind of result that R reads, or none for a result type that takes any (void, CallResult).
    template <class R>
    static constexpr std::optional<CallResult::Kind> result_kind() {
        using K = CallResult::Kind;
        if constexpr (std::is_same_v<R, std::int32_t> || std::is_same_v<R, std::uint32_t> ||
                      std::is_same_v<R, std::string> || std::is_same_v<R, std::optional<std::string>>) {
            return K::int_;
        } else if constexpr (std::is_same_v<R, float>) {
            return K::float_;
        } else if constexpr (std::is_same_v<R, double>) {
            return K::double_;
        } else if constexpr (std::is_void_v<R> || std::is_same_v<R, CallResult>) {
            return std::nullopt;
        } else {
            return K::struct_;
        }
    }
    const CallResult& invoke_anew(const Overload& overload, std::span<const PassedArgument> arguments);
    const void* resolve_arguments(std::string_view function, std::span<Argument> arguments,
                                  std::optional<CallResult::Kind> wanted);
    static std::string_view signature_of(const void* overload);
    static std::size_t result_size_of(const void* overload);

    // A struct or pointer argument of `call` is borrowed, since it outlives the call; anything else becomes an
    // Argument.
    template <class A>
    static Argument argument(A&& a) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, Struct>) {
            return Argument(Argument::Borrowed{a});
        } else if constexpr (std::is_same_v<std::remove_cvref_t<A>, Pointer>) {
            return Argument(Argument::BorrowedPointer{a});
        } else {
            return Argument(std::forward<A>(a));
        }
    }
    CallResult call_arguments(std::string_view function, std::span<Argument> arguments);
    void recycle(CallResult&& result);  // keeps the result's bytes for the next struct result
    void* variable(VariableScope scope, ProcessId process, std::string_view name, std::size_t size);

    template <class R>
    static R convert(const CallResult& r, std::string_view function);

    template <class R, class... A>
    friend class Resolved;

    std::unique_ptr<State> state_;
};

[[noreturn]] void wrong_result(std::string_view function, const char* wanted);

template <class R>
R Host::convert(const CallResult& r, std::string_view function) {
    using K = CallResult::Kind;
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
        return r.text;
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (!r.text) wrong_result(function, "a text");
        return *r.text;
    } else if constexpr (std::is_same_v<R, std::int32_t> || std::is_same_v<R, std::uint32_t>) {
        if (r.kind != K::int_) wrong_result(function, "an int");
        return static_cast<R>(r.int_value);
    } else if constexpr (std::is_same_v<R, float>) {
        if (r.kind != K::float_) wrong_result(function, "a float");
        return r.float_value;
    } else if constexpr (std::is_same_v<R, double>) {
        if (r.kind != K::double_) wrong_result(function, "a double");
        return r.double_value;
    } else if constexpr (std::is_same_v<R, CallResult>) {
        return r;
    } else {
        static_assert(std::is_trivially_copyable_v<R>);
        if (r.kind != K::struct_ || r.bytes.size() != sizeof(R)) wrong_result(function, "a struct of that size");
        R value;
        std::memcpy(&value, r.bytes.data(), sizeof value);
        return value;
    }
}

template <class T>
PassedArgument passed(const T& a) {
    PassedArgument p;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        p.word = static_cast<std::uint32_t>(a);
    } else if constexpr (std::is_same_v<T, float>) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &a, sizeof a);
        p.word = bits;
    } else if constexpr (std::is_same_v<T, double>) {
        std::memcpy(&p.word, &a, sizeof a);
    } else if constexpr (std::is_same_v<T, HostString>) {
        p.word = a.address;
    } else if constexpr (std::is_same_v<T, Pointer>) {
        p.word = a.address;
        p.element_size = a.element_size;
    } else if constexpr (std::is_same_v<T, Struct>) {
        p.bytes = a.bytes.data();
        p.size = static_cast<std::uint32_t>(a.bytes.size());
    } else {
        p.word = a;  // an unsigned word
    }
    return p;
}

template <class R, class... A>
R Resolved<R, A...>::operator()(const A&... arguments) const {
    const std::array<PassedArgument, sizeof...(A)> list{passed(arguments)...};
    const CallResult& result = host_->invoke(overload_, list);
    if constexpr (Host::result_kind<R>() == CallResult::Kind::struct_) {
        // The size was compared once, when the call was resolved.
        if (result.kind != CallResult::Kind::struct_ || !result_fits_)
            wrong_result(signature_, "a struct of that size");
        R value;
        std::memcpy(&value, result.bytes.data(), sizeof value);
        return value;
    } else if constexpr (!std::is_void_v<R>) {
        return Host::convert<R>(result, signature_);
    }
}

}  // namespace qzv::host
