// Regions: numbered clipping rectangles of the screen (`common/graphics/region_list.h`), published in graphics
// service slot 0x10, and the tests of how much of a graphic lies outside one.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "engine.h"
#include "qzv/render.h"

namespace qzv::graphics2d {

void regions_create();  // capacity 32, region 0 defined
inline std::int32_t region_capacity_get() { return engine().regions->capacity(); }
std::int32_t region_defined_get(std::int32_t region);             // 0 for a region outside the list
void region_set_screen(std::int32_t width, std::int32_t height);  // region 0 := the whole screen

// Script functions.
Result<std::int32_t> region_define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height);
Result<std::int32_t> region_undefine(std::int32_t region);
Result<std::int32_t> region_is_defined(std::int32_t region);
Result<std::int32_t> region_get_x0(std::int32_t region);
Result<std::int32_t> region_get_x1(std::int32_t region);
Result<std::int32_t> region_get_y0(std::int32_t region);
Result<std::int32_t> region_get_y1(std::int32_t region);
Result<std::int32_t> region_get_width(std::int32_t region);
Result<std::int32_t> region_get_height(std::int32_t region);
Result<std::int32_t> region_get_box(std::int32_t region, std::int32_t* x0, std::int32_t* y0, std::int32_t* x1,
                                    std::int32_t* y1);
std::int32_t graphiclib_get_regionsdefined();

// Whether a process's graphic lies outside a region, or a box {x, y, width, height} (1 out, 0 not), and how much
// of it in percent. After a report, and for a process that does not exist, they give 0.
Result<std::int32_t> region_is_out(std::int32_t process, std::int32_t region);
Result<std::int32_t> region_is_out_box(std::int32_t process, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height);
Result<float> region_is_xout(std::int32_t process, std::int32_t region);
Result<float> region_is_xout_box(std::int32_t process, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height);

}  // namespace qzv::graphics2d
