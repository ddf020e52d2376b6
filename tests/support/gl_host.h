// A host with the OpenGL ES graphics module for tests: its tables, and the module's own slots as C++ calls that
// make graphics, regions and modes and read pixels back. Every test of the module and of its clients starts here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "qzv/gl_graphics.h"
#include "qzv_host/host.h"

namespace qzv::test {

class GlHost {
public:
    // The module, then `modules`, loaded and started over the display back end given; every report is kept in
    // `reports`, which outlives the host.
    explicit GlHost(const std::vector<std::string>& modules = {}, display::Backend display = display::Backend::memory);

    host::Host& host() { return *host_; }
    // Ends the host, running every shutdown hook; the tables below are gone afterwards.
    void end() { host_.reset(); }
    const std::vector<std::string>& reports() const { return *reports_; }

    GlGraphicsServices& services();
    const gl::Functions& gl();
    GlSupport& support();
    GlBitmap* screen() { return services().screen; }

    // A graphic from rows of 32-bit pixels (blue, green, red, alpha bytes), at (file, code).
    GlBitmap* add(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                  std::span<const std::uint32_t> pixels, bool has_alpha = false);
    // A graphic of one colour.
    GlBitmap* add_filled(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                         std::uint32_t colour);
    bool remove(std::int32_t file, std::int32_t code);
    bool define_region(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    bool set_mode(std::int32_t width, std::int32_t height);
    bool set_tile_size(std::int32_t size);
    // Every pixel of a picture, rows top first; 0xRRGGBB of one pixel.
    std::vector<std::uint32_t> pixels(const GlBitmap& bitmap);
    std::uint32_t rgb(const GlBitmap& bitmap, std::int32_t x, std::int32_t y);
    // Leaves the picture as a PNG under the build's test output.
    void write(const GlBitmap& bitmap, const std::string& name);

    // Draws a quad of `source`'s first texture into `target` as a client does after gl_quad_prepare: positions
    // {x0, y0, x1, y1} in target pixels, texture coordinates {s0, t0, s1, t1}.
    void draw_quad(const GlBitmap& source, std::array<float, 4> at, std::array<float, 4> coords);

private:
    std::shared_ptr<std::vector<std::string>> reports_ = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<host::Host> host_;
};

}  // namespace qzv::test
