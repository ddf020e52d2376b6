#include "hostile_calls.h"

#include <dlfcn.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "hostile_arguments.h"
#include "hostile_folder.h"
#include "hostile_machine.h"
#include "hostile_time_limit.h"
#include "hostile_trace.h"
#include "platform/audio/audio.h"
#include "platform/audio/memory_audio.h"
#include "platform/clock/stepped_clock.h"
#include "signatures.h"

namespace qzv::fuzz {
namespace {

constexpr std::int64_t frame_ms = 20;  // 50 frames a second
constexpr int frames_per_second = 1000 / frame_ms;
constexpr int most_audio_frames = 4096;  // mixed a frame, whatever rate the script asks for
constexpr int most_restarts = 2;         // of the host in one input, since each costs as much as many calls
constexpr int most_spawn_writes = 8;     // locals written at a spawn
constexpr int process_types = 4;
constexpr int call_choices = 20;
constexpr std::size_t functions_a_share = 32;
constexpr std::size_t most_shares = 4;
// An input takes two or three seconds of the processor under the sanitizers; ten times as long is a hang.
constexpr int most_cpu_seconds = 30;

// A module's functions that calls may name, each with its parameter codes.
struct Callable {
    std::string signature;
    std::vector<std::string> codes;
    bool texts_in_ints = false;
    const std::vector<std::string>* file_names = nullptr;  // that suit it, where the target has some
};

// Set when a module ends the program, which a game program cannot go on from: the input ends there.
bool program_ended = false;

[[noreturn]] void stop(const std::string& what) {
    std::fprintf(stderr, "hostile calls: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The modules of the fuzzer's own build, beside the fuzzer.
std::filesystem::path module_dir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "modules";
}

host::Options options() {
    host::Options o;
    o.module_dirs = {module_dir()};
    o.display = display::Backend::memory;
    o.input = input::Backend::memory;
    o.on_report = [](const host::Report&) {};
    return o;
}

// The fuzzer counts what a module's code did in counters that live in the module's own memory, which an unloaded
// module would take with it: each module stays mapped for the life of the process. A host that ends still runs
// the shutdown hooks, and the next one registers and starts the modules again.
void hold(const std::vector<std::string>& modules) {
    for (const std::string& m : modules) {
        const std::string path = (module_dir() / (m + ".so")).string();
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) stop(dlerror());
    }
}

// The files that every input starts with, made once by a host of the target's modules.
const HostileFolder& folder_of(const HostileTarget& target) {
    static std::unique_ptr<HostileFolder> folder;
    if (folder != nullptr) return *folder;
    hold(target.modules);
    folder = std::make_unique<HostileFolder>();
    const HostileFolder::Inside inside(*folder);
    std::vector<std::string> kept;
    {
        const std::unique_ptr<audio::Engine> engine = audio::open({audio::Backend::memory});
        audio::install(engine.get());
        host::Host h(options());
        for (const std::string& m : target.modules) h.load(m);
        kept = target.make_files(h);
        audio::install(nullptr);
    }
    for (const std::string& name : kept) folder->keep(name);
    return *folder;
}

class Session {
public:
    Session(const HostileTarget& target, FuzzedDataProvider& in)
        : target_(target), in_(in), arguments_(in, target.file_names), engine_(audio::open({audio::Backend::memory})) {
        audio::install(engine_.get());
        begin();
    }
    ~Session() {
        host_.reset();
        audio::install(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ended() const { return program_ended; }

    // Most steps are calls; the others come by their shares of the remaining choices.
    void step() {
        static constexpr std::array<void (Session::*)(), 14> others = {
            &Session::frame,           &Session::frame,         &Session::frame,
            &Session::spawn,           &Session::kill,          &Session::write_local,
            &Session::write_local,     &Session::write_global,  &Session::change_mode,
            &Session::release_text,    &Session::restart,       &Session::disturb_machine,
            &Session::disturb_machine, &Session::choose_current};
        const int op = in_.ConsumeIntegralInRange(0, call_choices + static_cast<int>(others.size()) - 1);
        if (op < call_choices) return call();
        (this->*others[static_cast<std::size_t>(op - call_choices)])();
    }

private:
    void begin() {
        host_ = std::make_unique<host::Host>(options());
        // The module that ends the program goes on as after a failure, and nothing runs after its call.
        program_ended = false;
        attach_joysticks(*host_);
        guarded("start", [&] {
            for (const std::string& m : target_.modules) host_->load(m);
            host_->api().exit_program = [](std::int32_t) { program_ended = true; };
            host_->start();
        });
        arguments_.attach(*host_);
        locals_ = host_->local_scalars();
        processes_.clear();
        if (callables_.empty()) gather();
        const Population made = guarded("populate", [&] { return target_.populate(*host_); });
        for (const std::int32_t id : made.ids) arguments_.note_id(id);
        for (const ProcessId p : made.processes) {
            processes_.push_back(p);
            arguments_.note_process(p);
        }
    }

    void gather() {
        for (const std::string& m : target_.modules) {
            std::vector<Callable> functions;
            for (const host::FunctionInfo& f : host_->module(m).functions) {
                const host::Signature s = host::parse_signature(f.signature);
                if (target_.left_out.contains(s.name)) continue;
                Callable c{f.signature, {}, target_.texts_in_ints.contains(s.name), nullptr};
                for (const auto& [word, names] : target_.names_by_word) {
                    if (s.name.find(word) == std::string::npos) continue;
                    c.file_names = &names;
                    break;
                }
                for (const host::Parameter& p : s.parameters) c.codes.push_back(p.code);
                functions.push_back(std::move(c));
            }
            if (functions.empty()) continue;
            // A module's share of the calls grows with its functions, up to a limit, so that the math module's
            // thousand signatures do not crowd out the others' hundreds.
            const std::size_t shares =
                target_.one_share.contains(m)
                    ? 1
                    : std::clamp<std::size_t>(functions.size() / functions_a_share, 1, most_shares);
            callables_.push_back(std::move(functions));
            for (std::size_t i = 0; i < shares; ++i) shares_.push_back(callables_.size() - 1);
        }
    }

    void call() {
        const auto& module = callables_[shares_[in_.ConsumeIntegralInRange<std::size_t>(0, shares_.size() - 1)]];
        const Callable& c = module[in_.ConsumeIntegralInRange<std::size_t>(0, module.size() - 1)];
        std::vector<host::Argument> args;
        args.reserve(c.codes.size());
        arguments_.name_files(c.file_names);
        for (const std::string& code : c.codes) {
            args.push_back(c.texts_in_ints && code == "I" ? host::Argument(arguments_.text_word())
                                                          : arguments_.argument(code));
        }
        const host::CallResult r = guarded(c.signature, [&] { return host_->call_with(c.signature, args); });
        trace(c.signature, args, r);
        arguments_.note(r);
    }

    void frame() {
        trace("frame");
        clock_.advance_ms(frame_ms);
        if (engine_->started()) {
            const audio::Settings s = engine_->settings();
            const int frames = std::clamp(s.rate / frames_per_second, 1, most_audio_frames);
            audio_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(std::max(s.channels, 1)));
            dynamic_cast<audio::MemoryAudio&>(*engine_).render(audio_);
        }
        guarded("frame", [&] { host_->frame(); });
    }

    void change_mode() {
        guarded("mode", [&] { target_.change_mode(*host_, in_); });
    }

    void release_text() { arguments_.release_text(); }

    void disturb_machine() {
        trace("the machine");
        disturb(*host_, in_);
    }

    void spawn() {
        const ProcessId p = host_->spawn(in_.ConsumeIntegralInRange(1, process_types));
        trace("spawn " + std::to_string(p));
        processes_.push_back(p);
        arguments_.note_process(p);
        for (int i = in_.ConsumeIntegralInRange(0, most_spawn_writes); i > 0; --i) write_local(p);
    }

    void kill() {
        if (processes_.empty()) return;
        host_->kill(processes_[in_.ConsumeIntegralInRange<std::size_t>(0, processes_.size() - 1)]);
    }

    void choose_current() {
        if (processes_.empty() || in_.ConsumeIntegralInRange(0, 7) == 0) return host_->set_current_process(0);
        host_->set_current_process(processes_[in_.ConsumeIntegralInRange<std::size_t>(0, processes_.size() - 1)]);
    }

    // A game program writes whatever it likes into its variables.
    void write_local() {
        if (!processes_.empty())
            write_local(processes_[in_.ConsumeIntegralInRange<std::size_t>(0, processes_.size() - 1)]);
    }
    void write_local(ProcessId p) {
        if (locals_.empty()) return;
        auto* block = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(p));
        const host::ScalarField& field = locals_[in_.ConsumeIntegralInRange<std::size_t>(0, locals_.size() - 1)];
        arguments_.fill(block, field);
        trace("local " + std::to_string(field.offset) + " of " + std::to_string(p) + ": " +
              word_at(block + field.offset));
    }
    void write_global() {
        const std::vector<host::ScalarField> globals = host_->global_scalars();
        if (globals.empty()) return;
        auto* base = static_cast<std::uint8_t*>(host_->api().global_memory_base);
        const host::ScalarField& field = globals[in_.ConsumeIntegralInRange<std::size_t>(0, globals.size() - 1)];
        arguments_.fill(base, field);
        trace("global " + std::to_string(field.offset) + ": " + word_at(base + field.offset));
    }

    // The modules end and load again, with every id that the calls kept.
    void restart() {
        if (restarts_ == most_restarts) return;
        ++restarts_;
        trace("restart");
        guarded("the modules' shutdown", [&] { host_.reset(); });
        begin();
    }

    template <class F>
    auto guarded(const std::string& what, F&& run) -> decltype(run()) {
        try {
            return run();
        } catch (const host::Error& e) {
            stop(e.what());
        } catch (const std::exception& e) {
            stop(what + " threw: " + e.what());
        }
    }

    const HostileTarget& target_;
    FuzzedDataProvider& in_;
    HostileArguments arguments_;
    // Time moves only with the frames, so that an input runs the same way every time and a wait costs nothing.
    clocks::SteppedClock clock_;
    std::unique_ptr<audio::Engine> engine_;
    std::unique_ptr<host::Host> host_;
    std::vector<std::vector<Callable>> callables_;  // by module
    std::vector<std::size_t> shares_;               // modules by their shares of the calls
    std::vector<host::ScalarField> locals_;
    std::vector<ProcessId> processes_;
    std::vector<float> audio_;
    int restarts_ = 0;
};

}  // namespace

void run_hostile_calls(const HostileTarget& target, std::span<const std::uint8_t> input) {
    const HostileFolder& folder = folder_of(target);
    const TimeLimit limit(most_cpu_seconds);
    folder.reset();
    const HostileFolder::Inside inside(folder);
    FuzzedDataProvider in(input.data(), input.size());
    Session session(target, in);
    while (in.remaining_bytes() > 0 && !session.ended()) session.step();
}

}  // namespace qzv::fuzz
