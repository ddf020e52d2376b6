// A picture file shown on the ground: loaded as a loose graphic, drawn over the cleared ground and let go again.
#pragma once

#include <cstdint>

#include "common/script/result.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {

// A MAP file goes to map_load, any other picture to image_load, which take the arguments and report their own
// failures (then the result is 0); a file that no probe takes is 143. A picture other than MAP with a key gives 0
// and loads nothing. A picture of the screen's size is placed by its control point 0, any other with that point
// at the middle of the screen. The result is 1 once it is drawn; the graphic is gone again by then.
Result<std::int32_t> screen_load(String name);
Result<std::int32_t> screen_load_key(String name, String key);

}  // namespace qzv::graphics2d
