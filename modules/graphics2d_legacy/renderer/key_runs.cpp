#include "key_runs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "vector.h"

namespace qzv::graphics2d::renderer {
namespace {

template <class P>
void find_runs(const Bitmap& b, KeyRuns& out) {
    constexpr std::uint32_t size = sizeof(P);
    std::uint32_t left = std::numeric_limits<std::uint32_t>::max(), right = 0;
    for (std::int32_t y = 0; y < b.height; ++y) {
        out.first.push_back(static_cast<std::uint32_t>(out.runs.size()));
        const auto* row =
            reinterpret_cast<const P*>(static_cast<const std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch);
        std::int32_t x = 0;
        while (x < b.width) {
            while (x < b.width && row[x] == 0) ++x;
            if (x == b.width) break;
            const std::int32_t start = x;
            while (x < b.width && row[x] != 0) ++x;
            const KeyRun run{static_cast<std::uint32_t>(start) * size, static_cast<std::uint32_t>(x) * size,
                             static_cast<std::uint32_t>(y)};
            out.runs.push_back(run);
            left = std::min(left, run.start);
            right = std::max(right, run.end);
        }
    }
    out.first.push_back(static_cast<std::uint32_t>(out.runs.size()));
    if (right != 0) {
        out.left = left;
        out.right = right;
    }
}

}  // namespace

KeyRuns key_runs_of(const Bitmap& b) {
    KeyRuns out;
    out.first.reserve(static_cast<std::size_t>(b.height) + 1);
    if (b.depth == 8) find_runs<std::uint8_t>(b, out);
    if (b.depth == 16) find_runs<std::uint16_t>(b, out);
    if (b.depth == 32) find_runs<std::uint32_t>(b, out);
    out.runs.shrink_to_fit();
    return out;
}

KeyedCopyKind keyed_copy_kind(RowKernel kernel, std::int32_t depth) {
    // Found again at every call (the front-end keeps its last answer): the members follow the vector target, which
    // may change. A kernel draws pixels of its cell's depth, so only the copies of that depth can be it.
    switch (depth) {
        case 8:
            return kernel == vectorised(Vectorised::keyed_copy8) ? KeyedCopyKind::copy : KeyedCopyKind::none;
        case 16:
            return kernel == vectorised(Vectorised::keyed_copy16) ? KeyedCopyKind::copy : KeyedCopyKind::none;
        case 32:
            if (kernel == vectorised(Vectorised::keyed_copy32)) return KeyedCopyKind::copy;
            return kernel == vectorised(Vectorised::keyed_copy32_onto_alpha) ? KeyedCopyKind::copy_full_coverage
                                                                             : KeyedCopyKind::none;
        default:
            return KeyedCopyKind::none;
    }
}

}  // namespace qzv::graphics2d::renderer
