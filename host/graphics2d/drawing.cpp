/*
 * Sets up GL state for drawing into a picture but issues no draw itself. quad_bind builds on
 * target_bind, which turns blending off; quad_bind switches it on again, so the order of the two
 * matters.
 */
#include "drawing.h"

#include "graphics.h"

namespace qzv::gl_host {

bool target_bind(State& s, GlBitmap* target, const GlRect& rect) {
    GlTexture* texture = target_texture(target);
    if (texture == nullptr || rect.width < 1 || rect.height < 1) return false;
    const Api& api = s.context->api();
    const GLuint fb = framebuffer_of(api, *texture);
    if (fb == 0) return false;
    const auto& own = api.own;
    own.glBindFramebuffer(GL_FRAMEBUFFER, fb);
    own.glViewport(rect.x, rect.y, rect.width, rect.height);
    own.glDisable(GL_BLEND);
    own.glDisable(GL_CULL_FACE);
    own.glDisable(GL_SCISSOR_TEST);
    own.glDisable(GL_DEPTH_TEST);
    return true;
}

bool quad_bind(State& s, GlBitmap* target, const GlRect& rect, const QuadLook& look) {
    if (!target_bind(s, target, rect)) return false;
    const Api& api = s.context->api();
    const gl::Functions& gl = api.published;
    const QuadProgram& q = s.quad;
    // The glUniform calls act on the program in use, so this must come before them.
    gl.glUseProgram(q.program);
    api.own.glUniform4f(q.rect, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                        static_cast<float>(rect.height));
    gl.glUniform1f(q.opacity, look.opacity);
    gl.glUniform1f(q.opaque, look.opaque ? 1.0f : 0.0f);
    api.own.glUniform4f(q.tint, look.tint[0], look.tint[1], look.tint[2], look.tint[3]);
    gl.glActiveTexture(gl::texture0);
    api.own.glEnable(GL_BLEND);
    // Colour is mixed by source alpha, while alpha takes a factor of one so that coverage adds up:
    // 0.5 over a clear target gives 0.5, where GL_SRC_ALPHA would give 0.25.
    api.own.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

}  // namespace qzv::gl_host
