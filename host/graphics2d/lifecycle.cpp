/*
 * Brings the graphics module up, runs its frame and takes it down through three hooks, and fills
 * the service table that clients call. The list, library and region functions look up the current
 * state at each call, and those with a result answer -1, 0 or null when there is none, so the
 * table can stay published without one. Init starts the context before it publishes the GL
 * functions; a frame sorts, draws and empties the module's own list; shutdown releases GL objects
 * before the state goes.
 */
#include "lifecycle.h"

#include "blits.h"
#include "common/script/script_types.h"
#include "graphics.h"
#include "mode.h"
#include "present.h"
#include "qzv/host_system.h"
#include "support.h"

namespace qzv::gl_host {
namespace {

constexpr std::uint32_t list0_capacity = 1024;
constexpr std::uint32_t list0_step = 256;

std::int32_t list_create(const char* name, std::uint32_t capacity, std::uint32_t step) {
    State* s = state();
    return s != nullptr ? s->lists.create(name, capacity, step) : -1;
}
std::int32_t list_valid(std::int32_t list) {
    const State* s = state();
    return s != nullptr && s->lists.valid(list) ? 1 : 0;
}
GlRenderRecord* list_next_entry(std::int32_t list) {
    State* s = state();
    return s != nullptr ? s->lists.next_entry(list) : nullptr;
}
void list_zsort(std::int32_t list) {
    if (State* s = state()) s->lists.zsort(list);
}
void list_reset(std::int32_t list) {
    if (State* s = state()) s->lists.reset(list);
}
GlRenderListDescriptor* list_descriptor(std::int32_t list) {
    State* s = state();
    return s != nullptr ? s->lists.descriptor(list) : nullptr;
}
std::int32_t list_count(std::int32_t list) {
    State* s = state();
    return s != nullptr ? s->lists.count(list) : 0;
}

std::int32_t fpg_capacity() {
    const State* s = state();
    return s != nullptr ? s->libraries.fpg_capacity() : 0;
}
std::int32_t primary_capacity() {
    const State* s = state();
    return s != nullptr ? s->libraries.primary_capacity() : 0;
}
GlFpgRecord* fpg_record(std::int32_t file) {
    State* s = state();
    return s != nullptr ? s->libraries.record(file) : nullptr;
}
GlMapSlot* map_slot(std::int32_t file, std::int32_t graph) {
    State* s = state();
    return s != nullptr ? s->libraries.map_slot(file, graph) : nullptr;
}
std::int32_t region_capacity() {
    const State* s = state();
    return s != nullptr ? s->regions.capacity() : 0;
}
std::int32_t region_defined(std::int32_t region) {
    const State* s = state();
    return s != nullptr && s->regions.defined(region) ? 1 : 0;
}

void fill_services(GlGraphicsServices& t) {
    // Clears gl_interface, render_lists and the other slots, so the init hook sets those two after
    // this call.
    t = {};
    t.video_mode = &mode();
    t.render_list_create = list_create;
    t.render_list_valid = list_valid;
    t.render_list_next_entry = list_next_entry;
    t.render_list_zsort = list_zsort;
    t.render_list_reset = list_reset;
    t.render_list_descriptor_get = list_descriptor;
    t.render_list_count = list_count;
    t.fpg_capacity_get = fpg_capacity;
    t.primary_capacity_get = primary_capacity;
    t.region_capacity_get = region_capacity;
    t.fpg_record_get = fpg_record;
    t.map_slot_get = map_slot;
    t.region_defined_get = region_defined;
    blits_fill(t);
}

// The context, the program and the lists; false after the report when the machine cannot draw.
bool state_start(State& s) {
    std::string failure;
    // A failure here is reported but does not stop the start, since the context needs no window.
    if (!window_release_gl(failure)) report("GRAPHICS2D: the window cannot show the screen: " + failure);
    s.context = Context::open(failure);
    if (!s.context) {
        report("GRAPHICS2D: OpenGL ES unavailable: " + failure);
        return false;
    }
    if (!quad_program_build(s.context->api(), s.quad, failure)) {
        report("GRAPHICS2D: the quad program does not build: " + failure);
        return false;
    }
    // Cut at this size, a picture within the driver's limit is one texture and can be drawn into;
    // with a limit of 4096, one 5000 wide becomes a grid, which target_texture refuses.
    s.tile_size = s.context->max_texture_size();
    s.libraries.create();
    s.libraries.primary_create();
    s.list0 = s.lists.create("GRAPHICS2D", list0_capacity, list0_step);
    return true;
}

}  // namespace

void graphics_init_hook() {
    fill_services(services());
    host_api->graphics_services = &services();
    State& s = create_state();
    if (!state_start(s)) {
        // The table stays published with gl_interface and render_lists null, and its list
        // functions find no state.
        destroy_state();
        return;
    }
    // The function table lies inside the context, so this pointer holds only while the state
    // lives; the shutdown hook clears it.
    gl_interface() = {&s.context->published(), &support()};
    support_fill(support());
    services().gl_interface = &gl_interface();
    services().render_lists = &s.lists.root();
    mode().host_system = host_api->host_system;
    mode().type = 1;
    mode_set(start_width, start_height);
}

void graphics_frame_hook() {
    State* s = state();
    if (s == nullptr || !s->lists.valid(s->list0)) return;
    const HostSystem* system = host_api->host_system;
    // A host without the frame_skipped flag counts as not skipping.
    const bool skipped = system != nullptr && system->frame_skipped != nullptr && *system->frame_skipped != 0;
    if (!skipped && s->lists.count(s->list0) > 0) {
        s->lists.zsort(s->list0);
        // A callback may queue more records or grow the list: the walk keeps to the records sorted.
        for (GlRenderRecord* r : s->lists.sorted(s->list0)) {
            // A record without a callback draws nothing but is still dropped by the reset below.
            if (r->draw != nullptr) r->draw(r);
        }
    }
    // Runs on skipped frames too, so their records are dropped rather than drawn late on the next
    // frame.
    s->lists.reset(s->list0);
    if (!skipped) window_present();
}

void graphics_shutdown_hook() {
    if (State* s = state()) {
        graphic_destroy(services().screen);
        // The init hook destroys a state whose start failed, so one found here has its context.
        // The GL names must be deleted while that context still exists, hence before
        // destroy_state.
        for (auto& [bitmap, graphic] : s->graphics) graphic_release(s->context->api(), *graphic);
        s->graphics.clear();
        quad_program_release(s->context->api(), s->quad);
    }
    destroy_state();
    // Nothing that the table still points at outlives the state; the tables themselves stay for the clients.
    GlGraphicsServices& t = services();
    t.screen = nullptr;
    t.regions = nullptr;
    t.render_lists = nullptr;
    gl_interface().functions = nullptr;
}

}  // namespace qzv::gl_host
