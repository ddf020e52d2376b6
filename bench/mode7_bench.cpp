// A mode-7 floor with fog over the whole 640 x 480 screen, drawn by the plane's callback as the graphics module
// calls it for the frame, against a plain textured quad of the same size and the same graphic through the
// graphics module's own program, with blending off as the floor draws. GL works behind the calls, so each side
// draws four times and then reads one pixel back, which waits for the drawing to end. Before the timing, each
// side's picture is read back whole: a side that leaves a pixel of the cleared screen fails.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "common/gl/textured_quad.h"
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
// The graphic has 64 colours, two checks under a pattern of 32 steps; the floor's fog makes thousands of them.
constexpr std::size_t graphic_colours = 64;
constexpr std::size_t fogged_colours = 1000;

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
    // How many colours the screen shows, or 0 when a pixel of it was not drawn (the mode clears it to 0).
    std::size_t colours_drawn() {
        std::vector<std::uint32_t> p(static_cast<std::size_t>(width) * height);
        if (support().pixels_read(services().screen, 0, 0, width, height, p.data()) != 1) return 0;
        std::unordered_set<std::uint32_t> seen;
        for (const std::uint32_t c : p) {
            if ((c & 0xffffffu) == 0) return 0;
            seen.insert(c & 0xffffffu);
        }
        return seen.size();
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
    t.rotation.z = 90000.0f;
    if (b.services().mode7_callbacks->draw(&record) != 1 || b.colours_drawn() < fogged_colours) {
        state.SkipWithError("the floor was not drawn over the whole screen");
        return;
    }
    float rotation = 90000.0f;
    std::int32_t drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i) {
            rotation += 100.0f;
            t.rotation.z = rotation;
            drawn += b.services().mode7_callbacks->draw(&record);
        }
        b.wait();
    }
    if (drawn != static_cast<std::int32_t>(state.iterations()) * draws) state.SkipWithError("a floor was not drawn");
}

// The least that a floor can cost on the same driver: one plain textured quad over the whole screen, blending
// off, through the same quad program as the floor's.
void quad_plain(benchmark::State& state) {
    GlBench b;
    const qzv::GlRect all{0, 0, width, height};
    const qzv::gl::Functions& gl = b.gl();
    constexpr auto w = static_cast<float>(width), h = static_cast<float>(height);
    const std::array<float, 8> positions{0, 0, w, 0, 0, h, w, h};
    const std::array<float, 8> texels{0, 0, 1, 0, 0, 1, 1, 1};
    const auto draw = [&] {
        // The quad program, then blending off again, as the floor draws.
        if (b.support().gl_quad_prepare(b.services().screen, b.world, 0, 0, 255, 1, &all) != 1 ||
            b.support().gl_target_prepare(b.services().screen, &all) != 1)
            return false;
        gl.glBindTexture(qzv::gl::texture_2d, b.world->textures->textures[0].name);
        qzv::gl::draw_textured_quad(gl, positions, texels);
        gl.glBindTexture(qzv::gl::texture_2d, 0);
        return true;
    };
    if (!draw() || b.colours_drawn() < graphic_colours) {
        state.SkipWithError("the quad was not drawn over the whole screen");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i) {
            if (!draw()) state.SkipWithError("the quad was refused");
        }
        b.wait();
    }
}

const bool registered = [] {
    qzv::bench::pair("mode7", "quad", quad_mode7, quad_plain, {0}, qzv::bench::Clock::wall);
    return true;
}();

}  // namespace
