// MIDI songs through FluidSynth with the system's default sound font, cut down to the programs that the song names.
// The synthesiser renders one stereo pair; each MIDI channel's volume is an attenuation that the synthesiser adds
// for that channel, on top of the song's own controllers and on the notes already sounding.
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "decoder.h"
#include "midi_file.h"
#include "sound_font_loader.h"

namespace qzv::audio {
namespace {

constexpr int midi_rate = 44100;
constexpr int midi_frame_bytes = 4;  // 16-bit stereo
constexpr int percussion_channel = 9;
// Voices that may sound at once: enough for a game's music, and each costs the synthesiser some 10 KiB.
constexpr int polyphony = 64;
// What the synthesiser holds, as measured: its voices, buffers and effects at that polyphony; each zone of the
// font with its generators and modulators, and each sample header; each event of the song in the player.
constexpr std::uint64_t synthesiser_bytes = std::uint64_t{1414} * 1024;
constexpr std::uint64_t zone_bytes = 2096;
constexpr std::uint64_t generator_bytes = 16;
constexpr std::uint64_t modulator_bytes = 48;
constexpr std::uint64_t sample_header_bytes = 200;
constexpr std::uint64_t event_bytes = 52;
// The synthesiser holds a voice's attenuation within 144 dB.
constexpr float most_attenuation = 1440;
constexpr float centibels_a_decade = 200;  // of amplitude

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

// The attenuation, in centibels, that plays a channel at `volume` (0 to 1) of its level. A note that starts while
// its channel is at 0 is one that the synthesiser cannot hear and lets go, so it stays silent when the volume rises
// before it ends; a note that was sounding comes back.
float attenuation_of(float volume) {
    if (!(volume > 0.0f)) return most_attenuation;
    return std::min(most_attenuation, -centibels_a_decade * std::log10(volume));
}

class MidiDecoder final : public Decoder {
public:
    MidiDecoder(std::vector<std::uint8_t> file, MidiFile midi)
        : file_(std::move(file)), timing_(std::move(midi.timing)), notes_(midi.notes) {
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
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.polyphony", polyphony);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "player.reset-synth", 0);  // restart resets it, and then sets it up
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) return false;
        add_cut_loader(synth_, settings_);
        const std::string font = system_sound_font();
        if (std::optional<SoundFontCut> cut = SoundFontCut::make(font, notes_.named)) {
            cut_ = std::make_unique<LentCut>(std::make_shared<const SoundFontCut>(std::move(*cut)));
        }
        if (fluid_synth_sfload(synth_, cut_ != nullptr ? cut_->name().c_str() : font.c_str(), 1) == FLUID_FAILED) {
            return false;
        }
        font_bytes_ = cut_ != nullptr ? cut_memory(cut_->cut()) : whole_font_memory(font);
        return restart(0);
    }

    int channels() const override { return 2; }
    int rate() const override { return midi_rate; }
    int bytes_per_frame() const override { return midi_frame_bytes; }
    std::int64_t frames() const override { return frames_; }
    // The file, ours and the player's copy of it, its events, the synthesiser and the font.
    std::uint64_t memory() const override {
        return 2 * file_.size() + static_cast<std::uint64_t>(notes_.events) * event_bytes + synthesiser_bytes +
               font_bytes_ + sizeof(*this);
    }

    int read(float* out, int frames) override {
        const int wanted = static_cast<int>(std::clamp<std::int64_t>(frames_ - position_, 0, frames));
        if (wanted > 0) fluid_synth_write_float(synth_, wanted, out, 0, 2, out, 1, 2);
        position_ += wanted;
        return wanted;
    }

    bool seek(std::int64_t frame) override {
        frame = std::clamp<std::int64_t>(frame, 0, frames_);
        return restart(frame);
    }

    Place place() const override { return {.frame = position_}; }

    int music_channels() const override { return midi_channel_count; }
    float music_channel_volume(int channel) const override { return volumes_[static_cast<std::size_t>(channel)]; }
    void set_music_channel_volume(int channel, float volume) override {
        volumes_[static_cast<std::size_t>(channel)] = volume;
        apply_volume(channel);
    }

private:
    static std::uint64_t whole_font_memory(const std::string& path) {
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        return file ? static_cast<std::uint64_t>(file.tellg()) : 0;
    }

    // The cut's presets and sample headers, and the samples of the programs that the song's notes play: each
    // channel's from the melodic bank, the percussion channel's from the drum bank.
    std::uint64_t cut_memory(const SoundFontCut& cut) const {
        std::vector<SoundFontCut::Preset> played;
        for (int c = 0; c < midi_channel_count; ++c) {
            for (int p = 0; p < midi_program_count; ++p) {
                if (!notes_.played[static_cast<std::size_t>(c)][static_cast<std::size_t>(p)]) continue;
                played.push_back({.bank = c == percussion_channel ? SoundFontCut::drum_bank : 0, .program = p});
            }
        }
        return static_cast<std::uint64_t>(cut.zones()) * zone_bytes +
               static_cast<std::uint64_t>(cut.generators()) * generator_bytes +
               static_cast<std::uint64_t>(cut.modulators()) * modulator_bytes +
               static_cast<std::uint64_t>(cut.samples()) * sample_header_bytes + cut.sample_bytes(played);
    }

    // A new player from the song's start, moved on to `frame`: notes that sound before the frame are not heard.
    bool restart(std::int64_t frame) {
        if (player_ != nullptr) delete_fluid_player(player_);
        fluid_synth_system_reset(synth_);
        // A channel that plays no note lets its preset go, and with it the preset's samples.
        for (int c = 0; c < midi_channel_count; ++c) {
            if (notes_.played[static_cast<std::size_t>(c)].none()) fluid_synth_unset_program(synth_, c);
        }
        song_attenuation_.fill(0.0f);
        for (int c = 0; c < midi_channel_count; ++c) apply_volume(c);
        player_ = new_fluid_player(synth_);
        if (player_ == nullptr || fluid_player_set_playback_callback(player_, forward, this) != FLUID_OK ||
            fluid_player_add_mem(player_, file_.data(), file_.size()) != FLUID_OK ||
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

    // The player's events reach the synthesiser through here. A controller or a system message may set or clear
    // a channel's attenuation (a parameter number, a reset of the controllers, a system reset): ours then stands
    // on top of what the song left.
    static int forward(void* data, fluid_midi_event_t* event) {
        auto* self = static_cast<MidiDecoder*>(data);
        const int result = fluid_synth_handle_midi_event(self->synth_, event);
        const int type = fluid_midi_event_get_type(event);
        if (type == control_change) {
            self->follow_song(fluid_midi_event_get_channel(event));
        } else if (type >= system_message) {
            for (int c = 0; c < midi_channel_count; ++c) self->follow_song(c);
        }
        return result;
    }

    void follow_song(int channel) {
        const auto c = static_cast<std::size_t>(channel);
        if (c >= applied_.size()) return;
        const float now = fluid_synth_get_gen(synth_, channel, GEN_ATTENUATION);
        if (now == applied_[c]) return;
        song_attenuation_[c] = now;
        apply_volume(channel);
    }

    void apply_volume(int channel) {
        const auto c = static_cast<std::size_t>(channel);
        applied_[c] = song_attenuation_[c] + attenuation_of(volumes_[c]);
        fluid_synth_set_gen(synth_, channel, GEN_ATTENUATION, applied_[c]);
    }

    static constexpr int control_change = 0xB0;
    static constexpr int system_message = 0xF0;

    std::vector<std::uint8_t> file_;
    MidiTiming timing_;
    MidiNotes notes_;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    std::uint64_t font_bytes_ = 0;
    std::array<float, midi_channel_count> volumes_{};
    std::array<float, midi_channel_count> song_attenuation_{};  // what the song set itself
    std::array<float, midi_channel_count> applied_{};
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::unique_ptr<LentCut> cut_;  // after the synthesiser goes, which reads it until then
};

}  // namespace

bool midi_readable(const std::string& path) { return read_midi_file(read_file(path)).has_value(); }

Decoded open_midi(const std::string& path) {
    quiet_fluidsynth();
    std::vector<std::uint8_t> file = read_file(path);
    std::optional<MidiFile> midi = read_midi_file(file);
    if (!midi) return {nullptr, Status::broken};
    auto decoder = std::make_unique<MidiDecoder>(std::move(file), std::move(*midi));
    if (!decoder->start()) return {nullptr, Status::failed};
    return {std::move(decoder), Status::ok};
}

}  // namespace qzv::audio
