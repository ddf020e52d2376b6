// FluidSynth reads a cut sound font through file callbacks of ours. They are given nothing but the name that the
// synthesiser was asked to load, so a cut is lent under a name of its own for as long as a synthesiser may read
// it: with samples loaded as presets are chosen, that is as long as the synthesiser lives.
#pragma once

#include <fluidsynth.h>

#include <memory>
#include <string>

#include "sound_font.h"

namespace qzv::audio {

// The font that FluidSynth is built to take, or the General MIDI font's usual place.
std::string system_sound_font();

// Puts before the synthesiser's own loaders one that reads the lent cuts; names that are not lent go on to those.
// Called before the synthesiser loads a font.
void add_cut_loader(fluid_synth_t* synth, fluid_settings_t* settings);

class LentCut {
public:
    explicit LentCut(std::shared_ptr<const SoundFontCut> cut);
    ~LentCut();
    LentCut(const LentCut&) = delete;
    LentCut& operator=(const LentCut&) = delete;

    const std::string& name() const { return name_; }
    const SoundFontCut& cut() const { return *cut_; }

private:
    std::shared_ptr<const SoundFontCut> cut_;
    std::string name_;
};

}  // namespace qzv::audio
