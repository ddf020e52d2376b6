// The drawing roles: which plane goes into the target, whether it covers what lies below and how opaque it is.
// The background is drawn whole at full opacity, covering in the modes without a key; the foreground shows
// through its zero and transparent pixels, at the plane alpha, except as the single plane of mode 0, which covers
// unless its graphic's alpha channel is weighed by a plane alpha below 255.
#include "modules/scroll2d/camera.h"
#include "quads.h"

namespace qzv::scroll2d::opengl {

void OpenGl::compose(Role role, const Scroll<OpenGl>& s, GlBitmap& target) {
    const State<OpenGl>* st = state<OpenGl>();
    if (st == nullptr) return;
    const auto draw = [&](int plane, bool covers, std::int32_t opacity) {
        const Plane<OpenGl>& p = s.planes[plane];
        if (plane >= s.plane_count || p.graphic.bitmap == nullptr) return;
        plane_quads(st->tables, s, target, *p.graphic.bitmap, p.x, p.y, covers, opacity);
    };
    const bool back_covers = !s.keyed();
    switch (role) {
        case Role::single:
            return draw(foreground, !(s.planes[foreground].graphic.alpha_channel && s.alpha < opaque), s.alpha);
        case Role::front:
            return draw(foreground, false, s.alpha);
        case Role::back:
            return draw(background, back_covers, opaque);
        case Role::both:
            draw(background, back_covers, opaque);
            return draw(foreground, false, s.alpha);
    }
}

}  // namespace qzv::scroll2d::opengl
