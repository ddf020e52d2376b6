// The system's sound font cut down to a song's programs: a synthesiser that loads the cut sounds as one that loads the
// whole font, sample for sample, and a font whose preset data the cut cannot follow is refused.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/audio/sound_font_loader.h"
#include "tests/support/audio_fixtures.h"

namespace qzv::audio {
namespace {

// Both the synthesiser setting and the number of frames in render use this rate; if they differed,
// a rendering would not last the time asked for.
constexpr int rate = 44100;

// Builds the set of program numbers from a list, so that the cases below can name them in place.
SoundFontCut::Programs programs(std::initializer_list<int> numbers) {
    SoundFontCut::Programs set;
    for (int n : numbers) set.set(static_cast<std::size_t>(n));
    return set;
}

// A synthesiser as the MIDI decoder sets it up, over the whole font or over a cut of it.
class Synth {
public:
    // With a null pointer the synthesiser loads the whole system font, otherwise a copy of the
    // cut. Everything else is set alike for both, which the exact comparison of their output
    // depends on.
    explicit Synth(const SoundFontCut* cut) {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);  // the cut loader's refusals of other names
        }
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", rate);
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        synth_ = new_fluid_synth(settings_);
        // The loader has to be in place before the font is asked for, since the cut is loaded by
        // the name it was lent under and not from a file.
        add_cut_loader(synth_, settings_);
        // Kept as a member so that the cut stays lent for the life of the synthesiser: with
        // dynamic loading, samples are fetched when a program is selected, not all at the start.
        if (cut != nullptr) lent_ = std::make_unique<LentCut>(std::make_shared<const SoundFontCut>(*cut));
        font_ = fluid_synth_sfload(synth_, lent_ != nullptr ? lent_->name().c_str() : system_sound_font().c_str(), 1);
    }
    // The synthesiser uses the settings, so it is deleted first. The lent cut is a member and goes
    // after this body has run, when nothing reads it any more.
    ~Synth() {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    // The class owns raw pointers; a copy would delete them twice.
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    fluid_synth_t* get() const { return synth_; }
    int font() const { return font_; }
    std::vector<float> render(double seconds) {
        const auto frames = static_cast<int>(seconds * rate);
        // Two floats a frame, left and right in turn: the left channel is written from index 0 and
        // the right from index 1, both in steps of 2. Half a second makes 22050 frames and 44100
        // floats.
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        fluid_synth_write_float(synth_, frames, out.data(), 0, 2, out.data(), 1, 2);
        return out;
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    std::unique_ptr<LentCut> lent_;
    int font_ = FLUID_FAILED;
};

// What a song tells a channel: a bank (-1 for none), a program (-1 for none), controllers and the keys it strikes.
struct Part {
    int channel = 0;
    int bank = -1;
    int program = -1;
    std::vector<int> keys;
    std::vector<std::pair<int, int>> controls;
};

// Starts all the notes at once and returns the first half second of sound.
std::vector<float> play(Synth& synth, std::span<const Part> parts) {
    constexpr int bank_select = 0;
    for (const Part& p : parts) {
        // A bank takes effect with the next program change, so it is sent first, and the notes
        // come last so that they start with the program and controllers set. A value of -1 sends
        // nothing and leaves the channel as it was.
        if (p.bank >= 0) fluid_synth_cc(synth.get(), p.channel, bank_select, p.bank);
        if (p.program >= 0) fluid_synth_program_change(synth.get(), p.channel, p.program);
        for (const auto& [control, value] : p.controls) fluid_synth_cc(synth.get(), p.channel, control, value);
        for (int key : p.keys) fluid_synth_noteon(synth.get(), p.channel, key, 100);
    }
    return synth.render(0.5);
}

TEST(SoundFontCut, ASynthesiserSoundsTheCutAsTheWholeFont) {
    struct Case {
        const char* name;
        SoundFontCut::Programs named;
        std::vector<Part> parts;
    };
    // Program 0 is named in every case because a channel that is told no program plays it, as the
    // piano on channel 0 and the drums on channel 9 do here. In the bank case the cut must end up
    // at the same substitute preset as the whole font.
    const std::vector<Case> cases = {
        {"one program",
         programs({0, 73}),
         {{.channel = 0, .program = 73, .keys = {69}}, {.channel = 1, .program = 73, .keys = {76}}}},
        {"piano, strings and drums",
         programs({0, 48}),
         {{.channel = 0, .keys = {60}},
          {.channel = 1, .program = 48, .keys = {67}},
          {.channel = 9, .keys = {36, 38, 42}}}},
        {"a bank that lacks the program", programs({0, 24}), {{.channel = 0, .bank = 8, .program = 24, .keys = {64}}}},
        {"another drum kit", programs({0, 25}), {{.channel = 9, .program = 25, .keys = {38, 40}}}},
        {"controllers: the mod wheel, pan and effect sends",
         programs({0, 73}),
         {{.channel = 0, .program = 73, .keys = {69}, .controls = {{1, 127}, {10, 0}, {91, 127}, {93, 127}}}}},
    };
    for (const Case& c : cases) {
        const std::optional<SoundFontCut> cut = SoundFontCut::make(system_sound_font(), c.named);
        ASSERT_TRUE(cut.has_value()) << c.name;
        // A new pair for each case, so that no note or controller from one case sounds in the
        // next.
        Synth whole(nullptr), cut_synth(&*cut);
        ASSERT_NE(whole.font(), FLUID_FAILED) << c.name;
        ASSERT_NE(cut_synth.font(), FLUID_FAILED) << c.name;
        const std::vector<float> expected = play(whole, c.parts);
        // Two silent renderings would be equal as well, so the expected one must first be heard.
        EXPECT_GT(test::rms(expected), 0.001) << c.name;
        // Compared for exact equality, without a tolerance. EXPECT_TRUE is used on the result, so
        // a failure does not print the samples.
        EXPECT_TRUE(play(cut_synth, c.parts) == expected) << c.name;
    }
}

TEST(SoundFontCut, KeepsOnlyThePresetsOfTheNamedPrograms) {
    const std::string font = system_sound_font();
    // The complement of the empty set names every program, so this cut is the measure for the
    // small one.
    const std::optional<SoundFontCut> every = SoundFontCut::make(font, ~SoundFontCut::Programs{});
    const std::optional<SoundFontCut> flute = SoundFontCut::make(font, programs({73}));
    ASSERT_TRUE(every.has_value());
    ASSERT_TRUE(flute.has_value());
    EXPECT_LT(flute->zones() * 10, every->zones());
    EXPECT_LT(flute->samples() * 10, every->samples());
    EXPECT_LT(flute->size(), std::filesystem::file_size(font)) << "the sample chunk stays, the preset data shrinks";
    Synth whole(nullptr), cut(&*flute);
    // The whole font must have all four presets, otherwise their absence from the cut would prove
    // nothing. The kit in the drum bank goes too, because its program 0 is not named.
    for (const auto& [bank, program, kept] :
         {std::tuple{0, 73, true}, std::tuple{0, 0, false}, std::tuple{SoundFontCut::drum_bank, 0, false},
          std::tuple{0, 24, false}}) {
        EXPECT_EQ(fluid_synth_program_select(whole.get(), 0, whole.font(), bank, program), FLUID_OK);
        EXPECT_EQ(fluid_synth_program_select(cut.get(), 0, cut.font(), bank, program) == FLUID_OK, kept)
            << bank << ":" << program;
    }
    const SoundFontCut::Preset flute_preset[] = {{.bank = 0, .program = 73}};
    const SoundFontCut::Preset drums[] = {{.bank = SoundFontCut::drum_bank, .program = 0}};
    EXPECT_GT(flute->sample_bytes(flute_preset), 0u);
    // A preset that the cut lacks counts as zero bytes and is not an error.
    EXPECT_EQ(flute->sample_bytes(drums), 0u) << "not in the cut";
    EXPECT_GT(every->sample_bytes(drums), every->sample_bytes(flute_preset)) << "a kit has a sample a key";
}

// The offset of the first record of a list of the preset data, found by its tag.
std::size_t list_at(const std::vector<std::uint8_t>& font, const char (&tag)[5]) {
    // The tag array has room for the closing zero, but just its four letters are searched. The 8
    // skips the tag and the four-byte size after it. The tag must be in the font, or the result
    // lies past its end.
    const auto at = std::search(font.begin(), font.end(), tag, tag + 4);
    return static_cast<std::size_t>(at - font.begin()) + 8;
}

TEST(SoundFontCut, AFontWhosePresetDataCannotBeFollowedIsRefused) {
    const auto dir = test::audio_folder("sound-font");
    std::ifstream in(system_sound_font(), std::ios::binary);
    const std::vector<std::uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(font.size(), 0u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"noise", test::noise(4096, 7)});
    // The file ends right after the header of the list, so the header promises records that are
    // not there.
    cases.push_back({"cut short in its preset data",
                     {font.begin(), font.begin() + static_cast<std::ptrdiff_t>(list_at(font, "pgen"))}});
    auto past = font;
    const std::size_t instrument = list_at(past, "pgen");
    // A generator is a four-byte record, two bytes for its kind and two for its value, low byte
    // first. Kind 41 names an instrument, and the value 0xFFFF points far beyond the instrument
    // list.
    for (std::size_t g = instrument; g + 4 <= past.size(); g += 4) {
        if (past[g] == 41 && past[g + 1] == 0) {  // the first generator that names an instrument
            past[g + 2] = past[g + 3] = 0xFF;
            break;
        }
    }
    cases.push_back({"an instrument past the list", past});
    auto back = font;
    const std::size_t zones = list_at(back, "ibag");
    // A zone record is also four bytes long and begins with the index of its first generator, so
    // the second record starts at zones + 4.
    back[zones + 4] = back[zones + 5] = 0xFF;  // the second zone's first generator, past the list
    cases.push_back({"a zone past its generators", back});
    const auto every = ~SoundFontCut::Programs{};  // so that the damage is in a kept preset
    for (const Case& c : cases) {
        test::write_bytes(dir / "font.sf2", c.bytes);
        EXPECT_FALSE(SoundFontCut::make(dir / "font.sf2", every).has_value()) << c.name;
    }
    // The undamaged font, written by the same path, is accepted, so the refusals above come from
    // the damage and not from how the file was written.
    test::write_bytes(dir / "font.sf2", font);
    EXPECT_TRUE(SoundFontCut::make(dir / "font.sf2", every).has_value());
}

}  // namespace
}  // namespace qzv::audio
