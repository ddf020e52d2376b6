// Fog of a mode-7 plane: the span of rows over which it thickens towards the horizon, the values that the floor's
// vertices carry into the shaders' curves, and the curves that tint the sprites.
#pragma once

#include <cstdint>

namespace qzv::mode7 {

inline constexpr std::int32_t last_fog_mode = 8;  // m7fog_circ

// The fog mode and density as a draw uses them: the mode held to 0 .. 8, the density to 0 .. 1 with NaN as 0.
std::int32_t clamped_fog_mode(std::int32_t mode);
float clamped_density(float density);

struct FogSpan {
    std::int32_t span = 0;  // rows, whole
    float scale = 0;        // rows times the density: where the floor's fog value reaches 0
};

// From the plane's view (y, width, height), its eye height, horizon and focal factor, and the clamped density.
FogSpan fog_span(std::int32_t view_y, std::int32_t view_width, std::int32_t view_height, std::int32_t height,
                 std::int32_t horizon, std::int32_t focus, float density);

// The fog value of a floor vertex `rows` away from the horizon: 1 at the horizon, falling to 0 at the span's
// scale. A plane without density has none.
float fog_value(float rows, float scale);

// The tint intensity 0 .. 255 of a sprite whose foot stands `rows` away from the horizon (0 or more), by the
// curve of `mode` (1 .. 8). A density of 0 gives 0 whatever the curve.
std::int32_t fog_intensity(std::int32_t mode, float density, std::int32_t span, std::int64_t rows);

}  // namespace qzv::mode7
