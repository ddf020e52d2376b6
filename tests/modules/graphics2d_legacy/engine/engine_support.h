// A host with the graphics module loaded and started, and short ways into its service table.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "qzv/graphics_services.h"
#include "qzv/host_api.h"
#include "tests/support/bitmap_pixels.h"
#include "tests/support/script_errors.h"
#include "tests/support/test_host.h"

namespace qzv::test::graphics2d {

inline constexpr const char* module_name = "QZV_mod_voruzari2Vizi";
inline constexpr std::int32_t mode_donotfade = 64;  // a mode flag as a game program writes it
// The renderer drivers as a game program names them: the plain one and the MMX one, the default.
inline constexpr std::int32_t renderer_driver_software = 1, renderer_driver_simd = 2;

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        host = host_with({module_name});
        host->start();
    }

    GraphicsServices& services() { return *static_cast<GraphicsServices*>(host->api().graphics_services); }
    VideoModeState& mode() { return *services().video_mode; }

    // A loose graphic of library 0 at `code`, filled with `value`.
    Bitmap* graphic(std::int32_t code, std::int32_t width, std::int32_t height, std::uint32_t value = 0) {
        GraphicsServices& s = services();
        Bitmap* b = s.bitmap_new(bitmap_type, width, height, mode().depth, 1);
        if (b == nullptr || s.primary_map_store(0, code, b) == 0) return nullptr;
        s.bitmap_clear(b, value, 0);
        return b;
    }

    // The script errors since the last call of this; none of them names a text.
    std::vector<Reported> script_errors() { return take_script_errors(*host); }

    std::unique_ptr<qzv::host::Host> host;
};

}  // namespace qzv::test::graphics2d
