// Function signatures: "fpg_load(S,S)", "clamp(T(vec2),F)", "mode_set(I,I=0)", and return codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qzv::host {

struct Parameter {
    std::string code;                          // "I", "T(vec2)", "TP(render_entity)", ...
    std::optional<std::string> default_value;  // the text after '=', for a number code
};

struct Signature {
    std::string name;
    std::vector<Parameter> parameters;
};

// Throws Error naming the signature and what is wrong with it.
Signature parse_signature(std::string_view text);
void check_return_code(std::string_view code);

// The word that a parameter's default passes: the bits of a float or a double, else the number in 32 bits.
std::uint64_t default_word(const Parameter& p);

// The struct type named by a T(...) or TP(...) code, or empty.
std::string_view struct_type_of(std::string_view code);

}  // namespace qzv::host
