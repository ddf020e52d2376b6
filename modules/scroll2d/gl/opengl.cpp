// The OpenGL ES back end's rules of graphics, tables and process records.
#include "opengl.h"

#include "common/render/draw_callback.h"
#include "modules/scroll2d/graphics.h"

namespace qzv::scroll2d::opengl {

GlTables OpenGl::tables(const GlGraphicsServices& g) {
    const GlInterface* i = g.gl_interface;
    if (i == nullptr || i->functions == nullptr || i->support == nullptr) return {};
    return {i->functions, i->support, call(i->support->gl_tile_size_get)};
}

bool OpenGl::drawable(const GlBitmap* b) {
    return b != nullptr && b->textures != nullptr && b->width > 0 && b->height > 0;
}

// The process as the frame would queue it, its position in pixels and then in the target's coordinates.
void OpenGl::fill_process_record(GlRenderRecord& record, const GlGraphicsLocals& l, bool angle_counts, Offset o) {
    record.entity = l.render;
    GlRenderEntity::Transform& t = record.entity.transform;
    if (const std::int32_t res = t.set.resolution; res > 0) {
        t.position.x /= static_cast<float>(res);
        t.position.y /= static_cast<float>(res);
    }
    move_record(record, o);
    record.draw = choose_blit(*graphics<OpenGl>(), record.entity, angle_counts);
}

void OpenGl::move_record(GlRenderRecord& record, Offset o) {
    Triple<float>& p = record.entity.transform.position;
    p.x += static_cast<float>(o.x);
    p.y += static_cast<float>(o.y);
}

}  // namespace qzv::scroll2d::opengl
