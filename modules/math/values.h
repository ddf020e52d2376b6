// The math module's values: vectors, boxes and matrices over int, float and double, their script names and
// declaration, and the element arithmetic that every rule uses (ints wrap, floats stay in their own precision).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/script/arith.h"
#include "common/script/script_types.h"

namespace qzv::math {

// N components x, y, z, w of one element type. One component travels as the plain scalar, never as a Vec.
template <class T, int N>
struct Vec {
    std::array<T, N> c;

    constexpr T& operator[](int i) { return c[static_cast<std::size_t>(i)]; }
    constexpr const T& operator[](int i) const { return c[static_cast<std::size_t>(i)]; }
};

// Left, bottom, right, top: the low corner (l, b) and the high corner (r, t). Never reordered.
template <class T>
struct Box {
    T l, b, r, t;
};

// A rows by B columns, as a flat array; each operation chooses its reading of the indices.
template <class T, int A, int B>
struct Mat {
    static constexpr int rows = A;
    static constexpr int columns = B;
    using element = T;
    std::array<T, static_cast<std::size_t>(A* B)> m;
};

template <class T>
using Vec2 = Vec<T, 2>;
template <class T>
using Vec3 = Vec<T, 3>;
template <class T>
using Vec4 = Vec<T, 4>;

// Scalars are shapes of one component; a rule on components is lifted over the others.
template <class X>
struct Shape {
    using element = X;
    static constexpr int size = 1;
};
template <class T, int N>
struct Shape<Vec<T, N>> {
    using element = T;
    static constexpr int size = N;
};
template <class X>
using Element = typename Shape<X>::element;
template <class X>
inline constexpr int size_of = Shape<X>::size;

template <class T>
concept floating = std::is_floating_point_v<T>;

// Element arithmetic: ints wrap modulo 2^32, floats and doubles round in their own precision.
template <class T>
constexpr T plus(T a, T b) {
    if constexpr (floating<T>) {
        return a + b;
    } else {
        return wrap_add(a, b);
    }
}
template <class T>
constexpr T minus(T a, T b) {
    if constexpr (floating<T>) {
        return a - b;
    } else {
        return wrap_sub(a, b);
    }
}
template <class T>
constexpr T times(T a, T b) {
    if constexpr (floating<T>) {
        return a * b;
    } else {
        return wrap_mul(a, b);
    }
}
// Floats flip their sign bit (0 gives -0); ints are 0 - x, so INT_MIN stays.
template <class T>
constexpr T negated(T a) {
    if constexpr (floating<T>) {
        return -a;
    } else {
        return wrap_neg(a);
    }
}
// The negation when negative; floats clear the sign bit.
template <class T>
T magnitude(T a) {
    if constexpr (floating<T>) {
        return std::fabs(a);
    } else {
        return a < 0 ? wrap_neg(a) : a;
    }
}
template <class T>
constexpr bool is_nan(T a) {
    if constexpr (floating<T>) {
        return std::isnan(a);
    } else {
        return false;
    }
}

// The C library works in double: a float is widened, and the result rounded back once, to the element type.
template <class T>
constexpr T narrow(double v) {
    return static_cast<T>(v);
}

// The comparison rules that min and max mean everywhere: x when x < y (x > y), else y.
template <class T>
constexpr T lesser(T x, T y) {
    return x < y ? x : y;
}
template <class T>
constexpr T greater(T x, T y) {
    return x > y ? x : y;
}

// A square root taken in double; a float sum is widened first and the root rounded back.
template <class T>
T root(T sum) {
    return narrow<T>(std::sqrt(static_cast<double>(sum)));
}

// Script names, built once from the element type and the shape: "vec2", "ivec3", "dbbox", "mat2x3", "dmat4".
struct Name {
    std::array<char, 16> text{};
    std::size_t size = 0;

    constexpr Name operator+(std::string_view s) const {
        Name n = *this;
        for (char ch : s) n.text[n.size++] = ch;
        return n;
    }
    constexpr Name operator+(int digit) const {
        Name n = *this;
        n.text[n.size++] = static_cast<char>('0' + digit);
        return n;
    }
    constexpr std::string_view view() const { return {text.data(), size}; }
};

template <class T>
inline constexpr std::string_view prefix = std::is_same_v<T, float>    ? ""
                                           : std::is_same_v<T, double> ? "d"
                                                                       : "i";
template <class T>
inline constexpr std::string_view element_name = std::is_same_v<T, float>    ? "float"
                                                 : std::is_same_v<T, double> ? "double"
                                                                             : "int";

template <class T, int N>
inline constexpr Name vec_name = Name{} + prefix<T> + "vec" + N;
template <class T>
inline constexpr Name box_name = Name{} + prefix<T> + "bbox";
template <class T, int A, int B>
inline constexpr Name mat_name = A == B ? Name{} + prefix<T> + "mat" + A : Name{} + prefix<T> + "mat" + A + "x" + B;

// The fields of each type as its declaration writes them.
template <class T, int N>
std::string fields(const Vec<T, N>*) {
    std::string s;
    for (int i = 0; i < N; ++i) s += std::string(element_name<T>) + " " + "xyzw"[i] + ";";
    return s;
}
template <class T>
std::string fields(const Box<T>*) {
    std::string s;
    for (char f : std::string_view("lbrt")) s += std::string(element_name<T>) + " " + f + ";";
    return s;
}
template <class T, int A, int B>
std::string fields(const Mat<T, A, B>*) {
    return std::string(element_name<T>) + " m[" + std::to_string(A * B) + "];";
}

// "type vec2 float x;float y;end ": one type of the declaration text.
template <class V>
std::string declaration() {
    return "type " + std::string(ScriptStruct<V>::name) + " " + fields(static_cast<const V*>(nullptr)) + "end ";
}

}  // namespace qzv::math

namespace qzv {

template <class T, int N>
struct ScriptStruct<math::Vec<T, N>> {
    static constexpr std::string_view name = math::vec_name<T, N>.view();
};
template <class T>
struct ScriptStruct<math::Box<T>> {
    static constexpr std::string_view name = math::box_name<T>.view();
};
template <class T, int A, int B>
struct ScriptStruct<math::Mat<T, A, B>> {
    static constexpr std::string_view name = math::mat_name<T, A, B>.view();
};

}  // namespace qzv
