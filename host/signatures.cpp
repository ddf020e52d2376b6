/*
 * Turns signature texts such as "mode_set(I,I=0)" into a name and a list of parameter codes with
 * optional defaults, and throws Error for text that breaks the grammar. parse_signature cuts the
 * list into items and passes each through valid_code, which falls back on struct_type_of for codes
 * that carry a type name. Defaults are checked by is_default while parsing, so default_word
 * converts them later without checking again. The functions keep no state between calls.
 */
#include "signatures.h"

#include <array>
#include <bit>
#include <cstdlib>

#include "qzv_host/host.h"

namespace qzv::host {
namespace {

// T and TP are absent because they count only with a type name in parentheses, which
// struct_type_of checks.
constexpr std::array<std::string_view, 17> plain_codes = {"I",   "DW", "W",  "F",   "D",  "S",  "V",  "SBP", "BP",
                                                          "SWP", "WP", "IP", "DWP", "FP", "DP", "SP", "VP"};
constexpr std::array<std::string_view, 5> number_codes = {"I", "DW", "W", "F", "D"};
constexpr std::array<std::string_view, 6> result_codes = {"I", "DW", "W", "F", "D", "S"};

template <std::size_t N>
bool one_of(std::string_view code, const std::array<std::string_view, N>& set) {
    for (std::string_view c : set) {
        // An empty code matches nothing, even if a set were declared longer than its list and so
        // held empty entries.
        if (!c.empty() && c == code) return true;
    }
    return false;
}

bool is_name(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// A default: decimal digits with an optional minus sign for the word codes, in 32 bits; for F and D also a
// fraction ("0.5") and an `f` suffix.
bool is_default(std::string_view code, std::string_view s) {
    const bool real = code == "F" || code == "D";
    if (real && s.ends_with('f')) s.remove_suffix(1);
    std::size_t i = s.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digits) return false;
    if (real && i < s.size() && s[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == fraction) return false;
    }
    if (i != s.size()) return false;
    if (real) return true;
    // Ten digits at most keep strtoll far from overflow. Leading zeros count too, so 00000000001
    // is refused.
    if (s.size() - digits > 10) return false;
    const long long v = std::strtoll(std::string(s).c_str(), nullptr, 10);
    // The range joins signed and unsigned 32-bit values: -1 and 4294967295 both pass, and
    // default_word gives the same word for them.
    return v >= -2147483648LL && v <= 4294967295LL;
}

bool valid_code(std::string_view code) {
    if (one_of(code, plain_codes)) return true;
    return !struct_type_of(code).empty();
}

}  // namespace

// The result is a view into `code`, so it lives no longer than that text. For "T(vec2)" the
// parenthesis is at 1 and the size is 7, so the name is the 4 characters from index 2.
std::string_view struct_type_of(std::string_view code) {
    const std::size_t open = code.find('(');
    if (open == std::string_view::npos || code.back() != ')') return {};
    const std::string_view head = code.substr(0, open);
    if (head != "T" && head != "TP") return {};
    const std::string_view name = code.substr(open + 1, code.size() - open - 2);
    return is_name(name) ? name : std::string_view{};
}

Signature parse_signature(std::string_view text) {
    auto fail = [&](const std::string& what) -> Error {
        return Error("bad signature \"" + std::string(text) + "\": " + what);
    };
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.empty() || text.back() != ')') throw fail("expected name(codes)");
    Signature s{std::string(text.substr(0, open)), {}};
    if (!is_name(s.name)) throw fail("the name is not a word");
    std::string_view rest = text.substr(open + 1, text.size() - open - 2);
    bool seen_default = false;
    while (!rest.empty()) {
        // A code ends at the first comma outside parentheses.
        std::size_t end = 0;
        int depth = 0;
        // The depth keeps a comma inside parentheses from ending an item. An unclosed parenthesis
        // swallows the rest of the list, which valid_code then refuses.
        while (end < rest.size() && (depth > 0 || rest[end] != ',')) {
            depth += rest[end] == '(' ? 1 : rest[end] == ')' ? -1 : 0;
            ++end;
        }
        std::string_view item = rest.substr(0, end);
        Parameter p;
        if (const std::size_t eq = item.find('='); eq != std::string_view::npos) {
            p.default_value = std::string(item.substr(eq + 1));
            item = item.substr(0, eq);
            if (!one_of(item, number_codes) || !is_default(item, *p.default_value)) {
                throw fail("bad default \"" + *p.default_value + "\" for " + std::string(item));
            }
            seen_default = true;
        } else if (seen_default) {
            throw fail("a parameter without a default follows one with a default");
        }
        if (!valid_code(item)) throw fail("unknown parameter code \"" + std::string(item) + "\"");
        p.code = std::string(item);
        s.parameters.push_back(std::move(p));
        if (end == rest.size()) break;
        rest = rest.substr(end + 1);
        // Without this check "f(I,)" would pass as "f(I)", since the loop ends on an empty rest.
        if (rest.empty()) throw fail("a comma ends the list");
    }
    return s;
}

// The parameter must have a default, since the optional is read unchecked. For I, "-1" gives
// 4294967295: the cast to 32 bits leaves the upper half of the word zero.
std::uint64_t default_word(const Parameter& p) {
    const std::string& text = *p.default_value;
    if (p.code == "F") return std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr));
    if (p.code == "D") return std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr));
    return static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

void check_return_code(std::string_view code) {
    if (one_of(code, result_codes)) return;
    // The prefix "T(" lets a struct through but keeps out TP(...), which struct_type_of alone
    // would accept.
    if (code.starts_with("T(") && !struct_type_of(code).empty()) return;
    throw Error("bad return code \"" + std::string(code) + "\"");
}

}  // namespace qzv::host
