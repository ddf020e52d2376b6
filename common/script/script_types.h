// The C++ face of each script type code: how a parameter of that type is popped and how a result is set.
//
// A script function is an ordinary C++ function; its parameter and result types choose the codes of its signature
// ("I", "DW", "S", "T(ivec2)", "IP", ...) and the host operations that move its values.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "qzv/host_api.h"

namespace qzv {

// The module's host API table, from registration on. One per module.
extern HostApi* host_api;

struct Dword {  // DW: an unsigned 32-bit word
    std::uint32_t value;
};
struct Word {  // W: an unsigned 16-bit word
    std::uint16_t value;
};
struct Unused {};  // V: a word that the function does not read

// S as a parameter: the host's string, valid for the call.
struct String {
    const char* text;
};

// SP: a string buffer of the host's that the function writes into.
struct StringBuffer {
    char* data;
};

// I that carries a text: the word is the address of the host's string, taken with pop_string.
struct TextWord {
    const char* text;
};

// S or V taken as the argument's raw word with pop_int: a character code, or the address of a text that the
// function checks for itself.
struct StringWord {
    std::int32_t word;
};
struct AnyWord {
    std::int32_t word;
};

// S that the function only looks at: the argument's word, peeked and left in place for a script function that
// this one calls.
struct PeekedText {
    std::int32_t word;
};

// I=value: an int that the host supplies when the game program leaves it out.
template <std::int32_t Default>
struct IntOr {
    std::int32_t value;
};

// S as a result: copied into the host's string result buffer, or no text at all (the int 0).
struct Text {
    std::string value;
    bool present = true;
    static Text none() { return {{}, false}; }
};

// The longest text that a string result carries: the host's buffer holds at least 257 bytes.
inline constexpr std::size_t text_result_limit = 256;

// Names the script type of a struct passed by value (T) or by pointer (TP). Specialise with
// `static constexpr std::string_view name = "...";` for a trivially copyable C++ struct of the same layout.
template <class T>
struct ScriptStruct;

template <class T>
concept script_struct = requires {
    ScriptStruct<T>::name;
};

template <class T>
struct ScriptType;

template <>
struct ScriptType<std::int32_t> {
    static constexpr std::string_view code = "I";
    static std::int32_t pop() { return host_api->pop_int(); }
    static void set(std::int32_t v) { host_api->return_int(v); }
};
template <>
struct ScriptType<Dword> {
    static constexpr std::string_view code = "DW";
    static Dword pop() { return {host_api->pop_dword()}; }
    static void set(Dword v) { host_api->return_int(static_cast<std::int32_t>(v.value)); }
};
template <>
struct ScriptType<Word> {
    static constexpr std::string_view code = "W";
    static Word pop() { return {host_api->pop_word()}; }
    static void set(Word v) { host_api->return_int(v.value); }
};
template <>
struct ScriptType<float> {
    static constexpr std::string_view code = "F";
    static float pop() { return host_api->pop_float(); }
    static void set(float v) { host_api->return_float(v); }
};
template <>
struct ScriptType<double> {
    static constexpr std::string_view code = "D";
    static double pop() { return host_api->pop_double(); }
    static void set(double v) { host_api->return_double(v); }
};
template <>
struct ScriptType<Unused> {
    static constexpr std::string_view code = "V";
    static Unused pop() {
        host_api->pop_int();
        return {};
    }
};
template <>
struct ScriptType<String> {
    static constexpr std::string_view code = "S";
    static String pop() { return {host_api->pop_string()}; }
};
template <>
struct ScriptType<StringBuffer> {
    static constexpr std::string_view code = "SP";
    static StringBuffer pop() { return {host_api->pop_string()}; }
};
template <>
struct ScriptType<TextWord> {
    static constexpr std::string_view code = "I";
    static TextWord pop() { return {host_api->pop_string()}; }
};
template <>
struct ScriptType<StringWord> {
    static constexpr std::string_view code = "S";
    static StringWord pop() { return {host_api->pop_int()}; }
};
template <>
struct ScriptType<AnyWord> {
    static constexpr std::string_view code = "V";
    static AnyWord pop() { return {host_api->pop_int()}; }
};
template <>
struct ScriptType<PeekedText> {
    static constexpr std::string_view code = "S";
    static PeekedText pop() { return {host_api->peek_int()}; }
};
template <std::int32_t Default>
struct ScriptType<IntOr<Default>> {
    static std::string code_text() { return "I=" + std::to_string(Default); }
    static IntOr<Default> pop() { return {host_api->pop_int()}; }
};
template <>
struct ScriptType<Text> {
    static constexpr std::string_view code = "S";
    static void set(const Text& text) {
        if (!text.present) return host_api->return_int(0);
        char* buffer = host_api->string_result_buffer();
        const std::size_t n = text.value.size() < text_result_limit ? text.value.size() : text_result_limit;
        std::memcpy(buffer, text.value.data(), n);
        buffer[n] = 0;
        host_api->claim_string_buffer();
        host_api->return_string(buffer);
    }
};

// Pointers to script values: the host's own memory, written in place.
template <char... Code>
struct PointerCode {
    static constexpr char text[] = {Code..., 0};
    static constexpr std::string_view code{text};
};
template <>
struct ScriptType<std::int8_t*> : PointerCode<'S', 'B', 'P'> {
    static std::int8_t* pop() { return host_api->pop_sbyte_ptr(); }
};
template <>
struct ScriptType<std::uint8_t*> : PointerCode<'B', 'P'> {
    static std::uint8_t* pop() { return host_api->pop_byte_ptr(); }
};
template <>
struct ScriptType<std::int16_t*> : PointerCode<'S', 'W', 'P'> {
    static std::int16_t* pop() { return host_api->pop_sword_ptr(); }
};
template <>
struct ScriptType<std::uint16_t*> : PointerCode<'W', 'P'> {
    static std::uint16_t* pop() { return host_api->pop_word_ptr(); }
};
template <>
struct ScriptType<std::int32_t*> : PointerCode<'I', 'P'> {
    static std::int32_t* pop() { return host_api->pop_int_ptr(); }
};
template <>
struct ScriptType<std::uint32_t*> : PointerCode<'D', 'W', 'P'> {
    static std::uint32_t* pop() { return host_api->pop_dword_ptr(); }
};
template <>
struct ScriptType<float*> : PointerCode<'F', 'P'> {
    static float* pop() { return host_api->pop_float_ptr(); }
};
template <>
struct ScriptType<double*> : PointerCode<'D', 'P'> {
    static double* pop() { return host_api->pop_double_ptr(); }
};

// VP: a buffer, with the size of the script's elements as the host describes them, asked once every argument has
// been popped. A Buffer is any buffer; an IntBuffer one that the function writes as 32-bit words, popped with
// pop_int_ptr.
template <class T>
struct ElementBuffer {
    static_assert(std::is_void_v<T> || std::is_same_v<T, std::int32_t>);
    T* data;
    std::int32_t element_size;
};
using Buffer = ElementBuffer<void>;
using IntBuffer = ElementBuffer<std::int32_t>;
template <class T>
struct ScriptType<ElementBuffer<T>> {
    static constexpr std::string_view code = "VP";
    static ElementBuffer<T> pop() {
        if constexpr (std::is_void_v<T>) {
            return {host_api->pop_void_ptr(), 0};
        } else {
            return {host_api->pop_int_ptr(), 0};
        }
    }
    static void complete(ElementBuffer<T>& b) { b.element_size = host_api->pointer_element_size(); }
};

// VP that the function takes as a pointer of one type, whatever the variable is.
struct BytePointer {
    std::uint8_t* data;
};
struct IntPointer {
    std::int32_t* data;
};
template <>
struct ScriptType<BytePointer> {
    static constexpr std::string_view code = "VP";
    static BytePointer pop() { return {host_api->pop_byte_ptr()}; }
};
template <>
struct ScriptType<IntPointer> {
    static constexpr std::string_view code = "VP";
    static IntPointer pop() { return {host_api->pop_int_ptr()}; }
};

// T(name): a struct by value, copied out of the host's bytes at once. Script structs may be only 4-aligned.
template <script_struct T>
struct ScriptType<T> {
    static std::string code_text() { return "T(" + std::string(ScriptStruct<T>::name) + ")"; }
    static T pop() {
        T v;
        std::memcpy(&v, host_api->pop_struct(), sizeof v);
        return v;
    }
    static void set(const T& v) { host_api->return_struct(&v, static_cast<std::int32_t>(sizeof v)); }
};

// TP(name): a struct in the host's memory, or null.
template <script_struct T>
struct ScriptType<T*> {
    static std::string code_text() { return "TP(" + std::string(ScriptStruct<T>::name) + ")"; }
    static T* pop() { return static_cast<T*>(host_api->pop_struct_ptr()); }
};

// TP(name) used by copy: a script variable's address, or null. Its bytes are copied in and out, never used in
// place, since script structs may be only 4-aligned.
template <script_struct T>
struct StructRef {
    void* address = nullptr;

    bool null() const { return address == nullptr; }
    T load() const {
        T v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    void store(const T& v) const { std::memcpy(address, &v, sizeof v); }
};
template <script_struct T>
struct ScriptType<StructRef<T>> {
    static std::string code_text() { return "TP(" + std::string(ScriptStruct<T>::name) + ")"; }
    static StructRef<T> pop() { return {host_api->pop_struct_ptr()}; }
};

template <class T>
std::string code_of() {
    if constexpr (requires { ScriptType<T>::code; }) {
        return std::string(ScriptType<T>::code);
    } else {
        return ScriptType<T>::code_text();
    }
}

}  // namespace qzv
