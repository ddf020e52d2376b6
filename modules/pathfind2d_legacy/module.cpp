// The path-finding module's exports: its properties, its dependency and its registration.
#include <array>

#include "common/script/binding.h"
#include "map_queries.h"
#include "path_find.h"
#include "state.h"

namespace qzv::pathfind2d {
namespace {

// The values a program passes as path_find's first argument; find turns them into a Mode through
// mode_of.
constexpr IntConstantRecord constants[] = {
    {"pf_fast", 0},
    {"pf_accurate", 1},
    {"pf_fast_nodiag", 2},
    {"pf_accurate_nodiag", 3},
};

// Functions that share a script name differ in their number of parameters: path_find takes 7, 8, 9
// or 10, path_line 4, 5, 6 or 7. A new variant with a count already in use would no longer be told
// apart by it.
constexpr auto functions = std::array{
    script<path_find_toward>("path_find"), script<path_find_to>("path_find"),   script<path_find_from>("path_find"),
    script<path_find>("path_find"),        script<path_free>("path_free"),      script<path_line_toward>("path_line"),
    script<path_line_to>("path_line"),     script<path_line_from>("path_line"), script<path_line>("path_line"),
};

// The State that path_find needs exists only between the init and shutdown hooks; outside them
// state() is null.
constexpr auto hooks = std::array{
    hook<path_init_hook>(HookKind::init),
    hook<path_mode_hook>(HookKind::mode_change),
    hook<path_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::pathfind2d

// The null pointer ends the list, so further names go before it.
QZV_MODULE_EXPORT const char* const QZV_mod_pathfind2Dlgy_MainLibraryDependencies[] = {"QZV_mod_voruzari2Vizi",
                                                                                       nullptr};

QZV_MODULE_EXPORT std::int32_t QZV_mod_pathfind2Dlgy_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::graphics, qzv::Family::legacy_graphics});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_pathfind2Dlgy_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::pathfind2d;
    return qzv::register_module(table, {.int_constants = constants, .functions = functions, .hooks = hooks});
}
