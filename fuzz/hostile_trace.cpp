/*
 * Prints calls and other steps as single lines on the standard error stream. The environment is
 * read once, before the first trace, so both trace functions return at once when tracing is off
 * and format nothing.
 */
#include "hostile_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qzv::fuzz {
namespace {

const bool tracing = std::getenv("QZV_HOSTILE_TRACE") != nullptr;

// Copies the first bytes of the word, so a float comes from its low half on a little-endian
// machine.
template <class T>
T bits_as(std::uint64_t word) {
    T v{};
    std::memcpy(&v, &word, sizeof v);
    return v;
}

// An argument as a test would write it: a number, a text, or a struct or pointer by its code.
std::string described(const host::Argument& a) {
    if (a.text) return "\"" + *a.text + "\"";
    const std::string_view code = a.code_view();
    if (code.starts_with("T(")) return std::string(code) + "{" + std::to_string(a.bytes_view().size()) + " bytes}";
    if (code == "F") return std::to_string(bits_as<float>(a.word));
    if (code == "D") return std::to_string(bits_as<double>(a.word));
    // The cast keeps the low 32 bits as a signed value: 0xFFFFFFFF prints as -1.
    if (code == "I" || code == "V") return std::to_string(static_cast<std::int32_t>(a.word));
    return std::string(code) + " at " + std::to_string(a.word);
}

std::string described(const host::CallResult& r) {
    using Kind = host::CallResult::Kind;
    if (r.text) return "\"" + *r.text + "\"";
    switch (r.kind) {
        case Kind::int_:
            return std::to_string(r.int_value);
        case Kind::float_:
            return std::to_string(r.float_value);
        case Kind::double_:
            return std::to_string(r.double_value);
        default:
            return std::to_string(r.bytes.size()) + " bytes";
    }
}

}  // namespace

// The signature is cut at its first parenthesis and the values take the place of the codes: f with
// 1 and 2, returning 3, prints f(1, 2) -> 3.
void trace(const std::string& signature, const std::vector<host::Argument>& args, const host::CallResult& result) {
    if (!tracing) return;
    std::string line = signature.substr(0, signature.find('(')) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i == 0 ? "" : ", ") + described(args[i]);
    line += ") -> " + described(result);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void trace(const std::string& what) {
    if (tracing) std::fprintf(stderr, "-- %s\n", what.c_str());
}

// Copied rather than dereferenced, so the address needs four readable bytes but no alignment.
std::string word_at(const std::uint8_t* at) {
    std::int32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return std::to_string(v);
}

}  // namespace qzv::fuzz
