// The scratch bitmaps and the pixel tests over them. Every test draws only what it compares (the meeting of two
// boxes, or one box) and gives the pixel blocks back afterwards, so that only the two headers stay between tests.
// A scratch holds a bounded number of pixels: a larger meeting is drawn and compared a band at a time, and a point
// in a larger box is read from a scratch of that one pixel.
#include "collision_pixels.h"

#include <algorithm>
#include <optional>

#include "bitmaps.h"
#include "common/render/draw_callback.h"
#include "common/script/arith.h"
#include "common/script/script_types.h"
#include "engine.h"

namespace qzv::graphics2d {
namespace {

constexpr const char* report_name = "COLLISION";
constexpr std::int32_t most_threshold = 254;
constexpr std::int32_t threshold_shift = 24;
constexpr std::int32_t transparency_flag = 4;
constexpr std::int32_t no_key_flags = 8;
constexpr std::int32_t whole_alpha = 255;
constexpr std::int32_t whole_destination = -1;  // the region that clips to the destination alone
// The most pixels that a scratch takes at once: 16 MiB at 32 bits.
constexpr std::int64_t scratch_most_pixels = std::int64_t{1} << 22;

CollisionState& state() { return engine().collision; }

void report_no_memory() {
    host_api->runtime_error(static_cast<std::int32_t>(ErrorCode::out_of_memory), report_name, 0, 0, 0);
}

bool untransformed(const RenderEntity::Transform& t) {
    return t.rotation.z == 0 && t.scale.x == unscaled && t.scale.y == unscaled && t.shear.x == 0 && t.shear.y == 0;
}

QuadTransform quad_transform(const RenderEntity& e) {
    const RenderEntity::Transform& t = e.transform;
    return {.position = {t.position.x, t.position.y},
            .size = t.scale,
            .shear = t.shear,
            .angle = t.rotation.z,
            .order = t.set.order,
            .anchor = t.set.anchor,
            .flags = t.set.flags};
}

// The front-end that draws the record as the tests see it: tiles and blocks are drawn as their plain graphic.
DrawCallback collision_blit(const RenderEntity::Transform& t) {
    return transform_blit(services(), t, t.rotation.z != 0);
}

void take_alpha(Bitmap* scratch, std::uint8_t& flag, const Bitmap& source) {
    flag = source.has_alpha;
    if (scratch != nullptr) scratch->has_alpha = source.has_alpha;
    services().collision_alpha_threshold = static_cast<std::uint32_t>(state().alpha_threshold) << threshold_shift;
}

std::int32_t shifted(std::int32_t at, std::int64_t corner) { return saturate(std::int64_t{at} - corner); }

// Draws the record into the scratch over the area, whose corner lands on the scratch's pixel (0, 0); false after
// reporting when the scratch cannot have the area's size. The record keeps its position.
bool draw_over(Bitmap* scratch, RenderRecord& r, const WideBox& area, bool reduce_angle) {
    const std::int64_t width = area.x1 - area.x0 + 1, height = area.y1 - area.y0 + 1;
    if (scratch == nullptr || width > bitmap_max_side || height > bitmap_max_side ||
        bitmap_resize(scratch, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 0, 1) == 0) {
        report_no_memory();
        return false;
    }
    RenderEntity& e = r.entity;
    const IntTriple position = e.transform.position;
    e.transform.position.x = shifted(position.x, area.x0);
    e.transform.position.y = shifted(position.y, area.y0);
    r.owner_process = 0;
    r.own_clip = 0;
    r.destination = scratch;
    e.visibility.region = whole_destination;
    e.fx.mode = 0;
    e.fx.alpha = whole_alpha;
    if ((e.transform.set.flags & ~3) == transparency_flag) e.transform.set.flags &= ~transparency_flag;
    if (reduce_angle) e.transform.rotation.z %= full_turn;
    if (const DrawCallback draw = collision_blit(e.transform)) draw(&r);
    e.transform.position = position;
    return true;
}

bool inside(const WideBox& b, std::int32_t x, std::int32_t y) {
    return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1;
}

// The size of the pieces that an area is drawn in: rows of at most a bitmap's side, in bands as tall as a scratch
// can take. An area that a scratch takes whole is one piece.
struct Band {
    std::int64_t width, height;
};

Band band_of(const WideBox& area) {
    const std::int64_t width = std::min<std::int64_t>(area.x1 - area.x0 + 1, bitmap_max_side);
    return {width, std::clamp<std::int64_t>(scratch_most_pixels / width, 1, bitmap_max_side)};
}

bool one_piece(const WideBox& area) {
    const Band band = band_of(area);
    return area.x1 - area.x0 + 1 <= band.width && area.y1 - area.y0 + 1 <= band.height;
}

// The point tests of both scratch bitmaps. A plain graphic is read straight from its own pixels, when it has the
// screen depth; a graphic of another depth has no set pixel, as no front-end draws it onto the scratch either.
struct PointSide {
    Bitmap* scratch;
    std::uint8_t& flag;
    std::int32_t (*tester)(std::int32_t x, std::int32_t y, std::int32_t row_length, const void* pixels);
    bool reduce_angle;
};

bool pixel_at(RenderRecord& r, std::int32_t x, std::int32_t y, const PointSide& side) {
    if (r.source == nullptr) return false;
    Bitmap& source = *r.source;
    const WideBox box = collision_record_box(r);
    Bitmap* scratch = side.scratch;
    take_alpha(scratch, side.flag, source);
    if (!inside(box, x, y) || side.tester == nullptr) return false;
    const auto tester = side.tester;
    const std::int32_t flags = r.entity.transform.set.flags;
    if (untransformed(r.entity.transform) && (flags == 0 || flags == no_key_flags)) {
        if (source.depth != mode().depth || source.pixels == nullptr) return false;
        return tester(static_cast<std::int32_t>(x - box.x0), static_cast<std::int32_t>(y - box.y0), source.width,
                      source.pixels) != 0;
    }
    // Only the pixel under the point is read; a box too large for one scratch is drawn over that pixel alone.
    const WideBox area = one_piece(box) ? box : WideBox{x, x, y, y};
    if (!draw_over(scratch, r, area, side.reduce_angle)) return false;
    const bool hit = tester(static_cast<std::int32_t>(x - area.x0), static_cast<std::int32_t>(y - area.y0),
                            scratch->width, scratch->pixels) != 0;
    bitmap_free_pixels(scratch);
    return hit;
}

// Whether the subject and the candidate share a set pixel inside one piece of their meeting, each drawn over the
// piece; nothing when a scratch cannot have the piece's size. A pending anchor override holds for the whole
// picture, so every piece is drawn with the overrides that were pending when the test began.
std::optional<bool> meet_in(RenderRecord& subject, RenderRecord& candidate, const WideBox& piece,
                            std::uint8_t subject_override, std::uint8_t candidate_override) {
    CollisionState& st = state();
    candidate.source->anchor_override = candidate_override;
    subject.source->anchor_override = subject_override;
    if (!draw_over(st.scratch_b, subject, piece, true) || !draw_over(st.scratch_a, candidate, piece, true)) {
        return std::nullopt;
    }
    const auto test = services().collision_overlap_test;
    return test != nullptr &&
           test(st.scratch_b->pixels, st.scratch_a->pixels, st.scratch_a->width, st.scratch_a->height) != 0;
}

}  // namespace

void collision_init() {
    CollisionState& c = state();
    const std::int32_t depth = mode().depth;
    c.scratch_b = bitmap_new(bitmap_type, 1, 1, depth, 1);
    c.scratch_a = bitmap_new(bitmap_type, 1, 1, depth, 1);
    if (c.scratch_a == nullptr || c.scratch_b == nullptr) report_no_memory();
}

void collision_shutdown() {
    CollisionState& c = state();
    bitmap_destroy(c.scratch_b);
    bitmap_destroy(c.scratch_a);
    c.scratch_a = c.scratch_b = nullptr;
}

WideBox collision_record_box(RenderRecord& r) {
    Bitmap& source = *r.source;
    const std::uint8_t pending = source.anchor_override;
    const RenderEntity::Transform& t = r.entity.transform;
    WideBox box{};
    if (untransformed(t)) {
        const std::int32_t flags = t.set.flags;
        const RectAnchor a =
            rect_anchor(source, t.set.anchor, (flags & horizontal_mirror) != 0, (flags & vertical_mirror) != 0);
        box.x0 = std::int64_t{t.position.x} - a.x;
        box.y0 = std::int64_t{t.position.y} - a.y;
        box.x1 = box.x0 + source.width - 1;
        box.y1 = box.y0 + source.height - 1;
    } else {
        const RegionBox quad = render_record_quad(source, quad_transform(r.entity));
        box = {quad.x0, quad.x1, quad.y0, quad.y1};
    }
    source.anchor_override = pending;
    return box;
}

Quad collision_record_quad(RenderRecord& r) {
    Bitmap& source = *r.source;
    const std::uint8_t pending = source.anchor_override;
    const Quad quad = bounding_quad(source, quad_transform(r.entity));
    source.anchor_override = pending;
    return quad;
}

bool collision_pixel_perfect(RenderRecord& subject, RenderRecord& candidate) {
    if (subject.source == nullptr || candidate.source == nullptr) return false;
    const WideBox s = collision_record_box(subject), c = collision_record_box(candidate);
    const WideBox meet{std::max(s.x0, c.x0), std::min(s.x1, c.x1), std::max(s.y0, c.y0), std::min(s.y1, c.y1)};
    if (meet.x1 < meet.x0 || meet.y1 < meet.y0) return false;
    CollisionState& st = state();
    take_alpha(st.scratch_b, st.alpha_b, *subject.source);
    take_alpha(st.scratch_a, st.alpha_a, *candidate.source);
    const std::uint8_t subject_override = subject.source->anchor_override;
    const std::uint8_t candidate_override = candidate.source->anchor_override;
    // Band by band from the top, each left to right, up to the first set pixel that both share.
    const Band band = band_of(meet);
    bool hit = false, drawn = true;
    for (std::int64_t y0 = meet.y0; drawn && !hit && y0 <= meet.y1; y0 += band.height) {
        for (std::int64_t x0 = meet.x0; drawn && !hit && x0 <= meet.x1; x0 += band.width) {
            const WideBox piece{x0, std::min(x0 + band.width - 1, meet.x1), y0,
                                std::min(y0 + band.height - 1, meet.y1)};
            const std::optional<bool> met = meet_in(subject, candidate, piece, subject_override, candidate_override);
            drawn = met.has_value();
            hit = met.value_or(false);
        }
    }
    bitmap_free_pixels(st.scratch_b);
    bitmap_free_pixels(st.scratch_a);
    return hit;
}

bool collision_pixel_point(RenderRecord& candidate, std::int32_t x, std::int32_t y) {
    CollisionState& c = state();
    return pixel_at(candidate, x, y, {c.scratch_a, c.alpha_a, services().collision_pixel_test_a, true});
}

bool collision_pixel_mouse(RenderRecord& subject, std::int32_t x, std::int32_t y) {
    CollisionState& c = state();
    return pixel_at(subject, x, y, {c.scratch_b, c.alpha_b, services().collision_pixel_test_b, false});
}

std::int32_t collision_get_alphathreshold() { return state().alpha_threshold; }

Result<std::int32_t> collision_set_alphathreshold(std::int32_t threshold) {
    if (threshold < 0 || threshold > most_threshold) return refused;
    state().alpha_threshold = threshold;
    return 1;
}

}  // namespace qzv::graphics2d
