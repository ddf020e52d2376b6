// MIDI songs through FluidSynth with the system's default sound font. Each of the 16 MIDI channels is rendered into
// a stereo pair of its own, so that every channel's volume is ours to set after the song's own controllers.
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "decoder.h"
#include "midi_file.h"

namespace qzv::audio {
namespace {

constexpr int midi_rate = 44100;
constexpr std::size_t midi_channels = 16;
constexpr int midi_frame_bytes = 4;  // 16-bit stereo
// Voices that may sound at once: enough for a game's music, and each costs the synthesiser its buffers.
constexpr int polyphony = 64;
// The synthesiser's voices and channel buffers at that polyphony, as measured; the sound font comes on top.
constexpr std::uint64_t synthesiser_bytes = std::uint64_t{3584} * 1024;
constexpr std::size_t render_frames = 256;  // the synthesiser's slice; its event timing is finer than this anyway
const char* const fallback_sound_font = "/usr/share/sounds/sf2/default-GM.sf2";

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// FluidSynth reports through a process-wide log; its errors reach us as results instead.
void quiet_fluidsynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

std::string sound_font_path(fluid_settings_t* settings) {
    char* path = nullptr;
    if (fluid_settings_getstr_default(settings, "synth.default-soundfont", &path) == FLUID_OK && path != nullptr) {
        return path;
    }
    return fallback_sound_font;
}

class MidiDecoder final : public Decoder {
public:
    MidiDecoder(std::vector<std::uint8_t> file, MidiTiming timing)
        : file_(std::move(file)), timing_(std::move(timing)) {
        frames_ = std::llround(timing_.seconds_at(timing_.last_tick) * midi_rate);
        volumes_.fill(1.0f);
    }
    ~MidiDecoder() override {
        if (player_ != nullptr) delete_fluid_player(player_);
        if (synth_ != nullptr) delete_fluid_synth(synth_);
        if (settings_ != nullptr) delete_fluid_settings(settings_);
    }
    MidiDecoder(const MidiDecoder&) = delete;
    MidiDecoder& operator=(const MidiDecoder&) = delete;

    // False when the synthesiser or the sound font cannot be had.
    bool start() {
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", midi_rate);
        fluid_settings_setint(settings_, "synth.audio-channels", static_cast<int>(midi_channels));
        fluid_settings_setint(settings_, "synth.audio-groups", static_cast<int>(midi_channels));
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.polyphony", polyphony);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) return false;
        const std::string font = sound_font_path(settings_);
        if (fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) return false;
        font_bytes_ = sound_font_bytes(font);
        return restart(0);
    }

    int channels() const override { return 2; }
    int rate() const override { return midi_rate; }
    int bytes_per_frame() const override { return midi_frame_bytes; }
    std::int64_t frames() const override { return frames_; }
    std::uint64_t memory() const override { return file_.size() + font_bytes_ + synthesiser_bytes + sizeof(*this); }

    int read(float* out, int frames) override {
        const int wanted = static_cast<int>(std::clamp<std::int64_t>(frames_ - position_, 0, frames));
        for (int done = 0; done < wanted;) {
            const int n = std::min(static_cast<int>(render_frames), wanted - done);
            render(out + std::ptrdiff_t{2} * done, n);
            done += n;
        }
        position_ += wanted;
        return wanted;
    }

    bool seek(std::int64_t frame) override {
        frame = std::clamp<std::int64_t>(frame, 0, frames_);
        return restart(frame);
    }

    Place place() const override { return {.frame = position_}; }

    int music_channels() const override { return static_cast<int>(midi_channels); }
    float music_channel_volume(int channel) const override { return volumes_[static_cast<std::size_t>(channel)]; }
    void set_music_channel_volume(int channel, float volume) override {
        volumes_[static_cast<std::size_t>(channel)] = volume;
    }

private:
    static std::uint64_t sound_font_bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        return file ? static_cast<std::uint64_t>(file.tellg()) : 0;
    }

    // A new player from the song's start, moved on to `frame`: notes that sound before the frame are not heard.
    bool restart(std::int64_t frame) {
        if (player_ != nullptr) delete_fluid_player(player_);
        fluid_synth_system_reset(synth_);
        player_ = new_fluid_player(synth_);
        if (player_ == nullptr || fluid_player_add_mem(player_, file_.data(), file_.size()) != FLUID_OK ||
            fluid_player_play(player_) != FLUID_OK) {
            return false;
        }
        if (frame > 0) {
            const double seconds = static_cast<double>(frame) / midi_rate;
            const auto tick = std::clamp<std::int64_t>(timing_.tick_at(seconds), 0, timing_.last_tick);
            fluid_player_seek(player_, static_cast<int>(std::min<std::int64_t>(tick, INT32_MAX)));
        }
        position_ = frame;
        return true;
    }

    // n frames of every channel's pair, weighted by its volume, into `out`.
    void render(float* out, int n) {
        const auto frames = static_cast<std::size_t>(n);
        std::array<float*, 2 * midi_channels> outputs{};
        for (std::size_t c = 0; c < midi_channels; ++c) {
            std::fill_n(pairs_[c].begin(), 2 * frames, 0.0f);
            outputs[2 * c] = pairs_[c].data();
            outputs[2 * c + 1] = pairs_[c].data() + render_frames;
        }
        fluid_synth_process(synth_, n, 0, nullptr, static_cast<int>(outputs.size()), outputs.data());
        for (std::size_t f = 0; f < frames; ++f) {
            float left = 0, right = 0;
            for (std::size_t c = 0; c < midi_channels; ++c) {
                left += pairs_[c][f] * volumes_[c];
                right += pairs_[c][render_frames + f] * volumes_[c];
            }
            out[2 * f] = left;
            out[2 * f + 1] = right;
        }
    }

    std::vector<std::uint8_t> file_;
    MidiTiming timing_;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    std::uint64_t font_bytes_ = 0;
    std::array<float, midi_channels> volumes_{};
    std::array<std::array<float, 2 * render_frames>, midi_channels> pairs_{};
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

}  // namespace

bool midi_readable(const std::string& path) { return read_midi_timing(read_file(path)).has_value(); }

Decoded open_midi(const std::string& path) {
    quiet_fluidsynth();
    std::vector<std::uint8_t> file = read_file(path);
    std::optional<MidiTiming> timing = read_midi_timing(file);
    if (!timing) return {nullptr, Status::broken};
    auto decoder = std::make_unique<MidiDecoder>(std::move(file), std::move(*timing));
    if (!decoder->start()) return {nullptr, Status::failed};
    return {std::move(decoder), Status::ok};
}

}  // namespace qzv::audio
