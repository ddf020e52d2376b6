/*
 * Holds the module's single state, which comes and goes with the hooks, apart from the published
 * tables, which are static so that their addresses stay valid. Destroying a picture also lives
 * here, because it touches the render lists, the GL textures and the owning map together.
 */
#include "state.h"

#include "common/script/script_types.h"
#include "graphics.h"

namespace qzv::gl_host {
namespace {

std::unique_ptr<State> the_state;
GlGraphicsServices the_services{};
VideoModeState the_mode{};
GlInterface the_interface{};
GlSupport the_support{};

}  // namespace

State* state() { return the_state.get(); }
State& create_state() {
    the_state = std::make_unique<State>(the_services);
    return *the_state;
}
void destroy_state() { the_state.reset(); }

GlGraphicsServices& services() { return the_services; }
VideoModeState& mode() { return the_mode; }
GlInterface& gl_interface() { return the_interface; }
GlSupport& support() { return the_support; }

void report(const std::string& text) { host_api->engine_error(2, text.c_str()); }
void report(const char* text) { host_api->engine_error(2, text); }

void graphic_destroy(GlBitmap* bitmap) {
    State* s = state();
    if (s == nullptr || bitmap == nullptr) return;
    // Looked up by address, so a picture the module does not own, or has already destroyed, is
    // ignored.
    const auto found = s->graphics.find(bitmap);
    if (found == s->graphics.end()) return;
    // Queued records drop the picture first, while it still exists. The erase comes last, as it
    // frees the Graphic that the release works on.
    s->lists.forget(bitmap);
    graphic_release(s->context->api(), *found->second);
    s->graphics.erase(found);
}

}  // namespace qzv::gl_host
