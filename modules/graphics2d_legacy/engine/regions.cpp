// The REGION list and the script functions that define, read and undefine regions.
#include "regions.h"

#include <algorithm>
#include <new>

#include "common/script/arith.h"
#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t initial_capacity = 32;
constexpr std::int64_t growth_step = 4;
constexpr std::int32_t highest_region = 0x10000;
constexpr std::int64_t capacity_limit = std::int64_t{highest_region} + 1;
// A width or height above this becomes INT_MAX - |corner|; the far edges are then taken in 64 bits and saturate.
constexpr std::int64_t widest = 0x7ffffffe;
constexpr RegionBox unset_box{-1, -1, -1, -1};

RegionState& list() { return engine().regions; }

void publish() { services().regions = list().boxes.empty() ? nullptr : list().boxes.data(); }

bool in_list(std::int32_t region) { return region >= 0 && region < region_capacity_get(); }

bool defined(std::int32_t region) { return in_list(region) && list().defined[static_cast<std::size_t>(region)] != 0; }

const RegionBox& box_of(std::int32_t region) { return list().boxes[static_cast<std::size_t>(region)]; }

ScriptError bad_region(std::int32_t region) { return {ErrorCode::bad_region, 1, region}; }

// Region 0 is cut to the screen along one axis: what lies before 0 is dropped, and the far edge stops at the
// screen's last pixel.
void clip_to_screen(std::int64_t& start, std::int64_t& size, std::int64_t screen) {
    if (start < 0) {
        size += start;
        start = 0;
    }
    start = std::min(start, screen);
    if (start + size - 1 >= screen) size = screen - start;
}

// The getters' rule: a region that is negative, outside the list or not defined is refused.
template <class Read>
Result<std::int32_t> read_box(std::int32_t region, Read read) {
    if (!defined(region)) return bad_region(region);
    return read(box_of(region));
}

}  // namespace

void regions_create() {
    RegionState& s = list();
    s.defined_count = 0;
    try {
        s.boxes.assign(initial_capacity, unset_box);
        s.defined.assign(initial_capacity, 0);
        s.defined[0] = 1;
    } catch (const std::bad_alloc&) {
        s.boxes.clear();
        s.defined.clear();
        engine_error("No enough memory to create REGIONS");
    }
    publish();
}

void region_list_free() {
    RegionState& s = list();
    s.boxes = {};
    s.defined = {};
    s.defined_count = 0;
    services().regions = nullptr;
}

std::int32_t region_capacity_get() { return static_cast<std::int32_t>(list().boxes.size()); }

std::int32_t region_defined_get(std::int32_t region) {
    return in_list(region) ? list().defined[static_cast<std::size_t>(region)] : 0;
}

void region_set_screen(std::int32_t width, std::int32_t height) {
    if (list().boxes.empty()) return;
    list().boxes[0] = {0, wrap_sub(width, 1), 0, wrap_sub(height, 1)};
}

bool resize_region_list(std::int32_t wanted) {
    RegionState& s = list();
    const auto capacity = static_cast<std::int64_t>(s.boxes.size());
    if (capacity >= capacity_limit) return false;
    const std::int64_t fresh = std::min(std::max(capacity + growth_step, std::int64_t{wanted} + 1), capacity_limit);
    // Both arrays are made before either is taken, so that a failure leaves the list as it was.
    try {
        std::vector<RegionBox> boxes(static_cast<std::size_t>(fresh), unset_box);
        std::vector<std::int32_t> flags(static_cast<std::size_t>(fresh), 0);
        std::copy(s.boxes.begin(), s.boxes.end(), boxes.begin());
        std::copy(s.defined.begin(), s.defined.end(), flags.begin());
        s.boxes.swap(boxes);
        s.defined.swap(flags);
    } catch (const std::bad_alloc&) {
        engine_error("ENGINE 2D: Error to Resize REGION list");
        return false;
    }
    publish();
    return true;
}

Result<std::int32_t> region_define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) {
    if (static_cast<std::uint32_t>(region) > highest_region) return bad_region(region);
    std::int64_t x0 = x, y0 = y, w = width, h = height;
    if (region == 0) {
        clip_to_screen(x0, w, mode().width);
        clip_to_screen(y0, h, mode().height);
    }
    if (w > widest) w = int_max - (x0 < 0 ? -x0 : x0);
    if (h > widest) h = int_max - (y0 < 0 ? -y0 : y0);
    if (region >= region_capacity_get() && !resize_region_list(region)) return refused;

    // Empty boxes (a size of 0 or less) are kept as given; the far edges saturate rather than wrap.
    RegionState& s = list();
    s.boxes[static_cast<std::size_t>(region)] = {static_cast<std::int32_t>(x0), saturate(x0 + w - 1),
                                                 static_cast<std::int32_t>(y0), saturate(y0 + h - 1)};
    std::int32_t& flag = s.defined[static_cast<std::size_t>(region)];
    if (flag == 0) {
        flag = 1;
        if (region != 0) ++s.defined_count;  // the count is of the regions besides the screen's
    }
    return 1;
}

Result<std::int32_t> region_undefine(std::int32_t region) {
    if (region < 1 || region >= region_capacity_get()) return bad_region(region);
    RegionState& s = list();
    std::int32_t& flag = s.defined[static_cast<std::size_t>(region)];
    if (flag == 0) return 0;
    flag = 0;
    --s.defined_count;
    s.boxes[static_cast<std::size_t>(region)] = unset_box;
    return 1;
}

Result<std::int32_t> region_is_defined(std::int32_t region) {
    if (!in_list(region)) return bad_region(region);
    return region_defined_get(region);
}

Result<std::int32_t> region_get_x0(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return b.x0; });
}
Result<std::int32_t> region_get_x1(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return b.x1; });
}
Result<std::int32_t> region_get_y0(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return b.y0; });
}
Result<std::int32_t> region_get_y1(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return b.y1; });
}
Result<std::int32_t> region_get_width(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return saturate(std::int64_t{b.x1} - b.x0 + 1); });
}
Result<std::int32_t> region_get_height(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return saturate(std::int64_t{b.y1} - b.y0 + 1); });
}

Result<std::int32_t> region_get_box(std::int32_t region, std::int32_t* x0, std::int32_t* y0, std::int32_t* x1,
                                    std::int32_t* y1) {
    return read_box(region, [&](const RegionBox& b) {
        if (x0 != nullptr) *x0 = b.x0;
        if (y0 != nullptr) *y0 = b.y0;
        if (x1 != nullptr) *x1 = b.x1;
        if (y1 != nullptr) *y1 = b.y1;
        return 1;
    });
}

std::int32_t graphiclib_get_regionsdefined() { return list().defined_count; }

}  // namespace qzv::graphics2d
