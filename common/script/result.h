// What a script function gives back: a value, a script error, or a silent refusal.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "error_codes.h"

namespace qzv {

// Reported through runtime_error under the function's name; the call's int result is then INT_MIN.
struct ScriptError {
    ErrorCode code;
    std::int32_t position;  // 1-based argument position
    std::intptr_t value;
    bool value_is_string = false;

    constexpr ScriptError(ErrorCode c, std::int32_t pos, std::int32_t number) : code(c), position(pos), value(number) {}
    ScriptError(ErrorCode c, std::int32_t pos, const char* text)
        : code(c), position(pos), value(reinterpret_cast<std::intptr_t>(text)), value_is_string(true) {}
};

// A refusal without a report: the call's int result is INT_MIN.
struct Refused {};
inline constexpr Refused refused{};

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor): results read as values
    Result(ScriptError error) : state_(error) {}   // NOLINT(google-explicit-constructor)
    Result(Refused) : state_(Refused{}) {}         // NOLINT(google-explicit-constructor)
    // Reported like any error, but the call still gives `value`: a struct result cannot be INT_MIN.
    Result(ScriptError error, T value) : state_(error), fallback_(std::move(value)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const ScriptError* error() const { return std::get_if<ScriptError>(&state_); }
    const std::optional<T>& fallback() const { return fallback_; }

private:
    std::variant<T, ScriptError, Refused> state_;
    std::optional<T> fallback_;
};

}  // namespace qzv
