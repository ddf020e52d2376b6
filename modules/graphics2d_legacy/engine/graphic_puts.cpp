// The put, xput, block copy and ground get script functions: they check their graphics, fill the shared blit
// record and hand it to a front-end.
#include "graphic_puts.h"

#include "blit_record.h"
#include "common/render/draw_callback.h"
#include "common/script/arith.h"
#include "engine.h"
#include "graph_arguments.h"
#include "regions.h"
#include "transform_geometry.h"

namespace qzv::graphics2d {
namespace {

// Region number that the ground puts without a region argument hand to blit_record; ground_xput
// passes its caller's region instead.
constexpr std::int32_t screen_region = 0;
constexpr std::int32_t anchor_topleft = 0;
// Region is the eighth argument of ground_xput, counted from file as 1, so a bad region is
// reported at that place.
constexpr std::int32_t xput_region_position = 8;

// The turn, size and absent shear of an xput, and the front-end that draws it: chosen by the turn and the size
// alone, whatever the record's tiled and block words hold. The order stays as the record had it.
DrawCallback turn_and_size(RenderRecord& r, std::int32_t angle, std::int32_t size) {
    // The remainder keeps the sign of the angle, so a negative turn stays negative. A whole number
    // of turns leaves 0, and transform_blit is then told that there is no turn.
    RenderEntity::Transform& t = r.entity.transform;
    t.rotation = {0, 0, angle % full_turn};
    t.scale = {size, size};
    t.shear = {0, 0};
    return transform_blit(services(), t, t.rotation.z != 0);
}

// The lookup has to pass first, because bitmap() follows the library and slot pointers without
// testing them. Both bitmap() calls drop key runs, the source's as well as the destination's.
Result<std::int32_t> put(const GraphLookup& destination, const GraphLookup& source, std::int32_t x, std::int32_t y) {
    if (auto error = lookup_both(destination, source)) return *error;
    RenderRecord& r =
        blit_record(&source.bitmap(), &destination.bitmap(), whole_destination, transform_anchor_cpoint0, flags_normal);
    place(r, x, y);
    return draw_with(services().blit_rect, r);
}

// The arguments that both xput forms share, in script order: angle in thousandths of a degree,
// size in percent for both axes, and flags that go into the record as given.
struct Xput {
    std::int32_t x, y, angle, size, flags;
};

// Works as put does, except that the caller's flags replace flags_normal and turn_and_size picks
// the front-end. That call also writes the turn and size into the record, and it finishes before
// draw_with starts to draw.
Result<std::int32_t> xput(const GraphLookup& destination, const GraphLookup& source, const Xput& a) {
    if (auto error = lookup_both(destination, source)) return *error;
    RenderRecord& r =
        blit_record(&source.bitmap(), &destination.bitmap(), whole_destination, transform_anchor_cpoint0, a.flags);
    place(r, a.x, a.y);
    return draw_with(turn_and_size(r, a.angle, a.size), r);
}

// Target corner first, then source corner, then the size. The script calls put the source graph
// between the two corners, so the callers below regroup their arguments.
struct Block {
    std::int32_t x, y, source_x, source_y, width, height;
};

Result<std::int32_t> block_copy(const GraphLookup& destination, const GraphLookup& source, const Block& b) {
    if (auto error = lookup_both(destination, source)) return *error;
    RenderRecord& r =
        blit_record(&source.bitmap(), &destination.bitmap(), whole_destination, anchor_topleft, flags_normal);
    // The record is shared with xput, which writes its own rotation, scale and shear there. A
    // block copy writes all three as neutral values, and sets the order too, so nothing from an
    // earlier xput can turn or size it.
    RenderEntity::Transform& t = r.entity.transform;
    t.set.order = transform_order_hsr;
    t.block.source = {b.source_x, b.source_y};
    // The position travels in the block's target, so this path has no call to place.
    t.block.target = {b.x, b.y};
    t.block.width = b.width;
    t.block.height = b.height;
    t.rotation = {0, 0, 0};
    t.scale = {unscaled, unscaled};
    t.shear = {0, 0};
    return draw_with(services().blit_block, r);
}

}  // namespace

Result<std::int32_t> map_put(std::int32_t file, std::int32_t destination, std::int32_t source, std::int32_t x,
                             std::int32_t y) {
    // One file argument serves both graphs, so either lookup reports a bad file at place 1, while
    // a bad graph is reported at 2 for the destination or 3 for the source.
    return put({file, destination, 1, 2}, {file, source, 1, 3}, x, y);
}

Result<std::int32_t> map_put_two_files(std::int32_t destination_file, std::int32_t destination,
                                       std::int32_t source_file, std::int32_t source, std::int32_t x, std::int32_t y) {
    return put({destination_file, destination, 1, 2}, {source_file, source, 3, 4}, x, y);
}

Result<std::int32_t> map_xput(std::int32_t file, std::int32_t destination, std::int32_t source, std::int32_t x,
                              std::int32_t y, std::int32_t angle, std::int32_t size, std::int32_t flags) {
    return xput({file, destination, 1, 2}, {file, source, 1, 3}, {x, y, angle, size, flags});
}

Result<std::int32_t> map_xput_two_files(std::int32_t destination_file, std::int32_t destination,
                                        std::int32_t source_file, std::int32_t source, std::int32_t x, std::int32_t y,
                                        std::int32_t angle, std::int32_t size, std::int32_t flags) {
    return xput({destination_file, destination, 1, 2}, {source_file, source, 3, 4}, {x, y, angle, size, flags});
}

Result<std::int32_t> map_block_copy(std::int32_t file, std::int32_t destination, std::int32_t x, std::int32_t y,
                                    std::int32_t source, std::int32_t source_x, std::int32_t source_y,
                                    std::int32_t width, std::int32_t height) {
    // The source graph follows x and y in the call, which makes it argument 5.
    return block_copy({file, destination, 1, 2}, {file, source, 1, 5}, {x, y, source_x, source_y, width, height});
}

Result<std::int32_t> map_block_copy_two_files(std::int32_t destination_file, std::int32_t destination, std::int32_t x,
                                              std::int32_t y, std::int32_t source_file, std::int32_t source,
                                              std::int32_t source_x, std::int32_t source_y, std::int32_t width,
                                              std::int32_t height) {
    // With a file for each graph, x and y still come third and fourth, so the source pair is
    // reported at 5 and 6.
    return block_copy({destination_file, destination, 1, 2}, {source_file, source, 5, 6},
                      {x, y, source_x, source_y, width, height});
}

// The graphic's top-left corner lands on the screen's centre less half the graphic, wherever its control point
// 0 lies: the position is that point moved there, in script ints, which wrap.
Result<std::int32_t> ground_put_centred(std::int32_t file, std::int32_t graph) {
    const GraphLookup g{file, graph, 1, 2};
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    const VideoModeState& m = mode();
    // Without control points the screen's centre itself is the position passed to place.
    IntPair at{m.width >> 1, m.height >> 1};
    if (b.control_point_count != 0) {
        // On a 640 x 480 screen, a 100 x 60 graphic with point 0 at (10, 20) gives x = 10 - 50 +
        // 320 = 280 and y = 20 - 30 + 240 = 230. With the point there, the corner lies at (270,
        // 210), which is the centre less half the graphic.
        const IntPair held = held_at(b);
        at = {wrap_add(wrap_sub(held.x, b.width >> 1), m.width >> 1),
              wrap_add(wrap_sub(held.y, b.height >> 1), m.height >> 1)};
    }
    RenderRecord& r = blit_record(&b, ground(), screen_region, transform_anchor_cpoint0, flags_normal);
    place(r, at.x, at.y);
    // The clear comes after the checks, so a call that reports an error leaves the ground as it
    // was, and before the draw, which it would otherwise wipe out. The service is optional.
    if (services().ground_clear != nullptr) services().ground_clear();
    return draw_with(services().blit_rect, r);
}

// Unlike the centred form, this one never calls ground_clear and takes the position as given.
Result<std::int32_t> ground_put(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y) {
    const GraphLookup g{file, graph, 1, 2};
    if (auto error = g.check()) return *error;
    RenderRecord& r = blit_record(&g.bitmap(), ground(), screen_region, transform_anchor_cpoint0, flags_normal);
    place(r, x, y);
    return draw_with(services().blit_rect, r);
}

Result<std::int32_t> ground_xput(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                 std::int32_t angle, std::int32_t size, std::int32_t flags, std::int32_t region) {
    const GraphLookup g{file, graph, 1, 2};
    // The lookup is split so that the region is tested between its halves: a call with both an
    // undefined region and an empty graph code reports the region.
    if (auto error = g.range()) return *error;
    if (region_defined_get(region) == 0) return ScriptError{ErrorCode::bad_region, xput_region_position, region};
    if (auto error = g.presence()) return *error;
    RenderRecord& r = blit_record(&g.bitmap(), ground(), region, transform_anchor_cpoint0, flags);
    place(r, x, y);
    return draw_with(turn_and_size(r, angle, size), r);
}

// The ground's control point 0 lands on the graphic's, so a graphic whose point was moved gets the picture
// shifted.
Result<std::int32_t> ground_get(std::int32_t file, std::int32_t graph) {
    const GraphLookup g{file, graph, 1, 2};
    if (auto error = g.check()) return *error;
    Bitmap& b = g.bitmap();
    // Only an exact match with the screen's size is accepted; any other size returns refused, with
    // no script error.
    if (b.width != mode().width || b.height != mode().height) return refused;
    // The roles are reversed here: the ground is the source and the graphic the destination.
    // flags_nokey makes colour 0 copy like any other, so old pixels do not show through.
    RenderRecord& r = blit_record(ground(), &b, whole_destination, transform_anchor_cpoint0, flags_nokey);
    // If the ground's point is (320, 240) and the graphic's was moved to (330, 240), the picture
    // lands 10 pixels to the right.
    const IntPair held = held_at(b);
    place(r, held.x, held.y);
    return draw_with(services().blit_rect, r);
}

}  // namespace qzv::graphics2d
