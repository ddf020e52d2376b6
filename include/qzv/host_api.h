// The host API table: everything a module may ask of the host, and the slots where modules publish their tables.
//
// A module receives the table from RegistrationTable::get_host_api and keeps it for its whole life. Operations are
// plain C calls; the pops, results and string buffer belong to the script call that is running and may be used
// only inside it (or inside a native function that the module calls from it).
#pragma once

#include <cstdint>

#include "qzv/process.h"
#include "qzv/slots.h"

namespace qzv {

struct HostSystem;

enum class VariableScope : std::int32_t { global = 0, local = 1 };

struct HostApi {
    // Script globals: find_variable(global, name) is an offset from here. Script memory, never moves.
    std::uint8_t* global_memory_base;
    SlotPadding<2> reserved_04;
    ProcessTable* process_table;
    const char* (*program_title)();
    // The element size in bytes of the call's VP argument, whichever pop took it.
    std::int32_t (*pointer_element_size)();
    SlotPadding<1> reserved_18;
    void (*restore_args)(std::int32_t count);  // puts the last `count` popped arguments back
    void (*host_op_20)(std::int32_t value);
    std::int32_t (*arg_count)();
    SlotPadding<3> reserved_28;

    // Pops take the next argument, last parameter first. Any pop accepts any argument word.
    std::uint16_t (*pop_word)();
    std::int32_t (*pop_int)();
    std::uint32_t (*pop_dword)();
    float (*pop_float)();
    double (*pop_double)();
    char* (*pop_string)();  // the host's string; a buffer that the function may write into for SP
    void* (*pop_struct)();  // the struct's bytes, valid until the call ends
    SlotPadding<1> reserved_50;
    std::int8_t* (*pop_sbyte_ptr)();
    std::uint8_t* (*pop_byte_ptr)();
    std::int16_t* (*pop_sword_ptr)();
    std::uint16_t* (*pop_word_ptr)();
    std::int32_t* (*pop_int_ptr)();
    std::uint32_t* (*pop_dword_ptr)();
    float* (*pop_float_ptr)();
    double* (*pop_double_ptr)();
    void* (*pop_struct_ptr)();  // may be NULL
    SlotPadding<1> reserved_78;
    void* (*pop_void_ptr)();
    SlotPadding<4> reserved_80;
    std::int32_t (*peek_int)();  // the next argument's word, left in place
    SlotPadding<15> reserved_94;

    // Exactly one result per call. A string result is the string result buffer, claimed once, then passed to
    // return_string or to return_int as its script address; return_int(0) means no text.
    void (*return_int)(std::int32_t value);
    void (*return_float)(float value);
    void (*return_double)(double value);
    void (*return_string)(const char* text);
    void (*return_struct)(const void* data, std::int32_t size);
    std::int32_t (*get_return_int)();  // the int result of a native function that this module called itself
    SlotPadding<4> reserved_e8;
    std::int32_t (*string_length)(const char* text);
    std::int32_t (*is_host_string)(const char* text);
    char* (*string_result_buffer)();  // at least 257 bytes
    std::int32_t (*host_string_flag)(const char* text);
    void (*claim_string_buffer)();
    SlotPadding<1> reserved_10c;

    void (*run_hooks)(std::int32_t kind);  // a HookKind, in every module
    // A script error: the native then returns INT_MIN. `value` is a number, or a string when value_is_string is 1.
    void (*runtime_error)(std::int32_t code, const char* name, std::int32_t value_is_string, std::int32_t position,
                          std::intptr_t value);
    SlotPadding<1> reserved_118;
    void (*engine_error)(std::int32_t kind, const char* text);  // a fault of the module's own; the caller goes on
    std::int32_t (*find_variable)(std::int32_t scope, const char* name);  // a byte offset, or -1
    SlotPadding<4> reserved_124;
    void (*exit_program)(std::int32_t code);  // does not return
    // Hands a process back to the host; returns the record that followed it in its ctype chain.
    ProcessRecord* (*process_detach)(std::uint8_t* locals, std::int32_t how);

    HostSystem* host_system;
    void* graphics_services;  // published by the graphics module at init
    void* input_services;     // published by the input module
    void* sound_services;     // published by the sound module, withdrawn at its shutdown
};
QZV_PIN(HostApi, process_table, 0x0c);
QZV_PIN(HostApi, program_title, 0x10);
QZV_PIN(HostApi, pointer_element_size, 0x14);
QZV_PIN(HostApi, restore_args, 0x1c);
QZV_PIN(HostApi, host_op_20, 0x20);
QZV_PIN(HostApi, arg_count, 0x24);
QZV_PIN(HostApi, pop_word, 0x34);
QZV_PIN(HostApi, pop_int, 0x38);
QZV_PIN(HostApi, pop_dword, 0x3c);
QZV_PIN(HostApi, pop_float, 0x40);
QZV_PIN(HostApi, pop_double, 0x44);
QZV_PIN(HostApi, pop_string, 0x48);
QZV_PIN(HostApi, pop_struct, 0x4c);
QZV_PIN(HostApi, pop_sbyte_ptr, 0x54);
QZV_PIN(HostApi, pop_byte_ptr, 0x58);
QZV_PIN(HostApi, pop_sword_ptr, 0x5c);
QZV_PIN(HostApi, pop_word_ptr, 0x60);
QZV_PIN(HostApi, pop_int_ptr, 0x64);
QZV_PIN(HostApi, pop_dword_ptr, 0x68);
QZV_PIN(HostApi, pop_float_ptr, 0x6c);
QZV_PIN(HostApi, pop_double_ptr, 0x70);
QZV_PIN(HostApi, pop_struct_ptr, 0x74);
QZV_PIN(HostApi, pop_void_ptr, 0x7c);
QZV_PIN(HostApi, peek_int, 0x90);
QZV_PIN(HostApi, return_int, 0xd0);
QZV_PIN(HostApi, return_float, 0xd4);
QZV_PIN(HostApi, return_double, 0xd8);
QZV_PIN(HostApi, return_string, 0xdc);
QZV_PIN(HostApi, return_struct, 0xe0);
QZV_PIN(HostApi, get_return_int, 0xe4);
QZV_PIN(HostApi, string_length, 0xf8);
QZV_PIN(HostApi, is_host_string, 0xfc);
QZV_PIN(HostApi, string_result_buffer, 0x100);
QZV_PIN(HostApi, host_string_flag, 0x104);
QZV_PIN(HostApi, claim_string_buffer, 0x108);
QZV_PIN(HostApi, run_hooks, 0x110);
QZV_PIN(HostApi, runtime_error, 0x114);
QZV_PIN(HostApi, engine_error, 0x11c);
QZV_PIN(HostApi, find_variable, 0x120);
QZV_PIN(HostApi, exit_program, 0x134);
QZV_PIN(HostApi, process_detach, 0x138);
QZV_PIN(HostApi, host_system, 0x13c);
QZV_PIN(HostApi, graphics_services, 0x140);
QZV_PIN(HostApi, input_services, 0x144);
QZV_PIN(HostApi, sound_services, 0x148);

}  // namespace qzv
