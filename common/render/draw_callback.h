// The draw callback of a render record: the one rule by which every module that queues records into the graphics
// module's render lists picks the blit of its service table for an entity.
#pragma once

#include "common/render/units.h"
#include "qzv/gl_graphics.h"
#include "qzv/graphics_services.h"

namespace qzv {

// The blit of an entity's scale, shear and rotation alone, whatever its tiled and block words hold: for a caller
// that draws the graphic whole and knows itself whether it turns. The callback is the table's slot, which may be
// null.
template <class Services, class Transform>
typename Services::DrawCallback transform_blit(const Services& services, const Transform& t, bool rotated) {
    using Number = decltype(t.scale.x);
    const bool scaled = t.scale.x != Number(unscaled) || t.scale.y != Number(unscaled);
    const bool sheared = t.shear.x != Number(0) || t.shear.y != Number(0);
    if (sheared) return rotated ? services.blit_affine : services.blit_scaled_sheared;
    if (scaled) return rotated ? services.blit_rotated_scaled : services.blit_scaled;
    return rotated ? services.blit_rotated : services.blit_rect;
}

namespace detail {

template <class Services, class Transform>
typename Services::DrawCallback blit_for(const Services& services, const Transform& t, bool rotated) {
    if (t.set.tiled == 1) return services.blit_tiled;
    if (t.block.used == 1) return services.blit_block;
    return transform_blit(services, t, rotated);
}

}  // namespace detail

// Tiled, block, or by the entity's angle, scale and shear. Brings rotation.z into -359999 .. 359999 first, except
// for a tiled or block entity; with angle_counts false the graphic is drawn as if unrotated. The callback is the
// table's slot, which may be null. Inline, as every queued entity asks it.
inline DrawCallback choose_blit(const GraphicsServices& services, RenderEntity& entity, bool angle_counts) {
    RenderEntity::Transform& t = entity.transform;
    // An angle within a turn is its own remainder: most are, and they skip the division.
    if (std::int32_t& z = t.rotation.z; t.set.tiled != 1 && t.block.used != 1 && (z >= full_turn || z <= -full_turn)) {
        z %= full_turn;
    }
    return detail::blit_for(services, t, angle_counts && t.rotation.z != 0);
}

// The same for an entity of the OpenGL ES module: a rotation about any axis that is not 0 counts, as it stands.
inline GlDrawCallback choose_blit(const GlGraphicsServices& services, const GlRenderEntity& entity, bool angle_counts) {
    const GlRenderEntity::Transform& t = entity.transform;
    const bool rotated = t.rotation.x != 0.0f || t.rotation.y != 0.0f || t.rotation.z != 0.0f;
    return detail::blit_for(services, t, angle_counts && rotated);
}

}  // namespace qzv
