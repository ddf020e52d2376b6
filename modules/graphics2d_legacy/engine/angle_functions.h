// The script functions of the geometry between processes: the direction and the distance from one to another,
// and a step along an angle. They take the positions in the processes' `render` locals as stored, without the
// resolution and without mapping scroll processes to the screen. An id that names no live process gives INT_MIN
// without a report, and nothing moves.
#pragma once

#include <cstdint>

#include "common/script/result.h"

namespace qzv::graphics2d {

// The direction from the running process (or from `from`) to `to`, in thousandths of a degree: -180000 .. 180000,
// 90000 pointing toward smaller y. The same position gives 0.
Result<std::int32_t> get_angle(std::int32_t to);
Result<std::int32_t> get_angle_between(std::int32_t from, std::int32_t to);

// The distance, and its square, between the running process (or `a`) and `b`; either saturates at INT_MAX.
Result<std::int32_t> get_dist(std::int32_t b);
Result<std::int32_t> get_dist_between(std::int32_t a, std::int32_t b);
Result<std::int32_t> get_distsq(std::int32_t b);
Result<std::int32_t> get_distsq_between(std::int32_t a, std::int32_t b);

// Moves the running process (or `process`) by `distance` along its own angle: its `angle` local, or its
// rotation when that is 0. Gives 1.
Result<std::int32_t> advance(std::int32_t distance);
Result<std::int32_t> advance_process(std::int32_t process, std::int32_t distance);

// Moves the running process (or `process`) by `distance` along `angle`. Gives 1.
Result<std::int32_t> xadvance(std::int32_t angle, std::int32_t distance);
Result<std::int32_t> xadvance_process(std::int32_t process, std::int32_t angle, std::int32_t distance);

}  // namespace qzv::graphics2d
