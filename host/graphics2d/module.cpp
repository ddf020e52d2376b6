// The OpenGL ES graphics module's exports: its properties, its dependencies and its registration. It gives game
// programs no script functions of its own: only the render entity, counted in floats, and the `render` local.
#include <array>

#include "common/script/binding.h"
#include "lifecycle.h"

namespace qzv::gl_host {
namespace {

// One text in the script language, joined from adjacent literals, so each piece must end in a
// separator before the next begins. A type stands before the types that hold it, and
// render_entity, which holds four of them, comes last. The defaults are those a process starts
// with, such as scale 100 and alpha 255. The host looks up render.visibility.ctype by name at its
// start, so those names are part of the contract.
inline constexpr const char* type_declarations =
    "type fx_advancedtype_tint int   mode      = 0;dword color     = 0;int   intensity = 128;end "
    "type render_surface int fnt   = -1;int file  =  0;int graph =  0;end "
    "type render_asset int            *xgraph = null;render_surface  source;render_surface  target;end "
    "type render_visibility int ctype   = 0;int cnumber = 0;int region  = 0;int visible = 1;end "
    "type render_transform_set int anchor     = -1;int flags      = 0;int order      = 0;int resolution = 0;"
    "int tiled      = 0;end "
    "type render_transform_block int   used   = 0;ivec2 source = 0, 0;ivec2 target = 0, 0;int   width  = 0;"
    "int   height = 0;end "
    "type render_transform render_transform_set   set;render_transform_block block;vec3                   "
    "position = 0.0f, 0.0f, 0.0f;vec3                   rotation = 0.0f, 0.0f, 0.0f;vec2                   "
    "scale    = 100.0f, 100.0f;vec2                   shear    = 0.0f, 0.0f;end "
    "type render_fx int   mode   = 0;void *fxref  = null;int   alpha  = 255;int   filter = 0;end "
    "type render_entity render_asset      asset;render_visibility visibility;render_transform  transform;render_fx "
    "        fx;end ";

// Makes the entity a local: the host copies the image of all locals into each process it spawns,
// so every process has a `render` of its own.
inline constexpr const char* local_declarations = "render_entity render;";

constexpr std::array<IntConstantRecord, 0> no_constants{};
constexpr std::array<FunctionSpec, 0> no_functions{};

// The host runs init hooks in module order but frame and shutdown hooks in reverse. The modules
// that depend on this one therefore queue their drawing before its frame hook draws the list.
constexpr auto hooks = std::array{
    hook<graphics_init_hook>(HookKind::init),
    hook<graphics_frame_hook>(HookKind::frame),
    hook<graphics_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::gl_host

// The null at the end marks where the list stops, so a new dependency goes before it.
QZV_MODULE_EXPORT const char* const QZV_mod_graphics2D_MainLibraryDependencies[] = {"QZV_mod_stdmain", "QZV_mod_math",
                                                                                    nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_graphics2D_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::graphics, std::nullopt});
}

// Hands the declarations and hooks above to the host in one call and returns its result. Globals
// are not named in the initialiser, so the module declares none.
QZV_MODULE_EXPORT std::int32_t QZV_mod_graphics2D_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::gl_host;
    return qzv::register_module(table, {.int_constants = no_constants,
                                        .types = type_declarations,
                                        .locals = local_declarations,
                                        .functions = no_functions,
                                        .hooks = hooks});
}
