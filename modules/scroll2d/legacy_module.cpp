// The exports of the scroll module for the legacy graphics module: its properties, its dependency and its
// registration, over the software back end.
#include <array>

#include "common/script/binding.h"
#include "element.h"
#include "registration.h"
#include "software/software.h"

namespace qzv::scroll2d {
namespace {

using software::Software;

// The older names first; they share the natives of the current ones.
constexpr auto functions = std::array{
    script<scroll_move<Software>>("move_scroll").legacy(),
    script<scroll_refresh<Software>>("refresh_scroll").legacy(),
    script<scroll_start<Software>>("start_scroll").legacy(),
    script<scroll_start_in_mode<Software>>("start_scroll").legacy(),
    script<scroll_stop<Software>>("stop_scroll").legacy(),
    script<scroll_move<Software>>("scroll_move"),
    script<scroll_refresh<Software>>("scroll_refresh"),
    script<scroll_set_target<Software>>("scroll_set_target"),
    script<scroll_start<Software>>("scroll_start"),
    script<scroll_start_in_mode<Software>>("scroll_start"),
    script<scroll_stop<Software>>("scroll_stop"),
};

}  // namespace
}  // namespace qzv::scroll2d

QZV_MODULE_EXPORT const char* const QZV_mod_scroll2Dlgy_MainLibraryDependencies[] = {"QZV_mod_voruzari2Vizi", nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_scroll2Dlgy_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_scroll2Dlgy_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::scroll2d;
    return qzv::register_module(
        table,
        {.int_constants = constants, .globals = globals_declaration, .functions = functions, .hooks = hooks<Software>});
}
