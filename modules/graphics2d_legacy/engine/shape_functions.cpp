// The sixteen drawing functions as one table of shapes: how many coordinates come before the colour, how many
// of them are sizes, whether a flag follows, what the ground form gives for a refused size or flag, and the
// slot that draws.
#include "shape_functions.h"

#include <array>

#include "colour_argument.h"
#include "common/script/binding.h"
#include "engine.h"
#include "graph_arguments.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t drawn = 1;
// Before the coordinates: the file and the graph of a map function, nothing for a ground function.
constexpr std::int32_t map_target_arguments = 2;
constexpr std::int32_t put_pixel_arguments = 3;

// A call's arguments after its target: the coordinates and sizes (unused ones 0), the colour and the flag.
struct ShapeArguments {
    std::array<std::int32_t, 4> at;
    std::uint32_t colour;
    std::int32_t flag = 0;
};

enum class Refusal { int_min, zero };

struct Shape {
    std::int32_t coordinates;  // arguments between the target and the colour
    std::int32_t sizes;        // the last ones of those that must be at least 1
    bool flag;                 // a filled or keep-alpha flag follows the colour
    Refusal ground_refusal;    // what a refused size or flag gives on the ground; a map function gives INT_MIN
    void (*draw)(Bitmap* target, const ShapeArguments& a);
};

void draw_pixel(Bitmap* target, const ShapeArguments& a) {
    services().bitmap_put_pixel(target, a.at[0], a.at[1], a.colour, a.flag);
}

// The row test comes first, so that a single point is a span.
void draw_line(Bitmap* target, const ShapeArguments& a) {
    const auto [x0, y0, x1, y1] = a.at;
    const GraphicsServices& s = services();
    if (y0 == y1) return s.bitmap_put_hline(target, x0, x1, y0, a.colour);
    if (x0 == x1) return s.bitmap_put_vline(target, y0, y1, x0, a.colour);
    s.bitmap_put_line(target, x0, y0, x1, y1, a.colour);
}

template <auto Slot>
void draw_by_four(Bitmap* target, const ShapeArguments& a) {
    (services().*Slot)(target, a.at[0], a.at[1], a.at[2], a.at[3], a.colour, a.flag);
}

void draw_circle(Bitmap* target, const ShapeArguments& a) {
    services().bitmap_put_circle(target, a.at[0], a.at[1], a.at[2], a.colour, a.flag);
}

enum Kind : std::size_t { pixel, line, rect, srect, csrect, ellipse, csellipse, circle };

constexpr std::array<Shape, 8> shapes{{
    {2, 0, true, Refusal::int_min, draw_pixel},
    {4, 0, false, Refusal::int_min, draw_line},
    {4, 0, true, Refusal::int_min, draw_by_four<&GraphicsServices::bitmap_put_rect>},
    {4, 2, true, Refusal::int_min, draw_by_four<&GraphicsServices::bitmap_put_srect>},
    {4, 2, true, Refusal::zero, draw_by_four<&GraphicsServices::bitmap_put_csrect>},
    {4, 0, true, Refusal::int_min, draw_by_four<&GraphicsServices::bitmap_put_ellipse>},
    {4, 2, true, Refusal::int_min, draw_by_four<&GraphicsServices::bitmap_put_csellipse>},
    {3, 1, true, Refusal::int_min, draw_circle},
}};

bool sizes_hold(const Shape& shape, const ShapeArguments& a) {
    for (std::int32_t i = shape.coordinates - shape.sizes; i < shape.coordinates; ++i) {
        if (a.at[static_cast<std::size_t>(i)] < 1) return false;
    }
    return true;
}

// The colour, then the sizes and the flag, then the one call of the slot. `target_arguments` come before the
// coordinates, so the colour is argument target_arguments + coordinates + 1.
Result<std::int32_t> draw(const Shape& shape, Bitmap* target, const ShapeArguments& a, std::int32_t target_arguments,
                          Refusal refusal) {
    if (auto r = colour_refusal(a.colour, target_arguments + shape.coordinates + 1)) return *r;
    if (!sizes_hold(shape, a) || (shape.flag && !is_flag(a.flag))) {
        if (refusal == Refusal::zero) return 0;
        return refused;
    }
    shape.draw(target, a);
    return drawn;
}

Result<std::int32_t> on_map(Kind kind, std::int32_t file, std::int32_t graph, const ShapeArguments& a) {
    const GraphLookup g{file, graph, 1, 2};
    if (auto error = g.check()) return *error;
    return draw(shapes[kind], &g.bitmap(), a, map_target_arguments, Refusal::int_min);
}

// The ground is not tested here: the slots draw nothing on a null bitmap.
Result<std::int32_t> on_ground(Kind kind, const ShapeArguments& a) {
    return draw(shapes[kind], ground(), a, 0, shapes[kind].ground_refusal);
}

std::uint32_t word(std::int32_t colour) { return static_cast<std::uint32_t>(colour); }

}  // namespace

Result<std::int32_t> map_put_pixel(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                   Dword colour) {
    return on_map(pixel, file, graph, {{x, y}, colour.value});
}

Result<std::int32_t> map_put_pixel_keep_alpha(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                              Dword colour, std::int32_t keep_alpha) {
    return on_map(pixel, file, graph, {{x, y}, colour.value, keep_alpha});
}

Result<std::int32_t> ground_put_pixel(std::int32_t x, std::int32_t y, Dword colour) {
    return on_ground(pixel, {{x, y}, colour.value});
}

Result<std::int32_t> ground_put_pixel_keep_alpha(std::int32_t x, std::int32_t y, Dword colour,
                                                 std::int32_t keep_alpha) {
    return on_ground(pixel, {{x, y}, colour.value, keep_alpha});
}

// The arguments go back to the host, to be taken again by the current name, which reports under its own name.
std::int32_t put_pixel(std::int32_t, std::int32_t, std::int32_t) {
    host_api->restore_args(put_pixel_arguments);
    return call_script<ground_put_pixel>();
}

Result<std::int32_t> map_put_line(std::int32_t file, std::int32_t graph, std::int32_t x0, std::int32_t y0,
                                  std::int32_t x1, std::int32_t y1, Dword colour) {
    return on_map(line, file, graph, {{x0, y0, x1, y1}, colour.value});
}

Result<std::int32_t> ground_put_line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                     std::int32_t colour) {
    return on_ground(line, {{x0, y0, x1, y1}, word(colour)});
}

Result<std::int32_t> map_put_rect(std::int32_t file, std::int32_t graph, std::int32_t x0, std::int32_t y0,
                                  std::int32_t x1, std::int32_t y1, Dword colour, std::int32_t filled) {
    return on_map(rect, file, graph, {{x0, y0, x1, y1}, colour.value, filled});
}

Result<std::int32_t> ground_put_rect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Dword colour,
                                     std::int32_t filled) {
    return on_ground(rect, {{x0, y0, x1, y1}, colour.value, filled});
}

Result<std::int32_t> map_put_srect(std::int32_t file, std::int32_t graph, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, Dword colour, std::int32_t filled) {
    return on_map(srect, file, graph, {{x, y, width, height}, colour.value, filled});
}

Result<std::int32_t> ground_put_srect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                      Dword colour, std::int32_t filled) {
    return on_ground(srect, {{x, y, width, height}, colour.value, filled});
}

Result<std::int32_t> map_put_csrect(std::int32_t file, std::int32_t graph, std::int32_t cx, std::int32_t cy,
                                    std::int32_t width, std::int32_t height, Dword colour, std::int32_t filled) {
    return on_map(csrect, file, graph, {{cx, cy, width, height}, colour.value, filled});
}

Result<std::int32_t> ground_put_csrect(std::int32_t cx, std::int32_t cy, std::int32_t width, std::int32_t height,
                                       Dword colour, std::int32_t filled) {
    return on_ground(csrect, {{cx, cy, width, height}, colour.value, filled});
}

Result<std::int32_t> map_put_ellipse(std::int32_t file, std::int32_t graph, std::int32_t x0, std::int32_t y0,
                                     std::int32_t x1, std::int32_t y1, Dword colour, std::int32_t filled) {
    return on_map(ellipse, file, graph, {{x0, y0, x1, y1}, colour.value, filled});
}

Result<std::int32_t> ground_put_ellipse(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                        Dword colour, std::int32_t filled) {
    return on_ground(ellipse, {{x0, y0, x1, y1}, colour.value, filled});
}

Result<std::int32_t> map_put_csellipse(std::int32_t file, std::int32_t graph, std::int32_t cx, std::int32_t cy,
                                       std::int32_t rx, std::int32_t ry, Dword colour, std::int32_t filled) {
    return on_map(csellipse, file, graph, {{cx, cy, rx, ry}, colour.value, filled});
}

Result<std::int32_t> ground_put_csellipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                                          Dword colour, std::int32_t filled) {
    return on_ground(csellipse, {{cx, cy, rx, ry}, colour.value, filled});
}

Result<std::int32_t> map_put_circle(std::int32_t file, std::int32_t graph, std::int32_t cx, std::int32_t cy,
                                    std::int32_t radius, Dword colour, std::int32_t filled) {
    return on_map(circle, file, graph, {{cx, cy, radius}, colour.value, filled});
}

Result<std::int32_t> ground_put_circle(std::int32_t cx, std::int32_t cy, std::int32_t radius, Dword colour,
                                       std::int32_t filled) {
    return on_ground(circle, {{cx, cy, radius}, colour.value, filled});
}

}  // namespace qzv::graphics2d
