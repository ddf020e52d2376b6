// The write family: texts written at a place of the screen, showing a character, a string or a script variable,
// and following it when asked. Each returns the text's id.
#pragma once

#include <cstdint>

#include "common/script/binding.h"
#include "texts.h"

namespace qzv::text2d_legacy {

Result<std::int32_t> write_string(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                  StringWord value);
Result<std::int32_t> write_string_following(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                            StringWord value, std::int32_t follow);

// How a form of write reads its variable: now as the type `now`, and as `followed` once it follows it.
struct NumberForm {
    ValueType now;
    ValueType followed;
    bool is_unsigned;
};

// A number of a script variable, followed when `follow` is not 0; floating point with `decimals` digits after the
// point (0: six).
Result<std::int32_t> write_value(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                 const NumberForm& form, const void* variable, std::int32_t follow,
                                 std::int32_t decimals);

template <class Pointer>
constexpr NumberForm form_of = {};
template <>
inline constexpr NumberForm form_of<std::int8_t*> = {ValueType::byte, ValueType::byte, false};
template <>
inline constexpr NumberForm form_of<std::uint8_t*> = {ValueType::byte, ValueType::byte, true};
template <>
inline constexpr NumberForm form_of<std::int16_t*> = {ValueType::word, ValueType::word, false};
template <>
inline constexpr NumberForm form_of<std::uint16_t*> = {ValueType::word, ValueType::word, true};
template <>
inline constexpr NumberForm form_of<std::int32_t*> = {ValueType::dword, ValueType::dword, false};
template <>
inline constexpr NumberForm form_of<IntPointer> = {ValueType::dword, ValueType::dword, false};
template <>
inline constexpr NumberForm form_of<std::uint32_t*> = {ValueType::dword, ValueType::dword, true};
// A byte now, and 32 bits once followed.
template <>
inline constexpr NumberForm form_of<BytePointer> = {ValueType::byte, ValueType::dword, true};
template <>
inline constexpr NumberForm form_of<float*> = {ValueType::single, ValueType::single, false};
template <>
inline constexpr NumberForm form_of<double*> = {ValueType::double_, ValueType::double_, false};

template <class T>
const void* variable_of(T* pointer) {
    return pointer;
}
inline const void* variable_of(BytePointer pointer) { return pointer.data; }
inline const void* variable_of(IntPointer pointer) { return pointer.data; }

// The script functions of the number forms, by the type of their variable.
template <class Pointer>
Result<std::int32_t> write_number(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                  Pointer value) {
    return write_value(font, x, y, anchor, form_of<Pointer>, variable_of(value), 1, 0);
}
template <class Pointer>
Result<std::int32_t> write_number_following(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                            Pointer value, std::int32_t follow) {
    return write_value(font, x, y, anchor, form_of<Pointer>, variable_of(value), follow, 0);
}
template <class Pointer>
Result<std::int32_t> write_number_decimals(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t anchor,
                                           Pointer value, std::int32_t follow, std::int32_t decimals) {
    return write_value(font, x, y, anchor, form_of<Pointer>, variable_of(value), follow, decimals);
}

std::int32_t writer_get_behaviour();
Result<std::int32_t> writer_set_behaviour(std::int32_t behaviour);

}  // namespace qzv::text2d_legacy
