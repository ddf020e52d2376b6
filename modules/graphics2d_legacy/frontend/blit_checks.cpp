#include "blit_checks.h"

#include <hwy/targets.h>

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "colour_tables.h"
#include "engine.h"
#include "key_runs.h"
#include "overlap.h"
#include "platform/script_memory/script_memory.h"
#include "regions.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t fx_alphacomposite_dst = 2;
constexpr std::int32_t last_composite = 12;
constexpr std::int32_t last_blend = 23;
constexpr std::int32_t first_invert = 1001;
constexpr std::int32_t last_scale = 1014;
constexpr std::int32_t invert_row_offset = 977;  // fx_invert (1001) is row 24
constexpr std::int32_t tint_row = 38;
constexpr std::int32_t max_intensity = 255;

bool known_mode(std::int32_t m) {
    return (m >= 0 && m <= last_blend && m != fx_alphacomposite_dst) || (m >= first_invert && m <= last_scale) ||
           m == fx_advanced;
}

bool transparency(std::int32_t flags) { return (flags & 15) >= 4 && (flags & 15) <= 7; }

// The mode, alpha and depth tests shared by every front-end: false when the blit is refused.
bool check_blend(const RenderRecord& r, BlendRequest& request) {
    const Bitmap& destination = *r.destination;
    const RenderEntity::Fx& fx = r.entity.fx;
    // A source of another depth would be read with the wrong pixel size, past its buffer when it is shallower.
    if (r.source->depth != destination.depth) return false;
    // The blend modes past the composites and the blit alpha are refused by the screen's depth and by the
    // destination's: an 8-bit screen or destination takes none of those modes, and an alpha of 0 or less draws
    // only where both are of 8 bits, which ignore it.
    const bool eight = destination.depth == 8, eight_screen = mode().depth == 8;
    if ((eight || eight_screen) && fx.mode > last_composite) return false;
    if (!known_mode(fx.mode)) return false;
    if (fx.mode == fx_advanced && !fx.fxref) return false;
    if (!(eight && eight_screen) && fx.alpha <= 0) return false;
    if (eight && transparency(r.entity.transform.set.flags) && ghost_table() == nullptr) return false;
    request.alpha = std::clamp(fx.alpha, 1, 255);
    if (eight || fx.mode <= last_blend) {
        request.row = fx.mode;
    } else if (fx.mode <= last_scale) {
        request.row = fx.mode - invert_row_offset;
    } else {
        request.row = tint_row;
    }
    return true;
}

// The box that the record's region gives, not yet cut to the destination, or nothing when the region is not defined.
std::optional<RegionBox> region_box(const RenderRecord& r) {
    const Bitmap& d = *r.destination;
    const std::int32_t capacity = region_capacity_get();
    const std::int32_t region = std::clamp(r.entity.visibility.region, -1, capacity - 1);
    RegionBox box{0, d.width - 1, 0, d.height - 1};
    if (region != -1) {
        if (r.own_clip != 0) {
            box = r.own_clip_box;
        } else if (region_defined_get(region) != 0) {
            box = services().regions[region];
        } else {
            return std::nullopt;
        }
    }
    return box;
}

}  // namespace

renderer::Cell kernel_cell(const Bitmap& destination, const Bitmap& source, const BlendRequest& request,
                           std::int32_t flags, renderer::Geometry geometry) {
    const std::int32_t f = flags & 15;
    const bool wide = destination.depth == 32;
    return {.depth = destination.depth,
            .row = request.row,
            .column = f < 4   ? renderer::KeyColumn::key
                      : f < 8 ? renderer::KeyColumn::transparency
                              : renderer::KeyColumn::nokey,
            .alpha = request.alpha,
            .source_alpha = wide && source.has_alpha != 0,
            .destination_alpha = wide && destination.has_alpha != 0,
            .geometry = geometry,
            .driver = services().current_driver == static_cast<std::int32_t>(RendererDriver::simd)
                          ? renderer::Driver::mmx
                          : renderer::Driver::plain};
}

std::optional<Prepared> prepare(RenderRecord& r) {
    // A view whose pixels were never given, or were freed, is no more there than a missing bitmap.
    if (r.source->pixels == nullptr || r.destination->pixels == nullptr) return std::nullopt;
    key_runs_drop(r.destination);  // whatever the blit draws, the destination's pixels may change
    Prepared p;
    if (!check_blend(r, p.request)) {
        refuse(r);
        return std::nullopt;
    }
    p.flags = r.entity.transform.set.flags & 15;
    const std::optional<RegionBox> box = region_box(r);
    if (!box) return std::nullopt;
    const Bitmap& d = *r.destination;
    p.clip = {std::max(box->x0, 0), std::min(box->x1, d.width - 1), std::max(box->y0, 0),
              std::min(box->y1, d.height - 1)};
    p.corner = {box->x0, box->y0};
    return p;
}

namespace {

// The kernel that a blit draws with, and what finding it read. A null kernel means the blit draws nothing.
struct Kernel {
    renderer::RowKernel kernel = nullptr;
    renderer::Cell cell{};
    const TintFx* tint = nullptr;
    renderer::KeyedCopyKind keyed_copy = renderer::KeyedCopyKind::none;  // which keyed copy the kernel is, if any
    std::uint32_t channels = 0;                                          // channel_set(cell)
};

bool same_cell(const renderer::Cell& a, const renderer::Cell& b) {
    return a.depth == b.depth && a.row == b.row && a.column == b.column && a.alpha == b.alpha &&
           a.source_alpha == b.source_alpha && a.destination_alpha == b.destination_alpha && a.geometry == b.geometry &&
           a.driver == b.driver;
}

// The word in which Highway keeps its choice of vector target: it changes whenever the chosen target does, and
// reading it is one load where asking for the target's index is a call into the library. ChosenTarget is a
// standard-layout struct of that one word, so that its address is the word's.
using TargetWord = std::atomic<std::int64_t>;
static_assert(std::is_standard_layout_v<hwy::ChosenTarget> && sizeof(hwy::ChosenTarget) == sizeof(TargetWord));
const TargetWord& chosen_target = reinterpret_cast<const TargetWord&>(hwy::GetChosenTarget());

// The last cell's kernel, keyed-copy kind and channel set, under the vector target that chose them: the blits of a
// frame mostly come in runs of one cell, and each of those finds them here. The kernels follow the target, so a
// change of target finds them again.
struct LastKernel {
    renderer::Cell cell{};
    std::int64_t target = 0;
    bool kept = false;
    renderer::RowKernel kernel = nullptr;
    renderer::KeyedCopyKind keyed_copy = renderer::KeyedCopyKind::none;
    std::uint32_t channels = 0;
};
LastKernel last_kernel;

void find_kernel(Kernel& k) {
    // Read before the kernel is found, so that a target chosen by the finding is seen as a change next time.
    const std::int64_t target = chosen_target.load(std::memory_order_relaxed);
    LastKernel& last = last_kernel;
    if (!last.kept || last.target != target || !same_cell(last.cell, k.cell)) [[unlikely]] {
        last.cell = k.cell;
        last.target = target;
        last.kernel = renderer::kept_row_kernel(k.cell);
        last.keyed_copy = last.kernel != nullptr ? renderer::keyed_copy_kind(last.kernel, k.cell.depth)
                                                 : renderer::KeyedCopyKind::none;
        last.channels = last.kernel != nullptr ? renderer::channel_set(k.cell) : 0;
        last.kept = true;
    }
    k.kernel = last.kernel;
    k.keyed_copy = last.keyed_copy;
    k.channels = last.channels;
}

// The tint record that the request reads (null when it reads none), the cell and its kernel, with the GHOST table
// made fresh for an 8-bit transparency blit. A tint record of another kind gives no kernel and leaves the drawn
// flag; a cell without a member clears it.
Kernel kernel_for(RenderRecord& r, const BlendRequest& request, std::int32_t flags, renderer::Geometry geometry) {
    Kernel k;
    if (request.row == tint_row) {
        k.tint = static_cast<const TintFx*>(r.entity.fx.fxref.get());
        if (!script_memory::owns(k.tint, sizeof(TintFx)) || k.tint->mode != fx_advanced_tint) return {};
    }
    k.cell = kernel_cell(*r.destination, *r.source, request, flags, geometry);
    find_kernel(k);
    if (k.kernel == nullptr) {  // a cell without a member draws nothing
        refuse(r);
        return {};
    }
    if (k.cell.depth == 8 && k.cell.column == renderer::KeyColumn::transparency) ghost_table_refresh();
    return k;
}

Drawing drawing_of(const Kernel& k, const BlendRequest& request) {
    const GhostTable* ghost = ghost_table();
    Drawing d{k.kernel,
              {.alpha = request.alpha, .ghost = ghost != nullptr ? ghost->data() : nullptr, .channels = k.channels}};
    if (k.tint != nullptr) {
        d.inputs.tint = k.tint->color;
        d.inputs.intensity = std::clamp(k.tint->intensity, 0, max_intensity);
    }
    return d;
}

}  // namespace

std::optional<Drawing> drawing_for(RenderRecord& r, const BlendRequest& request, std::int32_t flags,
                                   renderer::Geometry geometry) {
    const Kernel k = kernel_for(r, request, flags, geometry);
    if (k.kernel == nullptr) return std::nullopt;
    return drawing_of(k, request);
}

std::int32_t placed(RenderRecord& r, const RegionBox& box) {
    r.drawn = 1;
    r.drawn_box = box;
    note_ground(r);
    tell_owner(r);
    return 1;
}

std::int32_t draw_rectangle(RenderRecord& r, const renderer::RectWalk& walk, const BlendRequest& request,
                            std::int32_t flags) {
    const Kernel k = kernel_for(r, request, flags, renderer::Geometry::rect);
    if (k.kernel == nullptr) return 0;
    // A plain keyed copy of a graphic with key runs copies its runs alone, and reads nothing else.
    const renderer::KeyedCopyKind kind = k.keyed_copy;
    if (kind != renderer::KeyedCopyKind::none && !walk.hmirror && !walk.vmirror &&
        !renderer::pixels_overlap(*walk.source, *walk.destination)) {
        if (const renderer::KeyRuns* runs = key_runs_for(*walk.source)) {
            renderer::walk_key_runs(walk, *runs, kind);
            note_ground(r);
            return 1;
        }
    }
    const Drawing drawing = drawing_of(k, request);
    renderer::walk_rect(walk, drawing.kernel, drawing.inputs);
    note_ground(r);
    return 1;
}

}  // namespace qzv::graphics2d
