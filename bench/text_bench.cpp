// A frame of 1,000 texts whose followed values do not change, against a frame of 1,000 processes that draw the
// same bitmaps at the same places: what a text costs beyond its blit once it is drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 1280;
constexpr std::int32_t height = 720;
constexpr std::int32_t texts = 1000;
constexpr std::int32_t system_font = 0;
constexpr std::int32_t top_left = 0;
constexpr std::int32_t texts_z = -256;

struct Place {
    std::int32_t x, y;
};

std::vector<Place> places() {
    std::mt19937 random(9);
    std::uniform_int_distribution<std::int32_t> x(0, width - 40), y(0, height - 8);
    std::vector<Place> out(texts);
    for (Place& p : out) p = {x(random), y(random)};
    return out;
}

std::int32_t value_of(std::int32_t i) { return 10000 + i * 7; }

// Whether the first frame drew the first text's digits where they belong.
bool first_text_drawn(qzv::host::Host& host, Place at) {
    const auto& services = *static_cast<qzv::GraphicsServices*>(host.api().graphics_services);
    const qzv::Bitmap& screen = *services.screen;
    for (std::int32_t y = at.y; y < at.y + 8; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::byte*>(screen.pixels) +
                                                                 std::ptrdiff_t{y} * screen.pitch);
        for (std::int32_t x = at.x; x < at.x + 30; ++x) {
            if (row[x] == 0xffffffu) return true;
        }
    }
    return false;
}

std::unique_ptr<qzv::host::Host> text_host() {
    auto host = qzv::bench::graphics_host(width, height, 32, {"QZV_mod_text2Dlgy"});
    host->call("set_fps", 0, 0);
    return host;
}

// A host whose first frame has drawn every text, each following an int of its own, which keeps its value.
std::unique_ptr<qzv::host::Host> host_of_texts() {
    std::unique_ptr<qzv::host::Host> host = text_host();
    const std::uint32_t values = host->allocate(sizeof(std::int32_t) * texts);
    auto* value = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(values));
    const std::vector<Place> at = places();
    for (std::int32_t i = 0; i < texts; ++i) {
        value[i] = value_of(i);
        const qzv::host::Pointer variable{"IP", values + static_cast<std::uint32_t>(i) * 4};
        host->call("write", system_font, at[i].x, at[i].y, top_left, variable);
    }
    host->frame();
    return host;
}

// A host whose first frame has drawn the graphic that write_in_map makes of each text, one process each.
std::unique_ptr<qzv::host::Host> host_of_sprites() {
    std::unique_ptr<qzv::host::Host> host = text_host();
    const std::vector<Place> at = places();
    for (std::int32_t i = 0; i < texts; ++i) {
        const qzv::host::HostString text = host->string(std::to_string(value_of(i)));
        const std::int32_t graph =
            host->call("write_in_map", system_font, static_cast<std::int32_t>(text.address), top_left);
        auto& locals = *reinterpret_cast<qzv::GraphicsLocals*>(static_cast<std::uintptr_t>(host->spawn(1)));
        locals.render.asset.source.graph = graph;
        locals.render.transform.set.anchor = top_left;
        locals.render.transform.position = {at[i].x, at[i].y, texts_z};
    }
    host->frame();
    return host;
}

const qzv::Bitmap& screen_of(qzv::host::Host& host) {
    return *static_cast<qzv::GraphicsServices*>(host.api().graphics_services)->screen;
}

// A screen's colours, row after row.
std::vector<std::uint32_t> colours_of(const qzv::Bitmap& screen) {
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::byte*>(screen.pixels) +
                                                                 std::ptrdiff_t{y} * screen.pitch);
        for (std::int32_t x = 0; x < width; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

void frame_of_texts(benchmark::State& state) {
    const std::unique_ptr<qzv::host::Host> host = host_of_texts();
    if (!first_text_drawn(*host, places()[0])) state.SkipWithError("the texts were not drawn");
    for (auto _ : state) host->frame();
    state.SetItemsProcessed(state.iterations() * texts);
}

// The same bitmaps drawn by the same renderer, so that the ratio is what the texts' own work costs. Once, outside
// the timed loop, its first frame's screen is compared with that of the texts: the digits are of one colour over
// their key, so the order in which overlapping ones are drawn changes nothing.
void frame_of_sprites(benchmark::State& state) {
    // The texts' screen, made at the first call before this side's host, since one host runs at a time.
    static const std::vector<std::uint32_t> with_texts = colours_of(screen_of(*host_of_texts()));
    const std::unique_ptr<qzv::host::Host> host = host_of_sprites();
    if (!first_text_drawn(*host, places()[0])) state.SkipWithError("the graphics were not drawn");
    const bool same = qzv::bench::check_once(state, "text_static", [&]() -> std::string {
        if (colours_of(screen_of(*host)) == with_texts) return {};
        return "text_static: the texts and the sprites drew different pixels";
    });
    if (!same) return;
    for (auto _ : state) host->frame();
    state.SetItemsProcessed(state.iterations() * texts);
}

const bool registered = [] {
    qzv::bench::pair("text_static", "sprites", frame_of_texts, frame_of_sprites);
    return true;
}();

}  // namespace
