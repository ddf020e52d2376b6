// Every record, called with the extreme values of its types: none traps, none is undefined behaviour (the
// sanitizer build aborts on the first), and each sets one result of its return type.
#include <dlfcn.h>

#include <functional>
#include <optional>

#include "math_support.h"
#include "qzv/registration.h"

namespace qzv::test::math {
namespace {

// The three arrays share one index: kind k picks entry k from whichever array matches the element
// type, so each must hold exactly `kinds` entries.
constexpr std::array<std::int32_t, 8> int_extremes = {0, 1, -1, int_min, int_max, int_min + 1, 46000, -360001};
constexpr std::array<float, 8> float_extremes = {0.0f,
                                                 -0.0f,
                                                 nan_f,
                                                 inf_f,
                                                 -inf_f,
                                                 std::numeric_limits<float>::max(),
                                                 -std::numeric_limits<float>::max(),
                                                 std::numeric_limits<float>::denorm_min()};
constexpr std::array<double, 8> double_extremes = {0.0,
                                                   -0.0,
                                                   nan_d,
                                                   inf_d,
                                                   -inf_d,
                                                   std::numeric_limits<double>::max(),
                                                   -std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::denorm_min()};
// It serves both as the modulus that keeps an index inside the arrays and as the bound of the kind
// and stride loops, so it changes together with the array lengths.
constexpr std::size_t kinds = 8;

// The element type and the element count of a script type: "ivec3" is 3 ints, "dmat2x4" 8 doubles.
struct Layout {
    char element;  // 'I', 'F' or 'D'
    std::size_t count;
};
// Strips the `i` or `d` prefix, so that what is left starts with "vec", "mat" or "bbox" and the
// digits sit at fixed positions. Anything that is neither a box nor a vector is read as a matrix
// without a check, so callers must pass only these type names.
Layout layout_of(std::string_view type) {
    char element = 'F';
    if (type.starts_with("i")) {
        element = 'I';
        type.remove_prefix(1);
    } else if (type.starts_with("dvec") || type.starts_with("dmat") || type == "dbbox") {
        element = 'D';
        type.remove_prefix(1);
    }
    // A box name has no digits, so it must be answered before type[3] is read as one.
    if (type == "bbox") return {element, 4};
    if (type.starts_with("vec")) return {element, static_cast<std::size_t>(type[3] - '0')};
    const std::size_t a = static_cast<std::size_t>(type[3] - '0');
    // "mat3" has no second digit and counts as square, 3 * 3 = 9; in "mat2x4" the digits at 3 and
    // 5 give 2 * 4 = 8.
    const std::size_t b = type.size() > 4 ? static_cast<std::size_t>(type[5] - '0') : a;
    return {element, a * b};
}

// The bytes of `count` elements of one type, element j taking extreme (kind + j) of its kind.
std::vector<std::byte> elements(char element, std::size_t count, std::size_t kind) {
    std::vector<std::byte> bytes;
    // Appends the value's own bytes, so the buffer has the layout of a packed array of that type:
    // 4 bytes for an int or float, 8 for a double.
    auto put = [&bytes](const auto& v) {
        const auto* p = reinterpret_cast<const std::byte*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    };
    for (std::size_t j = 0; j < count; ++j) {
        // Wraps past the last extreme: three floats from kind 6 take entries 6, 7 and 0, which are
        // the lowest finite value, the smallest subnormal and zero.
        const std::size_t k = (kind + j) % kinds;
        if (element == 'I') put(int_extremes[k]);
        if (element == 'F') put(float_extremes[k]);
        if (element == 'D') put(double_extremes[k]);
    }
    return bytes;
}

// Splits the parameter list at its outer commas: "f(I,T(ivec2))" gives "I" and "T(ivec2)", and
// "f()" gives an empty list. The signature must end in its closing parenthesis and be balanced,
// since the last character is dropped unseen and `depth` is unsigned.
std::vector<std::string> parameter_codes(const std::string& signature) {
    std::vector<std::string> codes;
    std::string inner = signature.substr(signature.find('(') + 1);
    inner.pop_back();
    std::size_t depth = 0;
    std::string code;
    for (char c : inner) {
        // Only a comma outside inner parentheses separates parameters; one inside stays part of
        // its code.
        if (c == ',' && depth == 0) {
            codes.push_back(code);
            code.clear();
            continue;
        }
        depth += c == '(' ? 1 : 0;
        depth -= c == ')' ? 1 : 0;
        code += c;
    }
    if (!code.empty()) codes.push_back(code);
    return codes;
}

// Holds copies of the strings, because the module that owns the originals is closed before the
// list is used.
struct Record {
    std::string signature;
    std::string return_code;
};

// The module's records as its registration export hands them over; taken before any host loads the module,
// since a second registration would hand the loaded module this table's host API.
const std::vector<Record>& records() {
    // Filled by the first successful call and returned by reference afterwards. As a static it can
    // be used in the table's lambdas without a capture.
    static std::vector<Record> all;
    static const RegistrationTable table = {
        [](const IntConstantRecord*) { return 1; },
        [](const FloatConstantRecord*) { return 1; },
        [](const DoubleConstantRecord*) { return 1; },
        [](const char*) { return 1; },
        [](const char*) { return 1; },
        [](const char*) { return 1; },
        [](const FunctionRecord* r) {
            // The module's array has no count; a null signature marks its end.
            for (; r->signature != nullptr; ++r) all.push_back({r->signature, r->return_code});
            return 1;
        },
        [](const HookRecord*) { return 1; },
        []() -> HostApi* { return nullptr; },
    };
    if (all.empty()) {
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL
        // keeps the module's symbols from resolving references in libraries loaded later. On
        // failure the list stays empty, which the count check in the first test catches.
        void* handle = dlopen(QZV_MODULE_DIR "/QZV_mod_math.so", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return all;
        auto exports = reinterpret_cast<RegistrationExport>(dlsym(handle, "QZV_mod_math_MainLibraryExports"));
        if (exports != nullptr) exports(&table);
        dlclose(handle);
    }
    return all;
}

class Extremes : public MathTest {
protected:
    // GoogleTest runs this once before it creates the suite's first fixture, so the list is read
    // before this suite has a `host`.
    static void SetUpTestSuite() { records(); }

    // One argument for a parameter code, of the given kind of extreme; pointers are NULL for kind 0.
    host::Argument argument(const std::string& code, std::size_t kind) {
        // Only the array index is reduced; the pointer choices below use the full `kind`, which
        // grows with argument position and stride.
        const std::size_t k = kind % kinds;
        if (code == "I") return int_extremes[k];
        if (code == "F") return float_extremes[k];
        if (code == "D") return double_extremes[k];
        if (code == "IP" || code == "FP" || code == "DP") {
            // Even kinds pass address 0, odd kinds fresh memory of 8 bytes, enough for one double.
            return host::Pointer{code, kind % 2 == 0 ? 0u : host->allocate(8)};
        }
        const bool pointer = code.starts_with("TP(");
        // Cuts the wrapper off: "T(vec2)" loses 2 characters in front and "TP(vec2)" 3, and both
        // lose the closing parenthesis.
        const std::string type = code.substr(pointer ? 3 : 2, code.size() - (pointer ? 4 : 3));
        const Layout l = layout_of(type);
        std::vector<std::byte> bytes = elements(l.element, l.count, k);
        if (!pointer) return host::Struct{type, bytes};
        // Multiples of three pass NULL, so kind 6 does, while kind 8 passes real memory holding
        // the extremes from entry 0.
        if (kind % 3 == 0) return host::Pointer{code, 0};
        const std::uint32_t address = host->allocate(bytes.size());
        // A host address is a 32-bit number that is also used directly as a pointer in this
        // process, so it is widened to pointer size before the cast.
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), bytes.data(), bytes.size());
        return host::Pointer{code, address};
    }

    // Bytes a returned struct must have: "T(dvec3)" gives 3 * 8 = 24. Scalar codes give 0, which
    // the test never compares.
    static std::size_t result_size(const std::string& code) {
        if (!code.starts_with("T(")) return 0;
        const std::string type = code.substr(2, code.size() - 3);
        const Layout l = layout_of(type);
        return l.count * (l.element == 'D' ? 8 : 4);
    }
};

TEST_F(Extremes, NoRecordTrapsOrIsUndefined) {
    const std::vector<Record>& all = records();
    // Pins the size of the module's function table, so adding or removing a record means changing
    // this number.
    ASSERT_EQ(all.size(), 1142u);
    std::size_t calls = 0;
    for (const Record& record : all) {
        const std::vector<std::string> codes = parameter_codes(record.signature);
        // Every argument at one extreme, then each argument a different one, in several strides.
        for (std::size_t kind = 0; kind < kinds; ++kind) {
            for (std::size_t stride = 0; stride < kinds; ++stride) {
                // Without parameters all 64 combinations would be the same call, so such a record
                // is called once.
                if (codes.empty() && (kind > 0 || stride > 0)) break;
                std::vector<host::Argument> args;
                // Stride 0 gives every argument the same kind. With kind 6 and stride 3, three
                // ints get kinds 6, 9 and 12, that is entries 6, 1 and 4: 46000, 1 and int_max.
                for (std::size_t i = 0; i < codes.size(); ++i) args.push_back(argument(codes[i], kind + i * stride));
                host::CallResult r;
                ASSERT_NO_THROW(r = host->call_with(record.signature, std::move(args))) << record.signature;
                using K = host::CallResult::Kind;
                const std::string& rc = record.return_code;
                // Any code other than the three scalar ones is expected to come back as a struct.
                const K expected = rc == "I" ? K::int_ : rc == "F" ? K::float_ : rc == "D" ? K::double_ : K::struct_;
                EXPECT_EQ(r.kind, expected) << record.signature;
                if (expected == K::struct_) {
                    EXPECT_EQ(r.bytes.size(), result_size(rc)) << record.signature;
                }
                ++calls;
            }
        }
        host->clear_reports();
    }
    // Guards against the loops quietly skipping work: 1142 records at 64 calls each would be
    // 73088, less 63 for each record without parameters.
    EXPECT_GT(calls, 60000u);
}

// Only int asin and acos report, and only error 171.
TEST_F(Extremes, OnlyTheIntArcFunctionsReport) {
    for (const Record& record : records()) {
        const std::vector<std::string> codes = parameter_codes(record.signature);
        std::vector<host::Argument> args;
        // Starts at kind 4, so a leading int is int_max and a leading float is minus infinity.
        for (std::size_t i = 0; i < codes.size(); ++i) args.push_back(argument(codes[i], 4 + i));
        host->call_with(record.signature, std::move(args));
        for (const host::Report& report : host->reports()) {
            EXPECT_TRUE(record.signature.starts_with("asin(I") || record.signature.starts_with("asin(T(ivec") ||
                        record.signature.starts_with("acos(I") || record.signature.starts_with("acos(T(ivec"))
                << record.signature << ": " << report.describe();
            EXPECT_EQ(report.code, 171);
        }
        // Cleared after each record, so that a report is charged to the call that made it.
        host->clear_reports();
    }
}

}  // namespace
}  // namespace qzv::test::math
