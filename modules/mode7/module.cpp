// The exports of the mode-7 module: its properties, its dependency on the OpenGL ES graphics module, its
// registration, and its four hooks.
#include <array>
#include <memory>

#include "common/graphics/lookup.h"
#include "common/script/binding.h"
#include "draw.h"
#include "fog.h"
#include "functions.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/host_system.h"

namespace qzv::mode7 {
namespace {

constexpr IntConstantRecord constants[] = {
    {"c_m7", c_m7},
    {"all_mode7", all_planes},
    {"m7fog_none", 0},
    {"m7fog_linear", 1},
    {"m7fog_quad", 2},
    {"m7fog_cubic", 3},
    {"m7fog_quart", 4},
    {"m7fog_quint", 5},
    {"m7fog_sine", 6},
    {"m7fog_exp", 7},
    {"m7fog_circ", last_fog_mode},
};

constexpr auto functions = std::array{
    script<mode7_get_scalefactor>("mode7_get_scalefactor"),
    script<mode7_set_target>("mode7_set_target"),
    script<mode7_start>("mode7_start"),
    script<mode7_stop>("mode7_stop"),
    script<mode7_to_screen>("mode7_to_screen"),
    script<screen_to_mode7>("screen_to_mode7"),
};

// The sprites' record before any process fills it.
GlRenderRecord sprite_record() {
    GlRenderRecord r{};
    r.entity.asset.source.fnt = -1;
    r.entity.asset.target.fnt = -1;
    r.entity.visibility.visible = 1;
    r.entity.transform.set.anchor = -1;
    r.entity.fx.alpha = 255;
    return r;
}

void mode7_init_hook() {
    current = std::make_unique<State>();
    State& st = *current;
    GlGraphicsServices* g = graphics();
    if (g != nullptr) g->mode7_callbacks = &callbacks;
    for (std::int32_t i = 0; i < plane_count; ++i) st.planes[i].index = i;
    st.sprite = sprite_record();
    st.tint = static_cast<TintFx*>(script_memory::allocate(sizeof(TintFx)));
    if (st.tint != nullptr) *st.tint = {0, 0, 128};
    const auto find = [](VariableScope scope, const char* name) {
        return host_api->find_variable(static_cast<std::int32_t>(scope), name);
    };
    st.element_offset = find(VariableScope::global, "m7");
    st.locals = {find(VariableScope::local, "height"), find(VariableScope::local, "m7_angle"),
                 find(VariableScope::local, "m7_fog")};
    build_programs(st.programs, g != nullptr ? g->gl_interface : nullptr);
}

void mode7_frame_hook() {
    State* st = current.get();
    const HostSystem* system = host_api->host_system;
    if (st == nullptr || graphics() == nullptr) return;
    if (system != nullptr && system->frame_skipped != nullptr && *system->frame_skipped != 0) return;
    queue_planes(*st);
}

// Planes that draw into the screen find the new one at their next use; a change of mode stops every plane,
// through the table that the graphics module holds.
void mode7_mode_hook() {
    const GlGraphicsServices* g = graphics();
    if (current == nullptr || g == nullptr) return;
    if (g->video_mode != nullptr && g->video_mode->mode_change != 0 && g->mode7_callbacks != nullptr) {
        graphics::call(g->mode7_callbacks->stop_all);
    }
}

// The programs and the tint go with the state; the table stays published, its slots doing nothing from now on.
void mode7_shutdown_hook() {
    if (current == nullptr) return;
    release_programs(current->programs);
    script_memory::release(current->tint);
    current.reset();
}

constexpr auto hooks = std::array{
    hook<mode7_init_hook>(HookKind::init),
    hook<mode7_frame_hook>(HookKind::frame),
    hook<mode7_mode_hook>(HookKind::mode_change),
    hook<mode7_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::mode7

QZV_MODULE_EXPORT const char* const QZV_mod_mode7_MainLibraryDependencies[] = {"QZV_mod_graphics2D", nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_mode7_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::graphics});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_mode7_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::mode7;
    return qzv::register_module(table, {.int_constants = constants,
                                        .globals = globals_declaration,
                                        .locals = locals_declaration,
                                        .functions = functions,
                                        .hooks = hooks});
}
