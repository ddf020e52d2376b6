#include "route.h"

#include "art.h"
#include "qzv/script_ptr.h"

namespace showcase {
namespace {

constexpr std::int32_t capacity = 32;  // waypoints, of two ints each

}  // namespace

Route::Route(Host& host, std::int32_t obstacle_map)
    : host_(host),
      map_(obstacle_map),
      array_{"VP", host.allocate(2 * capacity * sizeof(std::int32_t)), sizeof(std::int32_t)} {}

std::vector<Point> Route::find(const char* mode, Point from, Point to) {
    const std::int32_t found =
        host_.call("path_find", host_.constant(mode), 0, map_, cell, from.x, from.y, to.x, to.y, array_, 2 * capacity);
    const auto* words = qzv::script_ptr<std::int32_t>::from_address(array_.address).get();
    std::vector<Point> waypoints;
    for (std::int32_t i = 0; i < found; ++i) waypoints.push_back({words[2 * i], words[2 * i + 1]});
    return waypoints;
}

}  // namespace showcase
