// The REGION list: numbered clipping boxes of the screen, 0 .. capacity - 1, that only grows, up to 0x10001
// boxes. Region 0 is always defined and is the whole screen unless the game program redefines it. Both graphics
// modules keep theirs here; the box array moves when the list grows, and its address is published again in the
// service table slot that the owner names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qzv/render.h"

namespace qzv::graphics {

inline constexpr std::int32_t highest_region = 0x10000;

class RegionList {
public:
    using Report = void (*)(const char* text);  // a fixed text, so that reporting a lack of memory needs none

    // Capacity 32 with region 0 defined, published in `*slot`; reported and empty without the memory.
    RegionList(RegionBox** slot, Report report);
    RegionList(const RegionList&) = delete;
    RegionList& operator=(const RegionList&) = delete;
    ~RegionList();

    std::int32_t capacity() const { return static_cast<std::int32_t>(boxes_.size()); }
    bool in_list(std::int32_t region) const { return region >= 0 && region < capacity(); }
    bool defined(std::int32_t region) const;
    const RegionBox& box(std::int32_t region) const { return boxes_[static_cast<std::size_t>(region)]; }
    std::int32_t defined_count() const { return defined_count_; }  // regions other than 0

    void set_screen(std::int32_t width, std::int32_t height);  // region 0 := the whole screen
    // Grows the list to hold `wanted`: at least 4 more boxes; false at the limit or when memory runs out
    // (reported).
    bool resize(std::int32_t wanted);

    // Region 0 .. highest_region := {x, y, width, height}, region 0 cut to the screen. Empty boxes (a size of 0
    // or less) are kept as given; the far edges saturate rather than wrap. False, nothing changed, when the list
    // cannot grow to hold the region.
    bool define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::int32_t screen_width, std::int32_t screen_height);
    // Regions 1 and up: true when it was defined.
    bool undefine(std::int32_t region);

private:
    void publish() { *slot_ = boxes_.empty() ? nullptr : boxes_.data(); }

    RegionBox** slot_;
    Report report_;
    std::vector<RegionBox> boxes_;
    std::vector<std::int32_t> defined_;  // one flag per box
    std::int32_t defined_count_ = 0;
};

}  // namespace qzv::graphics
