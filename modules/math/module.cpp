// The math module: its registration, in the order of the record groups, its constants and types, and its init hook.
#include <bit>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "lift.h"
#include "state.h"

namespace qzv::math {

State state;

namespace {

void math_init_hook() {
    constexpr std::uint32_t seed_modulus = 32767;  // not 32768: a draw of 32767 gives 0
    state.c_generator.seed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr))));
    state.z = static_cast<std::uint32_t>(state.c_generator.draw()) % seed_modulus;
    state.w = static_cast<std::uint32_t>(state.c_generator.draw()) % seed_modulus;
    build_angle_tables();
    state.angle_unit = degree_unit;
}

constexpr auto int_constants = std::array{
    IntConstantRecord{"PI", half_turn},
    IntConstantRecord{"FIX_8", 8},
    IntConstantRecord{"FIX_16", 16},
    IntConstantRecord{"FIX_24", 24},
    IntConstantRecord{"math_degree_unit", degree_unit},
    IntConstantRecord{"math_radian_unit", radian_unit},
};

// The floats nearest 2.718281 and 3.141592, three units in the last place below e and pi: kept as they are.
constexpr auto float_constants = std::array{
    FloatConstantRecord{"M_E_F", std::bit_cast<float>(0x402df851u)},
    FloatConstantRecord{"M_PI_F", std::bit_cast<float>(0x40490fd8u)},
    FloatConstantRecord{"INFINITY", std::numeric_limits<float>::infinity()},
};
constexpr auto double_constants = std::array{
    DoubleConstantRecord{"M_E", 2.718281828459045},
    DoubleConstantRecord{"M_PI", pi},
};

constexpr auto hooks = std::array{hook<math_init_hook>(HookKind::init)};

template <class... V>
std::string declarations(Types<V...>) {
    return (declaration<V>() + ...);
}

// The 39 types in one line: boxes, the 27 matrices, the nine vectors.
std::string type_declarations() {
    return declarations(Types<Box<float>, Box<int>, Box<double>>{}) + declarations(Matrices<float>{}) +
           declarations(Matrices<int>{}) + declarations(Matrices<double>{}) +
           declarations(Types<Vec2<float>, Vec3<float>, Vec4<float>, Vec2<int>, Vec3<int>, Vec4<int>, Vec2<double>,
                              Vec3<double>, Vec4<double>>{});
}

// All 1142 records in the order of the groups.
std::vector<FunctionSpec> all_functions() {
    std::vector<FunctionSpec> all;
    for (std::span<const FunctionSpec> group :
         {common_functions(), exponential_functions(), geometric_functions(), trigonometric_functions(),
          box_functions(), matrix_functions(), vector_functions(), angle_unit_functions()}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

}  // namespace
}  // namespace qzv::math

QZV_MODULE_EXPORT std::int32_t QZV_mod_math_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::general, qzv::Family::either, 0xc000});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_math_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::math;
    // Without the memory for its declarations the module does not register.
    try {
        static const std::string types = type_declarations();  // the module's own text, for as long as it is loaded
        const std::vector<qzv::FunctionSpec> functions = all_functions();
        return qzv::register_module(table, {.int_constants = int_constants,
                                            .float_constants = float_constants,
                                            .double_constants = double_constants,
                                            .types = types.c_str(),
                                            .functions = functions,
                                            .hooks = hooks});
    } catch (...) {
        return 0;
    }
}
