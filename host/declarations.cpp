/*
 * Parses declarations of types and variables into byte layouts with default values, and turns such
 * layouts back into descriptions. Each field is parsed on its own and then placed at the end of a
 * Scope, whose image holds the defaults as raw bytes at the offsets of the fields. New types and
 * variables gather in temporaries and reach the registry and the caller's scope only when the
 * whole text has parsed, so an Error leaves both as they were. The describe functions go the other
 * way and read the defaults out of an image.
 */
#include "declarations.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "qzv_host/host.h"

namespace qzv::host {
namespace {

// The text is a view into the parsed string and lives no longer than it. An end token with a text
// that is not empty marks a character that starts no token.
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

// A pointer takes 4 bytes whatever the machine's own pointers take. Nothing is padded, so int a;
// double b; puts b at offset 4 and fills 12 bytes.
constexpr std::int32_t scalar_size(Scalar s) { return s == Scalar::double_ ? 8 : 4; }

std::optional<Scalar> scalar_word(std::string_view w) {
    if (w == "int") return Scalar::int_;
    if (w == "dword") return Scalar::dword;
    if (w == "float") return Scalar::float_;
    if (w == "double") return Scalar::double_;
    return std::nullopt;
}

// Words that the grammar keeps for itself.
bool is_keyword(std::string_view w) {
    // expect_name refuses these as names. Without that, a field written as `end;` could not be
    // told from the close of its body.
    return scalar_word(w) || w == "void" || w == "type" || w == "struct" || w == "end" || w == "null";
}

// One scalar inside a layout, the unit to which a single default value is written.
struct Leaf {
    std::int32_t offset;
    Scalar scalar;
};

// Flattens a type depth first, in the order of declaration and element by element, which is the
// order in which default values are matched to it. With a base of 100, int a[2]; float b; gives
// leaves at 100, 104 and 108. The recursion ends because a type can only hold types declared
// before it.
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
    // Tells which member counts: real when set, integer when not. Neither counts when is_null is
    // set.
    bool is_float = false;
    bool is_null = false;
    std::int64_t integer = 0;
    double real = 0;
};

// A number token: decimal digits with an optional minus sign, or a float literal with an `f` suffix ("0.5f").
std::optional<Value> number_of(std::string_view text) {
    // The suffix alone decides the kind: 10f is a float and 10 an integer.
    const bool is_float = text.ends_with('f');
    const std::string body(text.substr(0, text.size() - (is_float ? 1 : 0)));
    std::size_t i = body.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < body.size() && is_digit(body[i])) ++i;
    if (i == digits) return std::nullopt;
    if (is_float && i < body.size() && body[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < body.size() && is_digit(body[i])) ++i;
        // A dot needs a digit after it: 1.0f is taken and 1.f is refused.
        if (i == fraction) return std::nullopt;
    }
    // Leftover characters make the whole token invalid, as the letters in 12ab do.
    if (i != body.size()) return std::nullopt;
    Value v;
    v.is_float = is_float;
    if (is_float) {
        v.real = std::strtod(body.c_str(), nullptr);
    } else {
        // Eleven digits always fit strtoll's 64 bits. The exact range is checked by write:
        // 99999999999 passes here and is refused there for an int.
        if (body.size() - digits > 11) return std::nullopt;  // beyond any 32-bit word
        v.integer = std::strtoll(body.c_str(), nullptr, 10);
    }
    return v;
}

std::string_view scalar_word_of(Scalar s) {
    switch (s) {
        case Scalar::int_:
            return "int";
        case Scalar::dword:
            return "dword";
        case Scalar::float_:
            return "float";
        case Scalar::double_:
            return "double";
        case Scalar::pointer:
            break;
    }
    return "void";
}

// Copies instead of dereferencing, because packed fields may leave a double at an offset that is
// no multiple of 8.
template <class T>
T read_at(const std::uint8_t* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A float as a declaration writes it, with its fraction and the `f` suffix ("0.5f", "100.0f"); a double with its
// fraction alone ("0.5").
template <class T>
std::string real_text(T v) {
    std::array<char, 64> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
    std::string text(digits.data(), written.ptr);
    // to_chars writes a whole value without a dot, so 100 needs the added fraction to become
    // 100.0f.
    if (text.find('.') == std::string::npos) text += ".0";
    return std::is_same_v<T, float> ? text + "f" : text;
}

std::string leaf_text(Scalar scalar, const std::uint8_t* at) {
    switch (scalar) {
        case Scalar::int_:
            return std::to_string(read_at<std::int32_t>(at));
        case Scalar::dword:
            return std::to_string(read_at<std::uint32_t>(at));
        case Scalar::float_:
            return real_text(read_at<float>(at));
        case Scalar::double_:
            return real_text(read_at<double>(at));
        case Scalar::pointer:
            break;
    }
    return "null";  // a pointer's only default
}

// The default of one element, as a declaration writes it: a value, the list of a struct's leaves, or nothing
// where a struct keeps the defaults of its type.
std::string default_text(const Field& f, const std::uint8_t* element) {
    if (f.scalar) return leaf_text(*f.scalar, element);
    // Equal bytes mean that the field was given no values of its own, or the very ones that its
    // type has; the empty text covers both.
    if (std::memcmp(element, f.type->defaults.data(), f.type->defaults.size()) == 0) return {};
    std::vector<Leaf> leaves;
    leaves_of(*f.type, 0, leaves);
    std::string text;
    for (const Leaf& leaf : leaves) {
        if (!text.empty()) text += ", ";
        text += leaf_text(leaf.scalar, element + leaf.offset);
    }
    return text;
}

// Fields whose offsets count from `base`. Every element of an array has the same defaults, since a declaration
// gives its values to each element alike, so the first one tells them.
std::vector<DeclarationInfo> describe_fields(const std::vector<Field>& fields, const std::uint8_t* base) {
    std::vector<DeclarationInfo> out;
    for (const Field& f : fields) {
        const std::uint8_t* element = base + f.offset;
        DeclarationInfo d{.name = f.name, .count = f.count, .size = f.element_size};
        // A struct declared in place has no type that a reader could look up by name, so its
        // members are listed here. Its own defaults show in them, since they are read from this
        // element.
        if (f.own_struct) {
            d.members = describe_fields(f.type->fields, element);
        } else {
            d.pointer = f.scalar == Scalar::pointer;
            // The scalar kind of a pointer does not tell its target, so the type shown is the word
            // that stood before the star.
            d.type = d.pointer ? f.pointee : f.scalar ? std::string(scalar_word_of(*f.scalar)) : f.type->name;
            d.default_value = default_text(f, element);
        }
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace

// Works with one current token: token_ is not yet consumed and pos_ stands just past it. A parse
// method starts on its first token and leaves token_ on the one after its last. The text and the
// context are not copied, so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const DeclarationContext& context) : text_(text), context_(context) { advance(); }

    // With a null scope, types still parse and a variable or struct is refused at its first token.
    // The staged scope starts with the variables that the caller's scope already has, so a name
    // from an earlier text counts as a duplicate and new offsets go on from the old end.
    void run(Scope* scope) {
        std::vector<std::unique_ptr<TypeDef>> new_types;
        Scope staged = scope != nullptr ? variables_of(*scope) : Scope(0);
        while (token_.kind != Token::Kind::end) {
            if (is_word("type")) {
                advance();
                auto type = std::make_unique<TypeDef>();
                type->name = expect_name("a type name");
                type->owner = context_.owner;
                // The lookup asks for all types, so a type that this text may not see still keeps
                // its name taken. The new type joins new_types only after its body, so it can
                // neither contain nor point to itself.
                if (find_type(type->name, new_types, true) != nullptr) {
                    fail("type '" + type->name + "' is already declared");
                }
                parse_body(*type, new_types);
                new_types.push_back(std::move(type));
                continue;
            }
            if (scope == nullptr) fail("only type declarations belong here");
            if (is_word("struct")) {
                advance();
                auto type = std::make_unique<TypeDef>();
                type->name = expect_name("a struct name");
                type->owner = context_.owner;
                const std::int32_t count = parse_count();
                parse_body(*type, new_types);
                // The one name serves both the variable and its type. The type goes into structs_
                // and not into new_types, so find_type does not see it and later fields cannot use
                // it. No values are passed, since the defaults come from the body.
                Field f{type->name, std::nullopt, type.get(), count, 0, type->size};
                f.own_struct = true;
                place(staged, std::move(f), {});
                staged.structs_.push_back(std::move(type));
                continue;
            }
            auto [field, values] = parse_field(new_types);
            place(staged, std::move(field), values);
        }
        // Parsing is over, so no parse error can interrupt the handover. The types change owner
        // but not address, and the fields that point to them stay valid.
        for (auto& t : new_types) context_.types.add(std::move(t));
        if (scope != nullptr) {
            // These three go together: place keeps the image end_ bytes long, and the offsets of
            // the fields index it. The struct types are appended instead, because staged holds
            // only the new ones and older fields still point to the old ones.
            scope->fields_ = std::move(staged.fields_);
            scope->end_ = staged.end_;
            scope->image_ = std::move(staged.image_);
            for (auto& t : staged.structs_) scope->structs_.push_back(std::move(t));
        }
    }

private:
    // The variables so far, without the struct element types, which stay where they are.
    static Scope variables_of(const Scope& s) {
        Scope c(0);
        c.fields_ = s.fields_;
        c.end_ = s.end_;
        c.image_ = s.image_;
        return c;
    }

    // The column is that of the current token, counted from 1. Errors from place and write arise
    // when the parser has already moved past the declaration, so their messages name the field.
    [[noreturn]] void fail(const std::string& what) const {
        throw Error(what + " at column " + std::to_string(token_.column + 1) + " of \"" + std::string(text_) + "\"");
    }

    // Takes the position by reference, so that advance moves pos_ and peek moves only a copy.
    // Spaces and tabs are the only blanks; a newline is an unexpected character.
    Token read(std::size_t& pos) const {
        while (pos < text_.size() && (text_[pos] == ' ' || text_[pos] == '\t')) ++pos;
        if (pos >= text_.size()) return {Token::Kind::end, {}, pos};
        const std::size_t start = pos;
        const char c = text_[pos];
        // Tested before words, because is_word_char takes digits too. A minus belongs to a number
        // only right before a digit. Letters and dots are taken along, so 0.5f is one token.
        if (is_digit(c) || (c == '-' && pos + 1 < text_.size() && is_digit(text_[pos + 1]))) {
            ++pos;
            while (pos < text_.size() && (is_word_char(text_[pos]) || text_[pos] == '.')) ++pos;
            return {Token::Kind::number, text_.substr(start, pos - start), start};
        }
        if (is_word_char(c)) {
            while (pos < text_.size() && is_word_char(text_[pos])) ++pos;
            return {Token::Kind::word, text_.substr(start, pos - start), start};
        }
        if (std::strchr(";=,[]*", c) != nullptr) {
            ++pos;
            return {Token::Kind::punctuation, text_.substr(start, 1), start};
        }
        // Returned rather than thrown, so that peek can look ahead without an error; advance
        // raises it when the character is reached.
        return {Token::Kind::end, text_.substr(start, 1), start};
    }

    void advance() {
        token_ = read(pos_);
        if (token_.kind == Token::Kind::end && !token_.text.empty()) {
            fail(std::string("unexpected character '") + token_.text[0] + "'");
        }
    }
    Token peek() const {
        std::size_t pos = pos_;
        return read(pos);
    }

    bool is_word(std::string_view w) const { return token_.kind == Token::Kind::word && token_.text == w; }
    bool at(std::string_view punctuation) const {
        return token_.kind == Token::Kind::punctuation && token_.text == punctuation;
    }
    void expect(std::string_view punctuation, const std::string& after) {
        if (!at(punctuation)) fail("expected '" + std::string(punctuation) + "' " + after);
        advance();
    }
    std::string expect_name(const char* what) {
        if (token_.kind != Token::Kind::word || is_keyword(token_.text)) fail(std::string("expected ") + what);
        std::string name(token_.text);
        advance();
        return name;
    }

    // A type by name: one of this text's, or one of the registry's that this text may see (or any, for `all`).
    const TypeDef* find_type(std::string_view name, const std::vector<std::unique_ptr<TypeDef>>& pending,
                             bool all = false) const {
        // The types of this text are not in the registry yet, so they are searched here, and no
        // visibility rule applies to them.
        for (const auto& t : pending) {
            if (t->name == name) return t.get();
        }
        const TypeDef* t = context_.types.find(name);
        if (t == nullptr || all || !context_.visible || context_.visible(*t)) return t;
        return nullptr;
    }

    std::int32_t parse_count() {
        if (!at("[")) return 1;
        advance();
        const auto n = token_.kind == Token::Kind::number ? number_of(token_.text) : std::nullopt;
        // Counts from 1 to 16777216 are taken. The check comes before advance, so the error's
        // column is that of the count.
        if (!n || n->is_float || n->integer < 1 || n->integer > (1 << 24)) fail("bad element count");
        advance();
        expect("]", "after the element count");
        return static_cast<std::int32_t>(n->integer);
    }

    // Fields up to `end`, laid out into `type`.
    void parse_body(TypeDef& type, const std::vector<std::unique_ptr<TypeDef>>& pending) {
        // A scope of its own lays the body out from offset 0, so offsets count from the start of
        // one element. An empty body is refused, which keeps the size of a parsed type above zero.
        Scope fields(0);
        while (!is_word("end")) {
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
        const std::string first(token_.text);
        const bool is_void = first == "void";
        f.scalar = scalar_word(first);
        f.type = f.scalar ? nullptr : find_type(first, pending);
        // A word that names no type is the field's own name if punctuation other than a star
        // follows: `x;` and `x[4];` declare ints. In `x y;` and `x* y;` it stands as a type, and
        // an unknown one is refused.
        if (is_void || f.scalar || f.type != nullptr) {
            advance();
        } else if (const Token next = peek(); next.kind == Token::Kind::punctuation && next.text != "*") {
            f.scalar = Scalar::int_;  // a field written without a type word is an int
        } else {
            fail("unknown type '" + first + "'");
        }
        if (at("*")) {
            advance();
            // A pointer is laid out as one scalar whatever its target. Clearing the type keeps
            // offset_of from stepping through it, and the target survives only as a name.
            f.scalar = Scalar::pointer;
            f.type = nullptr;
            f.pointee = first;
        } else if (is_void) {
            fail("'void' is only a pointer type");
        }
        f.name = expect_name("a name");
        f.count = parse_count();
        f.element_size = f.scalar ? scalar_size(*f.scalar) : f.type->size;
        // The values are only collected here. Their number and kinds are checked in place and
        // write, where the leaves are known.
        std::vector<Value> values;
        if (at("=")) {
            advance();
            values.push_back(parse_value(f));
            while (at(",")) {
                advance();
                values.push_back(parse_value(f));
            }
        }
        expect(";", "after '" + f.name + "'");
        return {std::move(f), std::move(values)};
    }

    Value parse_value(const Field& f) {
        std::optional<Value> v;
        if (token_.kind == Token::Kind::number) {
            v = number_of(token_.text);
            if (!v) fail("'" + std::string(token_.text) + "' is not a number");
        } else if (is_word("null")) {
            v = Value{};
            v->is_null = true;
        } else if (token_.kind == Token::Kind::word) {
            const std::string name(token_.text);
            // Without a lookup for constants, every word but null is refused. A constant brings
            // its own kind, so a float one is refused for an int just as a literal is.
            const auto c = context_.constants ? context_.constants(name) : std::nullopt;
            if (!c) fail("'" + name + "' is not a constant");
            v = Value{c->is_float, false, c->integer, c->real};
        } else {
            fail("expected a default value for '" + f.name + "'");
        }
        advance();
        return *v;
    }

    // Appends a field to `scope` and writes its defaults: the type's own, then the values given, leaf by leaf.
    void place(Scope& scope, Field f, const std::vector<Value>& values) {
        for (const Field& other : scope.fields_) {
            if (other.name == f.name) fail("'" + f.name + "' is declared twice");
        }
        // Reckoned in 64 bits, because 16777216 elements of 256 bytes make 4294967296, more than
        // an int32 holds. It comes before the resize, so a refused field allocates nothing.
        if (static_cast<std::int64_t>(scope.end_) + std::int64_t{f.element_size} * f.count > max_layout) {
            fail("'" + f.name + "' makes the declarations too large");
        }
        f.offset = scope.end_;
        scope.end_ += f.size();
        // The added bytes are zero, so a number without a given value starts at 0 and a pointer at
        // null.
        scope.image_.resize(static_cast<std::size_t>(scope.end_));
        for (std::int32_t i = 0; i < f.count; ++i) {
            const std::int32_t at = f.offset + i * f.element_size;
            std::vector<Leaf> leaves;
            if (f.scalar) {
                leaves.push_back({at, *f.scalar});
            } else {
                // The type's defaults go in first, so that the values given overwrite only the
                // leading leaves and the rest keep theirs.
                std::memcpy(&scope.image_[static_cast<std::size_t>(at)], f.type->defaults.data(),
                            f.type->defaults.size());
                leaves_of(*f.type, at, leaves);
            }
            // The limit is the leaves of one element, not of the array: int a[3] = 7 sets all
            // three to 7, and int a[3] = 1, 2 is refused.
            if (values.size() > leaves.size()) fail("too many values for '" + f.name + "'");
            for (std::size_t k = 0; k < values.size(); ++k) write(scope.image_, leaves[k], values[k], f.name);
        }
        scope.fields_.push_back(std::move(f));
    }

    void write(std::vector<std::uint8_t>& image, Leaf leaf, const Value& v, const std::string& name) {
        std::uint8_t* p = &image[static_cast<std::size_t>(leaf.offset)];
        if (leaf.scalar == Scalar::pointer) {
            // An integer 0 passes as null too, whether it is written as a number or comes from a
            // constant.
            if (!v.is_null && (v.is_float || v.integer != 0)) fail("'" + name + "' is a pointer and takes null");
            std::memset(p, 0, 4);
            return;
        }
        if (v.is_null) fail("'" + name + "' takes a number");
        switch (leaf.scalar) {
            case Scalar::int_:
            case Scalar::dword: {
                if (v.is_float) fail("'" + name + "' takes an integer");
                // One range serves both kinds, from -2147483648 to 4294967295. An int given
                // 4294967295 stores the same 32 bits as -1 and is described as -1.
                if (v.integer < std::numeric_limits<std::int32_t>::min() ||
                    v.integer > std::numeric_limits<std::uint32_t>::max()) {
                    fail("'" + name + "' takes a 32-bit value");
                }
                const auto word = static_cast<std::uint32_t>(v.integer);
                std::memcpy(p, &word, 4);
                break;
            }
            case Scalar::float_: {
                // An integer is converted, so 1 is stored as 1.0; the opposite case, a float for
                // an int, was refused above.
                const float f = v.is_float ? static_cast<float>(v.real) : static_cast<float>(v.integer);
                std::memcpy(p, &f, 4);
                break;
            }
            // Only double gets here, since the pointer case has returned already.
            default: {
                const double d = v.is_float ? v.real : static_cast<double>(v.integer);
                std::memcpy(p, &d, 8);
                break;
            }
        }
    }

    std::string_view text_;
    const DeclarationContext& context_;
    std::size_t pos_ = 0;
    Token token_;
};

const TypeDef* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

void TypeRegistry::add(std::unique_ptr<TypeDef> type) {
    // The pointer and the name are taken before the move, which leaves `type` empty. If the name
    // is already present, the first definition stays and in_order_ gains no entry.
    const TypeDef* added = type.get();
    std::string name = type->name;
    if (types_.emplace(std::move(name), std::move(type)).second) in_order_.push_back(added);
}

// The types come in the order in which they were added, and the registry keeps owning them.
std::vector<const TypeDef*> TypeRegistry::declared_by(std::string_view owner) const {
    std::vector<const TypeDef*> types;
    for (const TypeDef* t : in_order_) {
        if (t->owner == owner) types.push_back(t);
    }
    return types;
}

// Gives null for an unknown name. The pointer leads into fields_, which a later parse into this
// scope replaces, so it must not be kept across one.
const Field* Scope::find(std::string_view name) const {
    for (const Field& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// Walks the path one name at a time and adds up the offsets: with pos at 8 and its member y at 4,
// "pos.y" gives 12. An array on the way stands for its first element. An unknown name gives -1 and
// leaves *size untouched.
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
        // More names follow, but a scalar or a pointer has no members to step into.
        if (found->type == nullptr) return -1;
        fields = &found->type->fields;
        dotted = dotted.substr(dot + 1);
    }
    if (size != nullptr) *size = found->size();
    return offset;
}

// The parser lasts only for this call, so the text and the context need not live beyond it.
void parse_declarations(std::string_view text, const DeclarationContext& context, Scope* scope) {
    Parser(text, context).run(scope);
}

DeclarationInfo describe(const TypeDef& type) {
    return {.name = type.name, .size = type.size, .members = describe_fields(type.fields, type.defaults.data())};
}

std::vector<DeclarationInfo> describe(const Scope& scope) {
    return describe_fields(scope.fields(), scope.image().data());
}

}  // namespace qzv::host
