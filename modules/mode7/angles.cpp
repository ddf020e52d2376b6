/*
 * Turns camera rotations, in thousandths of a degree, into fixed-point sines and cosines. One
 * quadrant is computed and mirrored into both tables, whose extra last entry stands for the full
 * turn. A rotation has to pass through normalised_rotation before table_index, which relies on 0
 * .. 360000 to land inside the tables.
 */
#include "angles.h"

#include <cmath>
#include <cstddef>

#include "common/script/arith.h"

namespace qzv::mode7 {
namespace {

constexpr std::size_t quadrant = table_steps / 4;
constexpr std::size_t last = table_steps;
constexpr float quadrant_radians = 1131.0f;
constexpr float quadrant_scale = 737280.0f;  // 720 x 1024: step k of a quadrant is k x 1131 / 720 / 1024 rad
constexpr float fixed_one = 256.0f * 65536.0f;

std::int32_t quadrant_value(std::int32_t k) {
    const float radians = static_cast<float>(k) * quadrant_radians / quadrant_scale;
    return static_cast<std::int32_t>(static_cast<float>(std::sin(static_cast<double>(radians))) * fixed_one);
}

}  // namespace

TrigTables build_trig_tables() {
    TrigTables t{};
    // k = 1 fills sine entries 1 and 2047, then 2049 and 4095 with the sign turned. The loop never
    // reaches the axes, whose exact values are set after it.
    for (std::size_t k = 1; k < quadrant; ++k) {
        const std::int32_t v = quadrant_value(static_cast<std::int32_t>(k));
        t.sin[k] = t.sin[2 * quadrant - k] = v;
        t.sin[2 * quadrant + k] = t.sin[last - k] = -v;
        t.cos[quadrant - k] = t.cos[3 * quadrant + k] = v;
        t.cos[quadrant + k] = t.cos[3 * quadrant - k] = -v;
    }
    t.sin[0] = t.sin[2 * quadrant] = t.sin[last] = 0;
    t.sin[quadrant] = table_one;
    t.sin[3 * quadrant] = -table_one;
    t.cos[0] = t.cos[last] = table_one;
    t.cos[quadrant] = t.cos[3 * quadrant] = 0;
    t.cos[2 * quadrant] = -table_one;
    return t;
}

// The remainder gives what taking whole turns away one at a time gives, without the turns.
float normalised_rotation(float rotation) {
    if (!std::isfinite(rotation)) return 0.0f;
    if (rotation > full_turn) {
        const float r = std::fmod(rotation, full_turn);
        return r == 0.0f ? full_turn : r;
    }
    if (rotation < 0.0f) {
        const float r = std::fmod(rotation, full_turn);
        // -450000 leaves -90000 and so gives 270000.
        return r < 0.0f ? r + full_turn : 0.0f;
    }
    return rotation;
}

std::int32_t table_index(float rotation) {
    const std::int64_t whole = saturate_to_int(rotation);
    // 90000 gives 90000 x 4096 / 360000 = 1024. Dividing first would lose every part of a turn.
    return static_cast<std::int32_t>(whole * table_steps / static_cast<std::int64_t>(full_turn));
}

}  // namespace qzv::mode7
