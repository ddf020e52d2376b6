// Geometric functions, bounding boxes and vectors.
#include <cmath>
#include <limits>
#include <optional>

#include "lift.h"
#include "state.h"

namespace qzv::math {
namespace {

// Radians times this give the angle unit of the whole-pixel functions below, in which a full turn
// is 360000; dividing by it goes back to radians. The value is slightly under 180000 / pi, which
// matters wherever a result is truncated.
constexpr double radian_divisor = 57295.77951;

template <class X>
constexpr Element<X> dot(const X& a, const X& b) {
    // A scalar counts as one component here, so length, distance, normalize and the rest serve
    // scalars and vectors with a single body.
    return sum_of(size_of<X>, [&](int i) { return times(component(a, i), component(b, i)); });
}

// Distances, angles and steps.

template <class X>
Element<X> lengthsq(X v) {
    return dot(v, v);
}
template <class X>
Element<X> length(X v) {
    return root(lengthsq(v));
}
constexpr auto difference = [](auto a, auto b) { return minus(a, b); };
template <class X>
Element<X> distancesq(X a, X b) {
    return lengthsq(map(difference, a, b));
}
template <class X>
Element<X> distance(X a, X b) {
    return length(map(difference, a, b));
}
// No zero test: a zero vector gives NaN components.
template <class X>
X normalize(X v) {
    const Element<X> inverse = Element<X>(1) / length(v);
    // Multiplying by one shared reciprocal: (3, 4) has length 5, so each component is multiplied
    // by 0.2, giving (0.6, 0.8).
    return map([inverse](auto c) { return c * inverse; }, v);
}
template <class X>
X reflect(X i, X n) {
    // i - 2 (n . i) n, which mirrors only if n has unit length; nothing here normalizes it. For i
    // = (1, -1) and n = (0, 1) the dot product is -1, c is -2 and the result is (1, 1).
    const Element<X> c = Element<X>(2) * dot(n, i);
    return map([c](auto ic, auto nc) { return ic - nc * c; }, i, n);
}
template <class X>
X refract(X i, X n, Element<X> eta) {
    using T = Element<X>;
    const T d = dot(n, i);
    // The squared cosine of the refracted ray, for unit i and n. It goes negative when there is no
    // refracted ray, and the result is then the zero vector: d = -0.6 with eta = 1.5 gives 1 -
    // 0.64 * 2.25 = -0.44. A NaN fails the test and carries on into the result.
    const T k = T(1) - (T(1) - d * d) * (eta * eta);
    if (k < T(0)) return X{};
    const T along = root(k) + d * eta;
    return map([eta, along](auto ic, auto nc) { return eta * ic - along * nc; }, i, n);
}
// The scalar forms test the product, the vector forms the dot product, each its own way round for a NaN.
template <class X>
X faceforward(X n, X i, X nref) {
    // Both forms negate n when the tested value is 0. For a NaN the scalar form negates n and the
    // vector form returns it unchanged.
    if constexpr (size_of<X> == 1) {
        return times(i, nref) < 0 ? n : negated(n);
    } else {
        return dot(i, nref) >= 0 ? map([](auto c) { return negated(c); }, n) : n;
    }
}

template <class T>
T cross(Vec2<T> a, Vec2<T> b) {
    // The z component of the 3D product of two vectors lying in the plane: (1, 0) and (0, 1) give
    // 1, and swapping them gives -1.
    return minus(times(a[0], b[1]), times(a[1], b[0]));
}
template <class T>
Vec2<T> cross(Vec2<T> v, T s) {
    // The scalar stands for a vector along z, so the result is v turned a quarter and scaled by s.
    // Operand order sets the sign: (1, 2) with s = 3 gives (6, -3) here and (-6, 3) in the form
    // below.
    return {times(s, v[1]), negated(times(s, v[0]))};
}
template <class T>
Vec2<T> cross(T s, Vec2<T> v) {
    return {negated(times(s, v[1])), times(s, v[0])};
}
template <class T>
Vec3<T> cross(Vec3<T> a, Vec3<T> b) {
    return {minus(times(a[1], b[2]), times(a[2], b[1])), minus(times(a[2], b[0]), times(a[0], b[2])),
            minus(times(a[0], b[1]), times(a[1], b[0]))};
}
// A set of overloads cannot be a template argument, so this lambda stands in for it; the parameter
// types of each record then pick the overload.
constexpr auto cross_rule = [](auto a, auto b) { return cross(a, b); };

// Whole pixels: the differences are taken in 64 bits, and halved (doubling e) until their sum is below 46000.
struct Reduced {
    // Absolute values, after the halvings. Since their sum is below 46000, the sum of their
    // squares is below 46000 squared, 2116000000.
    std::int64_t dx, dy;
    int halvings;
};
Reduced reduce(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    constexpr std::int64_t limit = 46000;
    // Widening one operand before subtracting keeps INT_MIN to INT_MAX exact, at 4294967295.
    Reduced r{std::int64_t{x2} - x1, std::int64_t{y2} - y1, 0};
    if (r.dx < 0) r.dx = -r.dx;
    if (r.dy < 0) r.dy = -r.dy;
    // Each pass drops the low bits, so long distances are approximate: a dx of 50001 with dy = 0
    // becomes 25000 with one halving, and fget_dist returns 50000. Even the largest differences
    // need no more than 18 passes.
    while (r.dx + r.dy >= limit) {
        r.dx >>= 1;
        r.dy >>= 1;
        ++r.halvings;
    }
    return r;
}
std::int32_t fget_dist(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const Reduced r = reduce(x1, y1, x2, y2);
    const double dx = static_cast<double>(r.dx);
    const double dy = static_cast<double>(r.dy);
    // Scaling back can pass the int range, as the diagonal of the full coordinate range is about
    // 6.07e9; hence the saturation.
    return saturate_to_int(std::sqrt(dx * dx + dy * dy) * static_cast<double>(std::int64_t{1} << r.halvings));
}
// Scaled back by e squared, as the distance is, and saturated at INT_MAX.
std::int32_t fget_distsq(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const Reduced r = reduce(x1, y1, x2, y2);
    const auto sum = static_cast<std::uint64_t>(r.dx * r.dx + r.dy * r.dy);  // below 2^33
    constexpr int safe_halvings = 15;                                        // 2^33 * 4^15 fits 64 bits
    // Nothing is lost by stopping here: after any halving the sum of squares is still above 2.6e8,
    // so scaling by 4^16 or more would far exceed INT_MAX. The test must come before the shift,
    // which could otherwise push bits out of the 64.
    if (r.halvings > safe_halvings) return int_max;
    const std::uint64_t scaled = sum << (2 * r.halvings);
    return scaled > static_cast<std::uint64_t>(int_max) ? int_max : static_cast<std::int32_t>(scaled);
}
std::int32_t fget_angle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (x1 == x2 && y1 == y2) return 0;
    // The y difference is taken the other way round from x, so a target higher on the screen gives
    // a positive angle. Rounding to float is needed for the truncation below: straight up is pi /
    // 2, which as a float lies just above the true value and gives 90000, while in double the
    // slightly small divisor would give 89999.
    const float a =
        static_cast<float>(std::atan2(static_cast<double>(wrap_sub(y1, y2)), static_cast<double>(wrap_sub(x2, x1))));
    return truncate_to_int(static_cast<double>(a) * radian_divisor);
}
std::int32_t get_distx(std::int32_t angle, std::int32_t distance) {
    // Narrowing the cosine to float absorbs the divisor's small error before truncation. An angle
    // of 60000 gives exactly 0.5f, so a distance of 100 yields 50; the double value is just under
    // 0.5 and would truncate to 49.
    const float c = static_cast<float>(std::cos(angle / radian_divisor));
    return truncate_to_int(c * static_cast<float>(distance));
}
// A positive angle points up the screen.
std::int32_t get_disty(std::int32_t angle, std::int32_t distance) {
    const float s = static_cast<float>(std::sin(angle / radian_divisor));
    return wrap_neg(truncate_to_int(s * static_cast<float>(distance)));
}
// Moves angle toward target by at most step, the short way round. Whole turns are first added or
// removed until angle is within half a turn of target, so the result need not lie in 0 to 360000:
// from 350000 toward 10000 by 5000, angle becomes -10000 and the result is -5000.
std::int32_t near_angle(std::int32_t angle, std::int32_t target, std::int32_t step) {
    constexpr std::uint32_t turn = 360000;
    constexpr std::int32_t half = 180000;
    const std::int32_t low = wrap_sub(target, half);
    const std::int32_t high = wrap_add(target, half);
    if (angle < low) {
        // The 1 taken off makes an exact multiple come out right: an angle one whole turn below
        // low gets q = 0 and lands on low. Without it, q would be 1 and the angle would end a turn
        // further on, at high.
        const std::uint32_t q = static_cast<std::uint32_t>(wrap_sub(wrap_sub(low, angle), 1)) / turn;
        angle = wrap_add(angle, wrap(turn + q * turn));
    } else if (angle > high) {
        const std::uint32_t q = static_cast<std::uint32_t>(wrap_sub(wrap_sub(angle, high), 1)) / turn;
        angle = wrap_sub(angle, wrap(turn + q * turn));
    }
    // The sign of step is ignored; the direction comes only from comparing angle with target. An
    // angle already equal to target takes the downward branch, whose limit returns target.
    const std::int32_t s = magnitude(step);
    if (angle < target) {
        const std::int32_t up = wrap_add(angle, s);
        return up > target ? target : up;
    }
    const std::int32_t down = wrap_sub(angle, s);
    return down < target ? target : down;
}

// The scalar and the three vector sizes of one element type, so that dot can be listed for one
// element type at a time, int included.
template <class T>
constexpr auto real2 = Types<T, Vec2<T>, Vec3<T>, Vec4<T>>{};

constexpr auto geometric = join(
    records<cross_rule>("cross", X2<Vec2<float>>{}, Params<Vec2<float>, float>{}, Params<float, Vec2<float>>{},
                        X2<Vec3<float>>{}),
    records<cross_rule>("cross", X2<Vec2<int>>{}, Params<Vec2<int>, int>{}, Params<int, Vec2<int>>{}, X2<Vec3<int>>{}),
    records<cross_rule>("cross", X2<Vec2<double>>{}, Params<Vec2<double>, double>{}, Params<double, Vec2<double>>{},
                        X2<Vec3<double>>{}),
    over<[](auto a, auto b) { return distance(a, b); }, X2>("distance", eight),
    over<[](auto a, auto b) { return distancesq(a, b); }, X2>("distancesq", eight),
    over<[](auto a, auto b) { return dot(a, b); }, X2>("dot", real2<float>),
    over<[](auto a, auto b) { return dot(a, b); }, X2>("dot", real2<int>),
    over<[](auto a, auto b) { return dot(a, b); }, X2>("dot", real2<double>),
    over<[](auto n, auto i, auto nref) { return faceforward(n, i, nref); }, X3>("faceforward", twelve_float_first),
    records<fget_angle>("fget_angle", Params<int, int, int, int>{}),
    records<fget_dist>("fget_dist", Params<int, int, int, int>{}),
    records<fget_distsq>("fget_distsq", Params<int, int, int, int>{}), records<get_distx>("get_distx", X2<int>{}),
    records<get_disty>("get_disty", X2<int>{}), over<[](auto v) { return length(v); }, X1>("length", eight),
    over<[](auto v) { return lengthsq(v); }, X1>("lengthsq", eight),
    over<[](auto v) { return normalize(v); }, X1>("normalize", eight), records<near_angle>("near_angle", X3<int>{}),
    over<[](auto i, auto n) { return reflect(i, n); }, X2>("reflect", eight),
    over<[](auto i, auto n, auto eta) { return refract(i, n, eta); }, XXS>("refract", eight));
// The build stops if a record is added or dropped without changing this count. One over entry
// makes a record for each type in its list, so a single line can account for 8 or 12.
static_assert(geometric.size() == 98);

// Boxes, in the box's own arithmetic.

template <class T>
std::int32_t contains_point(Box<T> a, Vec2<T> p) {
    // Edges count as inside. A box with l above r or b above t contains no point, and a NaN gives
    // 0.
    return a.l <= p[0] && p[0] <= a.r && a.b <= p[1] && p[1] <= a.t ? 1 : 0;
}
template <class T>
std::int32_t contains_box(Box<T> a, Box<T> b) {
    // The first box is the outer one. Shared edges are allowed, so a box without NaNs contains
    // itself.
    return b.l >= a.l && b.r <= a.r && b.b >= a.b && b.t <= a.t ? 1 : 0;
}
template <class T>
Box<T> expand(Box<T> a, Vec2<T> p) {
    return {lesser(a.l, p[0]), lesser(a.b, p[1]), greater(a.r, p[0]), greater(a.t, p[1])};
}
template <class T>
Box<T> merge(Box<T> a, Box<T> b) {
    return {lesser(a.l, b.l), lesser(a.b, b.b), greater(a.r, b.r), greater(a.t, b.t)};
}
template <class T>
T area(Box<T> a) {
    // Signed: a box inverted on one axis has a negative area, and one inverted on both a positive
    // one.
    return times(minus(a.t, a.b), minus(a.r, a.l));
}
// The area of the merged box, not of the two.
template <class T>
T area_of_two(Box<T> a, Box<T> b) {
    // The gap between the boxes counts too: (0, 0, 1, 1) and (2, 0, 3, 1) merge into a box 3 wide
    // and 1 high, so the result is 3.
    return area(merge(a, b));
}
template <class T>
std::int32_t boxes_intersect(Box<T> a, Box<T> b) {
    // Boxes that only share an edge or a corner intersect.
    return b.r >= a.l && a.r >= b.l && b.t >= a.b && a.t >= b.b ? 1 : 0;
}

// The slab test: the fraction of the way from p0 to p1 at which the segment enters the box, or nothing for a
// miss. A start on an edge line takes an infinity only when the segment is parallel to that axis (its reciprocal
// is infinite), where the product would be 0 times infinity; a NaN anywhere is a miss.
template <class T>
std::optional<T> entry(Box<T> box, Vec2<T> p0, Vec2<T> p1) {
    constexpr T inf = std::numeric_limits<T>::infinity();
    // A segment parallel to an axis divides by zero on purpose. For the box (0, 0, 2, 2) and a
    // segment from (-1, 1) to (3, 1), ix is 0.25 and iy infinite: x is inside from 0.25 to 0.75, y
    // from minus to plus infinity, and the entry is at 0.25.
    const T ix = T(1) / (p1[0] - p0[0]);
    const T iy = T(1) / (p1[1] - p0[1]);
    const bool along_y = std::isinf(ix);
    const bool along_x = std::isinf(iy);
    const T tl = along_y && p0[0] == box.l ? -inf : (box.l - p0[0]) * ix;
    const T tr = along_y && p0[0] == box.r ? inf : (box.r - p0[0]) * ix;
    const T tb = along_x && p0[1] == box.b ? -inf : (box.b - p0[1]) * iy;
    const T tt = along_x && p0[1] == box.t ? inf : (box.t - p0[1]) * iy;
    if (is_nan(tl) || is_nan(tr) || is_nan(tb) || is_nan(tt)) return std::nullopt;
    // A segment running toward smaller coordinates meets the right or top edge first, so each pair
    // is sorted into entry and exit.
    const T x_in = lesser(tl, tr);
    const T x_out = greater(tl, tr);
    const T y_in = lesser(tb, tt);
    const T y_out = greater(tb, tt);
    // The segment's line must be inside both slabs at once. Equality passes, so grazing a corner
    // is a hit.
    if (x_out < y_in || y_out < x_in) return std::nullopt;
    const T t_in = greater(x_in, y_in);
    const T t_out = lesser(x_out, y_out);
    // So far the test was for the endless line; this keeps only an overlap that meets 0 to 1. For
    // a start inside the box t_in can be negative, even minus infinity, and it is returned as it
    // is.
    if (t_out < T(0) || t_in > T(1)) return std::nullopt;
    return t_in;
}
template <class T>
std::int32_t segment_intersects(Box<T> box, Vec2<T> p0, Vec2<T> p1) {
    return entry(box, p0, p1) ? 1 : 0;
}
template <class T>
T fraction(Box<T> box, Vec2<T> p0, Vec2<T> p1) {
    const std::optional<T> t = entry(box, p0, p1);
    // Infinity marks a miss, as any hit gives a value from 0 to 1. A start inside the box gives 0.
    if (!t) return std::numeric_limits<T>::infinity();
    return *t <= T(0) ? T(0) : *t;
}

template <class T>
Box<T> box_of(T l, T b, T r, T t) {
    return {l, b, r, t};
}
template <class T>
Box<T> box_of_corners(Vec2<T> p, Vec2<T> q) {
    // p supplies left and bottom, q right and top. They are not sorted, so swapped corners make an
    // inverted box, which contains no point.
    return {p[0], p[1], q[0], q[1]};
}
template <class T>
Box<T> box_around(T x, T y, T h) {
    // h is half the side, the same on both axes: x = 10, y = 20, h = 3 gives (7, 17, 13, 23).
    return {minus(x, h), minus(y, h), plus(x, h), plus(y, h)};
}
template <class T>
Box<T> box_around_point(Vec2<T> c, T h) {
    return box_around(c[0], c[1], h);
}

template <class T>
constexpr auto box_new(const char* name) {
    return join(records<box_of<T>>(name, Params<T, T, T, T>{}), records<box_of_corners<T>>(name, X2<Vec2<T>>{}),
                records<box_around<T>>(name, X3<T>{}), records<box_around_point<T>>(name, XS<Vec2<T>>{}));
}
template <class T>
constexpr auto box_contains(const char* name) {
    return join(records<contains_point<T>>(name, Params<Box<T>, Vec2<T>>{}),
                records<contains_box<T>>(name, X2<Box<T>>{}));
}
template <class T>
constexpr auto box_area(const char* name) {
    return join(records<area<T>>(name, X1<Box<T>>{}), records<area_of_two<T>>(name, X2<Box<T>>{}));
}

// The fraction and the segment test have no int records, since entry relies on infinities and
// NaNs.
constexpr auto boxes = join(
    box_contains<float>("bbox_contains"), box_contains<int>("bbox_contains"), box_contains<double>("bbox_contains"),
    records<expand<float>>("bbox_expand", Params<Box<float>, Vec2<float>>{}),
    records<expand<int>>("bbox_expand", Params<Box<int>, Vec2<int>>{}),
    records<expand<double>>("bbox_expand", Params<Box<double>, Vec2<double>>{}), box_area<float>("bbox_get_area"),
    box_area<int>("bbox_get_area"), box_area<double>("bbox_get_area"),
    records<fraction<float>>("bbox_get_fraction", Params<Box<float>, Vec2<float>, Vec2<float>>{}),
    records<fraction<double>>("bbox_get_fraction", Params<Box<double>, Vec2<double>, Vec2<double>>{}),
    records<boxes_intersect<float>>("bbox_intersects", X2<Box<float>>{}),
    records<segment_intersects<float>>("bbox_intersects", Params<Box<float>, Vec2<float>, Vec2<float>>{}),
    records<boxes_intersect<int>>("bbox_intersects", X2<Box<int>>{}),
    records<boxes_intersect<double>>("bbox_intersects", X2<Box<double>>{}),
    records<segment_intersects<double>>("bbox_intersects", Params<Box<double>, Vec2<double>, Vec2<double>>{}),
    records<merge<float>>("bbox_merge", X2<Box<float>>{}), records<merge<int>>("bbox_merge", X2<Box<int>>{}),
    records<merge<double>>("bbox_merge", X2<Box<double>>{}),  //
    box_new<float>("bbox_new"), box_new<int>("bbox_new"), box_new<double>("bbox_new"));
static_assert(boxes.size() == 37);

// Vectors, in the element type of each signature.

constexpr auto add_rule = [](auto a, auto b) { return plus(a, b); };
constexpr auto sub_rule = [](auto a, auto b) { return minus(a, b); };
constexpr auto mul_rule = [](auto a, auto b) { return times(a, b); };
constexpr auto neg_rule = [](auto a) { return negated(a); };

// 1 when the relation holds for every component pair, tested x, y, z, w up to the first that fails.
template <auto Relation>
constexpr auto all_of = [](auto a, auto b) {
    for (int i = 0; i < size_of<decltype(a)>; ++i) {
        // Because every pair must pass, vec_ne is not the opposite of vec_eq: (1, 2) and (1, 3)
        // give 0 for both. A NaN component fails each of the relations used below except !=.
        if (!Relation(a[i], b[i])) return 0;
    }
    return 1;
};
template <class T>
std::int32_t near(Vec2<T> a, Vec2<T> b, T t) {
    const T dx = minus(a[0], b[0]);
    const T dy = minus(a[1], b[1]);
    // Comparing squares needs no root, so ints work too. The test is strict: (0, 0) and (3, 4) are
    // not near for t = 5, and t = 0 gives 0 even for equal points. The sign of t has no effect.
    return plus(times(dx, dx), times(dy, dy)) < times(t, t) ? 1 : 0;
}
template <class T>
Vec2<T> vec_new2(T x, T y) {
    return {x, y};
}
template <class T>
Vec3<T> vec_new3(T x, T y, T z) {
    return {x, y, z};
}
template <class T>
Vec4<T> vec_new4(T x, T y, T z, T w) {
    return {x, y, z, w};
}
template <class T>
Vec2<T> perp(Vec2<T> v) {
    // A quarter turn, counter-clockwise with y pointing up: (1, 2) becomes (-2, 1). The opposite
    // turn, rperp, gives (2, -1).
    return {negated(v[1]), v[0]};
}
template <class T>
Vec2<T> rperp(Vec2<T> v) {
    return {v[1], negated(v[0])};
}
// Ints divide by truncation; a squared length of 0 (also by wrapping) has no direction: (0, 0).
template <class T>
Vec2<T> project(Vec2<T> a, Vec2<T> b) {
    // k is how many times b fits into a's shadow on it. Ints truncate k before scaling b: a = (3,
    // 3) on b = (2, 0) has k = 6 / 4 = 1 and gives (2, 0), where the float form gives (3, 0). For
    // floats a zero b makes k NaN, and both components with it.
    const T num = plus(times(a[0], b[0]), times(a[1], b[1]));
    const T den = plus(times(b[0], b[0]), times(b[1], b[1]));
    T k = 0;
    if constexpr (floating<T>) {
        k = num / den;
    } else {
        if (den == 0) return {0, 0};
        k = den == -1 ? wrap_neg(num) : num / den;  // a sum of two squares is never -1 modulo 2^32, but stay safe
    }
    return {times(b[0], k), times(b[1], k)};
}
template <class T>
Vec2<T> rotate(Vec2<T> v, Vec2<T> r) {
    // A complex product: r holds the cosine and sine of the turn, as forangle makes them. An r
    // that is not of unit length also scales v.
    return {minus(times(v[0], r[0]), times(v[1], r[1])), plus(times(v[0], r[1]), times(v[1], r[0]))};
}
template <class T>
Vec2<T> unrotate(Vec2<T> v, Vec2<T> r) {
    // Multiplies by the conjugate of r, so it undoes rotate only for a unit r. Otherwise the round
    // trip scales by r's squared length: (1, 2) with r = (0, 2) rotates to (-4, 2) and comes back
    // as (4, 8).
    return {plus(times(v[0], r[0]), times(v[1], r[1])), minus(times(v[1], r[0]), times(v[0], r[1]))};
}
template <class T>
T toangle(Vec2<T> v) {
    // In radians, from -pi to pi and with y taken as pointing up, unlike fget_angle, which scales
    // its result and flips y. The arctangent is computed in double and narrowed once.
    return narrow<T>(std::atan2(static_cast<double>(v[1]), static_cast<double>(v[0])));
}
template <class T>
Vec2<T> forangle(T angle) {
    return {narrow<T>(std::cos(static_cast<double>(angle))), narrow<T>(std::sin(static_cast<double>(angle)))};
}

template <class T>
constexpr auto vec_new_records(const char* name) {
    return join(records<vec_new2<T>>(name, X2<T>{}), records<vec_new3<T>>(name, X3<T>{}),
                records<vec_new4<T>>(name, Params<T, T, T, T>{}));
}
// The comparisons go through all_of because they yield one int for the whole vector; lifted is for
// rules that work component by component and give a vector. vec_mul takes a vector and a scalar,
// not two vectors.
constexpr auto vectors = join(
    over<lifted<add_rule>, X2>("vec_add", nine),  //
    records<forangle<float>>("vec_forangle", X1<float>{}), records<forangle<double>>("vec_forangle", X1<double>{}),
    over<all_of<[](auto a, auto b) { return a == b; }>, X2>("vec_eq", nine),
    over<all_of<[](auto a, auto b) { return (a >= b); }>, X2>("vec_ge", nine),
    over<all_of<[](auto a, auto b) { return (a > b); }>, X2>("vec_gt", nine),
    over<all_of<[](auto a, auto b) { return a <= b; }>, X2>("vec_le", nine),
    over<all_of<[](auto a, auto b) { return a < b; }>, X2>("vec_lt", nine),
    over<all_of<[](auto a, auto b) { return a != b; }>, X2>("vec_ne", nine),
    over<lifted<mul_rule>, XS>("vec_mul", nine),  //
    records<near<float>>("vec_near", XXS<Vec2<float>>{}), records<near<int>>("vec_near", XXS<Vec2<int>>{}),
    records<near<double>>("vec_near", XXS<Vec2<double>>{}),  //
    over<lifted<neg_rule>, X1>("vec_neg", nine), vec_new_records<float>("vec_new"), vec_new_records<int>("vec_new"),
    vec_new_records<double>("vec_new"), records<perp<float>>("vec_perp", X1<Vec2<float>>{}),
    records<perp<int>>("vec_perp", X1<Vec2<int>>{}), records<perp<double>>("vec_perp", X1<Vec2<double>>{}),
    records<project<float>>("vec_project", X2<Vec2<float>>{}), records<project<int>>("vec_project", X2<Vec2<int>>{}),
    records<project<double>>("vec_project", X2<Vec2<double>>{}),
    records<rotate<float>>("vec_rotate", X2<Vec2<float>>{}), records<rotate<int>>("vec_rotate", X2<Vec2<int>>{}),
    records<rotate<double>>("vec_rotate", X2<Vec2<double>>{}), records<rperp<float>>("vec_rperp", X1<Vec2<float>>{}),
    records<rperp<int>>("vec_rperp", X1<Vec2<int>>{}), records<rperp<double>>("vec_rperp", X1<Vec2<double>>{}),  //
    over<lifted<sub_rule>, X2>("vec_sub", nine), records<toangle<float>>("vec_toangle", X1<Vec2<float>>{}),
    records<toangle<double>>("vec_toangle", X1<Vec2<double>>{}),
    records<unrotate<float>>("vec_unrotate", X2<Vec2<float>>{}),
    records<unrotate<int>>("vec_unrotate", X2<Vec2<int>>{}),
    records<unrotate<double>>("vec_unrotate", X2<Vec2<double>>{}));
static_assert(vectors.size() == 121);

}  // namespace

// The spans point into the constexpr tables above, which last as long as the program, so callers
// may keep them.
std::span<const FunctionSpec> geometric_functions() { return geometric; }
std::span<const FunctionSpec> box_functions() { return boxes; }
std::span<const FunctionSpec> vector_functions() { return vectors; }

}  // namespace qzv::math
