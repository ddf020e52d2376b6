// The engine's one instance and the table it publishes.
#include "engine.h"

#include <optional>

#include "common/script/script_types.h"

namespace qzv::graphics2d {
namespace {

// Made in place, so that the module never runs without its engine for want of memory.
std::optional<Engine> the_engine;

}  // namespace

// Set once the engine is made and cleared before it goes, so that nothing that its construction or destruction
// runs finds it.
Engine* detail::running_engine = nullptr;
GraphicsServices detail::published_services{};
VideoModeState detail::published_mode{};

void engine_create() {
    detail::running_engine = nullptr;
    the_engine.emplace();
    detail::running_engine = &*the_engine;
}
void engine_destroy() {
    detail::running_engine = nullptr;
    the_engine.reset();
}

void engine_error(const std::string& text) { host_api->engine_error(2, text.c_str()); }
void engine_error(const char* text) { host_api->engine_error(2, text); }

}  // namespace qzv::graphics2d
