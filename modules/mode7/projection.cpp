/*
 * Maps plane points to screen columns, rows and scales, and floor pixels back to plane points.
 * Going forward, eye_of places the eye, a Projection is built on it, and the Depth from
 * depth_of_offset feeds column, while row and scale_factor take only its t. plane_point_at runs
 * the other way from a Floor alone, taking sine and cosine from the tables' entries instead of
 * libm. No function here keeps state between calls.
 */
#include "projection.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/script/arith.h"

namespace qzv::mode7 {
namespace {

constexpr std::int32_t fixed_shift = 16;
constexpr std::int32_t table_shift = 24;
constexpr std::int32_t focus_base = 320;     // the view width at which the focal factor is in pixels
constexpr std::int32_t sixteenths = 16;      // 1/16 pixel
constexpr std::int32_t height_quarters = 4;  // heights count four units a row
constexpr std::int64_t scale_height = 1000;

// Toward zero, held to the 64-bit range; NaN gives 0.
std::int64_t truncate_wide(float v) {
    // Just under 2^63 (about 9.223e18), so the cast below meets only values that fit; converting a
    // float outside the range is undefined.
    constexpr float limit = 9.2e18f;
    if (std::isnan(v)) return 0;
    if (v <= -limit) return std::numeric_limits<std::int64_t>::min();
    if (v >= limit) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

// A camera coordinate in 16.16.
std::int64_t fixed_position(float v, std::int32_t resolution) {
    const std::int64_t whole = saturate_to_int(v);
    // The factor 65536 is split around the division, so the result is a multiple of 1/256 pixel: 5
    // at resolution 2 gives 640, then 163840, which is 2.5 in 16.16.
    if (resolution > 0) return whole * 256 / resolution * 256;
    return whole * (std::int64_t{1} << fixed_shift);
}

constexpr std::int32_t low_32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(v)); }

}  // namespace

Eye eye_of(const Camera& camera, std::int32_t distance) {
    const float theta = radians_of(camera.rotation);
    const auto reach = static_cast<float>(std::int64_t{distance} * (std::int64_t{1} << fixed_shift));
    const auto c = static_cast<float>(std::cos(static_cast<double>(theta)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(theta)));
    // y grows downward, hence the opposite signs: at theta 0 the eye lies `distance` pixels left
    // of the camera, at a quarter turn below it.
    return {fixed_position(camera.x, camera.resolution) - truncate_wide(c * reach),
            fixed_position(camera.y, camera.resolution) + truncate_wide(s * reach), theta};
}

std::optional<Depth> depth_of_offset(const Eye& eye, std::int64_t dx, std::int64_t dy) {
    // The reach keeps dx^2 + dy^2 within 32 bits; a wide offset is beyond it however it was made.
    if (dx < -depth_reach || dx > depth_reach || dy < -depth_reach || dy > depth_reach) return std::nullopt;
    if ((dx == 0 && dy == 0) || std::llabs(dx) + std::llabs(dy) > depth_reach) return std::nullopt;
    // Cut to a whole 1/16 pixel. The depth can come out 0, or negative behind the eye, so a caller
    // must test it before column or row divides by it.
    const auto distance = static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    const float alpha = eye.theta - static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    const double d = static_cast<double>(distance);
    return Depth{static_cast<std::int32_t>(std::sin(static_cast<double>(alpha)) * d),
                 static_cast<std::int32_t>(std::cos(static_cast<double>(alpha)) * d)};
}

// A focus of 256 in a view 640 wide gives a focal_ of 8192, or 512 pixels. The horizon counts from
// the view's top: row adds horizon_offset_ and centre_y_, and their half heights cancel.
Projection::Projection(const Eye& eye, const View& view, std::int32_t focus, std::int32_t horizon)
    : eye_(eye),
      focal_(saturate(std::int64_t{focus} * view.width * sixteenths / focus_base)),
      centre_x_(std::int64_t{view.x} + (view.width >> 1)),
      centre_y_(std::int64_t{view.y} + (view.height >> 1)),
      horizon_offset_(std::int64_t{horizon} - (view.height >> 1)) {}

std::int32_t Projection::column(const Depth& d) const {
    // With focal_ 8192, a lateral of 160 at depth 1600 lands 51 pixels right of the centre.
    return saturate(centre_x_ + std::int64_t{focal_} * d.lateral / (std::int64_t{sixteenths} * d.depth));
}

std::int32_t Projection::row(std::int64_t height, std::int32_t t) const {
    // The height is held to the int range first, so that its product with t - F stays inside 64 bits.
    const std::int64_t h = saturate(height);
    const std::int64_t beyond_focus = std::int64_t{t} - focal_;
    // Apart from rounding this is h * F / t: h 400, F 8192 and t 16384 leave 200, so 50 rows below
    // the horizon.
    return saturate((h - h * beyond_focus / t) / height_quarters + horizon_offset_ + centre_y_);
}

std::int32_t Projection::scale_factor(std::int64_t height, std::int32_t t) const {
    const std::int64_t h = saturate(height);
    // The horizon and centre cancel in the difference, leaving about 250 * F / t pixels: 125 at
    // twice the focal distance.
    return saturate(std::int64_t{row(h + scale_height, t)} - row(h, t));
}

std::optional<PlanePoint> plane_point_at(const Floor& f, std::int32_t screen_x, std::int32_t screen_y) {
    // The view's left edge relative to its middle, in 16.16; an odd width loses its last pixel
    // first.
    const std::int32_t half_width = saturate(-((std::int64_t{f.view.width} & ~std::int64_t{1}) << 15));
    const std::int32_t focal = saturate(std::int64_t{f.focus} * f.view.width / focus_base * (1 << fixed_shift));
    const auto fx = static_cast<float>(std::int64_t{screen_x} - f.clip_x0);
    const auto fy = static_cast<float>(std::int64_t{screen_y} - f.clip_y0);
    const std::int32_t row = saturate_to_int(static_cast<float>(f.horizon) - fy - 1.0f);
    // Past this test row is not 0 and its sign is opposite to the height's, so the division below
    // is defined and p is never negative.
    if ((f.height > 0 && row >= 0) || (f.height < 0 && row <= 0) || f.height == 0) return std::nullopt;

    // Plane pixels per screen pixel on this row, in 16.16: height 400 at row -10 gives 655360,
    // which is 10.
    const std::int32_t p = saturate(-((std::int64_t{f.height} << 14) / row));
    const std::int32_t s = low_32(std::int64_t{p} * f.sin >> table_shift);
    const std::int32_t c = low_32(std::int64_t{p} * f.cos >> table_shift);
    // x and y are the plane point at the view's left edge; each pixel to the right then adds s to
    // x and c to y.
    const std::int32_t x = low_32((std::int64_t{c} * focal >> fixed_shift) +
                                  (std::int64_t{s} * half_width >> fixed_shift) + low_32(f.eye.x));
    const std::int32_t y = low_32((std::int64_t{c} * half_width >> fixed_shift) -
                                  (std::int64_t{s} * focal >> fixed_shift) + low_32(f.eye.y));
    return PlanePoint{saturate_to_int(static_cast<float>(x) + static_cast<float>(s) * fx) >> fixed_shift,
                      saturate_to_int(static_cast<float>(y) + static_cast<float>(c) * fx) >> fixed_shift};
}

}  // namespace qzv::mode7
