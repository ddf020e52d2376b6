// The script global `scroll[10]`: the element of each scroll that the game program and the module share.
#pragma once

#include <cstdint>

namespace qzv::scroll2d {

// One element, sixty bytes in declaration order, in script memory.
struct ScrollElement {
    std::int32_t camera;   // a process id; 0: the planes follow x0, y0, x1, y1
    std::int32_t ratio;    // percent: the background moves by the foreground's move x 100 / ratio; 0 keeps it still
    std::int32_t file;     // the library of both plane graphics
    std::int32_t graph1;   // foreground
    std::int32_t graph2;   // background, 0 for none
    std::int32_t region1;  // inner camera region; outside the region list the camera stays centred
    std::int32_t region2;  // outer camera region, where `speed` limits the planes; outside the list no limit
    std::int32_t speed;    // pixels a frame, 0 or less for no limit
    std::int32_t x0, y0;   // the foreground plane pixel at the window's top-left corner
    std::int32_t x1, y1;   // the background's
    std::int32_t z;        // depth in render list 0, and of a layered foreground among the scroll's processes
    std::int32_t alpha;    // 0 .. 255, held there each time the planes are composed
    std::int32_t visible;  // drawn only while above 0
};
static_assert(sizeof(ScrollElement) == 60);

inline constexpr ScrollElement element_defaults{.camera = 0,
                                                .ratio = 200,
                                                .file = 0,
                                                .graph1 = 0,
                                                .graph2 = 0,
                                                .region1 = -1,
                                                .region2 = -1,
                                                .speed = 0,
                                                .x0 = 0,
                                                .y0 = 0,
                                                .x1 = 0,
                                                .y1 = 0,
                                                .z = 512,
                                                .alpha = 255,
                                                .visible = 1};

// The declaration text of the global, as it is registered.
inline constexpr const char* globals_declaration =
    "struct scroll[10] int camera  = 0;int ratio   = 200;int file    = 0;int graph1  = 0;int graph2  = 0;"
    "int region1 = -1;int region2 = -1;int speed   = 0;int x0      = 0;int y0      = 0;int x1      = 0;"
    "int y1      = 0;int z       = 512;int alpha   = 255;int visible = 1;end ";

}  // namespace qzv::scroll2d
