// A host with the scroll module and its graphics module, driven as a game drives its scrolls: a mode set, graphics
// made and painted, the script global `scroll` written, the script functions called and frames run.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "qzv/graphics_services.h"
#include "qzv/host_system.h"
#include "qzv/render.h"
#include "qzv/scroll_services.h"
#include "tests/support/bitmap_pixels.h"
#include "tests/support/test_host.h"

namespace qzv::test::scroll2d {

inline constexpr const char* scroll_module = "QZV_mod_scroll2Dlgy";
inline constexpr const char* graphics_module = "QZV_mod_voruzari2Vizi";
inline constexpr std::int32_t mode_donotfade = 64;

// The script element of one scroll, as the game program sees it.
struct Element {
    std::int32_t camera, ratio, file, graph1, graph2, region1, region2, speed, x0, y0, x1, y1, z, alpha, visible;
    bool operator==(const Element&) const = default;
};
static_assert(sizeof(Element) == 60);
inline constexpr Element defaults{0, 200, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 512, 255, 1};

// A script error as the tests compare it.
struct Reported {
    std::int32_t code;
    std::string name;
    std::int32_t position;
    std::intptr_t value;
    bool operator==(const Reported&) const = default;
};
inline void PrintTo(const Reported& r, std::ostream* os) {
    *os << r.code << " " << r.name << " at " << r.position << " with " << r.value;
}

class ScrollHost {
public:
    explicit ScrollHost(std::int32_t width = 320, std::int32_t height = 200, std::int32_t depth = 32,
                        const std::vector<std::string>& more = {}) {
        std::vector<std::string> modules = {graphics_module, scroll_module};
        modules.insert(modules.end(), more.begin(), more.end());
        host = host_with(modules);
        host->start();
        EXPECT_EQ(host->call("mode_set", width, height, depth, mode_donotfade), 1);
        host->clear_reports();
    }

    GraphicsServices& graphics() { return *static_cast<GraphicsServices*>(host->api().graphics_services); }
    ScrollServices& scrolls() { return *graphics().scroll_services; }
    Bitmap& screen() { return *graphics().screen; }
    Element& element(std::int32_t scroll) { return host->global<Element[10]>("scroll")[scroll]; }

    // A graphic of library 0 made as a game makes one, each pixel painted by `paint` (a value of the graphic's
    // depth), and its code.
    std::int32_t graphic(std::int32_t width, std::int32_t height,
                         const std::function<std::uint32_t(std::int32_t, std::int32_t)>& paint) {
        const std::int32_t code = host->call("map_new", width, height);
        Bitmap& b = bitmap(0, code);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) write_pixel(b, x, y, paint(x, y));
        }
        return code;
    }
    Bitmap& bitmap(std::int32_t file, std::int32_t graph) { return *graphics().map_slot_get(file, graph)->bitmap; }

    std::int32_t region(std::int32_t number, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return host->call("region_define", number, x, y, w, h);
    }

    void clear_screen() { graphics().bitmap_clear(graphics().screen, 0, 0); }

    // A frame in which the scroll is not visible.
    void frame_hiding(std::int32_t scroll) {
        element(scroll).visible = 0;
        host->frame();
        element(scroll).visible = 1;
    }
    // The frame hooks of a frame that the host skips, as it runs them to catch up.
    void skipped_frame() {
        std::uint8_t& skipped = *host->system().frame_skipped;
        skipped = 1;
        host->api().run_hooks(static_cast<std::int32_t>(HookKind::frame));
        skipped = 0;
    }

    std::vector<Reported> script_errors() {
        std::vector<Reported> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::runtime_error) out.push_back({r.code, r.name, r.position, r.value});
        }
        host->clear_reports();
        return out;
    }

    std::unique_ptr<host::Host> host;
};

// A host with one graphic of 256 x 256 pixels, each of a value of its own.
class OnePlane : public ::testing::Test, protected ScrollHost {
protected:
    OnePlane() {
        plane = graphic(256, 256, [](std::int32_t x, std::int32_t y) { return 0x10000u + x + 256u * y; });
    }
    std::int32_t plane = 0;
};

}  // namespace qzv::test::scroll2d
