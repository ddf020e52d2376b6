// Graphic libraries and their map slots: the store behind every (file, graph) address. Both graphics modules keep
// theirs here, each over its own kind of picture, which the store destroys through the owner's function.
//
// place and remove are the only operations that change a library's map count and memory usage, the maps loaded
// and the record of who made a loose graphic, so that the count is always the number of occupied slots and the
// usage the sum of theirs (plus the record's base). Besides them, a graphics module may add a control point's
// bytes to a slot's usage and to its library's alike, so the sum still holds. The usage is a 32-bit figure that a
// game program reads as such: it wraps, as every change to it does, when a library holds more than it can count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/script/arith.h"
#include "common/script/error_codes.h"
#include "qzv/library.h"

namespace qzv::graphics {

// Who made a loose graphic of library 0, as the free-code array records it.
inline constexpr std::int32_t made_by_map = 1;

// What a graphic brings to the slot that it is placed in.
template <class Picture>
struct SlotGraphic {
    Picture* bitmap;
    std::int32_t second_code;
    std::string_view description;  // cut to the slot's field, which ends zero-filled
    std::string_view file_name;
    std::int32_t memory_usage;
};

// The record that a library load fills, as claim finds it.
struct Claimed {
    std::int32_t file = -1;
    std::optional<ErrorCode> failure;
};

template <class Picture>
class LibraryStore {
public:
    using Slot = BasicMapSlot<Picture>;
    using Record = BasicFpgRecord<Picture>;
    using Destroy = void (*)(Picture* picture);
    using Report = void (*)(const char* text);  // a fixed text, so that reporting a lack of memory needs none

    LibraryStore(Destroy destroy, Report report) : destroy_(destroy), report_(report) {}

    // The FPG list of 4 records; then, at init, library 0 with its loose codes.
    void create() {
        try {
            fpgs_.assign(fpg_step, Record{});
            maps_.resize(fpg_step);
        } catch (const std::bad_alloc&) {
            report_("ENGINE 2D: Error to Create FPG list");
        }
    }
    void primary_create() {
        libraries_loaded_ = 0;
        try {
            primary_.assign(primary_start, Slot{});
            free_codes_.assign(primary_start - first_loose_code, 0);
        } catch (const std::bad_alloc&) {
            report_("No enough memory to create primary FPG");
        }
        publish_primary();
    }

    std::int32_t fpg_capacity() const { return static_cast<std::int32_t>(fpgs_.size()); }
    std::int32_t primary_capacity() const { return static_cast<std::int32_t>(primary_.size()); }
    // Library 0 takes codes below its capacity, every other library codes below 1000.
    std::int32_t graph_limit(std::int32_t file) const { return file == 0 ? primary_capacity() : library_graph_limit; }

    Record* record(std::int32_t file) {
        if (file < 0 || file >= fpg_capacity()) return nullptr;
        return &fpgs_[static_cast<std::size_t>(file)];
    }

    // The one resolution rule of (file, graph): null outside the list or the library's codes, or for a library
    // other than 0 that is not in use.
    Slot* map_slot(std::int32_t file, std::int32_t graph) {
        Record* r = record(file);
        if (r == nullptr || graph < 0 || graph >= graph_limit(file)) return nullptr;
        if (file != 0 && r->in_use == 0) return nullptr;
        if (r->map_slots == nullptr) return nullptr;
        return &r->map_slots[graph];
    }

    // The loose codes of each graphic of library 0: 0 free, else who made it.
    const std::vector<std::int32_t>& made_by() const { return free_codes_; }
    std::int32_t libraries_loaded() const { return libraries_loaded_; }
    std::int32_t maps_loaded() const { return maps_loaded_; }

    // The first free loose code of library 0, the library grown when none is; 0 on failure or for another file.
    std::int32_t free_code_find(std::int32_t file) {
        if (file != 0) return 0;
        const std::int32_t capacity = primary_capacity();
        for (std::int32_t code = first_loose_code; code < capacity; ++code) {
            if (primary_[static_cast<std::size_t>(code)].bitmap == nullptr) return code;
        }
        return resize_primary() ? capacity : 0;
    }

    // Stores a picture under a loose code of library 0, which then owns it: 1, else 0.
    std::int32_t map_store(std::int32_t file, std::int32_t code, Picture* picture) {
        if (file != 0 || code < first_loose_code || code >= primary_capacity() || picture == nullptr) return 0;
        const Slot& slot = primary_[static_cast<std::size_t>(code)];
        if (slot.bitmap == picture) return 1;
        place(0, code, {picture, slot.second_code, {}, {}, 0}, made_by_map);
        return 1;
    }

    // Puts `graphic` at (file, code), which must resolve, after destroying and uncounting what stood there. A
    // loose code (library 0, from 1000) records `made_by` and counts in maps loaded.
    void place(std::int32_t file, std::int32_t code, const SlotGraphic<Picture>& graphic, std::int32_t made_by) {
        remove(file, code);
        Record& r = fpgs_[static_cast<std::size_t>(file)];
        Slot& slot = r.map_slots[code];
        slot.code = code;
        slot.second_code = graphic.second_code;
        set_text(slot.description, graphic.description);
        set_text(slot.file_name, graphic.file_name);
        slot.bitmap = graphic.bitmap;
        slot.memory_usage = graphic.memory_usage;
        ++r.map_count;
        r.memory_usage = wrap_add(r.memory_usage, graphic.memory_usage);
        if (is_loose(file, code)) {
            free_codes_[static_cast<std::size_t>(code - first_loose_code)] = made_by;
            ++maps_loaded_;
        }
    }

    // Destroys and uncounts the graphic at (file, code); false when none stands there. The slot keeps its texts
    // and its usage field.
    bool remove(std::int32_t file, std::int32_t code) {
        Record& r = fpgs_[static_cast<std::size_t>(file)];
        Slot& slot = r.map_slots[code];
        if (slot.bitmap == nullptr) return false;
        destroy_(slot.bitmap);
        slot.bitmap = nullptr;
        slot.code = 0;
        --r.map_count;
        r.memory_usage = wrap_sub(r.memory_usage, slot.memory_usage);
        if (is_loose(file, code)) {
            free_codes_[static_cast<std::size_t>(code - first_loose_code)] = 0;
            --maps_loaded_;
        }
        return true;
    }

    // The record that a library load fills: the first whose in-use byte is 0, the list grown when none is. What
    // stood in its codes 0 .. 999 is destroyed; a record other than 0 has zeroed slots. Its map count is then the
    // graphics that it holds (library 0's loose ones) and its usage `base_usage` plus theirs. The record is not
    // marked in use. Fails with no_free_library when the list cannot grow, out_of_memory without the slots.
    Claimed claim(std::int32_t base_usage) {
        std::int32_t file = 0;
        while (file < fpg_capacity() && fpgs_[static_cast<std::size_t>(file)].in_use != free_record) ++file;
        if (file == fpg_capacity() && !resize_list()) return {-1, ErrorCode::no_free_library};
        // Slots made now are empty and zeroed already; slots kept from before may hold a failed load's graphics.
        const bool fresh = file != 0 && maps_[static_cast<std::size_t>(file)] == nullptr;
        if (fresh && !slots_ensure(file)) return {-1, ErrorCode::out_of_memory};
        Record& r = fpgs_[static_cast<std::size_t>(file)];
        if (!fresh) {
            for (std::int32_t code = 0; code < library_graph_limit; ++code) remove(file, code);
            std::memset(r.map_slots, 0, sizeof(Slot) * library_graph_limit);  // an empty slot is all zero bytes
        }
        // What remains are library 0's loose graphics, which keep counting in it.
        r.map_count = 0;
        r.memory_usage = base_usage;
        const std::int32_t end = graph_limit(file);
        for (std::int32_t code = library_graph_limit; code < end; ++code) {
            const Slot& slot = r.map_slots[code];
            if (slot.bitmap == nullptr) continue;
            ++r.map_count;
            r.memory_usage = wrap_add(r.memory_usage, slot.memory_usage);
        }
        return {file, std::nullopt};
    }

    // The slots of a record other than 0 that has none yet, zeroed; the count and usage stay. False without the
    // memory.
    bool slots_ensure(std::int32_t file) {
        auto& slots = maps_[static_cast<std::size_t>(file)];
        if (slots != nullptr) return true;
        slots.reset(new (std::nothrow) Slot[library_graph_limit]{});
        fpgs_[static_cast<std::size_t>(file)].map_slots = slots.get();
        return slots != nullptr;
    }

    // A record counts as loaded from now on.
    void mark_loaded(std::int32_t file) {
        fpgs_[static_cast<std::size_t>(file)].in_use = 1;
        ++libraries_loaded_;
    }

    // The unload of one record in use: its graphics in codes 1 .. 999 are destroyed and uncounted (its usage
    // word stays as it was), a record other than 0 loses its slots, and it is free again.
    void release(std::int32_t file) {
        Record& r = fpgs_[static_cast<std::size_t>(file)];
        const std::int32_t usage = r.memory_usage;
        for (std::int32_t code = 1; code < library_graph_limit; ++code) remove(file, code);
        r.memory_usage = usage;
        if (file != 0) {
            maps_[static_cast<std::size_t>(file)].reset();
            r.map_slots = nullptr;
        }
        r.in_use = free_record;
        --libraries_loaded_;
    }

    // Four more records; false at the limit or without the memory (reported).
    bool resize_list() {
        if (fpg_capacity() >= fpg_limit) return false;
        // Both lists get their room first, so that a want of memory leaves them as long as they were.
        const std::size_t grown = fpgs_.size() + fpg_step;
        try {
            fpgs_.reserve(grown);
            maps_.reserve(grown);
        } catch (const std::bad_alloc&) {
            report_("ENGINE 2D: Error to Resize FPG list");
            return false;
        }
        fpgs_.resize(grown);
        maps_.resize(grown);
        publish_primary();
        return true;
    }

private:
    static constexpr std::int32_t fpg_step = 4;
    static constexpr std::int32_t fpg_limit = 65536;
    static constexpr std::int32_t primary_start = 1256;
    static constexpr std::int32_t primary_step = 256;
    static constexpr std::int32_t primary_limit = 0x7fffffff;
    static constexpr std::uint8_t free_record = 0;

    // 256 more codes in library 0; false at the limit or without the memory (reported).
    bool resize_primary() {
        const std::int32_t capacity = primary_capacity();
        if (capacity >= primary_limit) return false;
        const std::int32_t fresh =
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{capacity} + primary_step, primary_limit));
        try {
            primary_.reserve(static_cast<std::size_t>(fresh));
            free_codes_.reserve(static_cast<std::size_t>(fresh - first_loose_code));
        } catch (const std::bad_alloc&) {
            publish_primary();  // the slots may have moved into their new room
            report_("ENGINE 2D: Error to Resize FPGMAP list");
            return false;
        }
        primary_.resize(static_cast<std::size_t>(fresh));
        free_codes_.resize(static_cast<std::size_t>(fresh - first_loose_code), 0);
        publish_primary();
        return true;
    }

    static bool is_loose(std::int32_t file, std::int32_t code) { return file == 0 && code >= first_loose_code; }

    template <std::size_t N>
    static void set_text(char (&field)[N], std::string_view text) {
        std::memset(field, 0, N);
        if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), N - 1));
    }

    void publish_primary() {
        if (!fpgs_.empty()) fpgs_[0].map_slots = primary_.empty() ? nullptr : primary_.data();
    }

    Destroy destroy_;
    Report report_;
    std::vector<Record> fpgs_;                   // capacity 4, + 4 up to 65536
    std::vector<std::unique_ptr<Slot[]>> maps_;  // the 1000 slots of each library other than 0
    std::vector<Slot> primary_;                  // library 0's slots, codes 0 .. capacity - 1
    std::vector<std::int32_t> free_codes_;       // per loose code: 0 free, else who made the graphic
    std::int32_t libraries_loaded_ = 0;
    std::int32_t maps_loaded_ = 0;
};

}  // namespace qzv::graphics
