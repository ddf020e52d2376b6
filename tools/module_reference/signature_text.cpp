#include "signature_text.h"

#include "signatures.h"

namespace qzv::reference {
namespace {

// The codes that name no script type, with their words. A pointer code is the address of a value in the game
// program's memory; `any` is a word that the function takes whatever the program passes.
struct CodeWord {
    std::string_view code, word;
};
constexpr CodeWord words[] = {
    {"I", "int"},       {"DW", "dword"},    {"W", "word"},      {"F", "float"},     {"D", "double"},  {"S", "string"},
    {"V", "any"},       {"SBP", "sbyte *"}, {"BP", "byte *"},   {"SWP", "sword *"}, {"WP", "word *"}, {"IP", "int *"},
    {"DWP", "dword *"}, {"FP", "float *"},  {"DP", "double *"}, {"SP", "string *"}, {"VP", "void *"}};

}  // namespace

std::string type_word(std::string_view code) {
    for (const CodeWord& w : words) {
        if (w.code == code) return std::string(w.word);
    }
    const std::string type(host::struct_type_of(code));
    return code.starts_with("TP(") ? type + " *" : type;
}

std::string call_text(const host::FunctionInfo& function) {
    const host::Signature signature = host::parse_signature(function.signature);
    std::string text = signature.name + "(";
    for (std::size_t i = 0; i < signature.parameters.size(); ++i) {
        const host::Parameter& p = signature.parameters[i];
        if (i != 0) text += ", ";
        text += type_word(p.code);
        if (p.default_value) text += " = " + *p.default_value;
    }
    return text + ")";
}

}  // namespace qzv::reference
