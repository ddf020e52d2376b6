// The REGION list's script functions, over the engine's list.
#include "regions.h"

#include "common/script/arith.h"
#include "engine.h"

namespace qzv::graphics2d {
namespace {

// Dereferences a value that exists only once regions_create has run, so that call has to come
// before the other functions here.
graphics::RegionList& list() { return *engine().regions; }

// The 1 is the argument's position in the script call: region comes first in the functions here,
// while region_is_out, which takes it second, reports 2.
ScriptError bad_region(std::int32_t region) { return {ErrorCode::bad_region, 1, region}; }

// The getters' rule: a region that is negative, outside the list or not defined is refused.
template <class Read>
Result<std::int32_t> read_box(std::int32_t region, Read read) {
    // Tested before box is read, so `read` never runs for a refused region.
    if (!list().defined(region)) return bad_region(region);
    return read(list().box(region));
}

}  // namespace

// emplace builds a new list in place of an existing one, so a second call drops the regions
// defined so far.
void regions_create() {
    engine().regions.emplace(&services().regions, static_cast<graphics::RegionList::Report>(&engine_error));
}

// Gives a plain 0 where the getters report an error; region_is_out relies on this to make its own
// report.
std::int32_t region_defined_get(std::int32_t region) { return list().defined(region) ? 1 : 0; }

void region_set_screen(std::int32_t width, std::int32_t height) { list().set_screen(width, height); }

Result<std::int32_t> region_define(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) {
    // The cast lets one comparison refuse both ends: -1 becomes 4294967295, above the limit. The
    // limit is highest_region, not the current capacity that region_undefine checks against.
    if (static_cast<std::uint32_t>(region) > graphics::highest_region) return bad_region(region);
    if (!list().define(region, x, y, width, height, mode().width, mode().height)) return refused;
    return 1;
}

Result<std::int32_t> region_undefine(std::int32_t region) {
    // Region 0 stands for the whole screen and can't be undefined: with a capacity of 32, 1 to 31
    // pass.
    if (region < 1 || region >= region_capacity_get()) return bad_region(region);
    return list().undefine(region) ? 1 : 0;
}

Result<std::int32_t> region_is_defined(std::int32_t region) {
    // Asks for in_list, not defined: an undefined region within the list is a valid question,
    // answered 0.
    if (!list().in_list(region)) return bad_region(region);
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
    // x1 is the last column inside, hence the + 1: 10 to 19 is 10 wide. The 64-bit difference
    // keeps extreme edges from overflowing before saturate brings the result back into range.
    return read_box(region, [](const RegionBox& b) { return saturate(std::int64_t{b.x1} - b.x0 + 1); });
}
Result<std::int32_t> region_get_height(std::int32_t region) {
    return read_box(region, [](const RegionBox& b) { return saturate(std::int64_t{b.y1} - b.y0 + 1); });
}

Result<std::int32_t> region_get_box(std::int32_t region, std::int32_t* x0, std::int32_t* y0, std::int32_t* x1,
                                    std::int32_t* y1) {
    // Null pointers are skipped, so a caller can ask for some edges only. For a refused region the
    // lambda doesn't run and the targets keep their values.
    return read_box(region, [&](const RegionBox& b) {
        if (x0 != nullptr) *x0 = b.x0;
        if (y0 != nullptr) *y0 = b.y0;
        if (x1 != nullptr) *x1 = b.x1;
        if (y1 != nullptr) *y1 = b.y1;
        return 1;
    });
}

std::int32_t graphiclib_get_regionsdefined() { return list().defined_count(); }

}  // namespace qzv::graphics2d
