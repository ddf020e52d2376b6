// The mode-7 module's state, made by its init hook and gone at its shutdown hook: the ten planes, the angle
// tables, the shader programs, and what the placement of processes keeps from frame to frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "angles.h"
#include "common/script/script_types.h"
#include "element.h"
#include "programs.h"
#include "projection.h"
#include "qzv/gl_graphics.h"

namespace qzv::mode7 {

inline GlGraphicsServices* graphics() { return static_cast<GlGraphicsServices*>(host_api->graphics_services); }

struct Plane {
    std::int32_t index = 0;
    bool active = false;
    std::int32_t file = 0;
    std::int32_t graph = 0;           // the world graphic
    std::int32_t exterior_graph = 0;  // 0 for none
    View view;
    RegionBox clip{};  // the view as an inclusive box: the sprites' clip box
    std::int32_t region = -1;
    bool has_exterior = false;  // an exterior graphic whose sides are powers of two was found at the start
    // The picture drawn into: 0, 0 the screen. Found again at every use.
    std::int32_t target_file = 0, target_graph = 0;
};

// A process that a plane shows this frame, in the order of the walk.
struct Listed {
    std::uint8_t* locals;
    std::int32_t depth;
    std::int32_t lateral;
    std::int32_t z;
};

struct State {
    std::array<Plane, plane_count> planes;
    TrigTables trig = build_trig_tables();
    Programs programs;
    std::int32_t element_offset = -1;  // of `m7` from the global memory base
    Element spare{};                   // stands in for the elements while the host has none
    LocalOffsets locals;
    std::vector<Listed> listed;  // kept for its capacity
    // The sprites' record and their fog's tint; the tint lives in script memory, since the record's fxref is a
    // script address.
    GlRenderRecord sprite{};
    TintFx* tint = nullptr;
};

// Null before init and after shutdown.
inline std::unique_ptr<State> current;

inline bool valid_plane(std::int32_t plane) {
    return static_cast<std::uint32_t>(plane) < static_cast<std::uint32_t>(plane_count);
}

// Found again from the global memory base at every use.
inline Element& element(State& st, std::int32_t plane) {
    if (st.element_offset < 0) return st.spare;
    return reinterpret_cast<Element*>(host_api->global_memory_base + st.element_offset)[plane];
}

}  // namespace qzv::mode7
