// A host with the scroll module over the OpenGL ES graphics module, driven as a game drives its scrolls: graphics
// made from pixels, the script global `scroll` written, the script functions called, frames run and the target's
// pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qzv/gl_graphics.h"
#include "tests/modules/scroll2d/scroll_host.h"
#include "tests/support/gl_host.h"
#include "tests/support/picture_output.h"

namespace qzv::test::scroll2d {

inline constexpr const char* gl_scroll_module = "QZV_mod_scroll2D";
inline constexpr const char* tile_size_fixture = "QZV_test_gl_tile_size";

using Paint = std::function<std::uint32_t(std::int32_t, std::int32_t)>;

// The modules of a host whose clients read `tile_size` as the tile edge: the fixture that fixes it first, when
// one is given, through the environment that its init hook reads.
inline std::vector<std::string> scroll_modules(std::optional<std::int32_t> tile_size) {
    if (!tile_size) return {gl_scroll_module};
    setenv("QZV_TEST_TILE_SIZE", std::to_string(*tile_size).c_str(), 1);
    return {tile_size_fixture, gl_scroll_module};
}

class GlScrollHost {
public:
    explicit GlScrollHost(std::optional<std::int32_t> tile_size = std::nullopt, std::int32_t width = 320,
                          std::int32_t height = 200)
        : gl(scroll_modules(tile_size)) {
        unsetenv("QZV_TEST_TILE_SIZE");
        EXPECT_TRUE(gl.set_mode(width, height));
        gl.host().clear_reports();
    }

    host::Host& host() { return gl.host(); }
    GlGraphicsServices& services() { return gl.services(); }
    GlScrollServices& scrolls() { return *services().scroll_services; }
    GlBitmap& screen() { return *gl.screen(); }
    Element& element(std::int32_t scroll) { return host().global<Element[10]>("scroll")[scroll]; }
    GlGraphicsLocals& locals(ProcessId p) {
        return *script_ptr<GlGraphicsLocals>::from_address(static_cast<std::uint32_t>(p)).get();
    }

    // A graphic of library 0 at `code`, each pixel a word of blue, green, red and alpha bytes painted by `paint`.
    std::int32_t graphic(std::int32_t code, std::int32_t width, std::int32_t height, const Paint& paint,
                         bool has_alpha = false) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    paint(x, y);
        }
        EXPECT_NE(gl.add(0, code, width, height, pixels, has_alpha), nullptr);
        return code;
    }
    GlBitmap& bitmap(std::int32_t file, std::int32_t graph) { return *services().map_slot_get(file, graph)->bitmap; }

    // 0xRRGGBB of every pixel of a picture, rows top first.
    std::vector<std::uint32_t> rgb(const GlBitmap& b) {
        std::vector<std::uint32_t> p = gl.pixels(b);
        for (std::uint32_t& v : p) v &= 0xFFFFFFu;
        return p;
    }
    std::uint32_t rgb(std::int32_t x, std::int32_t y) { return gl.rgb(screen(), x, y); }
    void write(const GlBitmap& b, const std::string& name) {
        const std::vector<std::uint32_t> p = rgb(b);
        write_picture(
            std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "scroll2d_gl", name, b.width, b.height,
            [&](std::int32_t x, std::int32_t y) {
                return p[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
            });
    }

    std::vector<Reported> script_errors() {
        std::vector<Reported> out;
        for (const host::Report& r : host().reports()) {
            if (r.kind == host::Report::Kind::runtime_error) out.push_back({r.code, r.name, r.position, r.value});
        }
        host().clear_reports();
        return out;
    }

    GlHost gl;
};

}  // namespace qzv::test::scroll2d
