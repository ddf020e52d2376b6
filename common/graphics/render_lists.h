// Render lists: growable arrays of render records, handed out without clearing, reused from frame to frame,
// sorted by z once a frame and drawn in that order. Both graphics modules keep theirs here, each over its own
// records; a record's z is an int in one and a float in the other.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qzv/render.h"

namespace qzv::graphics {

// A z turned into a key that sorts the highest z first. Every float has a place: -0 counts as 0, a NaN sorts
// above every number.
inline std::uint32_t descending_key(std::int32_t z) { return ~(static_cast<std::uint32_t>(z) ^ 0x80000000u); }
inline std::uint32_t descending_key(float z) {
    const auto bits = std::bit_cast<std::uint32_t>(z == 0.0f ? 0.0f : z);
    const std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

// Sorts the words by their upper halves, equal ones kept in their order: one count of all four bytes, then a
// stable scatter by each byte in which the words differ, from the lowest byte up, between the words and the
// scratch, which is as long. The words end in `words` (the two vectors may have been swapped).
inline void sort_by_upper_half(std::vector<std::uint64_t>& words, std::vector<std::uint64_t>& scratch) {
    constexpr int bytes = 4;
    if (words.empty()) return;
    std::array<std::array<std::uint32_t, 256>, bytes> counts{};
    const auto digit = [](std::uint64_t w, int byte) { return static_cast<std::size_t>(w >> (32 + 8 * byte) & 255); };
    for (const std::uint64_t w : words) {
        for (int b = 0; b < bytes; ++b) ++counts[b][digit(w, b)];
    }
    for (int b = 0; b < bytes; ++b) {
        std::array<std::uint32_t, 256>& at = counts[b];
        if (at[digit(words[0], b)] == words.size()) continue;  // every word has this byte
        std::uint32_t start = 0;
        for (std::uint32_t& n : at) start += std::exchange(n, start);
        for (const std::uint64_t w : words) scratch[at[digit(w, b)]++] = w;
        words.swap(scratch);
    }
}

template <class Record>
class RenderLists {
public:
    using Descriptor = BasicRenderListDescriptor<Record>;
    using Root = BasicRenderListRoot<Record>;
    // Tells the module's own faults: a list that cannot grow or be made.
    using Report = void (*)(const char* text);  // a fixed text, so that reporting a lack of memory needs none

    // Without the memory for the first descriptors the root starts empty (capacity 0), and the first list made
    // grows it.
    explicit RenderLists(Report report) : report_(report) {
        try {
            descriptors_.assign(root_step, Descriptor{});
            storage_.resize(root_step);
        } catch (const std::bad_alloc&) {
            descriptors_.clear();
            storage_.clear();
        }
        publish_root();
    }

    // Published in the service table; its descriptors move when the lists grow past it.
    Root& root() { return root_; }

    // -1 when the name is null, the capacity 0 or -1, the step 0, or memory runs out.
    std::int32_t create(const char* name, std::uint32_t capacity, std::uint32_t grow_step) {
        if (name == nullptr || capacity == 0 || capacity == 0xffffffffu || grow_step == 0) return -1;
        if (root_.count == root_.capacity && !grow_root()) return -1;
        const std::int32_t id = root_.next_id;
        Storage& st = storage_[static_cast<std::size_t>(id)];
        st.entries = zeroed<Record>(capacity);
        if (!st.entries) {
            report_list(name, ": Error to create RENDER2D space");
            return -1;
        }
        st.zorder = zeroed<Record*>(capacity);
        if (!st.zorder) {
            st.entries.reset();
            report_list(name, ": Error to create RENDER2DZOrder table");
            return -1;
        }
        const std::size_t length = std::strlen(name);
        st.name.reset(new (std::nothrow) char[length + 1]);
        if (!st.name) {  // without the room for its name the list is not made
            st.entries.reset();
            st.zorder.reset();
            return -1;
        }
        std::copy_n(name, length + 1, st.name.get());
        st.room = capacity;
        descriptors_[static_cast<std::size_t>(id)] = {st.name.get(), capacity,         grow_step,      0,
                                                      capacity,      st.entries.get(), st.zorder.get()};
        current_ = id;
        ++root_.count;
        ++root_.next_id;
        return id;
    }

    // An unsigned compare with the number of lists made.
    bool valid(std::int32_t list) const {
        return static_cast<std::uint32_t>(list) < static_cast<std::uint32_t>(root_.count);
    }

    // The next record of the list, whose count grows by 1; null for a bad id or a list that cannot grow.
    Record* next_entry(std::int32_t list) {
        Descriptor* d = find(list);
        if (d == nullptr) return nullptr;
        current_ = list;
        // The list always keeps one free record after the last one given.
        if (d->count + 1 >= d->capacity && !grow_list(list)) return nullptr;
        return &d->entries[d->count++];
    }

    // Makes the list the one that store_copy writes into; a bad id changes nothing.
    void select(std::int32_t list) {
        if (find(list) != nullptr) current_ = list;
    }

    // Copies what a drawing needs of `record` over record `index` of the list last touched: the index, or -1.
    std::int32_t store_copy(std::int32_t index, const Record* record) {
        Descriptor* d = find(current_);
        if (record == nullptr || d == nullptr || static_cast<std::uint32_t>(index) >= d->count) return -1;
        Record& r = d->entries[index];
        r.owner_word = record->owner_word;
        r.owner_process = record->owner_process;
        r.drawn_box = record->drawn_box;
        r.entity = record->entity;
        r.own_clip_box = record->own_clip_box;
        r.source = record->source;
        r.draw = record->draw;
        return index;
    }

    // Highest z first; equal z in the order queued, which is the order of the records in the array. A record's
    // key is its z's descending key above its index: sorting the keys reads no record twice, and a sort by their
    // bytes takes a few passes over them where comparisons would mispredict at every other step.
    void zsort(std::int32_t list) {
        Descriptor* d = find(list);
        if (d == nullptr) return;
        current_ = list;
        Storage& st = storage_[static_cast<std::size_t>(list)];
        Record** first = d->zorder;
        try {
            st.sort_keys.resize(d->count);
            st.sort_scratch.resize(d->count);
        } catch (const std::bad_alloc&) {
            st.sort_keys.clear();
        }
        if (st.sort_keys.size() == d->count) {
            std::uint32_t lowest = 0xffffffffu;
            for (std::uint32_t i = 0; i < d->count; ++i) {
                const std::uint32_t key = descending_key(d->entries[i].entity.transform.position.z);
                lowest = std::min(lowest, key);
                st.sort_keys[i] = std::uint64_t{key} << 32 | i;
            }
            // Keys counted from the lowest sort alike, and a few hundred z values on either side of 0 then differ
            // in their low bytes alone, which halves the passes of the sort.
            const std::uint64_t offset = std::uint64_t{lowest} << 32;
            if (offset != 0) {
                for (std::uint64_t& key : st.sort_keys) key -= offset;
            }
            sort_by_upper_half(st.sort_keys, st.sort_scratch);
            for (std::uint32_t i = 0; i < d->count; ++i) first[i] = &d->entries[st.sort_keys[i] & 0xffffffffu];
        } else {  // no memory for the keys: the same order, more slowly
            for (std::uint32_t i = 0; i < d->count; ++i) first[i] = &d->entries[i];
            std::sort(first, first + d->count, [](const Record* a, const Record* b) {
                const std::uint32_t ka = descending_key(a->entity.transform.position.z);
                const std::uint32_t kb = descending_key(b->entity.transform.position.z);
                return ka != kb ? ka < kb : a < b;
            });
        }
        st.sorted = d->count;
    }

    void reset(std::int32_t list) {
        Descriptor* d = find(list);
        if (d == nullptr) return;
        d->count = 0;
        Storage& st = storage_[static_cast<std::size_t>(list)];
        st.sorted = 0;
        st.retired.clear();
        st.retired_zorder.clear();
    }

    Descriptor* descriptor(std::int32_t list) { return find(list); }

    std::int32_t count(std::int32_t list) {
        const Descriptor* d = find(list);
        return d == nullptr ? 0 : static_cast<std::int32_t>(d->count);
    }

    // The records of the last sort, highest z first; empty for a bad id.
    std::span<Record* const> sorted(std::int32_t list) {
        const Descriptor* d = find(list);
        if (d == nullptr) return {};
        return {d->zorder, storage_[static_cast<std::size_t>(list)].sorted};
    }

    // A picture is going away: queued records that name it lose it, so that their draw refuses them.
    template <class Picture>
    void forget(const Picture* picture) {
        for (Descriptor& d : descriptors_) {
            for (std::uint32_t i = 0; i < d.count; ++i) {
                Record& r = d.entries[i];
                if (r.source == picture) r.source = nullptr;
                if (r.destination == picture) r.destination = nullptr;
            }
        }
    }

private:
    static constexpr std::int32_t root_step = 4;
    static constexpr std::int32_t root_limit = 0x7fffffff;
    static constexpr std::uint32_t list_limit = 0xfffffffe;

    struct Storage {
        std::unique_ptr<char[]> name;  // stays where it is when the storage moves
        std::unique_ptr<Record[]> entries;
        std::unique_ptr<Record*[]> zorder;
        std::uint32_t sorted = 0;  // records in the z-order table
        // Records (and z-order places) that the two arrays hold: at least the capacity, and more once the list has
        // grown, so that a list that grows step by step copies its records a few times, not at every step. The
        // places past the capacity stay zeroed until a growth takes them in.
        std::uint32_t room = 0;
        std::vector<std::unique_ptr<Record[]>> retired;  // outgrown while drawn; freed at the reset
        std::vector<std::unique_ptr<Record*[]>> retired_zorder;
        std::vector<std::uint64_t> sort_keys;  // the z-order sort's keys and scratch, kept between frames
        std::vector<std::uint64_t> sort_scratch;
    };

    // Null when the memory cannot be had, a count too large for any array included.
    template <class T>
    static std::unique_ptr<T[]> zeroed(std::uint64_t count) {
        return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
    }

    // The list behind an id, or null for an id that no list has.
    Descriptor* find(std::int32_t list) {
        return valid(list) ? &descriptors_[static_cast<std::size_t>(list)] : nullptr;
    }

    void publish_root() {
        root_.descriptors = descriptors_.data();
        root_.capacity = static_cast<std::int32_t>(descriptors_.size());
    }

    bool grow_root() {
        if (root_.capacity >= root_limit) {
            report_list("GRAPHICS2D", ": RENDER2D lists out of capacity");
            return false;
        }
        try {
            descriptors_.resize(descriptors_.size() + root_step);
            storage_.resize(descriptors_.size());
        } catch (const std::bad_alloc&) {
            report_list("GRAPHICS2D", ": Error to Resize RENDER2D list");
            return false;
        }
        publish_root();
        return true;
    }

    // Adds the list's grow step; the records keep their values and their order. Gives false after the message.
    // Within the room the arrays already have, only the capacity moves. Past it, the arrays are made anew with
    // twice the room (or just the new capacity when that much cannot be had) and the records copied over.
    bool grow_list(std::int32_t list) {
        Descriptor& d = descriptors_[static_cast<std::size_t>(list)];
        Storage& st = storage_[static_cast<std::size_t>(list)];
        if (d.capacity >= list_limit) {
            report_list(st.name.get(), ": RENDER2D list out of capacity");
            return false;
        }
        const std::uint64_t capacity = std::min<std::uint64_t>(std::uint64_t{d.capacity} + d.grow_step, list_limit);
        if (capacity <= st.room) {
            d.capacity = d.zorder_capacity = static_cast<std::uint32_t>(capacity);
            return true;
        }
        std::uint64_t room = std::clamp<std::uint64_t>(std::uint64_t{st.room} * 2, capacity, list_limit);
        auto entries = zeroed<Record>(room);
        if (!entries && room > capacity) entries = zeroed<Record>(room = capacity);
        // The room to keep the outgrown arrays is had first, so that nothing below can fail.
        try {
            st.retired.reserve(st.retired.size() + 1);
            st.retired_zorder.reserve(st.retired_zorder.size() + 1);
        } catch (const std::bad_alloc&) {
            entries.reset();
        }
        if (!entries) {
            report_list(st.name.get(), ": Error to resize RENDER2D list");
            return false;
        }
        auto zorder = zeroed<Record*>(room);
        if (!zorder) {
            report_list(st.name.get(), ": Error to resize RENDER2DZOrder table");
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
        st.room = static_cast<std::uint32_t>(room);
        return true;
    }

    // A list's message: its name and then the text, in 300 bytes at most.
    void report_list(const char* name, const char* text) const {
        std::array<char, 300> message{};
        std::snprintf(message.data(), message.size(), "%s%s", name, text);
        report_(message.data());
    }

    Report report_;
    Root root_{};
    std::vector<Descriptor> descriptors_;  // root_.descriptors
    std::vector<Storage> storage_;         // one per descriptor
    std::int32_t current_ = -1;            // the list that store_copy writes into
};

}  // namespace qzv::graphics
