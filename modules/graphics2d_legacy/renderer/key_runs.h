// A graphic's key runs: for each row, the stretches of pixels that are not the key (0), left to right. A keyed copy
// that has them copies those stretches and never reads a key pixel or the destination.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel.h"
#include "qzv/bitmap.h"
#include "walk.h"

namespace qzv::graphics2d::renderer {

// A run in the form the copy reads, in bytes, so that nothing needs the pixel size again: where it starts in the
// source's pixel block and in its row, how long it is, and where it goes relative to the destination address that
// takes the source's first byte. A run's row is source / pitch, since a row's runs lie within its pitch.
struct KeyRun {
    std::uint32_t source;       // row x the pitch the runs were found at, + start
    std::uint32_t start;        // the first byte of the run's first drawn pixel in its row
    std::uint32_t length;       // at least 1
    std::uint32_t destination;  // row x KeyRuns::destination_pitch + start
};

// Runs are kept in classes by length: class k holds the runs of 2^k to 2^(k+1) - 1 bytes, and the last class every
// run longer than that, each class row by row and left to right. A copy knows the length of every run of a class to
// within a factor of two, so it copies a class with one fixed set of stores and tests no length; the order in which
// it copies runs does not matter, since no two share a byte.
inline constexpr std::size_t key_run_classes = 9;  // 1, 2 .. 3, 4 .. 7, ..., 128 .. 255 bytes, and 256 and up

struct KeyRuns {
    // The runs, whose destination offsets are those of destination_pitch (0 before the first copy): a copy onto
    // another pitch finds them again first (aim_key_runs), which changes nothing else.
    mutable std::vector<KeyRun> runs;
    mutable std::int32_t destination_pitch = 0;
    // Class k is runs[classes[k]] .. runs[classes[k + 1] - 1].
    std::array<std::uint32_t, key_run_classes + 1> classes{};
    std::uint32_t used = 0;  // bit k set when class k has runs
    std::int32_t rows = 0;   // the bitmap's height
    std::int32_t pitch = 0;  // the source pitch that `source` was found at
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

// The runs' destination offsets for a destination of this pitch, found now unless they are those already; false,
// leaving them as they were, when some would not fit in 32 bits.
bool aim_key_runs(const KeyRuns& runs, std::int32_t destination_pitch);

// The keyed copy of an unmirrored rectangle whose source does not overlap its destination, through the source's
// runs: the same pixels as the kernel that keyed_copy_kind names. Vectorised, for the chosen target.
void walk_key_runs(const RectWalk& walk, const KeyRuns& runs, KeyedCopyKind kind);

}  // namespace qzv::graphics2d::renderer
