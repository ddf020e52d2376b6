/*
 * Brings a script variable's value into text in two steps: read_value copies its bytes into a
 * 64-bit pattern, and format_value takes them out again and prints them. The pattern does not
 * record its type, so both steps must be given the same one.
 */
#include "followed_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/script_memory/script_memory.h"

namespace qzv::text2d_legacy {
namespace {

// Stands in for a negative count of decimals as well as for 0.
constexpr std::int32_t default_decimals = 6;
// The longest fixed-point text: a sign, the 309 digits of the largest double, the point and 128 decimals.
constexpr std::size_t longest_number = 1 + 309 + 1 + 128;

// A type not named here counts as four bytes, single among them.
std::size_t size_of(ValueType type) {
    switch (type) {
        case ValueType::byte:
            return 1;
        case ValueType::word:
            return 2;
        case ValueType::double_:
            return 8;
        default:
            return 4;
    }
}

// Copies from the start of the pattern, where read_value put the bytes. The byte 0xff comes out as
// 255 for std::uint8_t and as -1 for std::int8_t.
template <class T>
T as(std::uint64_t bits) {
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The integer of the type's width, sign-extended unless it is unsigned.
std::int64_t integer_of(ValueType type, bool is_unsigned, std::uint64_t bits) {
    switch (type) {
        case ValueType::byte:
            return is_unsigned ? std::int64_t{as<std::uint8_t>(bits)} : std::int64_t{as<std::int8_t>(bits)};
        case ValueType::word:
            return is_unsigned ? std::int64_t{as<std::uint16_t>(bits)} : std::int64_t{as<std::int16_t>(bits)};
        default:
            return is_unsigned ? std::int64_t{as<std::uint32_t>(bits)} : std::int64_t{as<std::int32_t>(bits)};
    }
}

}  // namespace

std::optional<std::uint64_t> read_value(ValueType type, const void* pointer) {
    const std::size_t size = size_of(type);
    // Must come before the copy, which would otherwise read memory that the script may have given
    // up.
    if (!script_memory::owns(pointer, size)) return std::nullopt;
    std::uint64_t bits = 0;
    std::memcpy(&bits, pointer, size);
    return bits;
}

bool format_value(ValueType type, bool is_unsigned, std::uint64_t bits, std::int32_t decimals, std::string& text) {
    std::array<char, longest_number + 1> buffer{};
    std::size_t length = 0;
    if (type == ValueType::single || type == ValueType::double_) {
        const double v = type == ValueType::single ? double{as<float>(bits)} : as<double>(bits);
        const int n =
            std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals > 0 ? decimals : default_decimals, v);
        // snprintf returns the length that the full text needs, not what it wrote: 1.5 with 600
        // decimals gives 602, of which the buffer holds the first 439 characters.
        length = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), longest_number);
    } else {
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), integer_of(type, is_unsigned, bits));
        length = static_cast<std::size_t>(r.ptr - buffer.data());
    }
    return store_text(text, std::string_view(buffer.data(), length));
}

}  // namespace qzv::text2d_legacy
