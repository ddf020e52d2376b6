/*
 * Starts a host with the graphics module and turns the module's slots, which answer integers, into
 * calls that give a bool, a vector or a failed expectation. The drawing and reading calls go
 * through services(), then gl() or support(), so the tables are looked up anew and none is cached
 * here. They are reached through the live host, so none of these calls may follow end().
 */
#include "gl_host.h"

#include <gtest/gtest.h>

#include "common/gl/textured_quad.h"
#include "picture_output.h"
#include "test_host.h"

namespace qzv::test {

GlHost::GlHost(const std::vector<std::string>& modules, display::Backend display) {
    host::Options options = test_options();
    options.display = display;
    // The lambda owns a share of the list, so a report sent while the host is being torn down
    // still has somewhere to go. It replaces the empty callback from test_options().
    options.on_report = [reports = reports_](const host::Report& r) { reports->push_back(r.describe()); };
    host_ = std::make_unique<host::Host>(options);
    host_->load("QZV_mod_graphics2D");
    for (const std::string& m : modules) host_->load(m);
    host_->start();
}

GlGraphicsServices& GlHost::services() { return *static_cast<GlGraphicsServices*>(host_->api().graphics_services); }

const gl::Functions& GlHost::gl() {
    const GlInterface* i = services().gl_interface;
    // The oldest report goes into the message, so a failing test shows what the host said first.
    if (i == nullptr) throw std::runtime_error("no GL interface: " + (reports_->empty() ? "" : reports_->front()));
    return *i->functions;
}

GlSupport& GlHost::support() {
    // Called for its check alone: it throws when there is no interface, before the pointer is
    // followed below.
    gl();
    return *services().gl_interface->support;
}

GlBitmap* GlHost::add(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                      std::span<const std::uint32_t> pixels, bool has_alpha) {
    return support().graphic_add(file, code, width, height, pixels.data(), has_alpha ? 1 : 0);
}

GlBitmap* GlHost::add_filled(std::int32_t file, std::int32_t code, std::int32_t width, std::int32_t height,
                             std::uint32_t colour) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    return add(file, code, width, height, pixels);
}

bool GlHost::remove(std::int32_t file, std::int32_t code) { return support().graphic_remove(file, code) == 1; }

bool GlHost::define_region(std::int32_t region, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
    return support().region_define(region, x, y, width, height) == 1;
}

bool GlHost::set_mode(std::int32_t width, std::int32_t height) { return support().mode_set(width, height) == 1; }
bool GlHost::set_tile_size(std::int32_t size) { return support().tile_size_set(size) == 1; }

std::vector<std::uint32_t> GlHost::pixels(const GlBitmap& bitmap) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    EXPECT_EQ(support().pixels_read(&bitmap, 0, 0, bitmap.width, bitmap.height, out.data()), 1);
    return out;
}

std::uint32_t GlHost::rgb(const GlBitmap& bitmap, std::int32_t x, std::int32_t y) {
    std::uint32_t p = 0;
    EXPECT_EQ(support().pixels_read(&bitmap, x, y, 1, 1, &p), 1);
    // Drops the top byte, so 0xff102030 reads as 0x102030.
    return p & 0xffffffu;
}

void GlHost::write(const GlBitmap& bitmap, const std::string& name) {
    const std::vector<std::uint32_t> p = pixels(bitmap);
    write_picture(std::filesystem::path(QZV_TEST_OUTPUT_DIR) / "graphics2d_gl", name, bitmap.width, bitmap.height,
                  [&](std::int32_t x, std::int32_t y) {
                      return p[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                               static_cast<std::size_t>(x)] &
                             0xffffffu;
                  });
}

void GlHost::draw_quad(const GlBitmap& source, std::array<float, 4> at, std::array<float, 4> coords) {
    const gl::Functions& g = gl();
    // Corners run (x0, y0), (x1, y0), (x0, y1), (x1, y1), so {0, 0, 4, 2} gives 0,0 then 4,0 then
    // 0,2 then 4,2. The texels must keep the same order, or corners and texture no longer pair up.
    const std::array<float, 8> positions{at[0], at[1], at[2], at[1], at[0], at[3], at[2], at[3]};
    const std::array<float, 8> texels{coords[0], coords[1], coords[2], coords[1],
                                      coords[0], coords[3], coords[2], coords[3]};
    g.glBindTexture(gl::texture_2d, source.textures->textures[0].name);
    gl::draw_textured_quad(g, positions, texels);
    g.glBindTexture(gl::texture_2d, 0);
}

}  // namespace qzv::test
