// A sound font cut down to the presets of the programs that a song names. A synthesiser keeps the generators of
// every zone of a font that it loads, some 2 KiB a zone and 4.9 MiB for the system's General MIDI font, whatever
// the song plays; a song that names three programs needs a few dozen zones.
//
// The cut font is the file's own bytes up to its preset data, sample chunk and all, then preset data of our own
// whose sample headers still point into that sample chunk: only the preset data is ever held in memory, and the
// samples are read from the file as the synthesiser loads them.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qzv::audio {

class SoundFontCut {
public:
    using Programs = std::bitset<128>;
    static constexpr int drum_bank = 128;

    // Nothing when the file is not a sound font whose chunks this cut can follow; the font is then loaded whole.
    static std::optional<SoundFontCut> make(const std::string& path, const Programs& programs);

    const std::string& path() const { return path_; }
    std::uint64_t size() const { return preset_data_ + presets_.size(); }
    // `out.size()` bytes of the cut font from `at`, through `file`, the whole font opened for reading.
    bool read(std::FILE* file, std::uint64_t at, std::span<std::uint8_t> out) const;

    // What a synthesiser holds of the cut font: its zones, generators and modulators and its sample headers.
    int zones() const { return zones_; }
    int generators() const { return generators_; }
    int modulators() const { return modulators_; }
    int samples() const { return static_cast<int>(sample_bytes_.size()); }
    // The bytes of the samples that the preset of this bank and program plays, counted once however many of the
    // listed presets share them.
    struct Preset {
        int bank = 0;
        int program = 0;
    };
    std::uint64_t sample_bytes(std::span<const Preset> presets) const;

private:
    std::string path_;
    std::uint64_t preset_data_ = 0;   // where the file's preset data begins, and ours
    std::vector<std::uint8_t> head_;  // the file's RIFF header with the cut font's size
    std::vector<std::uint8_t> presets_;
    int zones_ = 0;
    int generators_ = 0;
    int modulators_ = 0;
    struct KeptPreset {
        Preset preset;
        std::vector<int> samples;  // indices of the cut font's sample headers
    };
    std::vector<KeptPreset> kept_;
    std::vector<std::uint64_t> sample_bytes_;  // each kept sample's, as the synthesiser holds it

    friend class SoundFontReader;
};

}  // namespace qzv::audio
