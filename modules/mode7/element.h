// The script side of the mode-7 planes: the global `m7[10]`, one element a plane that the game program writes at
// any time, and the three process locals that the module declares beside the graphics module's `render`.
#pragma once

#include <cstdint>

namespace qzv::mode7 {

inline constexpr std::int32_t plane_count = 10;
inline constexpr std::int32_t c_m7 = 2;  // the ctype of the processes that stand on the planes

// One element, 52 bytes in declaration order, in script memory.
struct Element {
    std::int32_t camera;    // the process whose position, angle and resolution place the eye
    std::int32_t height;    // of the eye above the plane; below 0 the plane is a ceiling, 0 draws no plane
    std::int32_t distance;  // of the eye behind the camera, in pixels
    std::int32_t horizon;   // the horizon's row, from the top of the view
    std::int32_t focus;     // the focal distance is focus x view width / 320 pixels
    std::int32_t z;         // of the plane's record in render list 0
    std::int32_t color;     // 0xRRGGBB outside the world graphic, without an exterior graphic
    std::int32_t flags;     // with bit 3 black texels are drawn; without it they show what lies below
    std::int32_t visible;   // the plane is drawn only while this is 1 or more
    std::int32_t fog;       // an m7fog_* curve, held to 0 .. 8
    std::int32_t fogcolor;  // 0xRRGGBB
    float fogdensity;       // the fog's reach, held to 0 .. 1; NaN counts as 0
    std::int32_t filter;    // 0 the nearest texel, any other value linear
};
static_assert(sizeof(Element) == 52);

inline constexpr std::int32_t black_drawn = 8;  // of `flags`

inline constexpr const char* globals_declaration =
    "struct m7[10] int   camera     = 0;int   height     = 32;int   distance   = 64;int   horizon    = 0;"
    "int   focus      = 256;int   z          = 256;int   color      = 0;int   flags      = 8;"
    "int   visible    = 1;int   fog        = 0;int   fogcolor   = 0;float fogdensity = 0.5f;"
    "int   filter     = 0;end ";

// A process's height above the plane, the on-screen rotation of its sprite in thousandths of a degree, and
// whether fog tints it.
inline constexpr const char* locals_declaration = "int   height   = 0;float m7_angle = 0;int   m7_fog   = 1;";

// Where the three locals lie in a process local block, as the host placed them; -1 until bound.
struct LocalOffsets {
    std::int32_t height = -1;
    std::int32_t angle = -1;
    std::int32_t fog = -1;
};

}  // namespace qzv::mode7
