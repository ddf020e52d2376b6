// Splits a row of equal-sized pixels into runs and literal stretches, for the run-length writers.
#pragma once

#include <cstdint>
#include <cstring>

namespace qzv::graphics2d {

struct RunLimits {
    std::int32_t run;      // the longest run in one code
    std::int32_t literal;  // the longest literal stretch in one code
};

// Shorter runs cost more as codes than as literal pixels.
inline constexpr std::int32_t shortest_coded_run = 4;

// Walks `count` pixels of `Size` bytes each. Equal neighbours make a run (at most limits.run pixels): a run of
// shortest_coded_run or more goes to emit.run(length, pixel) after the pending literals, a shorter one joins the
// literals. Literals go to emit.literal(first, count) when they reach limits.literal and at the end of the row;
// they are always consecutive pixels of the row.
template <std::size_t Size, class Emitter>
void split_runs(const std::uint8_t* row, std::int32_t count, RunLimits limits, Emitter& emit) {
    const auto pixel = [row](std::int32_t i) { return row + std::size_t(i) * Size; };
    const auto same = [&pixel](std::int32_t a, std::int32_t b) { return std::memcmp(pixel(a), pixel(b), Size) == 0; };
    std::int32_t first = 0, pending = 0;
    const auto flush = [&] {
        if (pending != 0) emit.literal(pixel(first), pending);
        pending = 0;
    };
    const auto add = [&](std::int32_t i) {
        if (pending == 0) first = i;
        if (++pending == limits.literal) flush();
    };
    for (std::int32_t i = 0; i < count;) {
        std::int32_t run = 1;
        while (run < limits.run && i + run < count && same(i, i + run)) ++run;
        if (run >= shortest_coded_run) {
            flush();
            emit.run(run, pixel(i));
        } else {
            for (std::int32_t k = 0; k < run; ++k) add(i + k);
        }
        i += run;
    }
    flush();
}

}  // namespace qzv::graphics2d
