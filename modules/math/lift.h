// Rules written once, as scalars, and lifted over components; registration as one line per table row.
//
//   constexpr auto abs_rule = [](auto x) { return magnitude(x); };
//   over<lifted<abs_rule>, X1>("abs", twelve)        one record per member of the list, in its order
//
// Each record's native function is its own instantiation of Thunk<rule, parameters>::call: the binding pops its
// parameters last first and returns its result by type.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/script/binding.h"
#include "values.h"

namespace qzv::math {

// A scalar's component i is the scalar itself: scalars broadcast against vectors.
template <class X>
constexpr const auto& component(const X& x, int i) {
    if constexpr (size_of<X> == 1) {
        return x;
    } else {
        return x[i];
    }
}

// Applies a rule on components to each component, x, y, z, w; the result has the shape of the widest argument.
template <class F, class... X>
constexpr auto map(F f, const X&... x) {
    constexpr int n = std::max({size_of<X>...});
    if constexpr (n == 1) {
        return f(x...);
    } else {
        using E = decltype(f(component(x, 0)...));
        Vec<E, n> r{};
        for (int i = 0; i < n; ++i) r[i] = f(component(x, i)...);
        return r;
    }
}

// term(0) + term(1) + ... + term(n - 1), added left to right in the element's arithmetic. Starting from the first
// term, not from 0, keeps a sum of one -0.0 negative.
template <class F>
constexpr auto sum_of(int n, F term) {
    auto s = term(0);
    for (int i = 1; i < n; ++i) s = plus(s, term(i));
    return s;
}

template <auto Rule>
inline constexpr auto lifted = [](const auto&... x) { return map(Rule, x...); };

template <class... X>
struct Types {};
template <class... P>
struct Params {};

// The type lists of the registration tables.
inline constexpr Types<int, Vec2<int>, Vec3<int>, Vec4<int>, float, Vec2<float>, Vec3<float>, Vec4<float>, double,
                       Vec2<double>, Vec3<double>, Vec4<double>>
    twelve;
inline constexpr Types<float, Vec2<float>, Vec3<float>, Vec4<float>, int, Vec2<int>, Vec3<int>, Vec4<int>, double,
                       Vec2<double>, Vec3<double>, Vec4<double>>
    twelve_float_first;
inline constexpr Types<float, Vec2<float>, Vec3<float>, Vec4<float>, double, Vec2<double>, Vec3<double>, Vec4<double>>
    eight;
inline constexpr Types<Vec2<float>, Vec3<float>, Vec4<float>, Vec2<int>, Vec3<int>, Vec4<int>, Vec2<double>,
                       Vec3<double>, Vec4<double>>
    nine;

// The nine shapes of one element type, in declaration order.
template <class T>
using Matrices = Types<Mat<T, 2, 2>, Mat<T, 2, 3>, Mat<T, 2, 4>, Mat<T, 3, 2>, Mat<T, 3, 3>, Mat<T, 3, 4>, Mat<T, 4, 2>,
                       Mat<T, 4, 3>, Mat<T, 4, 4>>;

// The shapes of a row: X; X,X; X,X,X; X,X,S; X,S.
template <class X>
using X1 = Params<X>;
template <class X>
using X2 = Params<X, X>;
template <class X>
using X3 = Params<X, X, X>;
template <class X>
using XXS = Params<X, X, Element<X>>;
template <class X>
using XS = Params<X, Element<X>>;

template <auto F, class Ps>
struct Thunk;
template <auto F, class... P>
struct Thunk<F, Params<P...>> {
    static auto call(P... p) { return F(p...); }
};

// One record a parameter list, in the order given.
template <auto F, class... Ps>
constexpr std::array<FunctionSpec, sizeof...(Ps)> records(const char* name, Ps...) {
    return {script<&Thunk<F, Ps>::call>(name)...};
}

// One record a member of the list, in the shape given.
template <auto F, template <class> class Shape, class... X>
constexpr auto over(const char* name, Types<X...>) {
    return records<F>(name, Shape<X>{}...);
}

// The seven-record pattern for e: (e,e), (V2,e), (V3,e), (V4,e), (V2,V2), (V3,V3), (V4,V4).
template <auto F, class E>
constexpr auto seven(const char* name) {
    return records<F>(name, Params<E, E>{}, Params<Vec2<E>, E>{}, Params<Vec3<E>, E>{}, Params<Vec4<E>, E>{},
                      Params<Vec2<E>, Vec2<E>>{}, Params<Vec3<E>, Vec3<E>>{}, Params<Vec4<E>, Vec4<E>>{});
}

template <std::size_t... N>
constexpr auto join(const std::array<FunctionSpec, N>&... parts) {
    std::array<FunctionSpec, (N + ...)> all{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(i)), i += parts.size()), ...);
    return all;
}

}  // namespace qzv::math
