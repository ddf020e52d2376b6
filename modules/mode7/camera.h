// A plane's camera: the live process that its element names, and the eye that it gives.
#pragma once

#include <cstdint>
#include <optional>

#include "common/script/processes.h"
#include "projection.h"
#include "qzv/gl_graphics.h"
#include "state.h"

namespace qzv::mode7 {

// The camera's local block, or null when the element names no live process.
inline GlGraphicsLocals* camera_of(const Element& e) { return live_locals<GlGraphicsLocals>(e.camera); }

// The camera with its rotation normalised; written back into the process when `keep` says so.
inline Camera camera_view(GlGraphicsLocals& camera, bool keep) {
    auto& t = camera.render.transform;
    const float rotation = normalised_rotation(t.rotation.z);
    if (keep) t.rotation.z = rotation;
    return {t.position.x, t.position.y, t.set.resolution, rotation};
}

}  // namespace qzv::mode7
