// Render lists: the service table's slots over the engine's lists.
#include "render_lists.h"

#include "engine.h"

namespace qzv::graphics2d {
namespace {

// Gives the service table and the engine's other code free functions over the engine's render
// lists. Apart from render_list_create, the public functions ask engine_exists first; without an
// engine they do nothing or answer 0, -1, null or an empty span, and lists() is not called.
graphics::RenderLists<RenderRecord>& lists() { return engine().render_lists; }

}  // namespace

std::int32_t render_list_create(const char* name, std::uint32_t capacity, std::uint32_t grow_step) {
    return lists().create(name, capacity, grow_step);
}

std::int32_t render_list_valid(std::int32_t list) { return engine_exists() && lists().valid(list) ? 1 : 0; }

// A null here makes draw_on_screen refuse the entity instead of filling a record.
RenderRecord* render_list_next_entry(std::int32_t list) { return engine_exists() ? lists().next_entry(list) : nullptr; }

std::int32_t render_list_store_copy(std::int32_t index, const RenderRecord* record) {
    return engine_exists() ? lists().store_copy(index, record) : -1;
}

void render_list_select(std::int32_t list) {
    if (engine_exists()) lists().select(list);
}

void render_list_zsort(std::int32_t list) {
    if (engine_exists()) lists().zsort(list);
}

void render_list_reset(std::int32_t list) {
    if (engine_exists()) lists().reset(list);
}

RenderListDescriptor* render_list_descriptor_get(std::int32_t list) {
    return engine_exists() ? lists().descriptor(list) : nullptr;
}

std::int32_t render_list_count(std::int32_t list) { return engine_exists() ? lists().count(list) : 0; }

std::span<RenderRecord* const> render_list_sorted(std::int32_t list) {
    return engine_exists() ? lists().sorted(list) : std::span<RenderRecord* const>{};
}

void render_lists_forget(const Bitmap* bitmap) {
    if (!engine_exists()) return;
    lists().forget(bitmap);
    // The record for immediate blits is kept in the frame, not in a list, so it is cleared here.
    // Either end may name the bitmap, so both are tested.
    RenderRecord& args = engine().frame.blit_arguments;
    if (args.source == bitmap) args.source = nullptr;
    if (args.destination == bitmap) args.destination = nullptr;
}

}  // namespace qzv::graphics2d
