// A graphic's key runs: for each row, the stretches of pixels that are not the key (0), left to right. A keyed copy
// that has them copies those stretches and never reads a key pixel or the destination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel.h"
#include "qzv/bitmap.h"
#include "walk.h"

namespace qzv::graphics2d::renderer {

// A run in the form the copy reads: its row, and byte offsets in that row, so that neither its start nor its length
// needs the pixel size again. The runs of a bitmap follow one another row by row, left to right, so that the runs
// of a band of rows are one stretch of them.
struct KeyRun {
    std::uint32_t start;  // the first byte of the run's first drawn pixel
    std::uint32_t end;    // one past the last byte of its last
    std::uint32_t row;
};

struct KeyRuns {
    std::vector<std::uint32_t> first;  // row y's runs are runs[first[y]] .. runs[first[y + 1] - 1]
    std::vector<KeyRun> runs;
    // The bytes that every run of every row lies within, 0 .. 0 when there is none: a copy of columns that
    // take in these needs no clipping.
    std::uint32_t left = 0, right = 0;
};

// The runs of a bitmap of 8, 16 or 32 bits as its pixels stand now. Throws std::bad_alloc without the memory.
KeyRuns key_runs_of(const Bitmap& bitmap);

// Which plain keyed copy a kernel is: none, the copy of every pixel but the key, or that copy onto a destination
// with coverage, which stores full coverage with each pixel. `depth` is that of the kernel's cell.
enum class KeyedCopyKind : std::uint8_t { none, copy, copy_full_coverage };
KeyedCopyKind keyed_copy_kind(RowKernel kernel, std::int32_t depth);

// The keyed copy of an unmirrored rectangle whose source does not overlap its destination, through the source's
// runs: the same pixels as the kernel that keyed_copy_kind names. Vectorised, for the chosen target.
void walk_key_runs(const RectWalk& walk, const KeyRuns& runs, KeyedCopyKind kind);

}  // namespace qzv::graphics2d::renderer
