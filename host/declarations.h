// The declaration texts of script types, globals and locals: parsing, layout and default values.
//
// A text is a run of declarations, blanks between tokens:
//   int fps = 0;   float f = 0.5f;   int *xgraph = null;   int timer[10];   angle = 0;   ivec2 size = 0, 0;
//   type name  fields...  end          struct name[count]  fields...  end
// Fields lie in declaration order without padding: int, dword, float and pointers take 4 bytes, double 8, a
// struct its own size, an array its count times its element.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qzv::host {

struct DeclarationInfo;

enum class Scalar { int_, dword, float_, double_, pointer };

struct TypeDef;

struct Field {
    std::string name;
    std::optional<Scalar> scalar;   // set for a scalar field
    const TypeDef* type = nullptr;  // set for a struct field
    std::int32_t count = 1;         // array elements
    std::int32_t offset = 0;
    std::int32_t element_size = 0;
    std::string pointee;      // of a pointer: the type word before the asterisk ("void", "int", ...)
    bool own_struct = false;  // a `struct name[n] ... end` variable, whose type is its own
    std::int32_t size() const { return element_size * count; }
};

struct TypeDef {
    std::string name;
    std::string owner;  // the module that declared it
    std::vector<Field> fields;
    std::int32_t size = 0;
    std::vector<std::uint8_t> defaults;  // the bytes of a fresh value
};

// Looks a constant up for a default value: an int, float or double constant by name.
struct ConstantValue {
    bool is_float = false;
    std::int64_t integer = 0;
    double real = 0;
};
using ConstantLookup = std::function<std::optional<ConstantValue>(std::string_view)>;

// Types by name; the types of every module that registered so far.
class TypeRegistry {
public:
    const TypeDef* find(std::string_view name) const;
    void add(std::unique_ptr<TypeDef> type);
    // The types of one module, in the order of its declarations.
    std::vector<const TypeDef*> declared_by(std::string_view owner) const;

private:
    std::map<std::string, std::unique_ptr<TypeDef>, std::less<>> types_;
    std::vector<const TypeDef*> in_order_;
};

// Variables laid out one after the other from a starting offset, with the image of their defaults.
class Scope {
public:
    explicit Scope(std::int32_t start) : end_(start), image_(static_cast<std::size_t>(start)) {}

    const Field* find(std::string_view name) const;
    const std::vector<Field>& fields() const { return fields_; }
    // Byte offset of a dotted name ("render.transform.position.x"), or -1.
    std::int32_t offset_of(std::string_view dotted, std::int32_t* size = nullptr) const;
    std::int32_t size() const { return end_; }
    const std::vector<std::uint8_t>& image() const { return image_; }

private:
    friend class Parser;
    std::vector<Field> fields_;
    std::vector<std::unique_ptr<TypeDef>> structs_;  // the element types of `struct name[n] ... end` variables
    std::int32_t end_;
    std::vector<std::uint8_t> image_;
};

// What a text may use: the types so far (of which it sees those that `visible` accepts, or all), the constants,
// and the name of the module that declares it.
struct DeclarationContext {
    TypeRegistry& types;
    ConstantLookup constants;
    std::string owner;
    std::function<bool(const TypeDef&)> visible;
};

// The largest layout of a type or a scope, in bytes.
inline constexpr std::int64_t max_layout = std::int64_t{1} << 30;

// Parses one text. Types go into the registry; variables into `scope`, which may be null for a text of types only.
// Throws Error with the place of the first fault; on a fault neither is changed.
void parse_declarations(std::string_view text, const DeclarationContext& context, Scope* scope);

// What a type, or the variables of a scope, declare: names, type words and defaults as a declaration writes them.
DeclarationInfo describe(const TypeDef& type);
std::vector<DeclarationInfo> describe(const Scope& scope);

}  // namespace qzv::host
