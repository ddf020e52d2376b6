// The REGION list's boxes and flags.
#include "region_list.h"

#include <algorithm>
#include <new>

#include "common/script/arith.h"

namespace qzv::graphics {
namespace {

constexpr std::int32_t initial_capacity = 32;
constexpr std::int64_t growth_step = 4;
constexpr std::int64_t capacity_limit = std::int64_t{highest_region} + 1;
// A width or height above this becomes INT_MAX - |corner|; the far edges are then taken in 64 bits and saturate.
constexpr std::int64_t widest = 0x7ffffffe;
constexpr RegionBox unset_box{-1, -1, -1, -1};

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

}  // namespace

RegionList::RegionList(RegionBox** slot, Report report) : slot_(slot), report_(report) {
    try {
        boxes_.assign(initial_capacity, unset_box);
        defined_.assign(initial_capacity, 0);
        defined_[0] = 1;
    } catch (const std::bad_alloc&) {
        boxes_.clear();
        defined_.clear();
        report_("No enough memory to create REGIONS");
    }
    publish();
}

RegionList::~RegionList() { *slot_ = nullptr; }

bool RegionList::defined(std::int32_t region) const {
    return in_list(region) && defined_[static_cast<std::size_t>(region)] != 0;
}

void RegionList::set_screen(std::int32_t width, std::int32_t height) {
    if (boxes_.empty()) return;
    boxes_[0] = {0, wrap_sub(width, 1), 0, wrap_sub(height, 1)};
}

bool RegionList::resize(std::int32_t wanted) {
    const auto current = static_cast<std::int64_t>(boxes_.size());
    if (current >= capacity_limit) return false;
    const std::int64_t fresh = std::min(std::max(current + growth_step, std::int64_t{wanted} + 1), capacity_limit);
    // Both arrays are made before either is taken, so that a failure leaves the list as it was.
    try {
        std::vector<RegionBox> boxes(static_cast<std::size_t>(fresh), unset_box);
        std::vector<std::int32_t> flags(static_cast<std::size_t>(fresh), 0);
        std::copy(boxes_.begin(), boxes_.end(), boxes.begin());
        std::copy(defined_.begin(), defined_.end(), flags.begin());
        boxes_.swap(boxes);
        defined_.swap(flags);
    } catch (const std::bad_alloc&) {
        report_("ENGINE 2D: Error to Resize REGION list");
        return false;
    }
    publish();
    return true;
}

bool RegionList::define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t screen_width, std::int32_t screen_height) {
    std::int64_t x0 = x, y0 = y, w = width, h = height;
    if (region == 0) {
        clip_to_screen(x0, w, screen_width);
        clip_to_screen(y0, h, screen_height);
    }
    if (w > widest) w = int_max - (x0 < 0 ? -x0 : x0);
    if (h > widest) h = int_max - (y0 < 0 ? -y0 : y0);
    if (region >= capacity() && !resize(region)) return false;
    boxes_[static_cast<std::size_t>(region)] = {static_cast<std::int32_t>(x0), saturate(x0 + w - 1),
                                                static_cast<std::int32_t>(y0), saturate(y0 + h - 1)};
    std::int32_t& flag = defined_[static_cast<std::size_t>(region)];
    if (flag == 0) {
        flag = 1;
        if (region != 0) ++defined_count_;
    }
    return true;
}

bool RegionList::undefine(std::int32_t region) {
    std::int32_t& flag = defined_[static_cast<std::size_t>(region)];
    if (flag == 0) return false;
    flag = 0;
    --defined_count_;
    boxes_[static_cast<std::size_t>(region)] = unset_box;
    return true;
}

}  // namespace qzv::graphics
