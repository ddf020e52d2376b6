/*
 * Keeps the one-entry kernel cache that kernel_for compares against and refills on a miss, and
 * holds the tint lookup and the bookkeeping that ends a span blit.
 */
#include "blit_checks.h"

#include "engine.h"
#include "key_runs.h"
#include "platform/script_memory/script_memory.h"

namespace qzv::graphics2d {

detail::LastKernel detail::last_kernel;

[[gnu::noinline]] void detail::keep_kernel(CellWords words, std::int64_t target) {
    const renderer::Cell cell = cell_of(words);
    LastKernel& last = last_kernel;
    last.cell = words;
    last.target = target;
    // A null result is kept too, so a run of blits whose cell has no kernel is refused without
    // another search.
    last.kernel = renderer::kept_row_kernel(cell);
    last.keyed_copy =
        last.kernel != nullptr ? renderer::keyed_copy_kind(last.kernel, cell.depth) : renderer::KeyedCopyKind::none;
    last.channels = last.kernel != nullptr ? renderer::channel_set(cell) : 0;
}

const TintFx* detail::tint_of(const RenderRecord& r) {
    const auto* tint = static_cast<const TintFx*>(r.entity.fx.fxref.get());
    // Ownership is tested first, so that mode is read only once script memory is known to hold the
    // whole record.
    if (!script_memory::owns(tint, sizeof(TintFx)) || tint->mode != fx_advanced_tint) return nullptr;
    return tint;
}

std::optional<Drawing> drawing_for(RenderRecord& r, const BlendRequest& request, std::int32_t flags,
                                   renderer::Geometry geometry) {
    const detail::Kernel k = detail::kernel_for(r, request, flags, geometry);
    if (k.kernel == nullptr) return std::nullopt;
    return detail::drawing_of(k, request);
}

std::int32_t placed(RenderRecord& r, const RegionBox& box) {
    r.drawn = 1;
    // Stored before tell_owner, which copies the owner's box words from drawn_box.
    r.drawn_box = box;
    note_ground(r);
    tell_owner(r);
    return 1;
}

}  // namespace qzv::graphics2d
