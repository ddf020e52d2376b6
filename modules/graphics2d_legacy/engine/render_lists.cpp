// Render lists: records are handed out, reused from frame to frame, sorted by z and drawn in that order.
#include "render_lists.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t root_step = 4;
constexpr std::int32_t root_limit = 0x7fffffff;
constexpr std::uint32_t list_limit = 0xfffffffe;

RenderListState& lists() { return engine().render_lists; }

// The list behind an id, or null for an id that no list has.
RenderListDescriptor* find(std::int32_t list) {
    if (!engine_exists() || render_list_valid(list) == 0) return nullptr;
    return &lists().descriptors[static_cast<std::size_t>(list)];
}

void publish_root() {
    RenderListState& s = lists();
    s.root.descriptors = s.descriptors.data();
    s.root.capacity = static_cast<std::int32_t>(s.descriptors.size());
}

bool grow_root() {
    RenderListState& s = lists();
    if (s.root.capacity >= root_limit) {
        engine_error("GRAPHICS2D: RENDER2D lists out of capacity");
        return false;
    }
    try {
        s.descriptors.resize(s.descriptors.size() + root_step);
        s.storage.resize(s.descriptors.size());
    } catch (const std::bad_alloc&) {
        engine_error("GRAPHICS2D: Error to Resize RENDER2D list");
        return false;
    }
    publish_root();
    return true;
}

// Null when the memory cannot be had, a count too large for any array included.
template <class T>
std::unique_ptr<T[]> zeroed(std::uint64_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

// Adds the list's grow step; the records keep their values and their order. Gives false after the message.
bool grow_list(std::int32_t list) {
    RenderListDescriptor& d = lists().descriptors[static_cast<std::size_t>(list)];
    RenderListState::Storage& st = lists().storage[static_cast<std::size_t>(list)];
    if (d.capacity >= list_limit) {
        engine_error(std::string(st.name.get()) + ": RENDER2D list out of capacity");
        return false;
    }
    const std::uint64_t capacity = std::min<std::uint64_t>(std::uint64_t{d.capacity} + d.grow_step, list_limit);
    auto entries = zeroed<RenderRecord>(capacity);
    if (!entries) {
        engine_error(std::string(st.name.get()) + ": Error to resize RENDER2D list");
        return false;
    }
    auto zorder = zeroed<RenderRecord*>(capacity);
    if (!zorder) {
        engine_error(std::string(st.name.get()) + ": Error to resize RENDER2DZOrder table");
        return false;
    }
    std::copy_n(d.entries, d.capacity, entries.get());
    std::copy_n(d.zorder, st.sorted, zorder.get());
    // A list that grows while it is being drawn keeps its old records and table alive until its next reset, so
    // the walk over the sorted table stays on memory that exists.
    st.retired.push_back(std::move(st.entries));
    st.retired_zorder.push_back(std::move(st.zorder));
    st.entries = std::move(entries);
    st.zorder = std::move(zorder);
    d.entries = st.entries.get();
    d.zorder = st.zorder.get();
    d.capacity = d.zorder_capacity = static_cast<std::uint32_t>(capacity);
    return true;
}

}  // namespace

void render_lists_create() {
    RenderListState& s = lists();
    s.descriptors.assign(root_step, RenderListDescriptor{});
    s.storage.resize(root_step);
    s.root = {};
    publish_root();
}

std::int32_t render_list_create(const char* name, std::uint32_t capacity, std::uint32_t grow_step) {
    if (name == nullptr || capacity == 0 || capacity == 0xffffffffu || grow_step == 0) return -1;
    RenderListState& s = lists();
    if (s.root.count == s.root.capacity && !grow_root()) return -1;
    const std::int32_t id = s.root.next_id;
    RenderListState::Storage& st = s.storage[static_cast<std::size_t>(id)];
    const std::string text(name);
    st.entries = zeroed<RenderRecord>(capacity);
    if (!st.entries) {
        engine_error(text + ": Error to create RENDER2D space");
        return -1;
    }
    st.zorder = zeroed<RenderRecord*>(capacity);
    if (!st.zorder) {
        st.entries.reset();
        engine_error(text + ": Error to create RENDER2DZOrder table");
        return -1;
    }
    st.name = std::make_unique<char[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), st.name.get());
    s.descriptors[static_cast<std::size_t>(id)] = {st.name.get(), capacity,         grow_step,      0,
                                                   capacity,      st.entries.get(), st.zorder.get()};
    s.current = id;
    ++s.root.count;
    ++s.root.next_id;
    return id;
}

std::int32_t render_list_valid(std::int32_t list) {
    return engine_exists() && static_cast<std::uint32_t>(list) < static_cast<std::uint32_t>(lists().root.count) ? 1 : 0;
}

RenderRecord* render_list_next_entry(std::int32_t list) {
    RenderListDescriptor* d = find(list);
    if (d == nullptr) return nullptr;
    lists().current = list;
    // The list always keeps one free record after the last one given.
    if (d->count + 1 >= d->capacity && !grow_list(list)) return nullptr;
    return &d->entries[d->count++];
}

std::int32_t render_list_store_copy(std::int32_t index, const RenderRecord* record) {
    RenderListDescriptor* d = find(lists().current);
    if (record == nullptr || d == nullptr || static_cast<std::uint32_t>(index) >= d->count) return -1;
    RenderRecord& r = d->entries[index];
    r.owner_word = record->owner_word;
    r.owner_process = record->owner_process;
    r.drawn_box = record->drawn_box;
    r.entity = record->entity;
    r.own_clip_box = record->own_clip_box;
    r.source = record->source;
    r.draw = record->draw;
    return index;
}

// Highest z first; equal z in the order queued, which is the order of the records in the array. A record's key
// is its z turned so that the highest comes first, above its index: sorting the keys reads no record twice.
void render_list_zsort(std::int32_t list) {
    RenderListDescriptor* d = find(list);
    if (d == nullptr) return;
    lists().current = list;
    RenderListState::Storage& st = lists().storage[static_cast<std::size_t>(list)];
    RenderRecord** first = d->zorder;
    try {
        st.sort_keys.resize(d->count);
    } catch (const std::bad_alloc&) {
        st.sort_keys.clear();
    }
    if (st.sort_keys.size() == d->count) {
        for (std::uint32_t i = 0; i < d->count; ++i) {
            const auto z = static_cast<std::uint32_t>(d->entries[i].entity.transform.position.z);
            st.sort_keys[i] = std::uint64_t{~(z ^ 0x80000000u)} << 32 | i;
        }
        std::sort(st.sort_keys.begin(), st.sort_keys.end());
        for (std::uint32_t i = 0; i < d->count; ++i) first[i] = &d->entries[st.sort_keys[i] & 0xffffffffu];
    } else {  // no memory for the keys: the same order, more slowly
        for (std::uint32_t i = 0; i < d->count; ++i) first[i] = &d->entries[i];
        std::sort(first, first + d->count, [](const RenderRecord* a, const RenderRecord* b) {
            if (a->entity.transform.position.z != b->entity.transform.position.z) {
                return a->entity.transform.position.z > b->entity.transform.position.z;
            }
            return a < b;
        });
    }
    st.sorted = d->count;
}

void render_list_reset(std::int32_t list) {
    RenderListDescriptor* d = find(list);
    if (d == nullptr) return;
    d->count = 0;
    RenderListState::Storage& st = lists().storage[static_cast<std::size_t>(list)];
    st.sorted = 0;
    st.retired.clear();
    st.retired_zorder.clear();
}

RenderListDescriptor* render_list_descriptor_get(std::int32_t list) { return find(list); }

std::int32_t render_list_count(std::int32_t list) {
    const RenderListDescriptor* d = find(list);
    return d == nullptr ? 0 : static_cast<std::int32_t>(d->count);
}

std::span<RenderRecord* const> render_list_sorted(std::int32_t list) {
    const RenderListDescriptor* d = find(list);
    if (d == nullptr) return {};
    return {d->zorder, lists().storage[static_cast<std::size_t>(list)].sorted};
}

void render_lists_forget(const Bitmap* bitmap) {
    if (!engine_exists()) return;
    for (RenderListDescriptor& d : lists().descriptors) {
        for (std::uint32_t i = 0; i < d.count; ++i) {
            RenderRecord& r = d.entries[i];
            if (r.source == bitmap) r.source = nullptr;
            if (r.destination == bitmap) r.destination = nullptr;
        }
    }
    RenderRecord& args = engine().frame.blit_arguments;
    if (args.source == bitmap) args.source = nullptr;
    if (args.destination == bitmap) args.destination = nullptr;
}

}  // namespace qzv::graphics2d
