#include "declarations.h"

#include <cstring>
#include <utility>

#include "qzv_host/host.h"

namespace qzv::host {
namespace {

struct Token {
    enum class Kind { word, number, punctuation, end };
    Kind kind = Kind::end;
    std::string_view text;
    std::size_t column = 0;
};

bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::int32_t scalar_size(Scalar s) { return s == Scalar::double_ ? 8 : 4; }

std::optional<Scalar> scalar_word(std::string_view w) {
    if (w == "int") return Scalar::int_;
    if (w == "dword") return Scalar::dword;
    if (w == "float") return Scalar::float_;
    if (w == "double") return Scalar::double_;
    return std::nullopt;
}

struct Leaf {
    std::int32_t offset;
    Scalar scalar;
};

void leaves_of(const TypeDef& type, std::int32_t base, std::vector<Leaf>& out) {
    for (const Field& f : type.fields) {
        for (std::int32_t i = 0; i < f.count; ++i) {
            const std::int32_t at = base + f.offset + i * f.element_size;
            if (f.scalar) {
                out.push_back({at, *f.scalar});
            } else {
                leaves_of(*f.type, at, out);
            }
        }
    }
}

// A default value as written: a number, a constant, or null.
struct Value {
    bool is_float = false;
    bool is_null = false;
    std::int64_t integer = 0;
    double real = 0;
};

}  // namespace

class Parser {
public:
    Parser(std::string_view text, TypeRegistry& types, const ConstantLookup& constants)
        : text_(text), types_(types), constants_(constants) {
        advance();
    }

    void run(Scope* scope) {
        std::vector<std::unique_ptr<TypeDef>> new_types;
        Scope staged = scope != nullptr ? copy_of(*scope) : Scope(0);
        while (token_.kind != Token::Kind::end) {
            if (token_.kind == Token::Kind::word && token_.text == "type") {
                advance();
                auto type = std::make_unique<TypeDef>();
                type->name = expect_name("a type name");
                if (find_type(type->name, new_types) != nullptr || scalar_word(type->name)) {
                    fail("type '" + type->name + "' is already declared");
                }
                parse_body(*type, new_types);
                new_types.push_back(std::move(type));
                continue;
            }
            if (scope == nullptr) fail("only type declarations belong here");
            if (token_.kind == Token::Kind::word && token_.text == "struct") {
                advance();
                auto type = std::make_unique<TypeDef>();
                type->name = expect_name("a struct name");
                const std::int32_t count = parse_count();
                parse_body(*type, new_types);
                Field f{type->name, std::nullopt, type.get(), count, staged.end_, type->size};
                place(staged, std::move(f), {});
                staged.structs_.push_back(std::move(type));
                continue;
            }
            auto [field, values] = parse_field(new_types);
            place(staged, std::move(field), values);
        }
        for (auto& t : new_types) types_.add(std::move(t));
        if (scope != nullptr) {
            scope->fields_ = std::move(staged.fields_);
            scope->end_ = staged.end_;
            scope->image_ = std::move(staged.image_);
            for (auto& t : staged.structs_) scope->structs_.push_back(std::move(t));
        }
    }

private:
    // The variables so far, without the struct element types, which stay where they are.
    static Scope copy_of(const Scope& s) {
        Scope c(0);
        c.fields_ = s.fields_;
        c.end_ = s.end_;
        c.image_ = s.image_;
        return c;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw Error(what + " at column " + std::to_string(token_.column + 1) + " of \"" + std::string(text_) + "\"");
    }

    void advance() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        token_ = {Token::Kind::end, {}, pos_};
        if (pos_ >= text_.size()) return;
        const std::size_t start = pos_;
        const char c = text_[pos_];
        if (is_digit(c) || (c == '-' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1]))) {
            ++pos_;
            while (pos_ < text_.size() && (is_digit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
            if (pos_ < text_.size() && text_[pos_] == 'f') ++pos_;
            token_ = {Token::Kind::number, text_.substr(start, pos_ - start), start};
        } else if (is_word_char(c)) {
            while (pos_ < text_.size() && is_word_char(text_[pos_])) ++pos_;
            token_ = {Token::Kind::word, text_.substr(start, pos_ - start), start};
        } else if (std::strchr(";=,[]*", c) != nullptr) {
            ++pos_;
            token_ = {Token::Kind::punctuation, text_.substr(start, 1), start};
        } else {
            fail(std::string("unexpected character '") + c + "'");
        }
    }

    bool at(std::string_view punctuation) const {
        return token_.kind == Token::Kind::punctuation && token_.text == punctuation;
    }
    void expect(std::string_view punctuation, const char* after) {
        if (!at(punctuation)) fail("expected '" + std::string(punctuation) + "' " + after);
        advance();
    }
    std::string expect_name(const char* what) {
        if (token_.kind != Token::Kind::word) fail(std::string("expected ") + what);
        std::string name(token_.text);
        advance();
        return name;
    }

    const TypeDef* find_type(std::string_view name, const std::vector<std::unique_ptr<TypeDef>>& pending) const {
        for (const auto& t : pending) {
            if (t->name == name) return t.get();
        }
        return types_.find(name);
    }

    std::int32_t parse_count() {
        if (!at("[")) return 1;
        advance();
        if (token_.kind != Token::Kind::number) fail("expected an element count");
        const long long n = std::strtoll(std::string(token_.text).c_str(), nullptr, 10);
        if (n < 1 || n > (1 << 24) || token_.text.find_first_of(".f") != std::string_view::npos) {
            fail("bad element count");
        }
        advance();
        expect("]", "after the element count");
        return static_cast<std::int32_t>(n);
    }

    // Fields up to `end`, laid out into `type`.
    void parse_body(TypeDef& type, const std::vector<std::unique_ptr<TypeDef>>& pending) {
        Scope fields(0);
        while (!(token_.kind == Token::Kind::word && token_.text == "end")) {
            if (token_.kind == Token::Kind::end) fail("expected 'end' to close '" + type.name + "'");
            auto [field, values] = parse_field(pending);
            place(fields, std::move(field), values);
        }
        advance();
        if (fields.fields_.empty()) fail("'" + type.name + "' has no fields");
        type.fields = std::move(fields.fields_);
        type.size = fields.end_;
        type.defaults = std::move(fields.image_);
    }

    std::pair<Field, std::vector<Value>> parse_field(const std::vector<std::unique_ptr<TypeDef>>& pending) {
        if (token_.kind != Token::Kind::word) fail("expected a declaration");
        Field f;
        const std::string_view first = token_.text;
        const bool is_void = first == "void";
        f.scalar = scalar_word(first);
        f.type = f.scalar ? nullptr : find_type(first, pending);
        if (is_void || f.scalar || f.type != nullptr) {
            advance();
        } else {
            f.scalar = Scalar::int_;  // a field written without a type word is an int
        }
        if (at("*")) {
            advance();
            f.scalar = Scalar::pointer;
            f.type = nullptr;
        } else if (is_void) {
            fail("'void' is only a pointer type");
        }
        f.name = expect_name("a name");
        f.count = parse_count();
        f.element_size = f.scalar ? scalar_size(*f.scalar) : f.type->size;
        std::vector<Value> values;
        if (at("=")) {
            advance();
            values.push_back(parse_value(f));
            while (at(",")) {
                advance();
                values.push_back(parse_value(f));
            }
        }
        expect(";", ("after '" + f.name + "'").c_str());
        return {std::move(f), std::move(values)};
    }

    Value parse_value(const Field& f) {
        Value v;
        const std::string text(token_.text);
        if (token_.kind == Token::Kind::number) {
            if (text.find_first_of(".f") != std::string::npos) {
                v.is_float = true;
                v.real = std::strtod(text.c_str(), nullptr);
            } else {
                v.integer = std::strtoll(text.c_str(), nullptr, 10);
            }
        } else if (token_.kind == Token::Kind::word && text == "null") {
            v.is_null = true;
        } else if (token_.kind == Token::Kind::word) {
            const auto c = constants_ ? constants_(text) : std::nullopt;
            if (!c) fail("'" + text + "' is not a constant");
            v.is_float = c->is_float;
            v.integer = c->integer;
            v.real = c->real;
        } else {
            fail("expected a default value for '" + f.name + "'");
        }
        advance();
        return v;
    }

    // Appends a field to `scope` and writes its defaults: the type's own, then the values given, leaf by leaf.
    void place(Scope& scope, Field f, const std::vector<Value>& values) {
        f.offset = scope.end_;
        if (static_cast<std::int64_t>(scope.end_) + f.size() > (std::int64_t{1} << 30)) fail("declarations too large");
        scope.end_ += f.size();
        scope.image_.resize(static_cast<std::size_t>(scope.end_));
        for (std::int32_t i = 0; i < f.count; ++i) {
            const std::int32_t at = f.offset + i * f.element_size;
            std::vector<Leaf> leaves;
            if (f.scalar) {
                leaves.push_back({at, *f.scalar});
            } else {
                std::memcpy(&scope.image_[static_cast<std::size_t>(at)], f.type->defaults.data(),
                            f.type->defaults.size());
                leaves_of(*f.type, at, leaves);
            }
            if (values.size() > leaves.size()) fail("too many values for '" + f.name + "'");
            for (std::size_t k = 0; k < values.size(); ++k) write(scope.image_, leaves[k], values[k], f.name);
        }
        scope.fields_.push_back(std::move(f));
    }

    void write(std::vector<std::uint8_t>& image, Leaf leaf, const Value& v, const std::string& name) {
        std::uint8_t* p = &image[static_cast<std::size_t>(leaf.offset)];
        if (leaf.scalar == Scalar::pointer && !v.is_null && (v.is_float || v.integer != 0)) {
            fail("'" + name + "' is a pointer and takes null");
        }
        if (leaf.scalar != Scalar::pointer && v.is_null) fail("'" + name + "' takes a number");
        switch (leaf.scalar) {
            case Scalar::int_:
            case Scalar::dword: {
                if (v.is_float) fail("'" + name + "' takes an integer");
                const auto word = static_cast<std::uint32_t>(v.integer);
                std::memcpy(p, &word, 4);
                break;
            }
            case Scalar::float_: {
                const float f = v.is_float ? static_cast<float>(v.real) : static_cast<float>(v.integer);
                std::memcpy(p, &f, 4);
                break;
            }
            case Scalar::double_: {
                const double d = v.is_float ? v.real : static_cast<double>(v.integer);
                std::memcpy(p, &d, 8);
                break;
            }
            case Scalar::pointer:
                std::memset(p, 0, 4);
                break;
        }
    }

    std::string_view text_;
    TypeRegistry& types_;
    const ConstantLookup& constants_;
    std::size_t pos_ = 0;
    Token token_;
};

const TypeDef* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

void TypeRegistry::add(std::unique_ptr<TypeDef> type) {
    std::string name = type->name;
    types_.emplace(std::move(name), std::move(type));
}

const Field* Scope::find(std::string_view name) const {
    for (const Field& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

std::int32_t Scope::offset_of(std::string_view dotted, std::int32_t* size) const {
    const std::vector<Field>* fields = &fields_;
    std::int32_t offset = 0;
    const Field* found = nullptr;
    while (true) {
        const std::size_t dot = dotted.find('.');
        const std::string_view part = dotted.substr(0, dot);
        found = nullptr;
        for (const Field& f : *fields) {
            if (f.name == part) found = &f;
        }
        if (found == nullptr) return -1;
        offset += found->offset;
        if (dot == std::string_view::npos) break;
        if (found->type == nullptr) return -1;
        fields = &found->type->fields;
        dotted = dotted.substr(dot + 1);
    }
    if (size != nullptr) *size = found->size();
    return offset;
}

void parse_declarations(std::string_view text, TypeRegistry& types, Scope* scope, const ConstantLookup& constants) {
    Parser(text, types, constants).run(scope);
}

}  // namespace qzv::host
