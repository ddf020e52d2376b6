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

// A run in the form the copy reads: byte offsets in the row, so that neither its start nor its length needs the
// pixel size again.
struct KeyRun {
    std::uint32_t start;  // the first byte of the run's first drawn pixel
    std::uint32_t end;    // one past the last byte of its last
};

struct KeyRuns {
    std::vector<std::uint32_t> first;  // row y's runs are runs[first[y]] .. runs[first[y + 1] - 1]
    std::vector<KeyRun> runs;
    // The bytes that every run of every row lies within, 0 .. 0 when there is none: a copy of columns that
    // take in these needs no clipping.
    std::uint32_t left = 0, right = 0;
};

// The rows of one keyed copy through runs: the drawn bytes x0 .. x1 - 1 of each source row go to the destination
// row at the same offsets less x0.
struct KeyRunCopy {
    std::byte* destination;   // the byte that takes source byte x0 of the first row
    const std::byte* source;  // the first row's byte 0
    std::ptrdiff_t destination_pitch, source_pitch;
    std::int32_t rows;
    const std::uint32_t* first;  // the first row's entry of KeyRuns::first
    const KeyRun* runs;
    std::uint32_t x0, x1;  // in bytes
    bool clipped;          // some run reaches outside x0 .. x1
    bool full_coverage;    // 32 bits: each pixel stored with alpha 255
};

// The vectorised walk of such a copy, chosen for the processor.
void copy_key_runs(const KeyRunCopy& copy);

// The runs of a bitmap of 8, 16 or 32 bits as its pixels stand now. Throws std::bad_alloc without the memory.
KeyRuns key_runs_of(const Bitmap& bitmap);

// Which plain keyed copy a kernel is: none, the copy of every pixel but the key, or that copy onto a destination
// with coverage, which stores full coverage with each pixel. `depth` is that of the kernel's cell.
enum class KeyedCopyKind : std::uint8_t { none, copy, copy_full_coverage };
KeyedCopyKind keyed_copy_kind(RowKernel kernel, std::int32_t depth);

// The keyed copy of an unmirrored rectangle whose source does not overlap its destination, through the source's
// runs: the same pixels as the kernel that keyed_copy_kind names.
void walk_key_runs(const RectWalk& walk, const KeyRuns& runs, KeyedCopyKind kind);

}  // namespace qzv::graphics2d::renderer
