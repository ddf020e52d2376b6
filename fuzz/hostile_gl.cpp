// Hostile calls over the OpenGL ES graphics module, loaded in one host with its mathematics, the scroll planes and
// the mode-7 planes. The graphics module has no script functions: what a game makes with it, graphics, regions and
// modes, is made between the calls through the module's own entry points, as the legacy target changes modes.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "hostile_calls.h"
#include "hostile_trace.h"
#include "qzv/gl_graphics.h"

namespace qzv::fuzz {
namespace {

struct Size {
    std::int32_t width, height;
};
// Screens that the driver draws, and two that the module refuses.
constexpr std::array<Size, 7> mode_sizes = {{{320, 200}, {640, 480}, {160, 120}, {1, 1}, {64, 48}, {0, 0}, {65536, 2}}};
// Graphics of one texture, of a few tiles at the smaller tile sizes, and of a row or a column.
constexpr std::array<Size, 8> graphic_sizes = {
    {{1, 1}, {3, 2}, {16, 16}, {64, 64}, {100, 30}, {320, 200}, {257, 3}, {2, 130}}};
// Libraries in use, one past the list and two outside it; codes the calls name, the ends of the libraries' codes
// and two outside them.
constexpr std::array<std::int32_t, 6> files = {0, 1, 2, 3, -1, 65536};
constexpr std::array<std::int32_t, 10> codes = {1, 2, 3, 4, 5, 6, 999, 1000, 1255, 0};
constexpr std::array<std::int32_t, 8> regions = {0, 1, 2, 9, 31, 32, -1, INT_MAX};
constexpr std::array<std::int32_t, 10> region_places = {0, 1, -1, 16, 100, 320, 65535, -65536, INT_MAX, INT_MIN};
// Tiles of a few pixels make a large graphic of hundreds of textures; the last three are refused.
constexpr std::array<std::int32_t, 7> tile_sizes = {16, 64, 256, 4096, 0, -1, INT_MAX};
constexpr std::array<std::int32_t, 3> checker_cells = {1, 4, 16};

constexpr std::int32_t c_screen = 0, c_scroll = 1, c_m7 = 2;

GlSupport& support(host::Host& h) {
    const auto* services = static_cast<const GlGraphicsServices*>(h.api().graphics_services);
    if (services == nullptr || services->gl_interface == nullptr) {
        throw host::Error("the OpenGL ES graphics module has no GL interface on this machine");
    }
    return *services->gl_interface->support;
}

// A checker of two colours, blue, green, red and alpha bytes a word.
std::vector<std::uint32_t> checker(Size s, std::int32_t cell, std::uint32_t a, std::uint32_t b) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    for (std::int32_t y = 0; y < s.height; ++y) {
        for (std::int32_t x = 0; x < s.width; ++x) {
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)] =
                (x / cell + y / cell) % 2 == 0 ? a : b;
        }
    }
    return pixels;
}

std::int32_t add(host::Host& h, std::int32_t file, std::int32_t code, Size s, std::uint32_t a, std::uint32_t b,
                 bool has_alpha) {
    const std::vector<std::uint32_t> pixels = checker(s, checker_cells[1], a, b);
    return support(h).graphic_add(file, code, s.width, s.height, pixels.data(), has_alpha ? 1 : 0) != nullptr ? code
                                                                                                              : 0;
}

std::string size_text(Size s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

void change_screen(host::Host& h, FuzzedDataProvider& in) {
    const Size s = in.PickValueInArray(mode_sizes);
    const std::int32_t done = support(h).mode_set(s.width, s.height);
    trace("mode " + size_text(s) + " -> " + std::to_string(done));
}

// A graphic in place of what stood at its address, which a scroll or a plane may be drawing.
void add_graphic(host::Host& h, FuzzedDataProvider& in) {
    const std::int32_t file = in.PickValueInArray(files);
    const std::int32_t code = in.PickValueInArray(codes);
    const Size s = in.PickValueInArray(graphic_sizes);
    const std::int32_t cell = in.PickValueInArray(checker_cells);
    const auto a = in.ConsumeIntegral<std::uint32_t>();
    const auto b = in.ConsumeIntegral<std::uint32_t>();
    const bool has_alpha = in.ConsumeBool();
    const std::vector<std::uint32_t> pixels = checker(s, cell, a, b);
    const GlBitmap* made = support(h).graphic_add(file, code, s.width, s.height, pixels.data(), has_alpha ? 1 : 0);
    trace("graphic (" + std::to_string(file) + ", " + std::to_string(code) + ") of " + size_text(s) + " -> " +
          (made != nullptr ? "made" : "refused"));
}

void remove_graphic(host::Host& h, FuzzedDataProvider& in) {
    const std::int32_t file = in.PickValueInArray(files);
    const std::int32_t code = in.PickValueInArray(codes);
    const std::int32_t done = support(h).graphic_remove(file, code);
    trace("graphic (" + std::to_string(file) + ", " + std::to_string(code) + ") removed -> " + std::to_string(done));
}

void define_region(host::Host& h, FuzzedDataProvider& in) {
    const std::int32_t region = in.PickValueInArray(regions);
    std::array<std::int32_t, 4> box{};
    for (std::int32_t& v : box) v = in.PickValueInArray(region_places);
    const std::int32_t done = support(h).region_define(region, box[0], box[1], box[2], box[3]);
    trace("region " + std::to_string(region) + " at " + std::to_string(box[0]) + ", " + std::to_string(box[1]) +
          " of " + std::to_string(box[2]) + " x " + std::to_string(box[3]) + " -> " + std::to_string(done));
}

void change_tile_size(host::Host& h, FuzzedDataProvider& in) {
    const std::int32_t size = in.PickValueInArray(tile_sizes);
    const std::int32_t done = support(h).tile_size_set(size);
    trace("tile size " + std::to_string(size) + " -> " + std::to_string(done));
}

void change_mode(host::Host& h, FuzzedDataProvider& in) {
    static constexpr std::array<void (*)(host::Host&, FuzzedDataProvider&), 6> changes = {
        change_screen, add_graphic, add_graphic, remove_graphic, define_region, change_tile_size};
    changes[in.ConsumeIntegralInRange<std::size_t>(0, changes.size() - 1)](h, in);
}

// What a game makes first: graphics of both libraries, a region, two scrolls, a plane and processes on the screen,
// in a scroll and on the plane, the first of them the camera of both.
Population populate(host::Host& h) {
    Population p;
    auto keep = [&p](std::int32_t id) {
        if (id > 0) p.ids.push_back(id);
        return id;
    };
    const std::int32_t tile = keep(add(h, 0, 1, {64, 64}, 0xff2040c0u, 0xffc0a020u, false));
    const std::int32_t back = keep(add(h, 0, 2, {16, 16}, 0xff000000u, 0xff00ff00u, false));
    const std::int32_t world = keep(add(h, 0, 3, {320, 200}, 0xff808080u, 0xff0000ffu, false));
    const std::int32_t sprite = keep(add(h, 0, 4, {3, 2}, 0x80ff0000u, 0x00000000u, true));
    keep(add(h, 1, 1, {100, 30}, 0xffffffffu, 0xff102030u, false));
    keep(add(h, 1, 2, {1, 1}, 0xff00ffffu, 0xff00ffffu, false));
    support(h).region_define(1, 16, 16, 200, 120);
    keep(h.call("scroll_start", 0, 0, tile, back, 0, 0));
    keep(h.call("scroll_start", 1, 1, 1, 0, 1, 3, 1));
    keep(h.call("mode7_start", 0, 0, world, tile, 0, 40));
    const std::array<std::int32_t, 4> ctypes = {c_screen, c_scroll, c_m7, c_scroll};
    const std::array<std::int32_t, 4> graphs = {back, sprite, tile, sprite};
    for (std::size_t i = 0; i < ctypes.size(); ++i) {
        const ProcessId process = h.spawn(1 + static_cast<std::int32_t>(i));
        h.local<std::int32_t>(process, "render.asset.source.graph") = graphs[i];
        h.local<std::int32_t>(process, "render.visibility.ctype") = ctypes[i];
        h.local<std::int32_t>(process, "render.visibility.cnumber") = static_cast<std::int32_t>(i / 2);
        h.local<float>(process, "render.transform.position.x") = 20.0f + 30.0f * static_cast<float>(i);
        h.local<float>(process, "render.transform.position.y") = 20.0f + 10.0f * static_cast<float>(i);
        p.processes.push_back(process);
    }
    h.global<std::int32_t>("scroll.camera") = static_cast<std::int32_t>(p.processes.front());
    h.global<std::int32_t>("m7.camera") = static_cast<std::int32_t>(p.processes.front());
    return p;
}

const HostileTarget& gl_target() {
    static const HostileTarget target{
        .modules = {"QZV_mod_graphics2D", "QZV_mod_math", "QZV_mod_scroll2D", "QZV_mod_mode7"},
        // The legacy target calls the thousand functions of mathematics by their number.
        .one_share = {"QZV_mod_math"},
        // None of these functions waits.
        .left_out = {},
        .texts_in_ints = {},
        // None of these modules reads or writes a file.
        .file_names = {},
        .names_by_word = {},
        .make_files = [](host::Host&) { return std::vector<std::string>{}; },
        .populate = populate,
        .change_mode = change_mode,
    };
    return target;
}

}  // namespace
}  // namespace qzv::fuzz

// The driver keeps no cache of compiled shaders on the disk, where it would write outside the input's folder, and
// draws on the calling thread, so that fuzzers in as many processes as the machine has cores do not wait on one
// another's threads.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qzv::fuzz::run_hostile_calls(qzv::fuzz::gl_target(), std::span(data, size));
    return 0;
}
