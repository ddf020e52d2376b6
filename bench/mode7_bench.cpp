// A mode-7 floor with fog over the whole 640 x 480 screen, drawn by the plane's callback as the graphics module
// calls it for the frame, against a plain textured quad of the same size and the same graphic through the
// graphics module's own program. GL works behind the calls, so each side draws four times and then reads one
// pixel back, which waits for the drawing to end.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "qzv/gl_graphics.h"
#include "qzv/script_ptr.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 640;
constexpr std::int32_t height = 480;
constexpr std::int32_t world_side = 1024;
constexpr std::int32_t world_code = 1000;
constexpr int draws = 4;

struct GlBench {
    GlBench() {
        qzv::host::Options options;
        options.module_dirs = {QZV_MODULE_DIR};
        options.display = qzv::display::Backend::memory;
        host = std::make_unique<qzv::host::Host>(options);
        host->load("QZV_mod_graphics2D");
        host->load("QZV_mod_mode7");
        host->start();
        support().mode_set(width, height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(world_side) * world_side);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto x = static_cast<std::uint32_t>(i % world_side), y = static_cast<std::uint32_t>(i / world_side);
            pixels[i] = 0xff000000u | (((x / 32 + y / 32) % 2 == 0) ? 0xc04020u : 0x2040c0u) | ((x ^ y) & 0x1f);
        }
        world = support().graphic_add(0, world_code, world_side, world_side, pixels.data(), 0);
    }
    qzv::GlGraphicsServices& services() {
        return *static_cast<qzv::GlGraphicsServices*>(host->api().graphics_services);
    }
    qzv::GlSupport& support() { return *services().gl_interface->support; }
    const qzv::gl::Functions& gl() { return *services().gl_interface->functions; }
    void wait() {
        std::uint32_t p = 0;
        support().pixels_read(services().screen, 0, 0, 1, 1, &p);
        benchmark::DoNotOptimize(p);
    }

    std::unique_ptr<qzv::host::Host> host;
    qzv::GlBitmap* world = nullptr;
};

// The camera stands inside the world and turns a little each frame; the horizon is the view's top row, so that the
// floor covers the whole view, and the fog is the cubic curve.
void quad_mode7(benchmark::State& state) {
    GlBench b;
    b.host->call("mode7_start", 0, 0, world_code, 0, -1, 0);
    const qzv::ProcessId camera = b.host->spawn(1);
    auto* m7 = &b.host->global<std::int32_t>("m7");
    m7[0] = camera;
    m7[9] = 3;          // fog
    m7[10] = 0xa0a0b0;  // fogcolor
    auto& t = qzv::script_ptr<qzv::GlGraphicsLocals>::from_address(static_cast<std::uint32_t>(camera))
                  .get()
                  ->render.transform;
    t.position = {512.0f, 900.0f, 0.0f};
    qzv::GlRenderRecord record{};
    float rotation = 90000.0f;
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i) {
            rotation += 100.0f;
            t.rotation.z = rotation;
            b.services().mode7_callbacks->draw(&record);
        }
        b.wait();
    }
}

void quad_plain(benchmark::State& state) {
    GlBench b;
    const qzv::GlRect all{0, 0, width, height};
    const qzv::gl::Functions& gl = b.gl();
    constexpr auto w = static_cast<float>(width), h = static_cast<float>(height);
    const std::array<float, 8> positions{0, 0, w, 0, 0, h, w, h};
    const std::array<float, 8> texels{0, 0, 1, 0, 0, 1, 1, 1};
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i) {
            b.support().gl_quad_prepare(b.services().screen, b.world, 0, 0, 255, 1, &all);
            gl.glBindTexture(qzv::gl::texture_2d, b.world->textures->textures[0].name);
            gl.glVertexAttribPointer(0, 2, qzv::gl::float_, qzv::gl::false_, 0, positions.data());
            gl.glEnableVertexAttribArray(0);
            gl.glVertexAttribPointer(1, 2, qzv::gl::float_, qzv::gl::false_, 0, texels.data());
            gl.glEnableVertexAttribArray(1);
            gl.glDrawArrays(qzv::gl::triangle_strip, 0, 4);
            gl.glDisableVertexAttribArray(1);
            gl.glDisableVertexAttribArray(0);
            gl.glBindTexture(qzv::gl::texture_2d, 0);
        }
        b.wait();
    }
}

const bool registered = [] {
    qzv::bench::pair("mode7", "quad", quad_mode7, quad_plain, {0}, qzv::bench::Clock::wall);
    return true;
}();

}  // namespace
