// What every blit front-end checks and works out before it places a picture (the blend mode and alpha that the
// destination can take, the clip box, the kernel cell), and the drawing of a placed rectangle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "colour_tables.h"
#include "common/render/vector_target.h"
#include "engine.h"
#include "kernel.h"
#include "key_run_table.h"
#include "key_runs.h"
#include "overlap.h"
#include "qzv/render.h"
#include "regions.h"
#include "walk.h"

namespace qzv::graphics2d {

// The record's blend request as the renderer takes it: the mode's row and the blit alpha, 1 .. 255.
struct BlendRequest {
    std::int32_t row = 0;
    std::int32_t alpha = 255;
};

// A request that passed the shared checks: its blend, its transform flags (& 15) and its clip box, with the
// top-left corner of the box that the clip box was cut from (the own clip box or the region's; (0, 0) for the whole
// destination), which may lie outside the destination.
struct Prepared {
    BlendRequest request;
    std::int32_t flags = 0;
    RegionBox clip{};
    IntPair corner{};
};

// What the caller of a front-end's body has made sure of already, so that the body leaves those checks out.
struct Known {
    bool region_in_range = false;  // the entity's region is -1 or one of the list's
    bool plain_record = false;     // the record has no owner process and no clip box of its own
};

// Clears the drawn flag and gives 0: what every refusal after the first checks does.
inline std::int32_t refuse(RenderRecord& record) {
    record.drawn = 0;
    return 0;
}

namespace detail {

inline constexpr std::int32_t fx_alphacomposite_dst = 2;
inline constexpr std::int32_t last_composite = 12;
inline constexpr std::int32_t last_blend = 23;
inline constexpr std::int32_t first_invert = 1001;
inline constexpr std::int32_t last_scale = 1014;
inline constexpr std::int32_t invert_row_offset = 977;  // fx_invert (1001) is row 24
inline constexpr std::int32_t tint_row = 38;
inline constexpr std::int32_t max_intensity = 255;

inline bool known_mode(std::int32_t m) {
    return (m >= 0 && m <= last_blend && m != fx_alphacomposite_dst) || (m >= first_invert && m <= last_scale) ||
           m == fx_advanced;
}

inline bool transparency(std::int32_t flags) { return (flags & 15) >= 4 && (flags & 15) <= 7; }

// The mode, alpha and depth tests shared by every front-end: false when the blit is refused.
inline bool check_blend(const RenderRecord& r, BlendRequest& request) {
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
// A region outside the list counts as its nearest end, unless the caller knows that it lies inside.
template <Known known = Known{}>
inline std::optional<RegionBox> region_box(const RenderRecord& r) {
    const Bitmap& d = *r.destination;
    std::int32_t region = r.entity.visibility.region;
    if constexpr (!known.region_in_range) region = std::clamp(region, -1, region_capacity_get() - 1);
    RegionBox box{0, d.width - 1, 0, d.height - 1};
    if (region != -1) {
        if (!known.plain_record && r.own_clip != 0) {
            box = r.own_clip_box;
        } else if (region_defined_get(region) != 0) {
            box = services().regions[region];
        } else {
            return std::nullopt;
        }
    }
    return box;
}

}  // namespace detail

// The shared checks and the clip box of a record whose bitmaps are there, into `p`: false when the blit draws
// nothing. The drawn flag is cleared for a refused blend and left for a bitmap without pixels or an undefined
// region. A plain struct filled in place, so that each front-end keeps what it finds in registers.
template <Known known = Known{}>
[[gnu::always_inline]] inline bool prepare_into(RenderRecord& r, Prepared& p) {
    // A view whose pixels were never given, or were freed, is no more there than a missing bitmap.
    if (r.source->pixels == nullptr || r.destination->pixels == nullptr) return false;
    key_runs_drop(r.destination);  // whatever the blit draws, the destination's pixels may change
    if (!detail::check_blend(r, p.request)) {
        refuse(r);
        return false;
    }
    p.flags = r.entity.transform.set.flags & 15;
    const std::optional<RegionBox> box = detail::region_box<known>(r);
    if (!box) return false;
    const Bitmap& d = *r.destination;
    p.clip = {std::max(box->x0, 0), std::min(box->x1, d.width - 1), std::max(box->y0, 0),
              std::min(box->y1, d.height - 1)};
    p.corner = {box->x0, box->y0};
    return true;
}

// The same as an optional: nothing when the blit draws nothing.
inline std::optional<Prepared> prepare(RenderRecord& r) {
    Prepared p;
    if (!prepare_into(r, p)) return std::nullopt;
    return p;
}

// The kernel cell of a blit by the destination, the source, the request, the geometry and the driver in force.
inline renderer::Cell kernel_cell(const Bitmap& destination, const Bitmap& source, const BlendRequest& request,
                                  std::int32_t flags, renderer::Geometry geometry) {
    const std::int32_t f = flags & 15;
    const bool wide = destination.depth == 32;
    return {.depth = destination.depth,
            .row = request.row,
            // Flags 0 .. 3 the key, 4 .. 7 the transparency, 8 and up no key: the quarter, up to the last column.
            .column = static_cast<renderer::KeyColumn>(std::min(f >> 2, 2)),
            .alpha = request.alpha,
            .source_alpha = wide && source.has_alpha != 0,
            .destination_alpha = wide && destination.has_alpha != 0,
            .geometry = geometry,
            .driver = services().current_driver == static_cast<std::int32_t>(RendererDriver::simd)
                          ? renderer::Driver::mmx
                          : renderer::Driver::plain};
}

// A blit's kernel and what it reads besides the rows.
struct Drawing {
    renderer::RowKernel kernel = nullptr;
    renderer::RowInputs inputs;
};

// The kernel of the record's cell and the tint that it reads, with the GHOST table made fresh for an 8-bit
// transparency blit. Nothing when the blit draws nothing: a tint record of another kind (not in script memory, or
// whose mode word is not the tint's) leaves the drawn flag as the front-end has set it, and a cell without a
// kernel clears it. The rect, block and tiled front-ends ask once the picture is placed, the span ones before.
std::optional<Drawing> drawing_for(RenderRecord& record, const BlendRequest& request, std::int32_t flags,
                                   renderer::Geometry geometry);

namespace detail {

// A cell as two words, each field in bits of its own: two cells are the same when their words are.
struct CellWords {
    std::uint64_t first = 0, second = 0;
    friend bool operator==(const CellWords&, const CellWords&) = default;
};
inline CellWords words_of(const renderer::Cell& c) {
    const auto word = [](auto v, int shift) { return std::uint64_t{static_cast<std::uint32_t>(v)} << shift; };
    return {word(c.depth, 0) | word(c.row, 32), word(c.alpha, 0) | word(c.column, 32) | word(c.source_alpha, 40) |
                                                    word(c.destination_alpha, 41) | word(c.geometry, 48) |
                                                    word(c.driver, 56)};
}

// The last cell's kernel, keyed-copy kind and channel set, under the vector target that chose them (0 before the
// first): the blits of a frame mostly come in runs of one cell, and each of those finds them here with a compare.
// The kernels follow the target, so a change of target finds them again.
struct LastKernel {
    CellWords cell;
    std::int64_t target = 0;
    renderer::RowKernel kernel = nullptr;
    std::uint32_t channels = 0;
    renderer::KeyedCopyKind keyed_copy = renderer::KeyedCopyKind::none;
};
extern LastKernel last_kernel;

// The cell that two words give.
inline renderer::Cell cell_of(const CellWords& w) {
    const auto field = [](std::uint64_t word, int shift, std::uint64_t mask) { return (word >> shift) & mask; };
    constexpr std::uint64_t byte = 0xff, bit = 1, all = 0xffffffff;
    return {.depth = static_cast<std::int32_t>(field(w.first, 0, all)),
            .row = static_cast<std::int32_t>(field(w.first, 32, all)),
            .column = static_cast<renderer::KeyColumn>(field(w.second, 32, byte)),
            .alpha = static_cast<std::int32_t>(field(w.second, 0, all)),
            .source_alpha = field(w.second, 40, bit) != 0,
            .destination_alpha = field(w.second, 41, bit) != 0,
            .geometry = static_cast<renderer::Geometry>(field(w.second, 48, byte)),
            .driver = static_cast<renderer::Driver>(field(w.second, 56, byte))};
}

// Finds the kernel of the cell that the words give anew, and keeps it with the words and the target. The words
// are passed, not the cell, so that the cell of every blit stays in registers.
void keep_kernel(CellWords words, std::int64_t target);

// The tint record that a request of the tint row reads, or null when the record's is of another kind.
const TintFx* tint_of(const RenderRecord& r);

// The kernel that a blit draws with, and what finding it read. A null kernel means the blit draws nothing.
struct Kernel {
    renderer::RowKernel kernel = nullptr;
    const TintFx* tint = nullptr;
    std::uint32_t channels = 0;                                          // channel_set of the cell
    renderer::KeyedCopyKind keyed_copy = renderer::KeyedCopyKind::none;  // which keyed copy the kernel is, if any
};

// The tint record that the request reads (null when it reads none), the cell's kernel and what goes with it, with
// the GHOST table made fresh for an 8-bit transparency blit. A tint record of another kind gives no kernel and
// leaves the drawn flag; a cell without a member clears it. Inline, so that a blit of the last cell costs the
// compare of its words.
[[gnu::always_inline]] inline Kernel kernel_for(RenderRecord& r, const BlendRequest& request, std::int32_t flags,
                                                renderer::Geometry geometry) {
    Kernel k;
    if (request.row == tint_row) {
        k.tint = tint_of(r);
        if (k.tint == nullptr) return {};
    }
    const renderer::Cell cell = kernel_cell(*r.destination, *r.source, request, flags, geometry);
    const CellWords words = words_of(cell);
    // Read before the kernel is found, so that a target chosen by the finding is seen as a change next time.
    const auto target = static_cast<std::int64_t>(render::chosen_target_index());
    if (last_kernel.target != target || last_kernel.cell != words) [[unlikely]] {
        keep_kernel(words, target);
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

inline Drawing drawing_of(const Kernel& k, const BlendRequest& request) {
    const GhostTable* ghost = ghost_table();
    Drawing d{k.kernel,
              {.alpha = request.alpha, .ghost = ghost != nullptr ? ghost->data() : nullptr, .channels = k.channels}};
    if (k.tint != nullptr) {
        d.inputs.tint = k.tint->color;
        d.inputs.intensity = std::clamp(k.tint->intensity, 0, max_intensity);
    }
    return d;
}

}  // namespace detail

// Marks the ground as drawn into when it is the record's destination.
inline void note_ground(const RenderRecord& record) {
    if (record.destination == ground()) engine().frame.ground_in_use = 1;
}

// Copies the drawn box into the owner process's box words, when the record has an owner.
inline void tell_owner(const RenderRecord& record) {
    if (record.owner_process == 0) return;
    auto& host =
        reinterpret_cast<GraphicsLocals*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(record.owner_process)))
            ->host;
    host.drawn_x0 = record.drawn_box.x0;
    host.drawn_y0 = record.drawn_box.y0;
    host.drawn_x1 = record.drawn_box.x1;
    host.drawn_y1 = record.drawn_box.y1;
}

// What a span blit records once its picture is placed: the drawn flag, the box it covers inside the clip box
// (empty when it lies outside), the ground mark and the owner's box words. 1.
std::int32_t placed(RenderRecord& record, const RegionBox& box);

// Draws the placed rectangle through the kernel of its cell: 1, or 0 when drawing_for gives nothing. Marks the
// ground as drawn into. Inline, so that a front-end hands its walk on without a call of its own.
[[gnu::always_inline]] inline std::int32_t draw_rectangle(RenderRecord& r, const renderer::RectWalk& walk,
                                                          BlendRequest request, std::int32_t flags) {
    const detail::Kernel k = detail::kernel_for(r, request, flags, renderer::Geometry::rect);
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
    const Drawing drawing = detail::drawing_of(k, request);
    renderer::walk_rect(walk, drawing.kernel, drawing.inputs);
    note_ground(r);
    return 1;
}

}  // namespace qzv::graphics2d
