#include "channels.h"

#include <algorithm>

#include "platform/clock/clock.h"
#include "state.h"

namespace qzv::sound_legacy {
namespace {

constexpr double ns_per_ms = 1e6;
constexpr float pan_centre = 256;

// Moves the voice's volume one step towards the fade's end: the channel's volume for a fade in (never past full),
// silence for a fade out. The clock moves on in every frame, so a paused channel takes up its fade where it
// left it. A fade out from a volume of 0 has no step to take, and ends at once in silence.
void fade_step(audio::Engine& engine, Channel& c, bool playing, bool paused) {
    const double now = clock_ms();
    const double elapsed = now - c.fade_read_ms;
    c.fade_read_ms = now;
    const auto step = static_cast<float>(c.volume * elapsed / c.fade_ms / full_volume);
    if (!playing || paused) return;
    c.fade_active = true;
    const float volume = engine.volume(c.voice).value_or(0.0f);
    const std::int32_t current = truncated(volume * full_volume);
    bool ended = false;
    if (c.fade == Fade::in) {
        ended = current >= std::min(c.volume, full_volume);
        if (!ended) engine.set_volume(c.voice, volume + step);
    } else {
        ended = current <= 0 || c.volume <= 0;
        engine.set_volume(c.voice, ended ? 0.0f : volume - step);
    }
    if (ended) {
        c.fade = Fade::none;
        c.fade_active = false;
    }
}

// A CD channel also follows the track that its play has reached; a position that cannot be read, or that names
// no track of the disc, leaves the track as it was.
void follow_track(State& s, const Channel& c) {
    if (!Discs::holds(c.id)) return;
    Drive& drive = s.discs[c.id];
    const std::optional<std::int64_t> entry = s.engine->position(c.voice, audio::Unit::track);
    if (!entry || *entry < 0 || *entry >= drive.tracks) return;
    const std::int64_t track = drive.first_track + *entry;
    if (track <= drive.tracks) drive.track_playing = static_cast<std::int32_t>(track);
}

}  // namespace

float layer_pan(std::int32_t pan) { return (static_cast<float>(pan) - pan_centre) / pan_centre; }

double clock_ms() { return static_cast<double>(clocks::steady_ns()) / ns_per_ms; }

std::int32_t free_channel(const State& s, const Bank& bank, std::int32_t first) {
    for (std::int32_t ch = std::max(first, 0); ch < s.count(bank); ++ch) {
        if (!bank.channels[static_cast<std::size_t>(ch)].voice) return ch;
    }
    return -1;
}

void count_start(State& s, Bank& bank, std::int32_t ch) {
    ++bank.playing;
    s.globals.channel[bank.base + ch] = 1;
}

void release(State& s, Bank& bank, std::int32_t ch) {
    Channel& c = bank[ch];
    --bank.playing;
    if (bank.kind == Kind::song) {
        if (Clip* song = s.songs.used(c.id); song != nullptr && song->channel == ch) song->playing = false;
    } else if (bank.kind == Kind::cd && Discs::holds(c.id)) {
        s.discs.release(s.discs[c.id]);
    }
    c.id = -1;
    c.sound = nullptr;
    c.voice = {};
    c.playing = false;
    c.paused = false;
    c.fade = Fade::none;
}

void stop_and_release(State& s, Bank& bank, std::int32_t ch) {
    Channel& c = bank[ch];
    if (!c.voice) return;
    s.engine->stop(c.voice);
    release(s, bank, ch);
}

void start_fade(Channel& c, Fade fade, double ms) {
    c.fade = fade;
    c.fade_ms = ms;
    c.fade_read_ms = clock_ms();
}

Lengths playing_lengths(State& s, const Bank& bank, const Channel& c) {
    if (bank.kind == Kind::cd) {
        if (!Discs::holds(c.id)) return {};
        const std::int32_t ms = s.discs[c.id].playing_track_ms();
        return {.seconds = ms / ms_per_second, .ms = ms};
    }
    const Clip* clip = (bank.kind == Kind::sound ? s.sounds : s.songs).used(c.id);
    if (clip == nullptr) return {};
    return {.seconds = clip->length_s, .ms = clip->length_ms, .bytes = clip->size};
}

void channels_update(State& s, Bank& bank) {
    audio::Engine& engine = *s.engine;
    for (std::int32_t ch = 0; ch < s.count(bank); ++ch) {
        Channel& c = bank[ch];
        c.fade_active = false;
        if (!c.voice) continue;
        // A paused voice still plays, as far as the layer is concerned; one that ended is gone.
        const bool playing = engine.playing(c.voice);
        const bool paused = engine.paused(c.voice).value_or(false);
        if (c.fade != Fade::none) fade_step(engine, c, playing, paused);
        if (bank.kind == Kind::cd) follow_track(s, c);
        if (!playing) release(s, bank, ch);
    }
}

}  // namespace qzv::sound_legacy
