// The engine's one instance and the table it publishes.
#include "engine.h"

#include <optional>

#include "common/script/script_types.h"

namespace qzv::graphics2d {
namespace {

// Made in place, so that the module never runs without its engine for want of memory.
std::optional<Engine> the_engine;
GraphicsServices the_services{};
VideoModeState the_mode{};

}  // namespace

Engine& engine() { return *the_engine; }
bool engine_exists() { return the_engine.has_value(); }
void engine_create() { the_engine.emplace(); }
void engine_destroy() { the_engine.reset(); }

GraphicsServices& services() { return the_services; }
VideoModeState& mode() { return the_mode; }

void engine_error(const std::string& text) { host_api->engine_error(2, text.c_str()); }
void engine_error(const char* text) { host_api->engine_error(2, text); }

}  // namespace qzv::graphics2d
