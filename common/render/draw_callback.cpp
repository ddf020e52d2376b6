/*
 * Picks an entity's blit from either module's service table: each overload settles whether the
 * entity is rotated, then both share one order of choice.
 */
#include "common/render/draw_callback.h"

namespace qzv {
namespace {

template <class Services, class Transform>
typename Services::DrawCallback blit_for(const Services& services, const Transform& t, bool rotated) {
    // Tiled wins over block, and neither heeds the rotation.
    if (t.set.tiled == 1) return services.blit_tiled;
    if (t.block.used == 1) return services.blit_block;
    return transform_blit(services, t, rotated);
}

}  // namespace

DrawCallback choose_blit(const GraphicsServices& services, RenderEntity& entity, bool angle_counts) {
    RenderEntity::Transform& t = entity.transform;
    // Stored back in the entity, so that whole turns become 0 and count as unrotated.
    if (t.set.tiled != 1 && t.block.used != 1) t.rotation.z %= full_turn;
    return blit_for(services, t, angle_counts && t.rotation.z != 0);
}

GlDrawCallback choose_blit(const GlGraphicsServices& services, const GlRenderEntity& entity, bool angle_counts) {
    const GlRenderEntity::Transform& t = entity.transform;
    // Angles are not reduced here: a whole turn still counts as rotated.
    const bool rotated = t.rotation.x != 0.0f || t.rotation.y != 0.0f || t.rotation.z != 0.0f;
    return blit_for(services, t, angle_counts && rotated);
}

}  // namespace qzv
