// Matrix construction, element-wise operations, comparison, transposition and products.
#include "math_support.h"

namespace qzv::test::math {
namespace {

using mat2 = M<float, 4>;
using mat2x3 = M<float, 6>;
using mat3 = M<float, 9>;
using mat4x3 = M<float, 12>;
using mat4 = M<float, 16>;
using imat2 = M<std::int32_t, 4>;
using imat3 = M<std::int32_t, 9>;
using dmat2 = M<double, 4>;
using dmat4 = M<double, 16>;
using imat4x3 = M<std::int32_t, 12>;
using dmat4x3 = M<double, 12>;

// Fills N elements in storage order, so counting<float, 6>(1) is 1, 2, 3, 4, 5, 6. Since the
// values differ from one another, a swapped or misplaced element shows up in the comparison. M
// carries only an element type and a count: the alias mat2x3 serves for script type mat3x2 as
// well, and the type name given to variable() decides which shape the module sees.
template <class T, int N>
M<T, N> counting(T from) {
    M<T, N> m{};
    for (int i = 0; i < N; ++i) m.m[static_cast<std::size_t>(i)] = from + static_cast<T>(i);
    return m;
}

using Matrices = MathTest;

// With no argument the result is all zeros, and a single scalar fills all four elements of mat2,
// not just the diagonal. Vector arguments are laid down one after another: three vec2 make a
// mat2x3, two vec3 a mat3x2.
TEST_F(Matrices, Constructors) {
    EXPECT_EQ(host->call<mat2>("mat2_new"), (mat2{}));
    EXPECT_EQ(host->call<mat2>("mat2_new", 2.5f), (mat2{{2.5f, 2.5f, 2.5f, 2.5f}}));
    EXPECT_EQ(host->call<mat2x3>("mat2x3_new", arg("vec2", vec2{{1, 2}}), arg("vec2", vec2{{3, 4}}),
                                 arg("vec2", vec2{{5, 6}})),
              (counting<float, 6>(1)));
    EXPECT_EQ(host->call<mat2x3>("mat3x2_new", arg("vec3", vec3{{1, 2, 3}}), arg("vec3", vec3{{4, 5, 6}})),
              (counting<float, 6>(1)));
    EXPECT_EQ(
        host->call<mat4x3>("mat4x3_new", 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f),
        (counting<float, 12>(1)));
    // Address 0 stands for a null TP argument; the copying constructor answers it with a zero
    // matrix.
    EXPECT_EQ(host->call<mat2>("mat2_new", host::Pointer{"TP(mat2)", 0}), (mat2{}));
    // mat4x3_new takes a mat3x4 pointer here. Both shapes have twelve elements, and the result
    // must equal the source element for element.
    const auto source = variable("mat3x4", counting<float, 12>(1));
    EXPECT_EQ(host->call<mat4x3>("mat4x3_new", source), (counting<float, 12>(1)));  // storage order, not transposed
    EXPECT_EQ(host->call<mat4>("mat4_new", variable("mat4", counting<float, 16>(-3))), (counting<float, 16>(-3)));
}

// mat_identity and mat_null change the variable behind the pointer and return 1, or 0 when the
// pointer is null. The variables start with other contents, so an element the module failed to
// write would still hold its old value when read back.
TEST_F(Matrices, IdentityAndNullWriteTheVariable) {
    imat3 sevens;
    sevens.m.fill(7);
    const auto target = variable("imat3", sevens);
    EXPECT_EQ(host->call<std::int32_t>("mat_identity", target), 1);
    EXPECT_EQ(read<imat3>(target), (imat3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}));
    EXPECT_EQ(host->call<std::int32_t>("mat_identity", host::Pointer{"TP(imat3)", 0}), 0);
    const auto floats = variable("mat2", mat2{{5, 5, 5, 5}});
    EXPECT_EQ(host->call<std::int32_t>("mat_identity", floats), 1);
    EXPECT_EQ(read<mat2>(floats), (mat2{{1, 0, 0, 1}}));
    const auto wide = variable("dmat4", counting<double, 16>(2));
    EXPECT_EQ(host->call<std::int32_t>("mat_identity", wide), 1);
    // Ones belong at indices 0, 5, 10 and 15, a step of the matrix size plus one; for the 3x3 case
    // above they are at 0, 4 and 8.
    EXPECT_EQ(read<dmat4>(wide), (dmat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}));
    const auto doubles = variable("dmat4x3", dmat4x3{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
    EXPECT_EQ(host->call<std::int32_t>("mat_null", doubles), 1);
    EXPECT_EQ(read<dmat4x3>(doubles), (dmat4x3{}));
    EXPECT_EQ(host->call<std::int32_t>("mat_null", host::Pointer{"TP(dmat4x3)", 0}), 0);
}

TEST_F(Matrices, ElementWise) {
    const auto a = variable("imat2", imat2{{1, 2, 3, 4}});
    const auto b = variable("imat2", imat2{{5, 6, 7, 8}});
    // mat_compmult multiplies matching elements, 1 * 5, 2 * 6, 3 * 7 and 4 * 8, unlike the
    // row-by-column mat_mul.
    EXPECT_EQ(host->call<imat2>("mat_compmult", a, b), (imat2{{5, 12, 21, 32}}));
    EXPECT_EQ(host->call<imat2>("mat_add", a, b), (imat2{{6, 8, 10, 12}}));
    EXPECT_EQ(host->call<imat2>("mat_sub", a, b), (imat2{{-4, -4, -4, -4}}));
    // The negative of int_min does not fit in 32 bits, so the expected result wraps back to
    // int_min.
    EXPECT_EQ(host->call<imat2>("mat_neg", variable("imat2", imat2{{int_min, 0, 1, -1}})),
              (imat2{{int_min, 0, -1, 1}}));
    // Negating +0.0 must give -0.0. The two compare equal as floats, so the sign is checked
    // through the bits, and mat_eq below must still call the matrices equal.
    const mat2 negated = host->call<mat2>("mat_neg", variable("mat2", mat2{}));
    for (float e : negated.m) EXPECT_EQ(bits(e), bits(-0.0f));
    EXPECT_EQ(host->call<std::int32_t>("mat_eq", variable("mat2", negated), variable("mat2", mat2{})), 1);
    // One null operand makes the whole sum zero; the other operand is not passed through.
    EXPECT_EQ(host->call<dmat4>("mat_add", variable("dmat4", counting<double, 16>(1)), host::Pointer{"TP(dmat4)", 0}),
              (dmat4{}));
}

TEST_F(Matrices, Comparisons) {
    const mat3 m = counting<float, 9>(1);
    mat3 last = m;
    // The difference sits in the last element, so a comparison that stopped early would miss it.
    last.m[8] = 100;
    EXPECT_EQ(host->call<std::int32_t>("mat_eq", variable("mat3", m), variable("mat3", m)), 1);
    EXPECT_EQ(host->call<std::int32_t>("mat_ne", variable("mat3", m), variable("mat3", m)), 0);
    EXPECT_EQ(host->call<std::int32_t>("mat_eq", variable("mat3", m), variable("mat3", last)), 0);
    EXPECT_EQ(host->call<std::int32_t>("mat_ne", variable("mat3", m), variable("mat3", last)), 1);
    mat3 zero = m;
    zero.m[4] = 0.0f;
    mat3 minus_zero = m;
    minus_zero.m[4] = -0.0f;
    EXPECT_EQ(host->call<std::int32_t>("mat_eq", variable("mat3", zero), variable("mat3", minus_zero)), 1);
    // A NaN differs from itself, so a matrix holding one is unequal even to the variable at the
    // same address. An address or byte comparison would get this wrong.
    mat3 with_nan = m;
    with_nan.m[4] = nan_f;
    const auto same = variable("mat3", with_nan);
    EXPECT_EQ(host->call<std::int32_t>("mat_eq", same, same), 0);
    EXPECT_EQ(host->call<std::int32_t>("mat_ne", same, same), 1);
    // A null operand yields 0 from both mat_eq and mat_ne, so neither can be computed as the
    // negation of the other. The NaN matrix would give 1 from mat_ne if it were really compared.
    EXPECT_EQ(host->call<std::int32_t>("mat_eq", same, host::Pointer{"TP(mat3)", 0}), 0);
    EXPECT_EQ(host->call<std::int32_t>("mat_ne", host::Pointer{"TP(mat3)", 0}, same), 0);
}

// Transposition takes a mat2x3 as three runs of two: (1,2), (3,4), (5,6) become (1,3,5), (2,4,6).
// The second case takes that result back to the start as a mat3x2.
TEST_F(Matrices, Transpose) {
    EXPECT_EQ(host->call<mat2x3>("mat_transpose", variable("mat2x3", counting<float, 6>(1))),
              (mat2x3{{1, 3, 5, 2, 4, 6}}));
    EXPECT_EQ(host->call<mat2x3>("mat_transpose", variable("mat3x2", mat2x3{{1, 3, 5, 2, 4, 6}})),
              (counting<float, 6>(1)));
    EXPECT_EQ(host->call<imat4x3>("mat_transpose", variable("imat4x3", counting<std::int32_t, 12>(0))),
              (imat4x3{{0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}}));
    EXPECT_EQ(host->call<dmat2>("mat_transpose", variable("dmat2", dmat2{{0, 1, 2, 3}})), (dmat2{{0, 2, 1, 3}}));
}

TEST_F(Matrices, Products) {
    EXPECT_EQ(
        host->call<mat4>("mat_mul", variable("mat4", counting<float, 16>(1)), variable("mat4", counting<float, 16>(17)))
            .m[0],
        538.0f);
    // For two float mat4 operands, element 0 is the first run of the second operand times elements
    // 0, 4, 8, 12 of the first: 17*1 + 18*5 + 19*9 + 20*13 = 538. Swapping the roles would give
    // 250.
    const mat4 big = host->call<mat4>("mat_mul", variable("mat4", counting<float, 16>(1)),
                                      variable("mat4", counting<float, 16>(17)));
    EXPECT_EQ((std::array<float, 4>{big.m[0], big.m[1], big.m[2], big.m[3]}),
              (std::array<float, 4>{538, 612, 686, 760}));
    // Here the operands are read in runs as long as the second number of the shape: (1,2,3) times
    // (7,9,11) is 7 + 18 + 33 = 58. This differs both from the mat4 case above and from the runs
    // that mat_transpose uses, so one index formula does not fit them all.
    EXPECT_EQ(host->call<mat2>("mat_mul", variable("mat2x3", counting<float, 6>(1)),
                               variable("mat3x2", counting<float, 6>(7))),
              (mat2{{58, 64, 139, 154}}));
    EXPECT_EQ(host->call<mat4x3>("mat_mul", variable("mat4x2", counting<float, 8>(1)),
                                 variable("mat2x3", counting<float, 6>(9))),
              (mat4x3{{33, 36, 39, 75, 82, 89, 117, 128, 139, 159, 174, 189}}));
    EXPECT_EQ(host->call<mat3>("mat_mul", variable("mat3x4", counting<float, 12>(1)),
                               variable("mat4x3", counting<float, 12>(13))),
              (mat3{{190, 200, 210, 470, 496, 522, 750, 792, 834}}));
    EXPECT_EQ(host->call<mat2x3>("mat_mul", variable("mat2", counting<float, 4>(1)),
                                 variable("mat2x3", counting<float, 6>(5))),
              (mat2x3{{21, 24, 27, 47, 54, 61}}));
    EXPECT_EQ(host->call<imat2>("mat_mul", variable("imat2", imat2{{1, 2, 3, 4}}), 3), (imat2{{3, 6, 9, 12}}));
    // 65536 * 65536 is 2 to the 32nd, which wraps to 0 in 32 bits.
    EXPECT_EQ(host->call<imat2>("mat_mul", variable("imat2", imat2{{65536, 0, 0, 0}}),
                                variable("imat2", imat2{{65536, 0, 0, 0}})),
              (imat2{}));
    // Passing one variable as both operands must match the product of two separate copies and
    // leave the variable itself unchanged.
    const auto same = variable("mat3", counting<float, 9>(1));
    EXPECT_EQ(host->call<mat3>("mat_mul", same, same),
              (host->call<mat3>("mat_mul", variable("mat3", counting<float, 9>(1)),
                                variable("mat3", counting<float, 9>(1)))));
    EXPECT_EQ(read<mat3>(same), (counting<float, 9>(1)));
    // call_with names the overload by its full signature. A dmat2x4 times a dmat4x3 gives six
    // doubles, hence 48 bytes, all zero because one operand is null.
    const host::CallResult null =
        host->call_with("mat_mul(TP(dmat2x4),TP(dmat4x3))",
                        {variable("dmat2x4", counting<double, 8>(1)), host::Pointer{"TP(dmat4x3)", 0}});
    EXPECT_EQ(null.bytes, std::vector<std::byte>(48));
    EXPECT_EQ(host->call<dmat2>("mat_mul", host::Pointer{"TP(dmat2)", 0}, 2.0), (dmat2{}));
}

// Sums start from the first product: a lone -0.0 product stays -0.0.
TEST_F(Matrices, SumsRunLeftToRight) {
    const mat2 r = host->call<mat2>("mat_mul", variable("mat2x3", mat2x3{{-0.0f, 0, 0, 0, 0, 0}}),
                                    variable("mat3x2", mat2x3{{1, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(bits(r.m[0]), bits(0.0f));  // (-0 * 1 + 0 * 0) + 0 * 0 is +0
    // The products are 1e38, -1e38 and 1, each within float range. Added from the left they leave
    // 1; adding -1e38 and 1 first would lose the 1 to rounding and give 0.
    const mat2 big = host->call<mat2>("mat_mul", variable("mat2x3", mat2x3{{1e30f, -1e30f, 1, 0, 0, 0}}),
                                      variable("mat3x2", mat2x3{{1e8f, 0, 1e8f, 0, 1, 0}}));
    EXPECT_EQ(big.m[0], 1.0f);  // ((1e38 - 1e38) + 1)
}

// The first vector is scaled by each component of the second in turn and the runs are stored one
// after another: (1,2) by 3, 4, 5 gives (3,6), (4,8), (5,10). The operand order therefore decides
// the layout.
TEST_F(Matrices, OuterProducts) {
    EXPECT_EQ(host->call<mat2x3>("mat_outerproduct", arg("vec2", vec2{{1, 2}}), arg("vec3", vec3{{3, 4, 5}})),
              (mat2x3{{3, 6, 4, 8, 5, 10}}));
    EXPECT_EQ(host->call<mat4x3>("mat_outerproduct", arg("vec3", vec3{{1, 2, 3}}), arg("vec4", vec4{{4, 5, 6, 7}})),
              (mat4x3{{4, 8, 12, 5, 10, 15, 6, 12, 18, 7, 14, 21}}));
    EXPECT_EQ(host->call<imat2>("mat_outerproduct", arg("ivec2", ivec2{{2, 3}}), arg("ivec2", ivec2{{4, 5}})),
              (imat2{{8, 12, 10, 15}}));
    EXPECT_EQ(host->call<dmat2>("mat_outerproduct", arg("dvec2", dvec2{{2, 3}}), arg("dvec2", dvec2{{4, 5}})),
              (dmat2{{8, 12, 10, 15}}));
}

// Double matrices may lie only 4-aligned in script memory: they are copied, never read in place.
TEST_F(Matrices, DoubleMatricesMayBeFourAligned) {
    // The extra 8 bytes leave room to start the 32-byte matrix 4 bytes into the block, so from an
    // 8-aligned block the doubles are off their natural alignment. The test itself writes with
    // memcpy for the same reason.
    const std::uint32_t block = host->allocate(8 + sizeof(dmat2));
    const host::Pointer odd{"TP(dmat2)", block + 4};
    const dmat2 value{{1, 2, 3, 4}};
    std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(odd.address)), &value, sizeof value);
    EXPECT_EQ(host->call<dmat2>("mat_transpose", odd), (dmat2{{1, 3, 2, 4}}));
    // The write path is checked at the same odd address, not just the read path.
    EXPECT_EQ(host->call<std::int32_t>("mat_identity", odd), 1);
    EXPECT_EQ(read<dmat2>(odd), (dmat2{{1, 0, 0, 1}}));
}

}  // namespace
}  // namespace qzv::test::math
