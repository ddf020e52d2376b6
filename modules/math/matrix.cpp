// The matrix functions: construction, element-wise operations, comparison, transposition and products over the
// 27 matrix types.
#include <utility>

#include "lift.h"
#include "state.h"

namespace qzv::math {
namespace {

// The NULL rule, once: a NULL matrix pointer gives the zero matrix of the result type, or 0.
template <class X>
bool is_null(const X&) {
    return false;
}
template <class T>
bool is_null(const StructRef<T>& r) {
    return r.null();
}
template <class X>
X value_of(const X& x) {
    return x;
}
template <class T>
T value_of(const StructRef<T>& r) {
    return r.load();
}
template <auto Rule>
inline constexpr auto by_ref = [](const auto&... x) {
    using R = decltype(Rule(value_of(x)...));
    if ((is_null(x) || ...)) return R{};
    return Rule(value_of(x)...);
};

template <class M>
using R1 = Params<StructRef<M>>;
template <class M>
using R2 = Params<StructRef<M>, StructRef<M>>;
template <class M>
using RS = Params<StructRef<M>, typename M::element>;

// Element k pairs with element k.
template <auto Op>
inline constexpr auto elementwise = [](auto l, auto... r) {
    auto res = l;
    for (std::size_t k = 0; k < l.m.size(); ++k) res.m[k] = Op(l.m[k], r.m[k]...);
    return res;
};
constexpr auto add_rule = elementwise<[](auto a, auto b) { return plus(a, b); }>;
constexpr auto sub_rule = elementwise<[](auto a, auto b) { return minus(a, b); }>;
constexpr auto compmult_rule = elementwise<[](auto a, auto b) { return times(a, b); }>;
constexpr auto neg_rule = elementwise<[](auto a) { return negated(a); }>;
constexpr auto scale_rule = [](auto l, auto s) {
    for (auto& e : l.m) e = times(e, s);
    return l;
};

// IEEE equality: 0.0 equals -0.0, a NaN equals nothing.
constexpr auto eq_rule = [](auto l, auto r) {
    for (std::size_t k = 0; k < l.m.size(); ++k) {
        if (!(l.m[k] == r.m[k])) return 0;
    }
    return 1;
};
constexpr auto ne_rule = [](auto l, auto r) { return 1 - eq_rule(l, r); };

// The column reading of argument and result: res[i B + j] = L[j A + i].
template <class T, int A, int B>
Mat<T, B, A> transpose(Mat<T, A, B> l) {
    Mat<T, B, A> res{};
    for (int i = 0; i < A; ++i) {
        for (int j = 0; j < B; ++j) res.m[i * B + j] = l.m[j * A + i];
    }
    return res;
}
constexpr auto transpose_rule = [](auto l) { return transpose(l); };

// One triple loop, two index rules. Two square operands of one size take the column reading, L times R read by
// columns; every other pair the row reading. Products are summed left to right in increasing k.
template <class T, int A, int B, int C>
Mat<T, A, C> product(Mat<T, A, B> l, Mat<T, B, C> r) {
    constexpr bool square = A == B && B == C;
    Mat<T, A, C> res{};
    for (int row = 0; row < A; ++row) {
        for (int col = 0; col < C; ++col) {
            res.m[row * C + col] = sum_of(B, [&](int k) {
                return square ? times(r.m[row * B + k], l.m[k * C + col]) : times(l.m[row * B + k], r.m[k * C + col]);
            });
        }
    }
    return res;
}
constexpr auto product_rule = [](auto l, auto r) { return product(l, r); };

// Row r of the M by N result is u scaled by v_r.
template <class T, int N, int M>
Mat<T, M, N> outer(Vec<T, N> u, Vec<T, M> v) {
    Mat<T, M, N> res{};
    for (int r = 0; r < M; ++r) {
        for (int c = 0; c < N; ++c) res.m[r * N + c] = times(v[r], u[c]);
    }
    return res;
}

// These two write the caller's variable in place and say whether there was one.
template <class M>
std::int32_t identity(StructRef<M> target) {
    if (target.null()) return 0;
    M id{};
    for (int i = 0; i < M::rows; ++i) id.m[i * M::rows + i] = typename M::element(1);
    target.store(id);
    return 1;
}
template <class M>
std::int32_t null(StructRef<M> target) {
    if (target.null()) return 0;
    target.store(M{});
    return 1;
}

// Constructors of the float types.
template <class T, std::size_t>
using Same = T;
template <class T, class Sequence>
struct RepeatedOf;
template <class T, std::size_t... I>
struct RepeatedOf<T, std::index_sequence<I...>> {
    using type = Params<Same<T, I>...>;
};
template <class T, std::size_t N>
using Repeated = typename RepeatedOf<T, std::make_index_sequence<N>>::type;

template <class M>
M empty() {
    return M{};
}
// Every element, not a diagonal.
template <class M>
M filled(float f) {
    M res;
    res.m.fill(f);
    return res;
}
template <class M>
inline constexpr auto from_components = [](auto... f) {
    M res;
    res.m = {f...};
    return res;
};
// Each vector is one column: parameter j fills m[j A] .. m[j A + A - 1].
template <class M>
inline constexpr auto from_columns = [](auto... column) {
    M res;
    std::size_t k = 0;
    ((std::copy(column.c.begin(), column.c.end(), res.m.begin() + static_cast<std::ptrdiff_t>(k)), k += M::rows), ...);
    return res;
};
// In storage order, with no transposition, also where the source has the other shape.
template <class M>
inline constexpr auto copied = [](auto source) {
    M res;
    res.m = source.m;
    return res;
};

template <class M, class Source = M>
constexpr auto constructors(const char* name) {
    constexpr int elements = M::rows * M::columns;
    constexpr auto n = static_cast<std::size_t>(elements);
    return join(records<empty<M>>(name, Params<>{}), records<filled<M>>(name, X1<float>{}),
                records<from_components<M>>(name, Repeated<float, n>{}),
                records<from_columns<M>>(name, Repeated<Vec<float, M::rows>, M::columns>{}),
                records<by_ref<copied<M>>>(name, R1<Source>{}));
}

// Every matrix type, float first, then int, then double, in the shape order.
template <auto F, template <class> class Shape>
constexpr auto each_matrix(const char* name) {
    return join(over<F, Shape>(name, Matrices<float>{}), over<F, Shape>(name, Matrices<int>{}),
                over<F, Shape>(name, Matrices<double>{}));
}
template <auto F, template <class> class Shape>
constexpr auto each_square(const char* name) {
    constexpr auto squares = [](auto element) {
        using T = decltype(element);
        return Types<Mat<T, 2, 2>, Mat<T, 3, 3>, Mat<T, 4, 4>>{};
    };
    return join(over<F, Shape>(name, squares(float{})), over<F, Shape>(name, squares(int{})),
                over<F, Shape>(name, squares(double{})));
}

// One row of the product table: the scalar form, then the right operands of 2, 3 and 4 columns.
template <class L>
constexpr auto mul_row(const char* name) {
    using T = typename L::element;
    constexpr int b = L::columns;
    return join(records<by_ref<scale_rule>>(name, RS<L>{}),
                records<by_ref<product_rule>>(name, Params<StructRef<L>, StructRef<Mat<T, b, 2>>>{},
                                              Params<StructRef<L>, StructRef<Mat<T, b, 3>>>{},
                                              Params<StructRef<L>, StructRef<Mat<T, b, 4>>>{}));
}
template <class... L>
constexpr auto mul_rows(const char* name, Types<L...>) {
    return join(mul_row<L>(name)...);
}

// Result types in shape order: u of 2, 3, 4 components against v of 2, then 3, then 4.
template <class T>
constexpr auto outer_records(const char* name) {
    return join(records<outer<T, 2, 2>>(name, X2<Vec2<T>>{}), records<outer<T, 3, 2>>(name, Params<Vec3<T>, Vec2<T>>{}),
                records<outer<T, 4, 2>>(name, Params<Vec4<T>, Vec2<T>>{}),
                records<outer<T, 2, 3>>(name, Params<Vec2<T>, Vec3<T>>{}), records<outer<T, 3, 3>>(name, X2<Vec3<T>>{}),
                records<outer<T, 4, 3>>(name, Params<Vec4<T>, Vec3<T>>{}),
                records<outer<T, 2, 4>>(name, Params<Vec2<T>, Vec4<T>>{}),
                records<outer<T, 3, 4>>(name, Params<Vec3<T>, Vec4<T>>{}),
                records<outer<T, 4, 4>>(name, X2<Vec4<T>>{}));
}

constexpr auto matrices =
    join(each_matrix<by_ref<add_rule>, R2>("mat_add"), each_matrix<by_ref<compmult_rule>, R2>("mat_compmult"),
         each_matrix<by_ref<eq_rule>, R2>("mat_eq"),
         each_square<[](auto target) { return identity(target); }, R1>("mat_identity"),
         mul_rows("mat_mul", Matrices<float>{}), mul_rows("mat_mul", Matrices<int>{}),
         mul_rows("mat_mul", Matrices<double>{}), each_matrix<by_ref<ne_rule>, R2>("mat_ne"),
         each_matrix<by_ref<neg_rule>, R1>("mat_neg"), constructors<Mat<float, 2, 2>>("mat2_new"),
         constructors<Mat<float, 2, 3>>("mat2x3_new"), constructors<Mat<float, 2, 4>>("mat2x4_new"),
         constructors<Mat<float, 3, 2>>("mat3x2_new"), constructors<Mat<float, 3, 3>>("mat3_new"),
         constructors<Mat<float, 3, 4>>("mat3x4_new"), constructors<Mat<float, 4, 2>>("mat4x2_new"),
         constructors<Mat<float, 4, 3>, Mat<float, 3, 4>>("mat4x3_new"), constructors<Mat<float, 4, 4>>("mat4_new"),
         each_matrix<[](auto target) { return null(target); }, R1>("mat_null"),
         outer_records<float>("mat_outerproduct"), outer_records<int>("mat_outerproduct"),
         outer_records<double>("mat_outerproduct"),  //
         each_matrix<by_ref<sub_rule>, R2>("mat_sub"), each_matrix<by_ref<transpose_rule>, R1>("mat_transpose"));
static_assert(matrices.size() == 405);

}  // namespace

std::span<const FunctionSpec> matrix_functions() { return matrices; }

}  // namespace qzv::math
