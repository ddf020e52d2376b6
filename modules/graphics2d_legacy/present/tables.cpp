// The present tables, generated from the converter template, and the choice of one converter.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "converters.h"
#include "present.h"

namespace qzv::graphics2d::present {
namespace {

// The depth pairs in table order: 8to8, 8to16, 8to32, 16to16, 16to32, 32to32, as (screen, video) pixel types.
using Pairs = std::tuple<std::pair<std::uint8_t, std::uint8_t>, std::pair<std::uint8_t, std::uint16_t>,
                         std::pair<std::uint8_t, std::uint32_t>, std::pair<std::uint16_t, std::uint16_t>,
                         std::pair<std::uint16_t, std::uint32_t>, std::pair<std::uint32_t, std::uint32_t>>;
template <int pair>
struct Pair {
    using Src = typename std::tuple_element_t<pair, Pairs>::first_type;
    using Dst = typename std::tuple_element_t<pair, Pairs>::second_type;
};

// The cells where the SIMD driver has converters of its own: the same-depth pairs, never column 0 of noscale,
// and only columns 0 and 4 of the 32-bit rows.
constexpr bool simd_cell(int pair, Filter filter, int column) {
    switch (pair) {
        case 0:
        case 3:
            return filter != Filter::noscale || column != 0;
        case 5:
            return filter != Filter::noscale && (column == 0 || column == 4);
        default:
            return false;
    }
}

constexpr int served_column(std::size_t bytes_per_pixel, int column) {
    return bytes_per_pixel == 1 && column != 0 ? 4 : column;
}

template <int pair, Filter filter, int column, Driver driver>
constexpr Converter converter() {
    using Src = typename Pair<pair>::Src;
    using Dst = typename Pair<pair>::Dst;
    // A palette picture is never darkened: one converter, that of column 4, serves every scanline column.
    constexpr int served = served_column(sizeof(Src), column);
    constexpr Driver used = driver == Driver::simd && simd_cell(pair, filter, column) ? Driver::simd : Driver::plain;
    return &present<Src, Dst, filter, served, used>;
}

template <Driver driver, std::size_t... i>
constexpr NoscaleTable noscale_table(std::index_sequence<i...>) {
    return {converter<static_cast<int>(i / 5), Filter::noscale, static_cast<int>(i % 5), driver>()...};
}

// Row 2 x pair of the scaled tables is the pair's normal2x row, 2 x pair + 1 its scale2x row.
constexpr Filter scaled_filter(std::size_t index) { return index / 5 % 2 == 0 ? Filter::normal2x : Filter::scale2x; }

template <Driver driver, std::size_t... i>
constexpr ScaledTable scaled_table(std::index_sequence<i...>) {
    return {converter<static_cast<int>(i / 10), scaled_filter(i), static_cast<int>(i % 5), driver>()...};
}

// A virtual resolution row holds its converter in column 0 only.
template <int pair, int column>
constexpr Converter virtual_converter() {
    if constexpr (column == 0) {
        return &present_virtual<typename Pair<pair>::Src, typename Pair<pair>::Dst>;
    } else {
        return nullptr;
    }
}

template <std::size_t... i>
constexpr NoscaleTable virtual_cells(std::index_sequence<i...>) {
    return {virtual_converter<static_cast<int>(i / 5), static_cast<int>(i % 5)>()...};
}

constexpr NoscaleTable plain_noscale = noscale_table<Driver::plain>(std::make_index_sequence<row_cells * pair_count>());
constexpr ScaledTable plain_scaled =
    scaled_table<Driver::plain>(std::make_index_sequence<2 * row_cells * pair_count>());
constexpr NoscaleTable simd_noscale = noscale_table<Driver::simd>(std::make_index_sequence<row_cells * pair_count>());
constexpr ScaledTable simd_scaled = scaled_table<Driver::simd>(std::make_index_sequence<2 * row_cells * pair_count>());
constexpr NoscaleTable virtual_cells_table = virtual_cells(std::make_index_sequence<row_cells * pair_count>());

// The table row of a depth pair, or -1.
constexpr int pair_of(std::int32_t screen_depth, std::int32_t video_depth) {
    switch (screen_depth) {
        case 8:
            return video_depth == 8 ? 0 : video_depth == 16 ? 1 : video_depth == 32 ? 2 : -1;
        case 16:
            return video_depth == 16 ? 3 : video_depth == 32 ? 4 : -1;
        case 32:
            return 5;
        default:
            return -1;
    }
}

}  // namespace

const Tables plain_tables{plain_noscale, plain_scaled};
const Tables simd_tables{simd_noscale, simd_scaled};
const NoscaleTable& virtual_table = virtual_cells_table;

bool writes_every_pixel(Converter converter, const Frame& frame, std::int32_t whole, std::int32_t id) {
    if (converter == nullptr || frame.screen == nullptr || frame.video == nullptr) return false;
    for (std::int32_t scale = 0; scale < 2; ++scale) {
        bool found = false;
        for (const Tables* t : {&plain_tables, &simd_tables}) {
            for (std::size_t pair = 0; pair < pair_count; ++pair) {
                found = found || converter == (scale == 0 ? t->noscale[cell(pair, 0)] : t->scaled[cell(2 * pair, 0)]);
            }
        }
        if (!found) continue;
        const bool exact =
            frame.video->width == frame.screen->width << scale && frame.video->height == frame.screen->height << scale;
        return exact && wants_whole(frame, whole, id, present_id(scale, 0));
    }
    return false;
}

Converter select_converter(const Selection& s) {
    const int found = pair_of(s.screen_depth, s.video_depth);
    if (found < 0) return nullptr;
    const auto pair = static_cast<std::size_t>(found);
    // A virtual resolution ignores filter and scanlines.
    if (s.virtual_resolution) return virtual_table[cell(pair, 0)];
    if (s.scanline_column < 0 || s.scanline_column > 4) return nullptr;
    const auto column = static_cast<std::size_t>(s.scanline_column);
    const Tables& tables = s.simd ? simd_tables : plain_tables;
    switch (s.scale) {
        case 0:
            return tables.noscale[cell(pair, column)];
        case 1:
        case 2:
            return tables.scaled[cell(2 * pair + static_cast<std::size_t>(s.scale - 1), column)];
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::present
