#include "common/render/draw_callback.h"

#include "qzv/graphics_services.h"

namespace qzv {

DrawCallback choose_blit(const GraphicsServices& services, RenderEntity& entity, bool angle_counts) {
    RenderEntity::Transform& t = entity.transform;
    if (t.set.tiled == 1) return services.blit_tiled;
    if (t.block.used == 1) return services.blit_block;
    t.rotation.z %= full_turn;
    const bool rotated = angle_counts && t.rotation.z != 0;
    const bool scaled = t.scale.x != unscaled || t.scale.y != unscaled;
    const bool sheared = t.shear.x != 0 || t.shear.y != 0;
    if (sheared) return rotated ? services.blit_affine : services.blit_scaled_sheared;
    if (scaled) return rotated ? services.blit_rotated_scaled : services.blit_scaled;
    return rotated ? services.blit_rotated : services.blit_rect;
}

}  // namespace qzv
