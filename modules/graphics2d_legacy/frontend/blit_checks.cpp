#include "blit_checks.h"

#include <algorithm>

#include "colour_tables.h"
#include "common/render/vector_target.h"
#include "engine.h"
#include "key_runs.h"
#include "overlap.h"
#include "platform/script_memory/script_memory.h"
#include "regions.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t tint_row = detail::tint_row;
constexpr std::int32_t max_intensity = 255;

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

namespace {

// The kernel that a blit draws with, and what finding it read. A null kernel means the blit draws nothing.
struct Kernel {
    renderer::RowKernel kernel = nullptr;
    const TintFx* tint = nullptr;
    std::uint32_t channels = 0;                                          // channel_set of the cell
    renderer::KeyedCopyKind keyed_copy = renderer::KeyedCopyKind::none;  // which keyed copy the kernel is, if any
};

// A cell as two words, each field in bits of its own: two cells are the same when their words are.
struct CellWords {
    std::uint64_t first = 0, second = 0;
    friend bool operator==(const CellWords&, const CellWords&) = default;
};
CellWords words_of(const renderer::Cell& c) {
    const auto word = [](auto v, int shift) { return std::uint64_t{static_cast<std::uint32_t>(v)} << shift; };
    return {word(c.depth, 0) | word(c.row, 32), word(c.alpha, 0) | word(c.column, 32) | word(c.source_alpha, 40) |
                                                    word(c.destination_alpha, 41) | word(c.geometry, 48) |
                                                    word(c.driver, 56)};
}

// The last cell's kernel, keyed-copy kind and channel set, under the vector target that chose them (0 before the
// first): the blits of a frame mostly come in runs of one cell, and each of those finds them here. The kernels
// follow the target, so a change of target finds them again.
struct LastKernel {
    CellWords cell;
    std::int64_t target = 0;
    renderer::RowKernel kernel = nullptr;
    std::uint32_t channels = 0;
    renderer::KeyedCopyKind keyed_copy = renderer::KeyedCopyKind::none;
};
LastKernel last_kernel;

// Finds the kernel of the cell anew, and keeps it with its words and the target.
[[gnu::noinline]] void keep_kernel(const RenderRecord& r, const BlendRequest& request, std::int32_t flags,
                                   renderer::Geometry geometry, std::int64_t target) {
    const renderer::Cell cell = kernel_cell(*r.destination, *r.source, request, flags, geometry);
    LastKernel& last = last_kernel;
    last.cell = words_of(cell);
    last.target = target;
    last.kernel = renderer::kept_row_kernel(cell);
    last.keyed_copy =
        last.kernel != nullptr ? renderer::keyed_copy_kind(last.kernel, cell.depth) : renderer::KeyedCopyKind::none;
    last.channels = last.kernel != nullptr ? renderer::channel_set(cell) : 0;
}

// The tint record that the request reads (null when it reads none), the cell's kernel and what goes with it, with
// the GHOST table made fresh for an 8-bit transparency blit. A tint record of another kind gives no kernel and
// leaves the drawn flag; a cell without a member clears it.
Kernel kernel_for(RenderRecord& r, const BlendRequest& request, std::int32_t flags, renderer::Geometry geometry) {
    Kernel k;
    if (request.row == tint_row) {
        k.tint = static_cast<const TintFx*>(r.entity.fx.fxref.get());
        if (!script_memory::owns(k.tint, sizeof(TintFx)) || k.tint->mode != fx_advanced_tint) return {};
    }
    const renderer::Cell cell = kernel_cell(*r.destination, *r.source, request, flags, geometry);
    // Read before the kernel is found, so that a target chosen by the finding is seen as a change next time.
    const auto target = static_cast<std::int64_t>(render::chosen_target_index());
    if (last_kernel.target != target || last_kernel.cell != words_of(cell)) [[unlikely]] {
        keep_kernel(r, request, flags, geometry, target);
    }
    const LastKernel& found = last_kernel;
    if (found.kernel == nullptr) {  // a cell without a member draws nothing
        refuse(r);
        return {};
    }
    k.kernel = found.kernel;
    k.channels = found.channels;
    k.keyed_copy = found.keyed_copy;
    if (cell.depth == 8 && cell.column == renderer::KeyColumn::transparency) ghost_table_refresh();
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

std::int32_t draw_rectangle(RenderRecord& r, const renderer::RectWalk& walk, BlendRequest request, std::int32_t flags) {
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
