// A collision(type) walk over 1,000 processes whose graphics touch nothing, as a game program would make one call
// a frame for each of its processes, against a bare loop that tests as many boxes against one box.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics_host.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 640;
constexpr std::int32_t height = 480;
constexpr std::int32_t side = 16;
constexpr std::int32_t sprite_code = 1000;
constexpr std::int32_t candidates = 1000;
constexpr std::int32_t columns = 40;  // of the grid the candidates stand on, 16 pixels apart
constexpr std::int32_t subject_type = 1;
constexpr std::int32_t candidate_type = 2;

struct Box {
    std::int32_t x0, x1, y0, y1;
};

// Where candidate i stands: on a grid whose squares touch nothing, the subject's least of all.
Box place(std::int32_t i) {
    const std::int32_t x = (i % columns) * side * 2, y = (i / columns) * side * 2 + 3 * side;
    return {x, x + side - 1, y, y + side - 1};
}
constexpr Box subject_box{0, side - 1, 0, side - 1};

void collision_ours(benchmark::State& state) {
    const std::unique_ptr<qzv::host::Host> graphics = qzv::bench::graphics_host(width, height, 32);
    qzv::host::Host& host = *graphics;
    auto& services = *static_cast<qzv::GraphicsServices*>(host.api().graphics_services);
    qzv::Bitmap* sprite = services.bitmap_new(qzv::bitmap_type, side, side, 32, 1);
    services.bitmap_clear(sprite, 0xFF204060, 0);
    services.primary_map_store(0, sprite_code, sprite);
    const auto spawn = [&](std::int32_t type, const Box& b) {
        const qzv::ProcessId p = host.spawn(type);
        auto& locals = *reinterpret_cast<qzv::GraphicsLocals*>(static_cast<std::uintptr_t>(p));
        locals.render.asset.source.graph = sprite_code;
        locals.render.transform.set.anchor = 0;  // the top-left corner at the position
        locals.render.transform.position = {b.x0, b.y0, 0};
        return &locals;
    };
    qzv::GraphicsLocals* subject = spawn(subject_type, subject_box);
    for (std::int32_t i = 0; i < candidates; ++i) spawn(candidate_type, place(i));
    host.set_current_process(subject->host.id);
    const auto collision = host.resolve("collision", candidate_type);
    std::int64_t hits = 0;
    for (auto _ : state) {
        subject->host.scan_cursor = 0;  // as the host clears it every frame
        hits += collision(candidate_type);
    }
    if (hits != 0) state.SkipWithError("a candidate touched the subject");
    state.SetItemsProcessed(state.iterations() * candidates);
}

// The least that a walk can do: a loop over the same boxes in an array, tested in line, with no process to find.
void box_loop(benchmark::State& state) {
    std::vector<Box> boxes(candidates);
    for (std::int32_t i = 0; i < candidates; ++i) boxes[static_cast<std::size_t>(i)] = place(i);
    std::int64_t hits = 0;
    for (auto _ : state) {
        const Box s = subject_box;
        for (const Box& b : boxes) {
            if (b.x0 <= s.x1 && s.x0 <= b.x1 && b.y0 <= s.y1 && s.y0 <= b.y1) ++hits;
        }
        benchmark::DoNotOptimize(hits);
        benchmark::ClobberMemory();
    }
    if (hits != 0) state.SkipWithError("a box touched the subject's");
    state.SetItemsProcessed(state.iterations() * candidates);
}

const bool registered = [] {
    qzv::bench::pair("collision_miss", "box-loop", collision_ours, box_loop);
    return true;
}();

}  // namespace
