// The module's state: one struct, made by the init hook and gone at the shutdown hook, and the tables that outlive
// it because clients keep their addresses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/graphics/library_store.h"
#include "common/graphics/region_list.h"
#include "common/graphics/render_lists.h"
#include "context.h"
#include "quad_program.h"
#include "qzv/gl_graphics.h"
#include "qzv/video_mode.h"

namespace qzv::gl_host {

// What the module keeps of one picture behind its bitmap header.
struct Graphic {
    GlBitmap bitmap{};
    GlTextureSet set{};
    std::vector<GlTexture> textures;
    std::vector<ControlPoint> points;
};

// Reports a fault of the module's own (engine_error, kind 2); the caller goes on. A fixed text is passed as it is,
// so that reporting a lack of memory needs none.
void report(const std::string& text);
void report(const char* text);
// Takes a picture out of every queued record, deletes its textures and frees it; null is ignored.
void graphic_destroy(GlBitmap* bitmap);

struct State {
    std::unique_ptr<Context> context;  // first made, last gone: everything below holds GL names
    std::unordered_map<const GlBitmap*, std::unique_ptr<Graphic>> graphics;
    graphics::LibraryStore<GlBitmap> libraries{&graphic_destroy, &report};
    graphics::RegionList regions;
    graphics::RenderLists<GlRenderRecord> lists{&report};
    std::int32_t list0 = -1;  // "GRAPHICS2D"
    QuadProgram quad;
    std::int32_t tile_size = 0;  // of graphics made from now on

    explicit State(GlGraphicsServices& services) : regions(&services.regions, &report) {}
};

// Null before the init hook and after the shutdown hook.
State* state();
State& create_state();
void destroy_state();

// The published tables, zero at load and kept until the module is unloaded.
GlGraphicsServices& services();
VideoModeState& mode();
GlInterface& gl_interface();
GlSupport& support();

}  // namespace qzv::gl_host
