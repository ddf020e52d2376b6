// blit_rect: the whole source, unscaled and unrotated, at the position minus its anchor, clipped to the clip box.
#include "blit_rect.h"

#include "blit.h"
#include "blit_checks.h"

namespace qzv::graphics2d {

std::int32_t blit_rect(RenderRecord* record) { return record != nullptr ? rect_blit(*record) : 0; }

std::int32_t blit_rect_of_entity(RenderRecord& record) {
    return rect_blit<Known{.region_in_range = true, .plain_record = true}>(record);
}

}  // namespace qzv::graphics2d
