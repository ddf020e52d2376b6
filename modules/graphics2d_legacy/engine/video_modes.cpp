// The display mode lists: one per depth, sorted by mode key and then rate, and what the script globals show.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "common/script/script_types.h"
#include "engine.h"
#include "platform/display/display.h"
#include "qzv/host_system.h"
#include "video.h"

namespace qzv::graphics2d {
namespace {

// The sizes of the script arrays.
constexpr std::int32_t published_modes = 64;
constexpr std::int32_t published_rates = 32;
constexpr std::int32_t published_depths = 3;
constexpr std::int32_t mode_fields = 4;  // wide, width, height, mode

// The order matters: index i here picks the message for the same depth in no_room_for_depth, and
// the published depths come out in this order.
constexpr std::int32_t depths[] = {8, 16, 32};
constexpr const char* no_room_for_depth[] = {"Error to Alloc 8bits Video Modes", "Error to Alloc 16bits Video Modes",
                                             "Error to Alloc 32bits Video Modes"};

// Gives null for a depth other than 8, 16 or 32, so a caller must pass one of those three or test
// the result, as find_best_mode does for the depth in the mode state.
std::vector<display::Mode>* list_of(std::int32_t depth) {
    auto& modes = engine().video.modes;
    switch (depth) {
        case 8:
            return &modes[0];
        case 16:
            return &modes[1];
        case 32:
            return &modes[2];
        default:
            return nullptr;
    }
}

// Both find_best_mode, which takes the first fit, and video_modes_publish, which skips repeated
// sizes by a rising key, rely on this order. Keys do not follow area: 1600x900 gives 1600900 and
// sorts before 1280x1024, which gives 12801024.
void sort_modes(std::vector<display::Mode>& list) {
    std::stable_sort(list.begin(), list.end(), [](const display::Mode& a, const display::Mode& b) {
        const std::int64_t ka = mode_key(a.width, a.height);
        const std::int64_t kb = mode_key(b.width, b.height);
        return ka != kb ? ka < kb : a.rate < b.rate;
    });
}

}  // namespace

bool video_modes_open() {
    VideoState& v = engine().video;
    // Emptied before anything can fail, so that a second call does not append to old modes and a
    // return without a display leaves no stale ones.
    for (auto& list : v.modes) list.clear();
    const HostSystem* system = host_api->host_system;
    void* handle = system != nullptr && system->window != nullptr && system->window->window_handle != nullptr
                       ? system->window->window_handle()
                       : nullptr;
    v.display = static_cast<display::Display*>(handle);
    if (v.display == nullptr) return false;
    // Without the memory for a list the engine starts with it empty: no mode of that depth is offered.
    std::vector<display::Mode> all;
    try {
        all = v.display->modes();
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Create VIDEO MODES list");
        // Still true, because the display itself was found; only the three lists stay empty.
        return true;
    }
    for (std::size_t i = 0; i < std::size(depths); ++i) {
        const std::int32_t depth = depths[i];
        std::vector<display::Mode>& list = *list_of(depth);
        try {
            // Counting first puts the list's only allocation inside the try. When it fails, this
            // depth is left empty and the loop goes on to the next one.
            list.reserve(static_cast<std::size_t>(
                std::count_if(all.begin(), all.end(), [&](const display::Mode& m) { return m.depth == depth; })));
        } catch (const std::bad_alloc&) {
            engine_error(no_room_for_depth[i]);
            continue;
        }
        for (const display::Mode& m : all) {
            if (m.depth == depth) list.push_back(m);  // within the room reserved
        }
        sort_modes(list);
    }
    return true;
}

std::int32_t video_mode_exists(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t rate) {
    // A depth of 24, for example, searches the 8-bit list, where no entry has depth 24, so the
    // answer is 0 and list_of never returns null here.
    const std::vector<display::Mode>& list = *list_of(depth == 16 || depth == 32 ? depth : 8);
    const bool found = std::any_of(list.begin(), list.end(), [&](const display::Mode& m) {
        return m.width == width && m.height == height && m.depth == depth && (rate == 0 || m.rate == rate);
    });
    return found ? 1 : 0;
}

bool find_best_mode() {
    VideoModeState& m = mode();
    const std::vector<display::Mode>* list = list_of(m.depth);
    if (list != nullptr) {
        for (const display::Mode& candidate : *list) {
            // The first fit in key order wins: for a filter size of 800x600 and a list of 640x480,
            // 1024x768 and 1280x1024, it is 1024x768.
            if (candidate.width < m.filter_width || candidate.height < m.filter_height) continue;
            if (m.rate > 0 && candidate.rate < m.rate) continue;
            m.real_width = candidate.width;
            m.real_height = candidate.height;
            m.mode_is_emulated = 1;
            // A requested rate becomes the one found, so 70 turns into 75 if that is the first
            // that suffices; a rate of 0 accepts any mode and stays 0.
            if (m.rate > 0) m.rate = candidate.rate;
            return true;
        }
    }
    // Reached for an unlisted depth as well as for a list without a fit; the real size then equals
    // the filter size.
    m.real_width = m.filter_width;
    m.real_height = m.filter_height;
    m.mode_is_emulated = 0;
    return false;
}

// The width and height are written only on a match; otherwise the caller's values stay untouched.
bool listed_mode_size(std::int32_t code, std::int32_t& width, std::int32_t& height) {
    for (const auto& list : engine().video.modes) {
        for (const display::Mode& m : list) {
            if (mode_key(m.width, m.height) != code) continue;
            width = m.width;
            height = m.height;
            return true;
        }
    }
    return false;
}

// One entry per size of the 8-bit list (its lowest rate first), and the rates that rise along it.
void video_modes_publish() {
    const Bindings& b = engine().bindings;
    std::int32_t modes = 0;
    std::int32_t rates = 0;
    std::int32_t last_key = 0;
    std::int32_t highest_rate = 0;
    for (const display::Mode& m : *list_of(8)) {
        const std::int32_t key = mode_key(m.width, m.height);
        // Sizes repeated at other rates sit side by side in the sorted list, so a strictly greater
        // key lets each size in once. When the table is full, further sizes are dropped while the
        // rates are still gathered.
        if (key > last_key && modes < published_modes) {
            if (b.video_modes != nullptr) {
                std::int32_t* entry = b.video_modes + std::ptrdiff_t{modes} * mode_fields;
                entry[0] = m.width;
                entry[1] = m.width;
                entry[2] = m.height;
                entry[3] = key;
            }
            ++modes;
            last_key = key;
        }
        // Only a new maximum is stored: rates met as 60, 75, 60, 70, 85 publish 60, 75, 85.
        if (m.rate > highest_rate && rates < published_rates) {
            if (b.video_rates != nullptr) b.video_rates[rates] = m.rate;
            ++rates;
            highest_rate = m.rate;
        }
    }
    std::int32_t bits = 0;
    for (std::int32_t depth : depths) {
        // Empty depths leave no gap: with only 16-bit and 32-bit modes the array starts 16, 32 and
        // the count is 2.
        if (list_of(depth)->empty() || bits == published_depths) continue;
        if (b.video_bits != nullptr) b.video_bits[bits] = depth;
        ++bits;
    }
    // Each script global may be unbound, and the counts do not depend on whether their arrays are
    // bound. Array entries past a count keep their former contents.
    if (b.num_video_modes != nullptr) *b.num_video_modes = modes;
    if (b.num_video_rates != nullptr) *b.num_video_rates = rates;
    if (b.num_video_bits != nullptr) *b.num_video_bits = bits;
}

}  // namespace qzv::graphics2d
