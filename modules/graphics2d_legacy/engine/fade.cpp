// The fade state, its steps and the appliers of each depth, the engine's fades and the fade script functions.
#include "fade.h"

#include <algorithm>

#include "engine.h"
#include "fade_pass.h"
#include "palette.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t positions = 64;     // a fade's last position
constexpr std::int32_t engine_speed = 8;   // the engine's fades take 8 frames
constexpr std::int32_t palette_top = 252;  // the largest 6-bit palette component times 4
constexpr std::int32_t brightest = 200;
constexpr Levels as_drawn{100, 100, 100};
constexpr Levels black{0, 0, 0};

void set_running(bool on) {
    Engine& e = engine();
    e.fade.running = on ? 1 : 0;
    if (e.bindings.fading != nullptr) *e.bindings.fading = e.fade.running;
}

void start(const Levels& target, std::int32_t speed) {
    FadeState& f = engine().fade;
    f.start = f.levels;
    f.target = target;
    f.position = 0;
    f.speed = speed;
    set_running(true);
    f.active = 1;
}

// Every remaining step of the fade at once; a fade of speed 1 or more ends within 64.
void finish() {
    for (std::int32_t n = 0; n < positions && fade_running(); ++n) fade_step();
    if (fade_running()) set_running(false);
}

void present_once() {
    if (engine().video.present_callback != nullptr) engine().video.present_callback();
}

void fade_palette() {
    Engine& e = engine();
    PaletteState::Palettes* p = e.palette.palettes.get();
    if (p == nullptr) return;
    for (std::size_t i = 0; i < p->live.size(); ++i) {
        p->live[i] = static_cast<std::uint8_t>(level_of(p->current[i], e.fade.levels[i % 3], palette_top));
    }
    palette_activate(p->live);
}

std::uint8_t clamped_level(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, brightest)); }

}  // namespace

bool fade_running() {
    const Engine& e = engine();
    return e.bindings.fading != nullptr ? *e.bindings.fading != 0 : e.fade.running != 0;
}

// A speed beyond a whole fade acts as one, so that the position cannot overflow.
void fade_step() {
    FadeState& f = engine().fade;
    f.position += std::clamp(f.speed, -positions, positions);
    if (f.position <= 0 || f.position >= positions) {
        f.position = std::clamp(f.position, 0, positions);
        set_running(false);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        f.levels[k] =
            static_cast<std::uint8_t>((f.start[k] * (positions - f.position) + f.target[k] * f.position) >> 6);
    }
    fade_apply();
}

void fade_apply() {
    Bitmap* s = screen();
    const std::int32_t depth = s != nullptr ? s->depth : mode().depth;
    const Levels& levels = engine().fade.levels;
    if (depth == 8) {
        fade_palette();
    } else if (s != nullptr && s->pixels != nullptr && depth == 16) {
        fade_picture<std::uint16_t>(*s, levels);
    } else if (s != nullptr && s->pixels != nullptr && depth == 32) {
        fade_picture<std::uint32_t>(*s, levels);
    }
}

std::int32_t palette_apply_fade() {
    Engine& e = engine();
    if (mode().depth != 8) {
        e.palette.apply = 0;  // the palette that asked went with the 8-bit tables
    } else if (levels_unchanged()) {
        if (e.palette.palettes != nullptr) palette_activate(e.palette.palettes->current);
        e.palette.apply = 0;
    } else if (!fade_running()) {
        fade_apply();
        e.palette.apply = 0;
    }
    // While a fade runs, its next step shows the new palette.
    return 1;
}

void fade_in_start() {
    start(as_drawn, engine_speed);
    engine().fade.engine_fade = 1;
}

void fade_off_now() {
    start(black, engine_speed);
    engine().fade.engine_fade = 1;
    finish();
}

bool levels_unchanged() { return engine().fade.levels == as_drawn; }

std::int32_t screen_fade(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t speed) {
    FadeState& f = engine().fade;
    const Levels target{clamped_level(r), clamped_level(g), clamped_level(b)};
    if (f.engine_fade == 0 && f.target == target) return 0;
    start(target, std::max(speed, 1));
    f.engine_fade = 0;
    return 1;
}

std::int32_t screen_fade_in() {
    if (engine().fade.target == as_drawn) return 0;
    start(as_drawn, engine_speed);
    return 1;
}

std::int32_t screen_fade_out() {
    FadeState& f = engine().fade;
    if (f.engine_fade == 0 && f.target == black) {
        // A script's own fade to black that has not got there yet is finished and shown.
        if (f.levels == black) {
            set_running(false);
        } else {
            set_running(true);
            finish();
            present_once();
        }
        return 0;
    }
    start(black, engine_speed);
    f.engine_fade = 0;
    finish();
    present_once();
    return 1;
}

}  // namespace qzv::graphics2d
