#include "qzv_host/host.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/clock/clock.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/script_ptr.h"
#include "state.h"

namespace qzv::host {
namespace {

constexpr std::size_t host_string_block = 65536;
// What a native returns after it reported a script error.
constexpr std::int32_t script_error_result = std::numeric_limits<std::int32_t>::min();
constexpr std::size_t max_faults_kept = 8;
constexpr std::int64_t ns_per_second = 1'000'000'000;

std::filesystem::path default_module_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("modules") : exe.parent_path().parent_path() / "modules";
}

std::uint64_t bits_of(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}
std::uint64_t bits_of(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

// How well an argument's code fits a parameter's: 2 the same, 1 a word that the parameter takes as it is.
// Codes are a few characters: compared in line, which is cheaper than a call to memcmp.
bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

int fit(std::string_view given, std::string_view wanted) {
    if (same(given, wanted)) return 2;
    const bool word = given == "I" || given == "DW" || given == "W";
    if (word && (wanted == "I" || wanted == "DW" || wanted == "W" || wanted == "V")) return 1;
    if (given == "S" && wanted == "SP") return 1;
    return 0;
}

// -1 when the overload cannot take the arguments; otherwise higher is better.
int score(const Overload& o, std::span<const Argument> args) {
    const auto& params = o.signature.parameters;
    if (args.size() > params.size()) return -1;
    if (args.size() < params.size() && !params[args.size()].default_value) return -1;
    int total = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int f = fit(args[i].code_view(), params[i].code);
        if (f == 0) return -1;
        total += f;
    }
    // Among equal fits, the one that needs fewer defaults.
    return total * 64 - static_cast<int>(params.size() - args.size());
}

int exact_score(std::size_t arguments) { return static_cast<int>(arguments) * 2 * 64; }

std::string codes_of(std::span<const Argument> args) {
    std::string s = "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i == 0 ? "" : ",") + std::string(args[i].code_view());
    return s + ")";
}

// Every scalar of a run of fields, at its offset from `base`.
void add_scalars(const std::vector<Field>& fields, std::int32_t base, std::vector<ScalarField>& out) {
    static constexpr char codes[] = {'I', 'I', 'F', 'D', 'P'};  // by Scalar
    for (const Field& f : fields) {
        for (std::int32_t i = 0; i < f.count; ++i) {
            const std::int32_t at = base + f.offset + i * f.element_size;
            if (f.type != nullptr) {
                add_scalars(f.type->fields, at, out);
            } else if (f.scalar) {
                out.push_back({at, codes[static_cast<std::size_t>(*f.scalar)]});
            }
        }
    }
}

}  // namespace

// State.

void* State::allocate(std::size_t bytes) {
    void* p = script_memory::allocate(bytes);
    if (p == nullptr) throw Error("script memory is full");
    blocks.push_back(p);
    return p;
}

void State::note_fault(std::string what) {
    if (!fault) {
        fault = std::move(what);
    } else if (std::count(fault->begin(), fault->end(), ';') < static_cast<long>(max_faults_kept)) {
        *fault += "; " + what;
    }
}

void State::throw_fault() {
    if (!fault) return;
    std::string what = std::move(*fault);
    fault.reset();
    throw Error(what);
}

void State::run_hooks(HookKind kind) {
    // A module's frame hook runs after those of the modules that depend on it, so that a graphics module's
    // clients have queued what they draw; shutdown runs in reverse too.
    const bool reverse = kind == HookKind::frame || kind == HookKind::shutdown;
    auto run = [kind](const Module& m) {
        for (const auto& [k, hook] : m.hooks) {
            if (k == kind) hook();
        }
    };
    if (reverse) {
        for (auto it = modules.rbegin(); it != modules.rend(); ++it) run(**it);
    } else {
        for (const auto& m : modules) run(*m);
    }
}

void State::report(Report r) {
    if (options.on_report) {
        options.on_report(r);
    } else {
        std::fprintf(stderr, "%s\n", r.describe().c_str());
    }
    reports.push_back(std::move(r));
}

std::string Report::describe() const {
    if (kind == Kind::engine_error) return "engine error " + std::to_string(code) + ": " + text;
    const std::string v = value_is_string ? "\"" + text + "\"" : std::to_string(value);
    return name + ": error " + std::to_string(code) + " at argument " + std::to_string(position) + " (" + v + ")";
}

// Arguments.

Argument::Argument(std::int32_t v) : code("I"), word(static_cast<std::uint32_t>(v)) {}
Argument::Argument(std::uint32_t v) : code("DW"), word(v) {}
Argument::Argument(std::uint16_t v) : code("W"), word(v) {}
Argument::Argument(float v) : code("F"), word(bits_of(v)) {}
Argument::Argument(double v) : code("D"), word(bits_of(v)) {}
Argument::Argument(const char* v) : code("S"), text(v != nullptr ? v : "") {}
Argument::Argument(std::string_view v) : code("S"), text(std::string(v)) {}
Argument::Argument(const std::string& v) : code("S"), text(v) {}
Argument::Argument(HostString v) : code("S"), word(v.address) {}
Argument::Argument(const Struct& v) : code("T(" + v.type + ")"), bytes(v.bytes) {}
// Made by `Struct::of`, the code is kept with the struct; otherwise it is made here.
Argument::Argument(Borrowed b) : borrowed(&b.value) {
    if (b.value.code.empty()) code = "T(" + b.value.type + ")";
}
Argument::Argument(const Pointer& v) : code(v.code), word(v.address), element_size(v.element_size) {}
Argument::Argument(BorrowedPointer p)
    : word(p.value.address), element_size(p.value.element_size), borrowed_pointer(&p.value) {}

// Host.

Host::Host(Options options) : state_(std::make_unique<State>()) {
    if (active != nullptr) throw Error("another host is running in this process");
    state_->options = std::move(options);
    if (state_->options.module_dirs.empty()) state_->options.module_dirs.push_back(default_module_dir());
    display::Opened opened = display::open({state_->options.display, state_->options.title});
    if (opened.display == nullptr) throw Error("no display: " + opened.status.detail);
    state_->display = std::move(opened.display);
    state_->input = input::open({state_->options.input, state_->display->native_window()});
    input::install(state_->input.get());
    install_operations(*state_);
    active = state_.get();
}

Host::~Host() {
    State& s = *state_;
    if (s.started && !s.broken) {
        s.run_hooks(HookKind::shutdown);
        s.fault.reset();
    }
    unload_all(s);
    for (void* b : s.claimed_buffers) script_memory::release(b);
    for (void* b : s.spare_blocks) script_memory::release(b);
    script_memory::release(s.result_buffer);
    for (void* b : s.blocks) script_memory::release(b);
    input::install(nullptr);
    active = nullptr;
}

void Host::load(std::string_view module) {
    if (state_->broken) throw Error(*state_->broken);
    qzv::host::load(*state_, module);
}

void Host::start() {
    State& s = *state_;
    if (s.broken) throw Error(*s.broken);
    if (s.started) return;
    try {
        lay_out_locals(s);
    } catch (const Error& e) {
        s.broken = e.what();
        throw;
    }
    s.global_memory = static_cast<std::uint8_t*>(s.allocate(std::max<std::size_t>(s.globals.image().size(), 16)));
    // No module may declare a global: there is no image to copy then.
    if (!s.globals.image().empty()) {
        std::memcpy(s.global_memory, s.globals.image().data(), s.globals.image().size());
    }
    s.api.global_memory_base = s.global_memory;
    s.ctype_offset = s.locals.offset_of("render.visibility.ctype");
    s.started = true;
    s.run_hooks(HookKind::init);
    s.throw_fault();
}

CallResult Host::call_with(std::string_view function, std::vector<Argument> args) {
    return call_arguments(function, args);
}

void Host::recycle(CallResult&& result) { state_->spare_result = std::move(result.bytes); }

namespace {

// The overload that a call by name with these arguments runs, or by its whole signature text ("get_date(I)").
const Overload& pick(State& s, std::string_view function, std::span<const Argument> args) {
    const std::size_t open = function.find('(');
    const bool by_signature = open != std::string_view::npos;
    const std::string_view name = function.substr(0, open);
    // A game calls the same function again and again: the last name looked up is kept with its function.
    if (s.last_function == nullptr || name != s.last_name) {
        auto found = s.functions.find(name);
        if (found == s.functions.end()) throw Error("no function named '" + std::string(name) + "'");
        s.last_name = name;
        s.last_function = &found->second;
    }

    // Every code the same and no default: no other signature can match as well, as none is a duplicate. The
    // last pick is tried first.
    Function& overloads = *s.last_function;
    const Overload* best = nullptr;
    int best_score = -1;
    bool tie = false;
    if (!by_signature && overloads.last_pick < overloads.overloads.size() &&
        score(overloads.overloads[overloads.last_pick], args) == exact_score(args.size())) {
        best = &overloads.overloads[overloads.last_pick];
        best_score = exact_score(args.size());
    }
    for (std::size_t i = 0; best_score != exact_score(args.size()) && i < overloads.overloads.size(); ++i) {
        const Overload& o = overloads.overloads[i];
        if (by_signature && o.text != function) continue;
        const int sc = score(o, args);
        if (sc > best_score) {
            best = &o;
            best_score = sc;
            tie = false;
            overloads.last_pick = i;
        } else if (sc == best_score && sc >= 0) {
            tie = true;
        }
    }
    // Only a failed call lists the candidates: building the list on every call would cost more than most calls.
    auto candidates = [&overloads] {
        std::string list;
        for (const Overload& o : overloads.overloads) list += (list.empty() ? "" : ", ") + o.text;
        return list;
    };
    if (best == nullptr || best_score < 0) {
        throw Error("no signature of " + std::string(name) + " takes " + codes_of(args) + "; it has " + candidates());
    }
    if (tie) throw Error(std::string(name) + codes_of(args) + " matches more than one of " + candidates());
    return *best;
}

// The blocks of script memory that a call took for its arguments, and the texts that the call before claimed,
// which stay valid through this one so that a result can be passed on: given back when the call is over. Small
// blocks are kept for the next calls, since taking and returning script memory would cost more than most calls.
struct CallBlocks {
    State& s;
    std::size_t first;  // this call's blocks are those from here on

    explicit CallBlocks(State& state) : s(state), first(state.call_blocks.size()) {
        if (!s.claimed_buffers.empty()) take_claimed();
    }
    [[gnu::noinline]] void take_claimed() {
        for (void* b : s.claimed_buffers) s.call_blocks.push_back({b, false, false});
        s.claimed_buffers.clear();
    }
    ~CallBlocks() {
        if (s.call_blocks.size() != first) give_back();
    }
    CallBlocks(const CallBlocks&) = delete;
    CallBlocks& operator=(const CallBlocks&) = delete;

    [[gnu::noinline]] void give_back() {
        for (std::size_t i = first; i < s.call_blocks.size(); ++i) {
            const State::Block& b = s.call_blocks[i];
            if (b.text) s.strings.erase(reinterpret_cast<std::uintptr_t>(b.address));
            if (b.spare) {
                s.spare_blocks.push_back(b.address);
            } else {
                script_memory::release(b.address);
            }
        }
        s.call_blocks.resize(first);
    }

    void* take(std::size_t bytes, bool text) {
        const bool spare = bytes <= State::spare_block_size;
        void* p = nullptr;
        if (spare && !s.spare_blocks.empty()) {
            p = s.spare_blocks.back();
            s.spare_blocks.pop_back();
        } else {
            p = script_memory::allocate(spare ? State::spare_block_size : bytes);
        }
        if (p == nullptr) throw Error("script memory is full");
        s.call_blocks.push_back({p, spare, text});
        return p;
    }
};

// Where a struct argument's bytes go: a block kept with the frame for the next calls, or one of this call's.
[[gnu::noinline]] void* struct_place(State& s, Frame& frame, std::size_t i, std::size_t size, CallBlocks& blocks) {
    if (size > State::spare_block_size) return blocks.take(size, false);
    if (frame.struct_blocks[i] == nullptr) frame.struct_blocks[i] = s.allocate(State::spare_block_size);
    return frame.struct_blocks[i];
}

[[noreturn]] void wrong_struct_size(const Overload& o, std::size_t i, std::size_t size) {
    throw Error("argument " + std::to_string(i + 1) + " of " + o.text + " has " + std::to_string(size) +
                " bytes, not the size of its type");
}

// The frame at the depth of the next call, with the overload's slots before the arguments come in, and a struct
// block place for each.
inline Frame& next_frame(State& s, const Overload& o) {
    if (s.frames.size() == s.depth) s.frames.emplace_back();
    Frame& f = s.frames[s.depth];
    const std::size_t n = o.slots.size();
    if (f.struct_blocks.size() < n) f.struct_blocks.resize(n, nullptr);
    if (f.slots.size() != n) f.slots.resize(n);
    std::copy(o.slots.begin(), o.slots.end(), f.slots.begin());
    f.prepared = nullptr;
    return f;
}

// The frame of a resolved call that passes `passed` arguments. Such a call writes the word, the element size and
// a struct's place of every slot that it passes, and nothing else writes the slots of a frame that stays
// prepared, so a frame that the same overload's last resolved call set up is taken as it stands.
inline Frame& resolved_frame(State& s, const Overload& o, std::size_t passed) {
    if (s.depth < s.frames.size()) {
        if (Frame& f = s.frames[s.depth]; f.prepared == &o && f.prepared_passed == passed) return f;
    }
    return next_frame(s, o);
}

// The checks of a result that the common case does not settle: none set, a kind that the return code does not
// name (or a script error's INT_MIN), or a text.
[[gnu::noinline]] void check_result(State& s, Frame& done, const Overload& best) {
    if (!done.result_set) return s.note_fault(best.text + " set no result");
    // A result of the kind that the return code names; the INT_MIN of a script error comes from any function.
    const CallResult& r = done.result;
    const auto error_result = [&r] { return r.kind == CallResult::Kind::int_ && r.int_value == script_error_result; };
    if ((r.kind != best.result_kind || (r.kind == CallResult::Kind::struct_ && r.bytes.size() != best.result_size)) &&
        !error_result()) {
        s.note_fault(best.text + " sets a result that its return code " + best.return_code + " does not name");
    }
    // 0 is no text, and so is the INT_MIN of a script error.
    if (best.text_result && done.result_address != 0 && !error_result()) {
        const char* text = script_ptr<const char>::from_address(done.result_address).get();
        if (script_memory::string_length(text)) {
            done.result.text = text;
        } else {
            s.note_fault(best.text + " returned an address that is no text in script memory");
        }
    }
}

// Runs the overload on the slots of the frame and checks what it gave back. Frames are kept for the next calls,
// since making one anew costs more than a short call; it stays in place while the function runs: a native cannot
// start another call.
inline void run(State& s, Frame& done, const Overload& best) {
    done.overload = &best;
    done.next = best.arity;
    done.result.kind = CallResult::Kind::none;
    done.result_set = false;
    done.result_read = false;
    done.result_address = 0;
    Frame* const outer = s.top;
    s.top = &done;
    ++s.depth;
    best.native();
    --s.depth;
    s.top = outer;
    // A result of the kind that the return code names (never none, which a call that set no result leaves), with
    // no text to look at, needs no more. The value is not read here: a read of the kind and the value at once
    // would wait for the two stores that the function's result made.
    const CallResult& r = done.result;
    const bool plain =
        r.kind == best.plain_kind && (r.kind != CallResult::Kind::struct_ || r.bytes.size() == best.result_size);
    if (!plain) [[unlikely]]
        check_result(s, done, best);
}

// The frame that this overload's last resolved call prepared, when this call can take it as it stands: it passes
// every argument, and no texts claimed by the call before wait to be given back with this one's blocks.
inline Frame* prepared_frame(State& s, const Overload& o, std::size_t passed) {
    // The frames are compared as addresses, since their count would take a division.
    Frame* const f = s.frames.data() + s.depth;
    if (!o.preparable || f == std::to_address(s.frames.end()) || !s.claimed_buffers.empty()) return nullptr;
    return f->prepared == &o && f->prepared_passed == passed ? f : nullptr;
}

// One argument into a prepared frame: a word into its slot, a struct's bytes into the place that the frame holds
// for it. Each struct's size is checked here, since the bytes that a caller passes can change from call to call.
[[gnu::always_inline]] inline void pass_prepared(const Overload& o, Slot* slots, const std::int32_t* sizes,
                                                 const PassedArgument* args, std::size_t i) {
    const PassedArgument& a = args[i];
    Slot& slot = slots[i];
    if (const auto size = static_cast<std::uint32_t>(sizes[i]); size != 0) {
        if (a.bytes == nullptr || a.size != size) [[unlikely]]
            wrong_struct_size(o, i, a.size);
        // Four floats or two doubles, the commonest size, in one move; the others by their size.
        if (size == 16) {
            copy_struct(slot.bytes, a.bytes, 16);
        } else {
            copy_struct(slot.bytes, a.bytes, size);
        }
    } else {
        slot.word = a.word;
        slot.element_size = a.element_size;
    }
}

}  // namespace

CallResult Host::call_arguments(std::string_view function, std::span<Argument> args) {
    start();
    State& s = *state_;
    const Overload& best = pick(s, function, args);
    CallBlocks blocks(s);
    Frame& done = next_frame(s, best);
    for (std::size_t i = 0; i < args.size(); ++i) {
        Slot& slot = done.slots[i];
        if (Argument& a = args[i]; a.text) {
            void* p = blocks.take(a.text->size() + 1, true);
            std::memcpy(p, a.text->c_str(), a.text->size() + 1);
            s.strings.insert(reinterpret_cast<std::uintptr_t>(p));
            slot.word = script_ptr<void>::from(p).address();
        } else if (const std::span<const std::byte> bytes = a.bytes_view();
                   !bytes.empty() || a.code_view().starts_with("T(")) {
            const std::int32_t size = best.struct_sizes[i];
            if (size == 0 || static_cast<std::size_t>(size) != bytes.size()) wrong_struct_size(best, i, bytes.size());
            slot.bytes = struct_place(s, done, i, bytes.size(), blocks);
            std::memcpy(slot.bytes, bytes.data(), bytes.size());
        } else {
            slot.word = a.word;
            slot.element_size = a.element_size;
        }
    }
    run(s, done, best);
    CallResult result = std::move(done.result);
    s.throw_fault();
    return result;
}

const void* Host::resolve_arguments(std::string_view function, std::span<Argument> args,
                                    std::optional<CallResult::Kind> wanted) {
    start();
    const Overload& o = pick(*state_, function, args);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool is_struct = args[i].code_view().starts_with("T(");
        if (is_struct && static_cast<std::size_t>(o.struct_sizes[i]) != args[i].bytes_view().size()) {
            wrong_struct_size(o, i, args[i].bytes_view().size());
        }
    }
    if (wanted && *wanted != o.result_kind) {
        throw Error(o.text + " returns " + o.return_code + ", which the result type asked for cannot hold");
    }
    return &o;
}

std::string_view Host::signature_of(const void* overload) { return static_cast<const Overload*>(overload)->text; }

std::size_t Host::result_size_of(const void* overload) { return static_cast<const Overload*>(overload)->result_size; }

// The call that a compiled program makes: the overload is known, and so is what each argument is. Its frame,
// once prepared, holds the codes, the defaults and every struct's place, so a call writes its words and struct
// bytes and runs.
const CallResult& Host::invoke(const void* overload, std::span<const PassedArgument> args) {
    State& s = *state_;
    const Overload& o = *static_cast<const Overload*>(overload);
    Frame* const f = prepared_frame(s, o, args.size());
    if (f == nullptr) [[unlikely]]
        return invoke_anew(o, args);
    // The arguments of a short list are passed one by one, with no loop to keep.
    if (const std::size_t n = args.size(); n != 0) {
        Slot* const slots = f->slots.data();
        const std::int32_t* const sizes = o.struct_sizes.data();
        const PassedArgument* const a = args.data();
        switch (n) {
            case 1:
                pass_prepared(o, slots, sizes, a, 0);
                break;
            case 2:
                pass_prepared(o, slots, sizes, a, 0);
                pass_prepared(o, slots, sizes, a, 1);
                break;
            case 3:
                pass_prepared(o, slots, sizes, a, 0);
                pass_prepared(o, slots, sizes, a, 1);
                pass_prepared(o, slots, sizes, a, 2);
                break;
            default:
                for (std::size_t i = 0; i < n; ++i) pass_prepared(o, slots, sizes, a, i);
        }
    }
    run(s, *f, o);
    if (s.fault) [[unlikely]]
        s.throw_fault();
    return f->result;
}

// A resolved call whose frame must be set up first. The frame is left prepared for the overload's next call with
// as many arguments, once every place of it is set: the slots that no argument fills keep their defaults.
[[gnu::noinline]] const CallResult& Host::invoke_anew(const Overload& o, std::span<const PassedArgument> args) {
    State& s = *state_;
    CallBlocks blocks(s);
    Frame& f = resolved_frame(s, o, args.size());
    Slot* const slots = f.slots.data();
    const std::int32_t* const sizes = o.struct_sizes.data();
    for (std::size_t i = 0; i < args.size(); ++i) {
        Slot& slot = slots[i];
        const PassedArgument& a = args[i];
        // A struct's slot keeps its parameter's word, as a call by name leaves it: only its bytes are passed.
        if (const auto size = static_cast<std::uint32_t>(sizes[i]); size != 0) {
            if (a.bytes == nullptr || a.size != size) wrong_struct_size(o, i, a.size);
            // The frame's own block, once it has one, for a struct of the spare size or less.
            void* place = f.struct_blocks[i];
            if (place == nullptr || size > State::spare_block_size) place = struct_place(s, f, i, size, blocks);
            slot.bytes = place;
            copy_struct(place, a.bytes, size);
        } else {
            slot.word = a.word;
            slot.element_size = a.element_size;
        }
    }
    if (args.size() <= std::numeric_limits<std::uint16_t>::max()) {
        f.prepared = &o;
        f.prepared_passed = static_cast<std::uint16_t>(args.size());
    }
    run(s, f, o);
    if (s.fault) s.throw_fault();
    return f.result;
}

void* Host::variable(VariableScope scope, ProcessId process, std::string_view name, std::size_t size) {
    start();
    State& s = *state_;
    const bool global = scope == VariableScope::global;
    std::int32_t available = 0;
    const std::int32_t offset = (global ? s.globals : s.locals).offset_of(name, &available);
    if (offset < 0)
        throw Error(std::string("no ") + (global ? "global" : "local") + " named '" + std::string(name) + "'");
    if (size > static_cast<std::size_t>(available)) {
        throw Error("'" + std::string(name) + "' has " + std::to_string(available) + " bytes, fewer than asked");
    }
    if (global) return s.global_memory + offset;
    auto it = s.process_index.find(process);
    if (it == s.process_index.end()) throw Error("no process " + std::to_string(process));
    return s.processes[it->second].record->locals + offset;
}

std::int32_t Host::constant(std::string_view name) const {
    auto it = state_->constants.find(name);
    if (it == state_->constants.end() || it->second.is_float) {
        throw Error("no int constant named '" + std::string(name) + "'");
    }
    return static_cast<std::int32_t>(it->second.integer);
}

ModuleInfo Host::module(std::string_view name) const {
    State& s = *state_;
    for (const auto& m : s.modules) {
        if (m->name != name) continue;
        ModuleInfo info{m->name, m->category, m->family, m->priority, m->dependencies, m->records, {}, m->constants};
        for (const auto& h : m->hooks) info.hooks.push_back(h.first);
        for (const TypeDef* t : s.types.declared_by(m->name)) info.types.push_back(describe(*t));
        // The module's own variables, laid out apart from the others' as when they were declared.
        auto variables = [&](const std::optional<std::string>& text) {
            Scope own(0);
            if (text) parse_declarations(*text, context_of(s, *m), &own);
            return describe(own);
        };
        info.globals = variables(m->globals);
        info.locals = variables(m->locals);
        return info;
    }
    throw Error("no module " + std::string(name) + " is loaded");
}

std::optional<TypeLayout> Host::type_layout(std::string_view type) const {
    const TypeDef* t = state_->types.find(type);
    if (t == nullptr) return std::nullopt;
    TypeLayout layout{t->size, {}};
    add_scalars(t->fields, 0, layout.scalars);
    return layout;
}

std::vector<ScalarField> Host::global_scalars() {
    start();
    std::vector<ScalarField> scalars;
    add_scalars(state_->globals.fields(), 0, scalars);
    return scalars;
}

std::vector<ScalarField> Host::local_scalars() {
    start();
    std::vector<ScalarField> scalars;
    add_scalars(state_->locals.fields(), 0, scalars);
    return scalars;
}

ProcessId Host::spawn(std::int32_t type) {
    start();
    State& s = *state_;
    if (s.spare_record_count == 0) {
        s.spare_records = static_cast<ProcessRecord*>(s.allocate(State::records_per_block * sizeof(ProcessRecord)));
        s.spare_record_count = State::records_per_block;
    }
    ProcessRecord* record = s.spare_records++;
    --s.spare_record_count;
    const auto& image = s.locals.image();
    auto* locals = static_cast<std::uint8_t*>(s.allocate(image.size()));
    std::memcpy(locals, image.data(), image.size());
    const auto id = static_cast<ProcessId>(script_ptr<std::uint8_t>::from(locals).address());
    auto* host_words = reinterpret_cast<HostLocals*>(locals);
    host_words->id = id;
    host_words->status = static_cast<std::int32_t>(ProcessStatus::alive);
    host_words->record = script_ptr<ProcessRecord>::from(record);
    record->locals = locals;
    record->type = type;
    s.process_index.emplace(id, s.processes.size());
    s.processes.push_back({record, true, false});
    ++s.process_changes;
    return id;
}

void Host::kill(ProcessId process) {
    State& s = *state_;
    auto it = s.process_index.find(process);
    if (it == s.process_index.end() || !s.processes[it->second].alive) return;
    ProcessEntry& e = s.processes[it->second];
    e.alive = false;
    ++s.process_changes;
    reinterpret_cast<HostLocals*>(e.record->locals)->status = static_cast<std::int32_t>(ProcessStatus::dead);
    if (s.current == process) s.current = 0;
}

void Host::set_current_process(ProcessId process) { state_->current = process; }

void Host::frame() {
    start();
    State& s = *state_;
    pump_window_events(s);
    Pacing& p = s.pacing;
    std::int64_t now = clocks::steady_ns();
    s.frame_skipped = 0;
    if (s.options.paced && p.fps > 0) {
        const std::int64_t period = ns_per_second / p.fps;
        if (p.next_due == 0) p.next_due = now;
        const std::int64_t late = now - p.next_due;
        if (late < 0) {
            clocks::sleep_ns(-late);
            now = p.next_due;
            p.skipped_in_row = 0;
        } else if (late >= period && p.skipped_in_row < p.max_skipped) {
            s.frame_skipped = 1;  // behind by a whole frame: skip drawing this one to catch up
            ++p.skipped_in_row;
        } else {
            p.skipped_in_row = 0;
            if (late >= period) p.next_due = now;  // too far behind to catch up: start again from now
        }
        p.next_due += period;
    }
    if (p.window_start == 0) p.window_start = now;
    if (s.frame_skipped == 0) ++p.frames_in_window;  // the rate counts the frames shown
    if (now - p.window_start >= ns_per_second) {
        s.frame_rate = static_cast<std::int32_t>(p.frames_in_window * ns_per_second / (now - p.window_start));
        p.window_start = now;
        p.frames_in_window = 0;
    }

    s.run_hooks(HookKind::frame);

    // Most processes scanned nothing: their blocks are only read, so that their lines stay clean.
    for (ProcessEntry& e : s.processes) {
        auto* words = reinterpret_cast<HostLocals*>(e.record->locals);
        if (words->scan_cursor != 0 || words->scan_type != 0) {
            words->scan_cursor = 0;
            words->scan_type = 0;
        }
        e.detached = false;
    }
    s.throw_fault();
}

HostString Host::string(std::string_view text) {
    start();
    if (text.size() >= host_string_block) throw Error("a host string holds at most 65535 characters");
    void* p = state_->allocate(host_string_block);
    std::memcpy(p, text.data(), text.size());
    state_->strings.insert(reinterpret_cast<std::uintptr_t>(p));
    return {script_ptr<void>::from(p).address()};
}

void Host::set_string(HostString s, std::string_view text) {
    void* p = script_ptr<void>::from_address(s.address).get();
    if (state_->strings.count(reinterpret_cast<std::uintptr_t>(p)) == 0) throw Error("not a host string");
    if (text.size() >= host_string_block) throw Error("a host string holds at most 65535 characters");
    std::memcpy(p, text.data(), text.size());
    static_cast<char*>(p)[text.size()] = 0;
}

void Host::release_string(HostString s) {
    void* p = script_ptr<void>::from_address(s.address).get();
    if (state_->strings.erase(reinterpret_cast<std::uintptr_t>(p)) == 0) throw Error("not a host string");
    std::erase(state_->blocks, p);
    script_memory::release(p);
}

std::string Host::read_string(std::uint32_t address) const {
    const char* p = script_ptr<const char>::from_address(address).get();
    if (!script_memory::string_length(p)) throw Error("no text in script memory at " + std::to_string(address));
    return p;
}

std::uint32_t Host::allocate(std::size_t bytes) { return script_ptr<void>::from(state_->allocate(bytes)).address(); }

const std::vector<Report>& Host::reports() const { return state_->reports; }
void Host::clear_reports() { state_->reports.clear(); }
HostApi& Host::api() { return state_->api; }
HostSystem& Host::system() { return state_->system; }
display::Display& Host::display() { return *state_->display; }
input::InputDevices& Host::input() { return *state_->input; }

void wrong_result(std::string_view function, const char* wanted) {
    throw Error(std::string(function) + " did not give " + wanted);
}

}  // namespace qzv::host
