#include "key_runs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "vector.h"

namespace qzv::graphics2d::renderer {
namespace {

std::size_t class_of(std::uint32_t length) {
    return std::min(static_cast<std::size_t>(std::bit_width(length)) - 1, key_run_classes - 1);
}

// The runs of each row, left to right, row after row.
template <class P>
void find_runs(const Bitmap& b, std::vector<KeyRun>& out) {
    constexpr std::uint32_t size = sizeof(P);
    for (std::int32_t y = 0; y < b.height; ++y) {
        const auto* row =
            reinterpret_cast<const P*>(static_cast<const std::byte*>(b.pixels) + std::ptrdiff_t{y} * b.pitch);
        const auto origin = static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(b.pitch);
        std::int32_t x = 0;
        while (x < b.width) {
            while (x < b.width && row[x] == 0) ++x;
            if (x == b.width) break;
            const std::int32_t start = x;
            while (x < b.width && row[x] != 0) ++x;
            const std::uint32_t a = static_cast<std::uint32_t>(start) * size;
            out.push_back({origin + a, a, static_cast<std::uint32_t>(x - start) * size, 0});
        }
    }
}

}  // namespace

KeyRuns key_runs_of(const Bitmap& b) {
    std::vector<KeyRun> found;
    if (b.depth == 8) find_runs<std::uint8_t>(b, found);
    if (b.depth == 16) find_runs<std::uint16_t>(b, found);
    if (b.depth == 32) find_runs<std::uint32_t>(b, found);
    KeyRuns out;
    out.rows = b.height;
    out.pitch = b.pitch;
    // Each class takes its runs in the order found, so that each stays row by row.
    for (const KeyRun& r : found) ++out.classes[class_of(r.length) + 1];
    for (std::size_t k = 1; k <= key_run_classes; ++k) {
        if (out.classes[k] != 0) out.used |= 1u << (k - 1);
        out.classes[k] += out.classes[k - 1];
    }
    std::array<std::uint32_t, key_run_classes> next{};
    std::copy_n(out.classes.begin(), key_run_classes, next.begin());
    out.runs.resize(found.size());
    std::uint32_t left = std::numeric_limits<std::uint32_t>::max(), right = 0;
    for (const KeyRun& r : found) {
        out.runs[next[class_of(r.length)]++] = r;
        left = std::min(left, r.start);
        right = std::max(right, r.start + r.length);
    }
    if (right != 0) {
        out.left = left;
        out.right = right;
    }
    return out;
}

bool aim_key_runs(const KeyRuns& runs, std::int32_t destination_pitch) {
    if (runs.destination_pitch == destination_pitch) return true;
    const auto dp = static_cast<std::uint64_t>(destination_pitch);
    if (destination_pitch <= 0 || runs.pitch <= 0 ||
        static_cast<std::uint64_t>(runs.rows) * dp + runs.right > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    // Each class goes row by row, so its rows' starts are stepped to rather than divided out.
    const auto sp = static_cast<std::uint32_t>(runs.pitch);
    for (std::size_t k = 0; k < key_run_classes; ++k) {
        std::uint32_t row_source = 0, row_destination = 0;
        for (std::uint32_t i = runs.classes[k]; i < runs.classes[k + 1]; ++i) {
            KeyRun& r = runs.runs[i];
            for (const std::uint32_t origin = r.source - r.start; row_source < origin; row_source += sp) {
                row_destination += static_cast<std::uint32_t>(dp);
            }
            r.destination = row_destination + r.start;
        }
    }
    runs.destination_pitch = destination_pitch;
    return true;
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
