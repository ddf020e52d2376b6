// The exports of the scroll module for the OpenGL ES graphics module: its properties, its dependency and its
// registration, over the OpenGL ES back end.
#include <array>

#include "common/script/binding.h"
#include "element.h"
#include "gl/opengl.h"
#include "registration.h"

namespace qzv::scroll2d {
namespace {

using opengl::OpenGl;

constexpr auto functions = std::array{
    script<scroll_move<OpenGl>>("scroll_move"),
    script<scroll_refresh<OpenGl>>("scroll_refresh"),
    script<scroll_set_target<OpenGl>>("scroll_set_target"),
    script<scroll_start<OpenGl>>("scroll_start"),
    script<scroll_start_in_mode<OpenGl>>("scroll_start"),
    script<scroll_stop<OpenGl>>("scroll_stop"),
};

}  // namespace
}  // namespace qzv::scroll2d

QZV_MODULE_EXPORT const char* const QZV_mod_scroll2D_MainLibraryDependencies[] = {"QZV_mod_graphics2D", nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_scroll2D_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::graphics});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_scroll2D_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::scroll2d;
    return qzv::register_module(
        table,
        {.int_constants = constants, .globals = globals_declaration, .functions = functions, .hooks = hooks<OpenGl>});
}
