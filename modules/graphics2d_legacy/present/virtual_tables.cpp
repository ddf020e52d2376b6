// The index tables of a virtual resolution.
#include <cstdint>
#include <span>

#include "present.h"

namespace qzv::graphics2d::present {
namespace {

// One axis: -1 before `start`, then the truncated running sum of `step` while it lies inside the screen's
// `screen_size`, -1 after; each entry is multiplied by `scale` (the row length for rows).
void fill_axis(std::span<std::int32_t> out, std::int32_t start, double step, std::int32_t screen_size,
               std::int64_t scale) {
    double sum = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (static_cast<std::int64_t>(i) < start) {
            out[i] = -1;
            continue;
        }
        out[i] = sum < screen_size ? static_cast<std::int32_t>(static_cast<std::int64_t>(sum) * scale) : -1;
        sum += step;
    }
}

std::int32_t centred_start(std::int32_t video_size, std::int32_t screen_size, double step) {
    return static_cast<std::int32_t>((video_size - screen_size / step) * 0.5);
}

}  // namespace

void build_virtual_tables(std::int32_t w, std::int32_t h, std::int32_t vw, std::int32_t vh, bool keep_aspect,
                          std::span<std::int32_t> columns, std::span<std::int32_t> rows) {
    const double column_fit = static_cast<double>(w) / vw;
    const double row_fit = static_cast<double>(h) / vh;
    double column_step = column_fit;
    double row_step = row_fit;
    std::int32_t column_start = 0;
    std::int32_t row_start = 0;
    if (keep_aspect) {
        // The picture as high (or as wide) as the screen's proportions give at the video width (or height): when
        // the video has less room on that axis, that axis limits the step, else the other one does.
        const bool height_limits = vw > vh ? vh < std::int64_t{h} * vw / w : !(vw < std::int64_t{w} * vh / h);
        const double step = height_limits ? row_fit : column_fit;
        column_step = row_step = step;
        if (height_limits) {
            column_start = centred_start(vw, w, step);
        } else {
            row_start = centred_start(vh, h, step);
        }
    }
    fill_axis(columns.first(static_cast<std::size_t>(vw)), column_start, column_step, w, 1);
    fill_axis(rows.first(static_cast<std::size_t>(vh)), row_start, row_step, h, w);
}

}  // namespace qzv::graphics2d::present
