#include "common/render/draw_callback.h"

namespace qzv {
namespace {

template <class Services, class Transform>
typename Services::DrawCallback blit_for(const Services& services, const Transform& t, bool rotated) {
    using Number = decltype(t.scale.x);
    if (t.set.tiled == 1) return services.blit_tiled;
    if (t.block.used == 1) return services.blit_block;
    const bool scaled = t.scale.x != Number(unscaled) || t.scale.y != Number(unscaled);
    const bool sheared = t.shear.x != Number(0) || t.shear.y != Number(0);
    if (sheared) return rotated ? services.blit_affine : services.blit_scaled_sheared;
    if (scaled) return rotated ? services.blit_rotated_scaled : services.blit_scaled;
    return rotated ? services.blit_rotated : services.blit_rect;
}

}  // namespace

DrawCallback choose_blit(const GraphicsServices& services, RenderEntity& entity, bool angle_counts) {
    RenderEntity::Transform& t = entity.transform;
    if (t.set.tiled != 1 && t.block.used != 1) t.rotation.z %= full_turn;
    return blit_for(services, t, angle_counts && t.rotation.z != 0);
}

GlDrawCallback choose_blit(const GlGraphicsServices& services, const GlRenderEntity& entity, bool angle_counts) {
    const GlRenderEntity::Transform& t = entity.transform;
    const bool rotated = t.rotation.x != 0.0f || t.rotation.y != 0.0f || t.rotation.z != 0.0f;
    return blit_for(services, t, angle_counts && rotated);
}

}  // namespace qzv
