// The update rectangle list. A drawn box is cut to the screen first; boxes that touch an earlier rectangle
// merge into it, and one that would cover the whole screen, or not fit the list, turns on the full update.
#include "update_rects.h"

#include <algorithm>

#include "engine.h"

namespace qzv::graphics2d {
namespace {

using present::UpdateRect;

// The record's box cut to the screen, or nothing when it is empty. A box with x1 < x0 or y1 < y0 is empty, as
// for a graphic that lies off the screen.
std::optional<UpdateRect> screen_box(const RenderRecord& record) {
    const Bitmap* s = screen();
    if (s == nullptr) return std::nullopt;
    const RegionBox& b = record.drawn_box;
    const std::int32_t x0 = std::max(b.x0, 0), x1 = std::min(b.x1, s->width - 1);
    const std::int32_t y0 = std::max(b.y0, 0), y1 = std::min(b.y1, s->height - 1);
    if (x1 < x0 || y1 < y0) return std::nullopt;
    return UpdateRect{x0, y0, x1, y1, x1 - x0 + 1, y1 - y0 + 1};
}

bool covers_screen(const UpdateRect& r) { return r.width >= mode().width && r.height >= mode().height; }

// The box touches r when one of its left or right edges lies in r's columns or right beside them, and one of
// its top or bottom edges likewise.
bool touches(const UpdateRect& r, const UpdateRect& box) {
    const bool in_x = (r.x0 <= box.x0 && box.x0 <= r.x1 + 1) || (r.x0 - 1 <= box.x1 && box.x1 <= r.x1);
    const bool in_y = (r.y0 <= box.y0 && box.y0 <= r.y1 + 1) || (r.y0 - 1 <= box.y1 && box.y1 <= r.y1);
    return in_x && in_y;
}

// Stores, merges or appends the box; null when it touches nothing and the list is full.
UpdateRect* place(const UpdateRect& box) {
    FrameState& f = engine().frame;
    for (std::int32_t i = f.update_count - 1; i >= 0; --i) {
        UpdateRect& r = f.update_rects[static_cast<std::size_t>(i)];
        if (!touches(r, box)) continue;
        r = {std::min(r.x0, box.x0), std::min(r.y0, box.y0), std::max(r.x1, box.x1), std::max(r.y1, box.y1), 0, 0};
        r.width = r.x1 - r.x0 + 1;
        r.height = r.y1 - r.y0 + 1;
        return &r;
    }
    if (f.update_count == max_update_rects) return nullptr;
    UpdateRect& r = f.update_rects[static_cast<std::size_t>(f.update_count++)];
    r = box;
    return &r;
}

// True when the stored rectangle now covers the whole screen.
bool clamp(UpdateRect& r) {
    r.width = std::min(r.width, mode().width);
    r.height = std::min(r.height, mode().height);
    return covers_screen(r);
}

}  // namespace

void update_rect_add(const RenderRecord& record) {
    FrameState& f = engine().frame;
    if (f.full_update != 0) return;
    const std::optional<UpdateRect> box = screen_box(record);
    if (!box) return;
    if (covers_screen(*box)) f.full_update = 1;
    UpdateRect* r = place(*box);  // the caller keeps the list below its limit
    if (r != nullptr && clamp(*r)) f.full_update = 1;
}

void update_rects_collect(std::span<RenderRecord* const> records) {
    FrameState& f = engine().frame;
    for (const RenderRecord* record : records) {
        if (record->drawn == 0) continue;
        const std::optional<UpdateRect> box = screen_box(*record);
        if (!box) continue;
        UpdateRect* r = covers_screen(*box) ? nullptr : place(*box);
        if (r == nullptr || clamp(*r)) {
            f.full_update = 1;
            return;
        }
    }
}

}  // namespace qzv::graphics2d
