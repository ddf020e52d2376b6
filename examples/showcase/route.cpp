/*
 * Asks the script's path_find for waypoints and copies them out of the one script array that a
 * Route reuses for its searches.
 */
#include "route.h"

#include "art.h"
#include "qzv/script_ptr.h"

namespace showcase {
namespace {

constexpr std::int32_t capacity = 32;  // waypoints
constexpr std::int32_t ints_per_waypoint = 2;

}  // namespace

Route::Route(Host& host, std::int32_t obstacle_map)
    : host_(host), map_(obstacle_map), array_{"VP", host.allocate(sizeof(Point) * capacity), sizeof(std::int32_t)} {}

std::vector<Point> Route::find(const char* mode, Point from, Point to) {
    // The last argument counts integers, not points: 2 x 32 = 64.
    const std::int32_t found = host_.call("path_find", host_.constant(mode), 0, map_, cell, from.x, from.y, to.x, to.y,
                                          array_, ints_per_waypoint * capacity);
    if (found <= 0) return {};
    const Point* written = qzv::script_ptr<Point>::from_address(array_.address).get();
    // A copy, because the next find writes into the same array.
    return {written, written + found};
}

}  // namespace showcase
