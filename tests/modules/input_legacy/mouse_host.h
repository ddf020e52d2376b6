// A host with the input module and its graphics module, driven as a game drives the mouse: modes set through the
// graphics module, `mouse` written and read, the window's reports fed through the memory devices, frames run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "input_host.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"

namespace qzv::input {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace qzv::input

namespace qzv::test {

using input::Point;

// Mode flags as a game program writes them.
inline constexpr std::int32_t mode_window = 1;
inline constexpr std::int32_t mode_fullscreen = 2;
inline constexpr std::int32_t mode_centermouse = 32;

// A mode of the graphics module at 32 bits: a screen, full screen or not, with the 2x filter or not, and a virtual
// resolution when its width is not 0.
struct Mode {
    std::int32_t width = 320, height = 200;
    std::int32_t flags = mode_window;
    std::int32_t scale = 0;
    std::int32_t virtual_width = 0, virtual_height = 0, aspect = 0;
};

// Where a game stands when it sets its first mode: started, no frame run yet.
struct BeforeTheFirstFrame {};

class MouseHost : public InputHost {
public:
    // Started, and one frame run: the graphics module tells its clients of mode changes from its first frame on.
    explicit MouseHost(const host::Options& options = test_options(),
                       const std::function<void(input::MemoryInput&)>& before_start = {})
        : InputHost(options) {
        if (before_start) before_start(devices());
        host->start();
        host->frame();
    }
    explicit MouseHost(BeforeTheFirstFrame) : InputHost(test_options()) { host->start(); }

    std::int32_t& field(const std::string& name) { return global(("mouse." + name).c_str()); }
    RenderEntity& render() { return host->global<RenderEntity>("mouse.render"); }
    Point position() { return {render().transform.position.x, render().transform.position.y}; }
    void write_position(Point p) {
        render().transform.position.x = p.x;
        render().transform.position.y = p.y;
    }
    // A motion of the pointer in the window, as the host's window reports it.
    void report(Point window) { devices().push_event({.kind = input::Event::Kind::motion, .position = window}); }
    Point last_warp() {
        EXPECT_FALSE(devices().warps.empty());
        return devices().warps.empty() ? Point{} : devices().warps.back();
    }
    void hold(std::initializer_list<int> keys) {
        devices().keys.fill(0);
        for (int k : keys) devices().keys[static_cast<std::size_t>(k)] = input::held;
    }

    GraphicsServices& graphics() { return *static_cast<GraphicsServices*>(host->api().graphics_services); }

    // True when the graphics module made the mode.
    bool set_mode(const Mode& m, std::int32_t more_flags = 0) {
        if (m.virtual_width != 0 &&
            host->call("virtualresolution_set", m.virtual_width, m.virtual_height, m.aspect, 0) != 1) {
            return false;
        }
        return host->call("mode_set", m.width, m.height, 32, m.flags | more_flags, m.scale, 0) == 1;
    }
};

}  // namespace qzv::test
