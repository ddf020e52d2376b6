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
#include "tests/support/script_errors.h"
#include "tests/support/test_host.h"

namespace qzv::test::graphics2d {

inline constexpr const char* module_name = "QZV_mod_voruzari2Vizi";
inline constexpr std::int32_t mode_donotfade = 64;  // a mode flag as a game program writes it

// Any pixel of a bitmap of any depth, as a word, and the same pixel written.
inline std::uint32_t read_pixel(const Bitmap& b, std::int32_t x, std::int32_t y) {
    const auto* row = static_cast<const std::uint8_t*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
    switch (b.depth) {
        case 8:
            return row[x];
        case 16:
            return reinterpret_cast<const std::uint16_t*>(row)[x];
        default:
            return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
}
inline void write_pixel(Bitmap& b, std::int32_t x, std::int32_t y, std::uint32_t v) {
    auto* row = static_cast<std::uint8_t*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
    switch (b.depth) {
        case 8:
            row[x] = static_cast<std::uint8_t>(v);
            break;
        case 16:
            reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(v);
            break;
        default:
            reinterpret_cast<std::uint32_t*>(row)[x] = v;
            break;
    }
}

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
