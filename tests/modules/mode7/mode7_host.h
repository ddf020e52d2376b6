// A host with the mode-7 module over the OpenGL ES graphics module, driven as a game drives its planes: graphics
// made, the global `m7` and the camera written, the script functions called and frames run, and the pixels of the
// target read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gl_host.h"
#include "tests/support/picture_output.h"
#include "tests/support/script_errors.h"

namespace qzv::test::mode7 {

inline constexpr const char* mode7_module = "QZV_mod_mode7";
inline constexpr std::int32_t c_m7 = 2;
inline constexpr std::int32_t fill_code = 1255;  // library 0's last code: the tests' own fill colour

// One element of `m7`, as the game program sees it.
struct Element {
    std::int32_t camera, height, distance, horizon, focus, z, color, flags, visible, fog, fogcolor;
    float fogdensity;
    std::int32_t filter;
};
static_assert(sizeof(Element) == 52);

using Paint = std::function<std::uint32_t(std::int32_t, std::int32_t)>;

// Paints of a world: a checkerboard of `cell` pixels in two colours, and one colour.
inline Paint checker(std::int32_t cell, std::uint32_t a, std::uint32_t b) {
    return [=](std::int32_t x, std::int32_t y) { return ((x / cell + y / cell) % 2 == 0) ? a : b; };
}

class Mode7Host {
public:
    // `first`: modules loaded before the mode-7 module, whose hooks run before its own.
    explicit Mode7Host(std::int32_t width = 320, std::int32_t height = 200, std::vector<std::string> first = {})
        : gl(with_mode7(std::move(first))) {
        EXPECT_TRUE(gl.set_mode(width, height));
    }

    host::Host& host() { return gl.host(); }
    GlGraphicsServices& services() { return gl.services(); }
    GlBitmap& screen() { return *gl.screen(); }
    Element& element(std::int32_t plane) { return host().global<Element[10]>("m7")[plane]; }
    GlGraphicsLocals& locals(ProcessId p) {
        return *script_ptr<GlGraphicsLocals>::from_address(static_cast<std::uint32_t>(p)).get();
    }

    // A graphic painted pixel by pixel (0xRRGGBB, opaque), and its code.
    GlBitmap* graphic(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                      const Paint& paint) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    paint(x, y) | 0xff000000u;
            }
        }
        return gl.add(file, code, width, height, pixels);
    }

    // A camera process at (x, y) turned by `rotation`, the camera of `plane`.
    ProcessId camera(std::int32_t plane, float x, float y, float rotation = 0.0f) {
        const ProcessId p = host().spawn(1);
        auto& t = locals(p).render.transform;
        t.position.x = x;
        t.position.y = y;
        t.rotation.z = rotation;
        element(plane).camera = p;
        return p;
    }

    // A process standing on the planes, drawn with graph `graph` of library 0.
    ProcessId sprite(float x, float y, std::int32_t graph) {
        const ProcessId p = host().spawn(2);
        GlRenderEntity& r = locals(p).render;
        r.visibility.ctype = c_m7;
        r.asset.source = {-1, 0, graph};
        r.transform.position.x = x;
        r.transform.position.y = y;
        r.transform.scale = {100.0f, 100.0f};
        return p;
    }

    // One frame drawn onto a screen cleared to `background`.
    void frame(std::uint32_t background = 0) {
        clear(background);
        host().frame();
    }
    // The screen covered by one opaque quad of a colour, as any client draws.
    void clear(std::uint32_t colour) {
        GlBitmap* fill = gl.add_filled(0, fill_code, 1, 1, colour | 0xff000000u);
        const GlRect all{0, 0, screen().width, screen().height};
        ASSERT_EQ(gl.support().gl_quad_prepare(&screen(), fill, 0, 0, 255, 1, &all), 1);
        gl.draw_quad(*fill, {0.0f, 0.0f, static_cast<float>(all.width), static_cast<float>(all.height)},
                     {0.0f, 0.0f, 1.0f, 1.0f});
    }

    std::uint32_t rgb(std::int32_t x, std::int32_t y) { return gl.rgb(screen(), x, y); }

    void write(const std::string& name) {
        const std::vector<std::uint32_t> p = gl.pixels(screen());
        const std::int32_t w = screen().width;
        write_picture(
            std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "mode7", name, w, screen().height,
            [&](std::int32_t x, std::int32_t y) {
                return p[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] &
                       0xffffffu;
            });
    }

    // The plane point that screen_to_mode7 gives for a pixel of the screen, or nothing.
    std::optional<std::array<std::int32_t, 2>> plane_point(std::int32_t plane, std::int32_t x, std::int32_t y) {
        const std::uint32_t out = scratch();
        if (host().call("screen_to_mode7", plane, x, y, host::Pointer{"IP", out}, host::Pointer{"IP", out + 4}) != 1)
            return std::nullopt;
        const auto* words = script_ptr<std::int32_t>::from_address(out).get();
        return std::array<std::int32_t, 2>{words[0], words[1]};
    }
    // The screen point that mode7_to_screen gives for a plane point at a height, or nothing.
    std::optional<std::array<std::int32_t, 2>> screen_point(std::int32_t plane, std::int32_t x, std::int32_t y,
                                                            std::int32_t height = 0) {
        const std::uint32_t out = scratch();
        if (host().call("mode7_to_screen", plane, x, y, height, host::Pointer{"IP", out},
                        host::Pointer{"IP", out + 4}) != 1)
            return std::nullopt;
        const auto* words = script_ptr<std::int32_t>::from_address(out).get();
        return std::array<std::int32_t, 2>{words[0], words[1]};
    }

    std::vector<Reported> script_errors() { return take_script_errors(host()); }

    GlHost gl;

private:
    static std::vector<std::string> with_mode7(std::vector<std::string> modules) {
        modules.emplace_back(mode7_module);
        return modules;
    }
    std::uint32_t scratch() {
        if (scratch_ == 0) scratch_ = host().allocate(8);
        return scratch_;
    }
    std::uint32_t scratch_ = 0;
};

}  // namespace qzv::test::mode7
