// The keys that each of the module's key codes names.
//
// A code names one key of the device's key block, or two for the keys that the keyboard has twice (Enter and the
// keypad's Enter, the arrows and their keypad twins, either shift ...); either one down makes the code read as
// down. The code numbers are the module's own, which are the set-1 scan codes for the main block.
#pragma once

#include <array>
#include <cstdint>

namespace qzv::input_legacy {

struct KeyPair {
    std::uint8_t key = 0;     // 0: no key
    std::uint8_t second = 0;  // 0: no second key
};

inline constexpr int first_key_code = 1;
inline constexpr int last_key_code = 255;

namespace key_table_detail {

struct Entry {
    std::uint8_t code;
    KeyPair keys;
};

// Codes that name another key than their own number, or two keys. The extended keys sit 128 above their twins.
inline constexpr Entry moved[] = {
    {28, {28, 156}},    // Enter, keypad Enter
    {29, {29, 157}},    // control, either side
    {53, {181, 53}},    // keypad divide, slash
    {56, {56, 184}},    // alt, either side
    {71, {199, 71}},    // home, keypad 7
    {72, {200, 72}},    // up, keypad 8
    {73, {201, 73}},    // page up, keypad 9
    {75, {203, 75}},    // left, keypad 4
    {77, {205, 77}},    // right, keypad 6
    {79, {207, 79}},    // end, keypad 1
    {80, {208, 80}},    // down, keypad 2
    {81, {209, 81}},    // page down, keypad 3
    {82, {210, 82}},    // insert, keypad 0
    {83, {211, 83}},    // delete, keypad decimal point
    {157, {157, 0}},    // right control alone
    {184, {184, 0}},    // right alt alone
    {190, {42, 54}},    // shift, either side
    {192, {29, 0}},     // left control alone
    {193, {56, 0}},     // left alt alone
    {197, {197, 0}},    // pause
    {218, {219, 220}},  // system key, either side
    {219, {219, 0}},   {220, {220, 0}},
};

constexpr std::array<KeyPair, 256> build() {
    std::array<KeyPair, 256> table{};
    // The main block, the keypad and the function keys name their own number: 55 is the keypad's asterisk, which
    // the print screen code reads too, and 74, 76 and 78 the keypad's minus, 5 and plus. 84, 85 and the codes
    // above 88 that are not moved name no key.
    for (int code = 1; code <= 88; ++code) {
        if (code == 84 || code == 85) continue;
        table[code] = {static_cast<std::uint8_t>(code), 0};
    }
    for (const Entry& e : moved) table[e.code] = e.keys;
    return table;
}

}  // namespace key_table_detail

// By code: the key or keys that it names. Codes 0 and 256 and up are not key codes.
inline constexpr std::array<KeyPair, 256> key_table = key_table_detail::build();

}  // namespace qzv::input_legacy
