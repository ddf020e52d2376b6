// The mode-7 callback table: what the mode-7 module offers its graphics module, stored in graphics service slot
// 0x180 by the mode-7 module's init hook and kept there for the module's life.
#pragma once

#include <cstdint>

namespace qzv {

// Over the render records of the graphics module that the mode-7 module draws with.
template <class Record>
struct Mode7Callbacks {
    // The draw callback of a plane's record in render list 0, whose owner word is the plane number: 1 when the
    // plane was drawn.
    std::int32_t (*draw)(Record* record);
    // Stops a running plane; a plane outside 0 .. 9 is ignored.
    void (*plane_stop)(std::int32_t plane);
    // Stops every plane.
    void (*stop_all)();
};

}  // namespace qzv
