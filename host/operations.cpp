// The host API table's operations: what a module can ask of the host while it runs.
//
// A module's mistakes (a pop past the arguments, a second result, an address outside script memory) are noted
// and thrown once its call has returned; the module itself gets a harmless zero or a scratch buffer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "file_layer.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/graphics_services.h"
#include "qzv/script_ptr.h"
#include "state.h"

namespace qzv::host {

State* active = nullptr;

namespace {

constexpr std::size_t result_buffer_size = 1024;
constexpr std::size_t scratch_size = 4096;

State& st() { return *active; }

std::string call_name(const Frame* f) { return f != nullptr && f->overload != nullptr ? f->overload->text : "a hook"; }

// A zeroed block handed out in place of a bad address, so that the module's next step cannot crash.
void* scratch() {
    static void* block = nullptr;
    if (block == nullptr) block = script_memory::allocate(scratch_size);
    std::memset(block, 0, scratch_size);
    return block;
}

// A module's mistake, noted out of the way of the calls that make none.
[[gnu::cold, gnu::noinline]] void fault_of_call(const Frame* f, const char* operation, const char* what) {
    st().note_fault(call_name(f) + ": " + operation + what);
}

[[gnu::cold, gnu::noinline]] void second_result(const Frame* f) {
    st().note_fault(call_name(f) + " sets a second result without reading the first");
}

[[gnu::cold, gnu::noinline]] void fault_outside_call(const char* operation) {
    st().note_fault(std::string(operation) + " outside a script call");
}

// Why a pop finds no argument: outside a call, or past the call's arguments. Noted; gives null.
[[gnu::cold, gnu::noinline]] Slot* refuse_pop(const Frame* f, const char* operation) {
    if (f == nullptr) {
        fault_outside_call(operation);
    } else {
        fault_of_call(f, operation, " pops more arguments than the call has");
    }
    return nullptr;
}

// The frame of a call with an argument left to pop, else null.
inline Frame* poppable_frame() {
    Frame* f = st().frame();
    return f != nullptr && f->next != 0 ? f : nullptr;
}

inline Slot* take(const char* operation) {
    Frame* f = poppable_frame();
    if (f == nullptr) [[unlikely]]
        return refuse_pop(st().frame(), operation);
    return &f->slots[--f->next];
}

std::uint32_t address_of(const Slot& s) { return static_cast<std::uint32_t>(s.word); }

// The slot's word as a pointer to `size` bytes of script memory (0: as many as the argument names); null stays null.
// The bytes that a pointer argument without a size of its own names: its type's, or its elements'.
[[gnu::noinline]] std::size_t size_named(const Slot& s) {
    // Only a T(type) or TP(type) code names a type.
    if (!s.code->starts_with('T')) return static_cast<std::size_t>(std::max(s.element_size, 1));
    const TypeDef* type = st().types.find(struct_type_of(*s.code));
    return type != nullptr ? static_cast<std::size_t>(type->size) : std::max(s.element_size, 1);
}

[[gnu::cold, gnu::noinline]] void* outside_script_memory(const char* operation) {
    fault_of_call(st().frame(), operation, " of an address outside script memory");
    return scratch();
}

[[gnu::cold, gnu::noinline]] void* refuse_pointer_pop(const char* operation) {
    refuse_pop(st().frame(), operation);
    return scratch();
}

inline void* pointer(const char* operation, std::size_t size) {
    Frame* f = poppable_frame();
    if (f == nullptr) [[unlikely]]
        return refuse_pointer_pop(operation);
    const Slot& s = f->slots[--f->next];
    if (size == 0 && s.pointee_size > 0) {
        size = static_cast<std::size_t>(s.pointee_size);
    } else if (size == 0) {
        size = size_named(s);
    }
    if (address_of(s) == 0) return nullptr;
    void* p = script_ptr<void>::from_address(address_of(s)).get();
    if (!script_memory::owns(p, size)) [[unlikely]]
        return outside_script_memory(operation);
    return p;
}

template <class T>
T word_as(const char* operation) {
    Slot* s = take(operation);
    if (s == nullptr) return T{};
    T v;
    std::memcpy(&v, &s->word, sizeof v);
    return v;
}

// What a result set before leaves that a new one must not keep: a text, or a first result that no one read.
[[gnu::cold, gnu::noinline]] void settle_result(Frame* f) {
    if (f->result_set && !f->result_read) second_result(f);
    f->result.text.reset();
}

[[gnu::cold, gnu::noinline]] void result_outside_call() { st().note_fault("a result outside a script call"); }

// Empties the frame's result to be set anew, its struct bytes left for a struct result to write over.
inline void empty_result(Frame& f, bool struct_result) {
    f.result_set = true;
    f.result_read = false;
    CallResult& r = f.result;
    r.int_value = 0;
    r.float_value = 0;
    r.double_value = 0;
    if (!struct_result) r.bytes.clear();
}

// The frame of the call when a result can be set at once: no text left from before, and no first result that no
// one read. Null otherwise, or outside a call.
inline Frame* ready_frame() {
    Frame* f = st().frame();
    if (f == nullptr || (f->result_set && !f->result_read) || f->result.text) return nullptr;
    return f;
}

// The frame of the call, its result emptied to be set anew; null outside a call.
inline Frame* result_frame(bool struct_result = false) {
    Frame* f = st().frame();
    if (f == nullptr) [[unlikely]] {
        result_outside_call();
        return nullptr;
    }
    if ((f->result_set && !f->result_read) || f->result.text) [[unlikely]]
        settle_result(f);
    empty_result(*f, struct_result);
    return f;
}

inline CallResult* next_result(bool struct_result = false) {
    Frame* f = result_frame(struct_result);
    return f != nullptr ? &f->result : nullptr;
}

// Each result is written in place, into the frame's, which keeps its bytes from call to call. The word is kept as
// an address too, which the host reads only for a function whose result code is S.
inline void set_int(Frame& f, std::int32_t v) {
    f.result.kind = CallResult::Kind::int_;
    f.result.int_value = v;
    f.result_address = static_cast<std::uint32_t>(v);
}

[[gnu::noinline]] void return_int_settled(std::int32_t v) {
    if (Frame* f = result_frame()) set_int(*f, v);
}

void return_int(std::int32_t v) {
    Frame* f = ready_frame();
    if (f == nullptr) [[unlikely]]
        return return_int_settled(v);
    empty_result(*f, false);
    set_int(*f, v);
}

void return_float(float v) {
    if (CallResult* r = next_result()) {
        r->kind = CallResult::Kind::float_;
        r->float_value = v;
    }
}

void return_double(double v) {
    if (CallResult* r = next_result()) {
        r->kind = CallResult::Kind::double_;
        r->double_value = v;
    }
}

void return_string(const char* text) {
    if (text != nullptr && !script_memory::string_length(text)) {
        st().note_fault(call_name(st().frame()) + ": return_string of a text outside script memory");
        text = nullptr;
    }
    return_int(static_cast<std::int32_t>(script_ptr<const char>::from(text).address()));
}

// A struct result of another size than the last one: its bytes are taken anew, from those that the caller gave
// back when the frame has none.
[[gnu::noinline]] void resize_struct_result(CallResult& r, const std::byte* bytes, std::int32_t size) {
    if (r.bytes.capacity() == 0) r.bytes = std::move(st().spare_result);
    r.bytes.assign(bytes, bytes + size);
}

// Written in place, into bytes kept from an earlier struct result: returning a struct allocates nothing.
[[gnu::noinline]] void return_struct_settled(const void* data, std::int32_t size) {
    if (size < 0 || (size > 0 && data == nullptr)) [[unlikely]] {
        fault_of_call(st().frame(), "return_struct", " of a bad block");
        size = 0;
    }
    Frame* f = result_frame(true);
    if (f == nullptr) return;
    CallResult& r = f->result;
    r.kind = CallResult::Kind::struct_;
    // A struct of the size of the last one is written over its bytes.
    const auto* bytes = static_cast<const std::byte*>(data);
    if (size > 0 && r.bytes.size() == static_cast<std::size_t>(size)) [[likely]] {
        return copy_struct(r.bytes.data(), bytes, r.bytes.size());
    }
    resize_struct_result(r, bytes, size);
}

// A struct of the size of the last one, set at once; one of 16 bytes, the commonest, in a single move.
void return_struct(const void* data, std::int32_t size) {
    Frame* f = ready_frame();
    if (f == nullptr || data == nullptr) [[unlikely]]
        return return_struct_settled(data, size);
    CallResult& r = f->result;
    if (size == 16 && r.bytes.size() == 16) [[likely]] {
        empty_result(*f, true);
        r.kind = CallResult::Kind::struct_;
        return copy_struct(r.bytes.data(), data, 16);
    }
    if (size <= 0 || r.bytes.size() != static_cast<std::size_t>(size)) [[unlikely]]
        return return_struct_settled(data, size);
    empty_result(*f, true);
    r.kind = CallResult::Kind::struct_;
    copy_struct(r.bytes.data(), data, static_cast<std::size_t>(size));
}

std::int32_t get_return_int() {
    Frame* f = st().frame();
    if (f == nullptr) return 0;
    f->result_read = true;
    return f->result.int_value;
}

char* string_result_buffer() {
    State& s = st();
    if (s.result_buffer == nullptr) {
        s.result_buffer = static_cast<char*>(script_memory::allocate(result_buffer_size));
        if (s.result_buffer == nullptr) {
            s.note_fault("script memory is full");
            return static_cast<char*>(scratch());
        }
    }
    return s.result_buffer;
}

void claim_string_buffer() {
    State& s = st();
    if (s.result_buffer == nullptr) return s.note_fault(call_name(s.frame()) + " claims a string buffer it never took");
    s.claimed_buffers.push_back(s.result_buffer);
    s.result_buffer = nullptr;
}

std::int32_t string_length(const char* text) {
    const auto n = script_memory::string_length(text);
    return n ? static_cast<std::int32_t>(*n) : 0;
}

std::int32_t is_host_string(const char* text) {
    return st().strings.count(reinterpret_cast<std::uintptr_t>(text)) != 0 ? 1 : 0;
}

std::int32_t host_string_flag(const char*) { return 0; }

std::int32_t arg_count() {
    Frame* f = st().frame();
    return f == nullptr ? 0 : static_cast<std::int32_t>(f->slots.size());
}

std::int32_t peek_int() {
    Frame* f = st().frame();
    if (f == nullptr || f->next == 0) {
        st().note_fault(call_name(f) + ": peek_int past the arguments");
        return 0;
    }
    return static_cast<std::int32_t>(f->slots[f->next - 1].word);
}

void restore_args(std::int32_t count) {
    Frame* f = st().frame();
    if (f == nullptr || count < 0 || f->next + static_cast<std::size_t>(count) > f->slots.size()) {
        return st().note_fault(call_name(f) + ": restore_args(" + std::to_string(count) + ") beyond the pops made");
    }
    f->next += static_cast<std::size_t>(count);
}

std::int32_t pointer_element_size() {
    Frame* f = st().frame();
    if (f != nullptr && f->overload->vp_slot >= 0)
        return f->slots[static_cast<std::size_t>(f->overload->vp_slot)].element_size;
    st().note_fault(call_name(f) + ": pointer_element_size without a VP argument");
    return 0;
}

char* pop_string() {
    Slot* s = take("pop_string");
    if (s == nullptr) return static_cast<char*>(scratch());
    char* p = script_ptr<char>::from_address(address_of(*s)).get();
    if (!script_memory::string_length(p)) {
        st().note_fault(call_name(st().frame()) + ": pop_string of a word that is no text in script memory");
        return static_cast<char*>(scratch());
    }
    return p;
}

[[gnu::cold, gnu::noinline]] void* not_a_struct() {
    fault_of_call(st().frame(), "pop_struct", " of an argument that is not a struct");
    return scratch();
}

void* pop_struct() {
    Frame* f = poppable_frame();
    if (f == nullptr) [[unlikely]]
        return refuse_pointer_pop("pop_struct");
    void* bytes = f->slots[--f->next].bytes;
    if (bytes == nullptr) [[unlikely]]
        return not_a_struct();
    return bytes;
}

// A report that the host cannot keep for want of memory is lost: nothing is thrown back into the module that gave
// it, which may be reporting that very want.
void runtime_error(std::int32_t code, const char* name, std::int32_t value_is_string, std::int32_t position,
                   std::intptr_t value) try {
    Report r;
    r.kind = Report::Kind::runtime_error;
    r.code = code;
    r.name = name != nullptr ? name : "";
    r.value_is_string = value_is_string != 0;
    r.position = position;
    r.value = value;
    // The text is read only where it is script memory: a wrong flag must not take the host down.
    if (r.value_is_string && script_memory::string_length(reinterpret_cast<const void*>(value))) {
        r.text = reinterpret_cast<const char*>(value);
    }
    st().report(std::move(r));
} catch (const std::bad_alloc&) {
}

// The same for an engine error.
void engine_error(std::int32_t kind, const char* text) try {
    Report r;
    r.kind = Report::Kind::engine_error;
    r.code = kind;
    r.text = text != nullptr ? text : "";
    st().report(std::move(r));
} catch (const std::bad_alloc&) {
}

std::int32_t find_variable(std::int32_t scope, const char* name) {
    if (name == nullptr) return -1;
    if (scope == static_cast<std::int32_t>(VariableScope::global)) return st().globals.offset_of(name);
    if (scope == static_cast<std::int32_t>(VariableScope::local)) return st().locals.offset_of(name);
    return -1;
}

void run_hooks(std::int32_t kind) {
    if (kind < 1 || kind > 4) return st().note_fault("run_hooks(" + std::to_string(kind) + "): no such hook kind");
    st().run_hooks(static_cast<HookKind>(kind));
}

void exit_program(std::int32_t code) {
    std::fflush(nullptr);
    std::exit(code);
}

const char* program_title() { return st().options.title.c_str(); }

void host_op_20(std::int32_t) {}

// Processes.

ProcessEntry* entry_of(ProcessId id) {
    State& s = st();
    auto it = s.process_index.find(id);
    if (it == s.process_index.end() || !s.processes[it->second].alive) return nullptr;
    return &s.processes[it->second];
}

// Links the live processes of one chain in creation order and gives its head.
template <class Keep, class Link>
ProcessRecord* relink(Keep keep, Link link) {
    ProcessRecord* head = nullptr;
    ProcessRecord* last = nullptr;
    for (ProcessEntry& e : st().processes) {
        if (!e.alive || !keep(e)) continue;
        (last == nullptr ? head : link(*last)) = e.record;
        last = e.record;
    }
    if (last != nullptr) link(*last) = nullptr;
    return head;
}

// A chain's head, linked again when a process was spawned or killed since it was last linked.
template <class Keep, class Link>
ProcessRecord* head_of(State::Chain& chain, Keep keep, Link link) {
    const std::uint64_t now = st().process_changes;
    if (chain.linked_at != now) {
        chain.head = relink(keep, link);
        chain.linked_at = now;
    }
    return chain.head;
}

ProcessRecord* first_process() {
    return head_of(
        st().all_processes, [](const ProcessEntry&) { return true; },
        [](ProcessRecord& r) -> ProcessRecord*& { return r.next; });
}

ProcessRecord* first_of_type(std::int32_t type) {
    return head_of(
        st().type_chains[type], [type](const ProcessEntry& e) { return e.record->type == type; },
        [](ProcessRecord& r) -> ProcessRecord*& { return r.next_of_type; });
}

ProcessRecord* first_of_ctype(std::int32_t ctype) {
    return relink([ctype](const ProcessEntry& e) { return !e.detached && ctype_of(st(), *e.record) == ctype; },
                  [](ProcessRecord& r) -> ProcessRecord*& { return r.next_of_ctype; });
}

ProcessId current_process() { return st().current; }

std::int32_t process_exists(ProcessId id) { return entry_of(id) != nullptr ? 1 : 0; }

// Takes the process out of its ctype chain for the rest of the frame.
ProcessRecord* process_detach(std::uint8_t* locals, std::int32_t) {
    ProcessEntry* e = entry_of(static_cast<ProcessId>(script_ptr<std::uint8_t>::from(locals).address()));
    if (e == nullptr) {
        st().note_fault("process_detach of a block that is no live process");
        return nullptr;
    }
    e->detached = true;
    return e->record->next_of_ctype;
}

// The window table, backed by the display. The window handle is the display itself, for the modules that draw.
void* no_handle() { return nullptr; }
void* window_handle() { return st().display.get(); }
void window_refresh() { st().display->refresh(); }
std::int32_t message_box(const char* text, const char* caption) {
    st().display->message_box(text != nullptr ? text : "", caption != nullptr ? caption : "");
    return 1;
}
void window_show(std::int32_t shown) { st().display->show(shown != 0); }
std::int32_t window_value_1c() { return 0; }

void host_set_fps(std::int32_t fps, std::int32_t max_skipped) {
    st().pacing.fps = std::max(fps, 0);
    st().pacing.max_skipped = std::max(max_skipped, 0);
}

}  // namespace

std::int32_t ctype_of(const State& s, const ProcessRecord& record) {
    if (s.ctype_offset < 0) return 0;
    std::int32_t ctype = 0;
    std::memcpy(&ctype, record.locals + s.ctype_offset, sizeof ctype);
    return ctype;
}

// An exposed or restored window goes to the handler that the options give, else to the graphics module's
// service table when one is published: present again, or restore the mode.
void window_event(State& s, WindowEvent event) {
    if (s.options.on_window_event) return s.options.on_window_event(event);
    const auto* graphics = static_cast<const GraphicsServices*>(s.api.graphics_services);
    if (graphics == nullptr) return;
    if (event == WindowEvent::exposed && graphics->present != nullptr) graphics->present();
    if (event == WindowEvent::restored && graphics->restore_mode != nullptr) (void)graphics->restore_mode();
}

void pump_window_events(State& s) {
    while (const auto event = s.display->next_event()) {
        switch (*event) {
            case display::Event::close:
                return s.api.exit_program(0);
            case display::Event::exposed:
                window_event(s, WindowEvent::exposed);
                break;
            case display::Event::restored:
                window_event(s, WindowEvent::restored);
                break;
            case display::Event::minimised:
                break;
            case display::Event::focus_gained:
            case display::Event::focus_lost:
                feed_focus(s, *event == display::Event::focus_gained);
                break;
        }
    }
    while (const auto event = s.input->next_event()) feed_input(s, *event);
}

void install_operations(State& s) {
    HostApi& a = s.api;
    a.process_table = &s.process_table;
    a.program_title = program_title;
    a.pointer_element_size = pointer_element_size;
    a.restore_args = restore_args;
    a.host_op_20 = host_op_20;
    a.arg_count = arg_count;
    a.pop_word = [] { return word_as<std::uint16_t>("pop_word"); };
    a.pop_int = [] { return word_as<std::int32_t>("pop_int"); };
    a.pop_dword = [] { return word_as<std::uint32_t>("pop_dword"); };
    a.pop_float = [] { return word_as<float>("pop_float"); };
    a.pop_double = [] { return word_as<double>("pop_double"); };
    a.pop_string = pop_string;
    a.pop_struct = pop_struct;
    a.pop_sbyte_ptr = [] { return static_cast<std::int8_t*>(pointer("pop_sbyte_ptr", 1)); };
    a.pop_byte_ptr = [] { return static_cast<std::uint8_t*>(pointer("pop_byte_ptr", 1)); };
    a.pop_sword_ptr = [] { return static_cast<std::int16_t*>(pointer("pop_sword_ptr", 2)); };
    a.pop_word_ptr = [] { return static_cast<std::uint16_t*>(pointer("pop_word_ptr", 2)); };
    a.pop_int_ptr = [] { return static_cast<std::int32_t*>(pointer("pop_int_ptr", 4)); };
    a.pop_dword_ptr = [] { return static_cast<std::uint32_t*>(pointer("pop_dword_ptr", 4)); };
    a.pop_float_ptr = [] { return static_cast<float*>(pointer("pop_float_ptr", 4)); };
    a.pop_double_ptr = [] { return static_cast<double*>(pointer("pop_double_ptr", 8)); };
    a.pop_struct_ptr = [] { return pointer("pop_struct_ptr", 0); };
    a.pop_void_ptr = [] { return pointer("pop_void_ptr", 0); };
    a.peek_int = peek_int;
    a.return_int = return_int;
    a.return_float = return_float;
    a.return_double = return_double;
    a.return_string = return_string;
    a.return_struct = return_struct;
    a.get_return_int = get_return_int;
    a.string_length = string_length;
    a.is_host_string = is_host_string;
    a.string_result_buffer = string_result_buffer;
    a.host_string_flag = host_string_flag;
    a.claim_string_buffer = claim_string_buffer;
    a.run_hooks = run_hooks;
    a.runtime_error = runtime_error;
    a.engine_error = engine_error;
    a.find_variable = find_variable;
    a.exit_program = exit_program;
    a.process_detach = process_detach;
    a.host_system = &s.system;

    ProcessTable& p = s.process_table;
    p.first_of_type = first_of_type;
    p.first_of_ctype = first_of_ctype;
    p.first_process = first_process;
    p.current_process = current_process;
    p.process_exists = process_exists;

    HostSystem& h = s.system;
    const auto desktop = s.display->desktop_size();
    h.desktop_width = desktop ? desktop->first : s.options.desktop_width;
    h.desktop_height = desktop ? desktop->second : s.options.desktop_height;
    h.desktop_depth = s.options.desktop_depth;
    h.fullscreen = &s.fullscreen;
    h.frame_rate = &s.frame_rate;
    h.frame_skipped = &s.frame_skipped;
    h.host_set_fps = host_set_fps;
    install_file_layer(h);
    h.window = &s.window;
    install_input_operations(h);

    HostWindowTable& w = s.window;
    w.instance_handle = no_handle;
    w.window_handle = window_handle;
    w.window_refresh = window_refresh;
    w.message_box = message_box;
    w.window_show = window_show;
    w.window_value_1c = window_value_1c;
}

}  // namespace qzv::host
