// The stand-in host's inner state, shared by its parts. One state is active at a time: the C operations of the
// host API table reach it through `active`.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "declarations.h"
#include "qzv/host_system.h"
#include "qzv/registration.h"
#include "qzv_host/host.h"
#include "signatures.h"

namespace qzv::host {

struct Module {
    std::string name;
    void* handle = nullptr;
    std::int32_t category = 0;
    std::int32_t family = 0;
    std::optional<std::int32_t> priority;
    std::vector<std::string> dependencies;
    std::set<std::string> sees;  // itself and every module it depends on, directly or not: the types it may use
    std::vector<std::pair<HookKind, void (*)()>> hooks;
    std::vector<FunctionInfo> records;    // its function records, in its order
    std::vector<ConstantInfo> constants;  // its constants, in its order
    std::optional<std::string> globals;   // its globals text
    std::optional<std::string> locals;    // its locals text, laid out when the host starts
    int last_property = -1;               // the property set last: 0 category, 1 family, 2 priority
    int last_operation = -1;              // the registration operation called last, by slot number
    bool took_host_api = false;
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// One argument on the call's stack, with its bytes in script memory when it has any. Four words, so that a pop finds
// its slot with one shift.
struct Slot {
    const std::string* code = nullptr;  // the parameter's, in its overload, which lives as long as the host
    std::uint64_t word = 0;
    void* bytes = nullptr;
    std::int32_t element_size = 0;
    std::int32_t pointee_size = 0;  // of a TP(type) parameter, else 0
};
static_assert(sizeof(Slot) == 32);

// A T(type) parameter: its place in the list and the byte size of its type.
struct StructParameter {
    std::uint32_t index = 0;
    std::uint32_t size = 0;
};

struct Overload {
    Signature signature;
    std::vector<std::int32_t> struct_sizes;  // by parameter: the byte size of a T(type), else 0; known at registration
    std::vector<StructParameter> struct_parameters;  // the parameters whose size is not 0, in order
    // By parameter: its slot before the argument comes in, with its code, the byte size of the type of a TP(type)
    // and its default's word.
    std::vector<Slot> slots;
    std::size_t arity = 0;  // the count of the slots
    // Every struct parameter fits a frame's own block, so that a prepared frame holds all of its places and is
    // taken as it stands.
    bool preparable = false;
    std::int32_t vp_slot = -1;  // the first VP parameter, whose element size pointer_element_size answers; -1: none
    std::string text;
    std::string return_code;
    CallResult::Kind result_kind = CallResult::Kind::int_;  // what the return code asks for
    // The result kind that needs no check beyond a struct's size: result_kind, or for a text result, whose address
    // is looked at, a kind that no result has.
    CallResult::Kind plain_kind = CallResult::Kind::int_;
    std::size_t result_size = 0;  // the bytes of a struct result
    bool text_result = false;     // the return code is S
    bool blocking = false;
    NativeFunction native = nullptr;
    const Module* module = nullptr;
};

// The overloads of one script name, and the one that the last call by name picked. An overload stays where it is
// while others are added, since a resolved call holds it.
struct Function {
    std::deque<Overload> overloads;
    std::size_t last_pick = 0;
};

struct Frame {
    const Overload* overload = nullptr;
    std::vector<Slot> slots;
    std::size_t next = 0;  // slots below this index are still to be popped, last first
    CallResult result;
    bool result_set = false;
    bool result_read = false;
    // How many arguments the resolved call that left the frame prepared passed (below).
    std::uint16_t prepared_passed = 0;
    std::uint32_t result_address = 0;  // the int result of a function whose result code is S
    // By slot: a block of script memory of the spare size for a struct argument, kept with the frame for the
    // next calls at this depth.
    std::vector<void*> struct_blocks;
    // The overload whose resolved call set the slots up last, passing prepared_passed arguments: its next resolved
    // call at this depth with as many finds the codes and the defaults of the rest in place and writes only the
    // arguments. Any other call here sets the slots up anew and clears it.
    const Overload* prepared = nullptr;
};

struct ProcessEntry {
    ProcessRecord* record = nullptr;
    bool alive = true;
    bool detached = false;  // handed back through process_detach this frame
};

struct Pacing {
    std::int32_t fps = 0;  // 0: as fast as possible
    std::int32_t max_skipped = 0;
    std::int64_t next_due = 0;
    std::int32_t skipped_in_row = 0;
    std::int64_t window_start = 0;
    std::int32_t frames_in_window = 0;
};

struct State {
    Options options;
    HostApi api{};
    ProcessTable process_table{};
    HostSystem system{};
    HostWindowTable window{};
    std::uint8_t fullscreen = 0;
    std::int32_t frame_rate = 0;
    std::uint8_t frame_skipped = 0;

    std::vector<std::unique_ptr<Module>> modules;  // in load order, so every module after its dependencies
    std::vector<std::string> loading;              // the chain of loads in progress
    Module* registering = nullptr;
    std::optional<std::string> fault;   // the first fault found inside a module's call into the host
    std::optional<std::string> broken;  // why the host can go on no further

    TypeRegistry types;
    Scope globals{0};
    Scope locals{first_module_local};
    std::map<std::string, ConstantValue, std::less<>> constants;
    // Hashed, since every call looks its function up by name.
    std::unordered_map<std::string, Function, NameHash, std::equal_to<>> functions;
    std::string last_name;  // the function that the last call by name looked up
    Function* last_function = nullptr;

    bool started = false;
    std::uint8_t* global_memory = nullptr;
    std::int32_t ctype_offset = -1;       // of render.visibility.ctype in a local block, when a module declares it
    std::vector<ProcessEntry> processes;  // in creation order
    std::unordered_map<ProcessId, std::size_t> process_index;
    // The chains of all processes and of each type, linked again only after a spawn or a kill.
    struct Chain {
        std::uint64_t linked_at = ~std::uint64_t{0};  // the count of changes when it was linked
        ProcessRecord* head = nullptr;
    };
    std::uint64_t process_changes = 0;
    Chain all_processes;
    std::unordered_map<std::int32_t, Chain> type_chains;
    // Process records are taken from blocks of their own, so that a walk along a chain stays in a few lines.
    static constexpr std::size_t records_per_block = 64;
    ProcessRecord* spare_records = nullptr;
    std::size_t spare_record_count = 0;
    ProcessId current = 0;

    std::vector<Frame> frames;  // the calls running, innermost last, then frames kept for later calls
    std::size_t depth = 0;      // frames[0 .. depth) are running; the others are kept for later calls
    Frame* top = nullptr;       // frames[depth - 1], or null when no call runs
    char* result_buffer = nullptr;
    std::vector<void*> claimed_buffers;  // released at the end of the next call
    std::set<std::uintptr_t> strings;    // host strings by address
    std::vector<void*> blocks;           // script memory owned until the host ends
    static constexpr std::size_t spare_block_size = 256;
    std::vector<void*> spare_blocks;  // script memory of finished calls' arguments, for the next calls
    struct Block {
        void* address;
        bool spare;  // of the spare size, so kept for the next calls
        bool text;   // registered as a host string for the call
    };
    std::vector<Block> call_blocks;       // of the calls running, innermost last
    std::vector<std::byte> spare_result;  // the bytes of a struct result that the caller has read, for the next
    std::vector<Report> reports;
    Pacing pacing;
    std::unique_ptr<display::Display> display;   // lives until the modules are gone
    std::unique_ptr<input::InputDevices> input;  // installed for the modules, and lives as long as the display
    struct Feed {
        std::uint32_t buttons = 0;  // the mouse buttons held, as button flags
        std::uint8_t last_key = 0;  // the key code of the last key that went down
        std::set<std::int32_t> shortcuts_off;
        bool cursor_wanted = true;  // what the program last asked of the system pointer
    } feed;

    void* allocate(std::size_t bytes);  // script memory, owned until the host ends; throws when it is full
    void note_fault(std::string what);  // recorded now, thrown once the module's call has returned
    void throw_fault();
    void run_hooks(HookKind kind);
    void report(Report r);
    Frame* frame() { return top; }  // the innermost call running
};

// A struct's bytes, mostly a few words: moved inline, as two overlapping halves, up to 32 bytes. A struct of 16
// bytes goes as one move of 16, so that a read of it comes straight from that store.
inline void copy_struct(void* to, const void* from, std::size_t n) {
    auto* d = static_cast<std::byte*>(to);
    const auto* s = static_cast<const std::byte*>(from);
    if (n == 16) {
        std::array<std::byte, 16> whole{};
        std::memcpy(whole.data(), s, 16);
        std::memcpy(d, whole.data(), 16);
    } else if (n >= 8 && n < 16) {
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + n - 8, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + n - 8, &tail, 8);
    } else if (n >= 16 && n <= 32) {
        std::array<std::byte, 16> head{}, tail{};
        std::memcpy(head.data(), s, 16);
        std::memcpy(tail.data(), s + n - 16, 16);
        std::memcpy(d, head.data(), 16);
        std::memcpy(d + n - 16, tail.data(), 16);
    } else {
        std::memcpy(d, s, n);
    }
}

extern State* active;

void load(State& s, std::string_view name);
void unload_all(State& s);

// Lays out the locals of every module: the graphics module's first, from byte 100, then the others in load order.
void lay_out_locals(State& s);

// The declaration context of a module's texts.
DeclarationContext context_of(State& s, const Module& m);

// Fills the host API, process and system tables with the host's operations.
void install_operations(State& s);

// Takes the window's events since the last frame; closing the window ends the program.
void pump_window_events(State& s);

// The user's input since the last frame, handed to the input module's service table as window messages.
void feed_input(State& s, const input::Event& event);
// The program window took or lost the keyboard: the input module takes or gives back its devices.
void feed_focus(State& s, bool gained);
// The shortcut and system pointer operations of the system record.
void install_input_operations(HostSystem& h);

// A process's ctype, which says which module draws it (0 when no module declares one).
std::int32_t ctype_of(const State& s, const ProcessRecord& record);

}  // namespace qzv::host
