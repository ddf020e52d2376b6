// A process's graphic as a collision record.
#include "collision_records.h"

#include "graph_arguments.h"
#include "libraries.h"
#include "transform_geometry.h"
#include "xgraph.h"

namespace qzv::graphics2d {
namespace {

bool file_in_range(std::int32_t file) { return file >= 0 && file < fpg_capacity_get(); }

}  // namespace

LibraryView LibraryView::now() { return {fpg_record_get(0), fpg_capacity_get(), primary_capacity_get()}; }

// Works out the positions, per axis and mirror state, at which the graphic's box meets the
// subject's, so that misses only has to test a range. With a subject spanning x 100 to 119, a
// graphic 10 wide and its anchor at x 4, the span is 95 to 123 unmirrored and, with the anchor at
// 10 - 4 = 6, 97 to 125 mirrored.
bool BoxFilter::meet_graphic(std::int32_t file, std::int32_t graph, std::int32_t anchor) {
    const Bitmap* source = libraries_.graphic(file, graph);
    // Returning before met_ is written keeps the last spans paired with their own file, graph and
    // anchor.
    if (source == nullptr || source->anchor_override != 0) return false;
    const IntPair point = plain_anchor(*source, anchor);
    const std::int64_t width = source->width, height = source->height;
    // A box from x - ax, width w wide, meets the subject's when x - ax <= x1 and x0 <= x - ax + w - 1.
    const auto span = [](std::int64_t ax, std::int64_t w, std::int64_t x0, std::int64_t x1) {
        return Span{x0 + ax - w + 1, x1 + ax};
    };
    met_ = {
        file,
        graph,
        anchor,
        {span(point.x, width, subject_.x0, subject_.x1), span(width - point.x, width, subject_.x0, subject_.x1)},
        {span(point.y, height, subject_.y0, subject_.y1), span(height - point.y, height, subject_.y0, subject_.y1)}};
    return true;
}

Fill record_from_process(GraphicsLocals& p, RenderRecord& record) {
    RenderEntity& r = p.render;
    const std::int32_t file = r.asset.source.file;
    // Tested before shown_graph, so a process with a bad library keeps its flags as they are.
    if (!file_in_range(file)) return {Fill::Outcome::no_graphic, ScriptError{ErrorCode::bad_library, 0, file}};
    const std::optional<ShownGraph> shown = shown_graph(p);
    if (!shown) return {Fill::Outcome::bad_table, std::nullopt};
    RenderEntity::Transform& t = record.entity.transform;
    t.rotation.z = shown->angle;
    const GraphLookup lookup(file, shown->graph, 0, 0);
    if (std::optional<ScriptError> error = lookup.check()) return {Fill::Outcome::no_graphic, error};

    record.source = &lookup.bitmap();
    const RenderEntity::Transform& from = r.transform;
    // Copied after shown_graph, since an angle table may have just changed the mirror bit in these
    // flags.
    t.set.flags = from.set.flags;
    t.set.anchor = from.set.anchor;
    t.set.order = from.set.order;
    t.set.resolution = from.set.resolution;
    t.set.tiled = from.set.tiled;
    t.position = from.position;
    t.shear = from.shear;
    record.entity.visibility.ctype = r.visibility.ctype;
    record.entity.visibility.cnumber = r.visibility.cnumber;
    record.legacy_size = p.size;
    t.scale = p.size != unscaled ? IntPair{p.size, p.size} : from.scale;
    // The division truncates toward zero, so -15 at resolution 10 gives -1; BoxFilter::misses must
    // divide alike, or it could pass over candidates that touch.
    if (const std::int32_t resolution = t.set.resolution; resolution > 0) {
        t.position.x /= resolution;
        t.position.y /= resolution;
    }
    return {};
}

}  // namespace qzv::graphics2d
