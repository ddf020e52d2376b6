// The script functions of the mode-7 planes: start, retarget and stop, and the three that project between a
// plane and its view.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "state.h"

namespace qzv::mode7 {

inline constexpr std::int32_t all_planes = -1;

Result<std::int32_t> mode7_start(std::int32_t plane, std::int32_t file, std::int32_t graph, std::int32_t exterior_graph,
                                 std::int32_t region, std::int32_t horizon);
Result<std::int32_t> mode7_set_target(std::int32_t plane, std::int32_t file, std::int32_t graph, std::int32_t region);
Result<std::int32_t> mode7_stop(std::int32_t plane);

// The second argument is y and the third x.
Result<std::int32_t> mode7_get_scalefactor(std::int32_t plane, std::int32_t y, std::int32_t x, std::int32_t height,
                                           std::int32_t resolution);
Result<std::int32_t> mode7_to_screen(std::int32_t plane, std::int32_t x, std::int32_t y, std::int32_t height,
                                     std::int32_t* screen_x, std::int32_t* screen_y);
Result<std::int32_t> screen_to_mode7(std::int32_t plane, std::int32_t screen_x, std::int32_t screen_y, std::int32_t* x,
                                     std::int32_t* y);

// A running plane stops: no graphics are kept. The caller hands back the processes that no plane shows.
void halt(Plane& p);
void detach_unshown(const State& st);

}  // namespace qzv::mode7
