/*
 * Turns short lists of notes into sounds the host can play. Each list becomes 16-bit samples in
 * memory, then a WAV file in the given folder, and the value sound_load returns for it goes into
 * Tones.
 */
#include "tones.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace showcase {
namespace {

constexpr int rate = 22050;
constexpr double loudness = 0.45;
constexpr double attack_seconds = 0.005;

struct Note {
    double hertz;  // at the start; it glides to `to` when that is set
    double seconds;
    double to = 0;
};

// Notes one after the other, each a sine with its first two overtones under a quick attack and an exponential fall.
std::vector<std::int16_t> synthesise(std::initializer_list<Note> notes) {
    std::vector<std::int16_t> samples;
    for (const Note& n : notes) {
        const auto count = static_cast<int>(n.seconds * rate);
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Gliding from 220 to 70, the pitch halfway is 145; i stays below count, so it ends
            // just short of 70.
            const double hertz = n.to == 0 ? n.hertz : n.hertz + (n.to - n.hertz) * i / count;
            // Adding up the phase sample by sample keeps the wave continuous while the pitch
            // moves.
            phase += 2 * std::numbers::pi * hertz / rate;
            // Rises over the first 5 ms and falls to about exp(-4), or 0.018, at the note's end,
            // so the next note starts from near silence.
            const double envelope = std::min(1.0, t / attack_seconds) * std::exp(-4.0 * t / n.seconds);
            const double wave = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
            // 1.4 is the sum of the three amplitudes, so no sample passes 32767 * 0.45, about
            // 14745, and the cast can't overflow.
            samples.push_back(static_cast<std::int16_t>(std::lround(32767 * loudness * envelope * wave / 1.4)));
        }
    }
    return samples;
}

void put32(std::ofstream& out, std::uint32_t v) {
    // WAV numbers are little-endian; shifting gives that order on any machine.
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

// A mono 16-bit PCM WAV file.
void write_wav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    constexpr std::uint16_t bytes_per_sample = 2;
    const auto data = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: WAVE takes 4, the format chunk 24 and the data
    // header 8, making 36.
    put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * bytes_per_sample);
    put16(out, bytes_per_sample);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data);
    for (const std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    if (!out) throw qzv::host::Error("cannot write " + path.string());
}

std::int32_t load(Host& host, const std::filesystem::path& folder, const char* name,
                  const std::vector<std::int16_t>& samples) {
    const std::filesystem::path path = folder / name;
    // The stream closes as write_wav returns, before sound_load is given the path.
    write_wav(path, samples);
    return must(host.call("sound_load", path.string()), "sound_load");
}

}  // namespace

Tones load_tones(Host& host, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Tones t;
    t.chime = load(host, folder, "chime.wav", synthesise({{880, 0.08}, {1320, 0.25}}));
    t.bump = load(host, folder, "bump.wav", synthesise({{220, 0.35, 70}}));
    t.fanfare = load(host, folder, "fanfare.wav", synthesise({{523, 0.12}, {659, 0.12}, {784, 0.12}, {1047, 0.5}}));
    return t;
}

}  // namespace showcase
