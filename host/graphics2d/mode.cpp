/*
 * Changes the video mode by making the new screen picture first and destroying the former one only
 * once that has worked, so a failure returns 0 with the old screen still published.
 */
#include "mode.h"

#include "common/script/script_types.h"
#include "graphics.h"
#include "present.h"
#include "qzv/registration.h"

namespace qzv::gl_host {

std::int32_t mode_set(std::int32_t width, std::int32_t height) {
    State* s = state();
    if (s == nullptr || width > s->context->max_texture_size() || height > s->context->max_texture_size()) return 0;
    GlBitmap* screen = graphic_make(*s, width, height, nullptr, false, bitmap_max_side);
    if (screen == nullptr) return 0;
    GlGraphicsServices& t = services();
    graphic_destroy(t.screen);
    t.screen = screen;
    VideoModeState& m = mode();
    m.width = m.filter_width = width;
    m.height = m.filter_height = height;
    m.depth = m.previous_depth = screen_depth;
    s->regions.set_screen(width, height);
    window_configure(width, height);
    // Raised only around the hooks, and after the screen, the sizes and the regions are replaced,
    // so a hook that reads any of them finds the new mode.
    m.mode_change = 1;
    host_api->run_hooks(static_cast<std::int32_t>(HookKind::mode_change));
    m.mode_change = 0;
    return 1;
}

}  // namespace qzv::gl_host
