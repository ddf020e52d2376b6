#include "horizon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace showcase {
namespace {

constexpr std::int32_t near_graph = 110, far_graph = 111;  // past the track's own
constexpr std::int32_t band_region = 1;
constexpr std::int32_t rise = 84;  // rows of the window above the horizon
constexpr std::int32_t sunk = 4;   // below it, hidden by the ground, so that no range shows a foot
constexpr std::int32_t near_repeats = 1, far_repeats = 4;  // across; neither plane repeats down
constexpr double pi = std::numbers::pi;

// The height of a range above the window's bottom at each column, in pixels, and its colour at a height.
using Ridge = std::function<double(double x)>;
using Paint = std::function<std::uint32_t(double x, double up)>;

// A peak of `1 - |sin|`, pointed at each whole u.
double peak(double u) { return 1 - std::abs(std::sin(pi * u)); }
// A rolling hill, 0 .. 1, highest at each whole u.
double hill(double u) { return 0.5 + 0.5 * std::cos(2 * pi * u); }

// The range's pixels, rows top first, with an alpha channel: opaque under the ridge, its top pixel as covered as
// the ridge reaches into it, and clear above. Every term of a ridge goes round its width a whole number of times,
// so that the range repeats without a seam.
std::vector<std::uint32_t> range(std::int32_t width, const Ridge& ridge, const Paint& paint) {
    constexpr std::int32_t height = rise + sunk;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    for (std::int32_t column = 0; column < width; ++column) {
        const auto x = static_cast<double>(column);
        const double top = ridge(x);
        for (std::int32_t row = 0; row < height; ++row) {
            const double up = height - 1 - row;
            const double covered = std::clamp(top - up, 0.0, 1.0);
            if (covered == 0) continue;
            const auto alpha = static_cast<std::uint32_t>(std::lround(covered * full)) << 24;
            pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)] =
                alpha | paint(x, up);
        }
    }
    return pixels;
}

// The sun stands to the left: a slope that rises to the right faces it. The slope is taken over a few pixels, so
// that each face of a range is lit as a whole.
std::int32_t sunlight(const Ridge& height, double x) {
    constexpr double reach = 3;
    const double slope = (height(x + reach) - height(x - reach)) / (2 * reach);
    return static_cast<std::int32_t>(std::clamp(0.5 + slope, 0.0, 1.0) * full);
}

// How much of a range's own colour shows through the haze `up` pixels above the horizon, of 255: none at the foot,
// all from `clear` pixels up.
std::int32_t through_haze(double up, double clear) {
    return static_cast<std::int32_t>(std::pow(std::clamp(up / clear, 0.0, 1.0), 0.7) * full);
}

// Snowy peaks seen through the haze: their width is half a turn, so that at half the near range's pace they go
// round once as it does.
std::vector<std::uint32_t> far_range(std::int32_t width, std::uint32_t haze) {
    const auto w = static_cast<double>(width);
    const Ridge ridge = [w](double x) {
        return sunk + 28 + 24 * peak(3 * x / w + 0.1) + 16 * peak(7 * x / w + 0.37) + 6 * peak(17 * x / w + 0.62) +
               1.5 * peak(47 * x / w + 0.2);
    };
    const Paint paint = [=](double x, double up) {
        const bool snow = up > 62 + 4 * std::sin(x / 7) + 3 * std::sin(x / 19);
        const std::int32_t light = sunlight(ridge, x);
        const std::uint32_t c = snow ? mix(colour(196, 206, 228), colour(248, 250, 255), light)
                                     : mix(colour(104, 114, 152), colour(150, 160, 196), light);
        return mix(haze, c, through_haze(up - sunk, 48) * 3 / 4);
    };
    return range(width, ridge, paint);
}

// Wooded hills: their width is a turn, so that they pass the screen as the ground does. Where the woods are, a fir
// stands every few pixels as a spike on the ridge, wider than the gap to the next and each of its own height.
std::vector<std::uint32_t> near_range(std::int32_t width, std::uint32_t haze) {
    constexpr double fir_gap = 4, fir_height = 10, fir_spread = 0.35;  // half its width over its height
    const auto w = static_cast<double>(width);
    const double spacing = w / std::floor(w / fir_gap);  // a whole number of firs round the range
    const auto wooded = [w](double x) { return std::sin(2 * pi * 11 * x / w) + 0.6 * std::sin(2 * pi * 29 * x / w); };
    const auto land = [w](double x) {
        return sunk + 6 + 12 * hill(5 * x / w + 0.3) + 7 * hill(13 * x / w + 0.7) + 3 * hill(31 * x / w);
    };
    const auto firs_at = [=](double x) {
        double top = 0;
        for (double fir = std::round(x / spacing) - 1; fir <= std::round(x / spacing) + 1; ++fir) {
            const double tall = fir_height * (0.55 + 0.45 * hill(fir * 0.37));
            top = std::max(top, tall * (1 - std::abs(x - fir * spacing) / (tall * fir_spread)));
        }
        return top;
    };
    const Ridge ridge = [=](double x) { return land(x) + (wooded(x) > 0.2 ? firs_at(x) : 0.0); };
    const Paint paint = [=](double x, double up) {
        const bool dark = up > land(x) - 1.5;  // the firs, and a rim of shrubs along the ridge
        const std::uint32_t c =
            dark ? colour(36, 72, 58) : mix(colour(52, 94, 72), colour(96, 148, 100), sunlight(land, x));
        return mix(haze, c, through_haze(up - sunk, 22));
    };
    return range(width, ridge, paint);
}

void add(qzv::GlSupport& support, std::int32_t graph, std::int32_t width, const std::vector<std::uint32_t>& pixels) {
    if (support.graphic_add(0, graph, width, rise + sunk, pixels.data(), 1) == nullptr) {
        throw qzv::host::Error("the graphics module took no graphic " + std::to_string(graph));
    }
}

}  // namespace

Horizon::Horizon(Host& host, qzv::GlSupport& support, const Band& band)
    : host_(host), turn_(band.turn), far_width_(band.turn / 2) {
    add(support, near_graph, turn_, near_range(turn_, band.haze));
    add(support, far_graph, far_width_, far_range(far_width_, band.haze));
    if (support.region_define(band_region, 0, band.horizon - rise, band.width, rise + sunk) == 0) {
        throw qzv::host::Error("the graphics module took no region " + std::to_string(band_region));
    }
    must(host.call("scroll_start", 0, 0, near_graph, far_graph, band_region, near_repeats | far_repeats,
                   host.constant("scroll_normal_key")),
         "scroll_start");
    element().z = band.z;
}

void Horizon::face(float rotation) {
    constexpr double whole_turn = 360000;
    const double turns = std::fmod(static_cast<double>(rotation) / whole_turn, 1.0);
    ScrollElement& e = element();
    e.x0 = static_cast<std::int32_t>(std::lround(-turns * turn_));
    e.x1 = static_cast<std::int32_t>(std::lround(-turns * far_width_));
}

Point Horizon::columns() {
    const ScrollElement& e = element();
    return {e.x0, e.x1};
}

}  // namespace showcase
