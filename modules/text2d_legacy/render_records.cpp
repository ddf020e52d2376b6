/*
 * Turns an entity into a record ready for the blit, then draws from the record's own copy, so
 * positions and angles are adjusted without touching the caller's entity.
 */
#include "render_records.h"

#include "common/render/draw_callback.h"
#include "state.h"

namespace qzv::text2d_legacy {

void fill_record(RenderRecord& record, const RenderEntity& entity) {
    record.owner_process = 0;
    record.drawn = 0;
    record.drawn_box = {-1, -1, -1, -1};
    record.entity = entity;
    RenderEntity::Transform& t = record.entity.transform;
    if (const std::int32_t resolution = t.set.resolution; resolution != 0) {
        t.position.x = in_pixels(t.position.x, resolution);
        t.position.y = in_pixels(t.position.y, resolution);
    }
    // The remainder keeps its sign, so a negative angle stays negative but within one turn.
    t.rotation.z %= full_turn;
}

std::int32_t blit(RenderRecord& record) {
    const DrawCallback draw = choose_blit(graphics(), record.entity, true);
    return draw == nullptr ? 0 : draw(&record);
}

}  // namespace qzv::text2d_legacy
