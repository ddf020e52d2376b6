// region_is_out and region_is_xout: a process's graphic, placed as it would be drawn, against a region or a box.
#include <optional>

#include "common/graphics/graph_checks.h"
#include "common/script/arith.h"
#include "common/script/processes.h"
#include "common/script/script_types.h"
#include "engine.h"
#include "qzv/scroll_services.h"
#include "region_geometry.h"
#include "regions.h"
#include "transform_geometry.h"
#include "xgraph.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t c_scroll = 1;
constexpr std::int32_t c_m7 = 2;

// What a test measures once its checks pass; without a quad the test ends at 0, with a report when there is an
// error.
struct Subject {
    std::optional<Quad> quad;
    std::optional<ScriptError> error;
    const GraphicsLocals* locals = nullptr;
};

struct Graphic {
    Bitmap* bitmap = nullptr;
    std::optional<ScriptError> error;
};

Graphic find_graphic(std::int32_t file, std::int32_t graph) {
    const GraphicsServices& g = services();
    if (auto error = graphics::graph_range(g, file, graph, 0, 0)) return {.error = error};
    if (auto error = graphics::graphic_presence(g, file, graph, 0, 0)) return {.error = error};
    return {.bitmap = graphics::graphic_at(g, file, graph)};
}

// The process's graphic as the frame would draw it: its graph (or the xgraph entry that its angle picks, drawn
// unrotated), its position in whole pixels, its legacy size, shear, order, anchor and flags.
Subject measure(std::int32_t process) {
    GraphicsLocals* locals = live_locals<GraphicsLocals>(process);
    if (locals == nullptr) return {};
    RenderEntity& r = locals->render;
    if (r.visibility.ctype == c_m7) return {.error = ScriptError{ErrorCode::mode7_process, 1, process}};

    const std::optional<ShownGraph> shown = shown_graph(*locals);  // which leaves the table's flags in the process
    if (!shown) return {};
    const Graphic graphic = find_graphic(r.asset.source.file, shown->graph);
    if (graphic.error) return {.error = graphic.error};

    QuadTransform t;
    t.position = {r.transform.position.x, r.transform.position.y};
    if (const std::int32_t resolution = r.transform.set.resolution; resolution > 0) {
        t.position.x /= resolution;
        t.position.y /= resolution;
    }
    t.size = locals->size != unscaled ? IntPair{locals->size, locals->size} : r.transform.scale;
    t.shear = r.transform.shear;
    t.angle = shown->angle;
    t.order = r.transform.set.order;
    t.anchor = r.transform.set.anchor;
    t.flags = r.transform.set.flags;
    return {.quad = bounding_quad(*graphic.bitmap, t), .locals = locals};
}

bool usable(std::int32_t region) { return region_defined_get(region) != 0; }

Quad quad_of_region(std::int32_t region) { return region_quad(engine().regions->box(region)); }

// The box of the five-argument forms, its far edges taken exactly.
Quad quad_of_box(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const auto x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const auto x1 = static_cast<float>(std::int64_t{x} + width - 1);
    const auto y1 = static_cast<float>(std::int64_t{y} + height - 1);
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

std::optional<ScriptError> box_error(std::int32_t width, std::int32_t height) {
    if (width < 0) return ScriptError{ErrorCode::negative_size, 4, width};
    if (height < 0) return ScriptError{ErrorCode::negative_size, 5, height};
    return std::nullopt;
}

// A graphic in the scroll planes is compared in each plane that takes it, moved to the screen, until `decide`
// gives a result; 0 without a scroll module or when none does. The rectangle is measured along the quad's first
// edges, in whole pixels.
template <class T, class Decide>
T through_scrolls(const Subject& s, Decide decide) {
    const ScrollServices* scrolls = services().scroll_services;
    if (scrolls == nullptr || scrolls->rect_to_screen == nullptr) return T{0};
    const Quad& q = *s.quad;
    const std::int32_t x = saturate_to_int(q[0].x);
    const std::int32_t y = saturate_to_int(q[0].y);
    const std::int32_t width = saturate(std::int64_t{saturate_to_int(q[1].x)} - x + 1);
    const std::int32_t height = saturate(std::int64_t{saturate_to_int(q[3].y)} - saturate_to_int(q[1].y) + 1);
    for (std::int32_t scroll = 0; scroll < scroll_count; ++scroll) {
        RegionBox box{};
        if (scrolls->rect_to_screen(scroll, s.locals->render.visibility.cnumber, x, y, width, height, &box) == 0) {
            continue;
        }
        if (const std::optional<T> result = decide(region_quad(box))) return *result;
    }
    return T{0};
}

std::int32_t out_of(const Subject& s, const Quad& against, bool by_scrolls) {
    if (!by_scrolls) return region_quad_overlap(*s.quad, against) ? 0 : 1;
    return through_scrolls<std::int32_t>(s, [&](const Quad& moved) -> std::optional<std::int32_t> {
        if (!region_quad_overlap(moved, against)) return 1;
        return std::nullopt;
    });
}

float percent_out_of(const Subject& s, const Quad& against, bool by_scrolls) {
    if (!by_scrolls) return region_out_percent(*s.quad, against);
    return through_scrolls<float>(s, [&](const Quad& moved) -> std::optional<float> {
        const float percent = region_out_percent(moved, against);
        if (percent > 0.0f) return percent;
        return std::nullopt;
    });
}

bool in_scrolls(const Subject& s) { return s.locals->render.visibility.ctype == c_scroll; }

}  // namespace

Result<std::int32_t> region_is_out(std::int32_t process, std::int32_t region) {
    if (!usable(region)) return {ScriptError{ErrorCode::bad_region, 2, region}, 0};
    const Subject s = measure(process);
    if (s.error) return {*s.error, 0};
    if (!s.quad) return 0;
    return out_of(s, quad_of_region(region), in_scrolls(s));
}

Result<std::int32_t> region_is_out_box(std::int32_t process, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height) {
    if (const std::optional<ScriptError> e = box_error(width, height)) return {*e, 0};
    const Subject s = measure(process);
    if (s.error) return {*s.error, 0};
    if (!s.quad) return 0;
    return out_of(s, quad_of_box(x, y, width, height), false);
}

Result<float> region_is_xout(std::int32_t process, std::int32_t region) {
    if (!usable(region)) return {ScriptError{ErrorCode::bad_region, 2, region}, 0.0f};
    const Subject s = measure(process);
    if (s.error) return {*s.error, 0.0f};
    if (!s.quad) return 0.0f;
    return percent_out_of(s, quad_of_region(region), in_scrolls(s));
}

Result<float> region_is_xout_box(std::int32_t process, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) {
    if (const std::optional<ScriptError> e = box_error(width, height)) return {*e, 0.0f};
    const Subject s = measure(process);
    if (s.error) return {*s.error, 0.0f};
    if (!s.quad) return 0.0f;
    return percent_out_of(s, quad_of_box(x, y, width, height), false);
}

}  // namespace qzv::graphics2d
