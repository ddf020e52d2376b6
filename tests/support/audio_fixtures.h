// Small sound files that the audio tests make for themselves, and the measures that they take of what was rendered.
//
// Tones are sines at a known frequency and level: WAV, Ogg and MP3 through libsndfile; raw 8-bit PCM, MPEG layer II,
// a MOD, an S3M, an XM, an IT, a MIDI file and a BIN/CUE disc image are written byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace qzv::test {

// A folder of its own for one test, emptied first.
std::filesystem::path audio_folder(const std::string& name);

struct Tone {
    double frequency = 441;
    double seconds = 1;
    double amplitude = 0.5;
    int rate = 44100;
    int channels = 1;
    std::string title;  // none when empty
};

enum class ToneFile : std::uint8_t { wav16, wav8, ogg, mp3 };
// False when libsndfile cannot write the kind.
bool write_tone(const std::filesystem::path& path, ToneFile kind, const Tone& tone);
// Unsigned 8-bit mono samples of a sine.
void write_raw_tone(const std::filesystem::path& path, const Tone& tone);
void write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
// The bytes behind an ID3v2 tag of `size` bytes of padding, as a tag with a picture takes room; its header says
// `said` bytes when that is not 0.
std::vector<std::uint8_t> with_id3_tag(std::span<const std::uint8_t> bytes, std::uint32_t size, std::uint32_t said = 0);
std::vector<std::uint8_t> noise(std::size_t size, std::uint32_t seed);
// An MP3 file whose Xing header says that it has `frames` MPEG frames, as a forged length would; nothing when it
// has no such header.
std::vector<std::uint8_t> with_mpeg_length(std::vector<std::uint8_t> mp3, std::uint32_t frames);

// A four-channel MOD: one sample, one cycle of a sine of `cycle` bytes, looped; every order plays pattern 0, whose
// row 0 starts the sample at `period` on channel 0 (heard on the left) and, when `right_period` is not 0, on
// channel 1 (heard on the right). Speed 6, 125 BPM: a pattern of 64 rows lasts 7.68 s.
struct ModSong {
    int period = 428;
    int right_period = 0;
    int cycle = 32;
    int orders = 2;
    int rows = 64;      // the rows after the first that keep the notes (the pattern ends with a break after them)
    int quiet_row = 0;  // when not 0, the row at which channel 0 turns its volume to 0
};
std::vector<std::uint8_t> mod_bytes(const ModSong& song);

// The XM of the same kind: one instrument of one looped 8-bit sample of a sine cycle, note `note` (1 = C-0) on
// channel 0 at row 0 of pattern 0 of every order, the other channels empty; linear frequencies, speed 6, 125 BPM,
// 64 rows.
struct XmSong {
    int note = 49;  // C-4
    int cycle = 32;
    int orders = 2;
    int relative_note = 0;
    int channels = 2;
};
std::vector<std::uint8_t> xm_bytes(const XmSong& song);

// An S3M or an IT of the same kind: one sample of a sine cycle of `cycle` bytes, looped, that the middle C plays at
// `rate` Hz; every order plays pattern 0, whose row 0 starts the middle C on channel 0 and whose row `half_row`,
// when not 0, turns it to half its volume. The pattern has `rows` rows (an S3M's patterns have 64, so it breaks
// after them, on its second channel; an IT's channels are those that its pattern uses, one). Speed 6, 125 BPM: a
// row lasts 0.12 s.
struct TrackerSong {
    int rate = 14112;  // a tone of 441 Hz over 32 bytes
    int cycle = 32;
    int orders = 2;
    int rows = 64;
    int half_row = 0;
};
std::vector<std::uint8_t> s3m_bytes(const TrackerSong& song);
std::vector<std::uint8_t> it_bytes(const TrackerSong& song);

// MPEG-1 layer II, mono at 48 kHz and 48 kbit/s: frames of 1152 samples, as many as `seconds` needs, whose one
// subband `subband` (0 .. 7) carries a tone at its middle, (2 subband + 1) x 375 Hz, of amplitude `amplitude`
// (below 1), and every other subband silence.
struct Mp2Tone {
    int subband = 0;
    double amplitude = 0.5;
    double seconds = 1.2;
};
std::vector<std::uint8_t> mp2_bytes(const Mp2Tone& tone);

// A MIDI file of type 0 at 480 ticks a quarter and 120 BPM: each note held for `seconds` from the start on channel c
// of the table (program `program`), and between those the events of `more`, each the bytes of one message at its
// time (before `seconds`, in order).
struct MidiNote {
    int channel = 0;
    int key = 69;  // A4, 440 Hz
};
struct MidiEvent {
    double at = 0;
    std::vector<std::uint8_t> bytes;
};
std::vector<std::uint8_t> midi_bytes(std::span<const MidiNote> notes, double seconds, int program = 73,
                                     std::span<const MidiEvent> more = {});

// A MIDI file of type 0 at 480 ticks a quarter with one note, A4 on channel 0, held for `note_ticks` from the start;
// the track ends `rest_ticks` after it. The tempo (microseconds a quarter) changes at `tempo_tick`, or never when it
// is 0: until then the song goes at the default of 120 BPM, 960 ticks a second.
struct TimedMidi {
    int note_ticks = 480;
    int rest_ticks = 0;
    int tempo = 0;
    int tempo_tick = 0;  // at most note_ticks
};
std::vector<std::uint8_t> midi_bytes(const TimedMidi& song);

// A disc image: a CUE sheet and its BIN of 16-bit stereo tracks, each a tone of its own of whole seconds.
struct DiscTrack {
    double frequency = 441;
    int seconds = 1;
    std::string title;  // the sheet names none when empty
};
std::filesystem::path write_disc(const std::filesystem::path& folder, std::span<const DiscTrack> tracks);

// Measures of interleaved samples.
std::vector<float> channel_of(std::span<const float> frames, int channels, int channel);
double rms(std::span<const float> samples);
// Rising zero crossings a second, which is the frequency of a clean tone.
double crossing_frequency(std::span<const float> samples, int rate);
// The magnitude of one frequency, as the amplitude of a sine of it would read.
double dft_amplitude(std::span<const float> samples, int rate, double frequency);
// The strongest frequency between `low` and `high`, by steps of `step` Hz.
double peak_frequency(std::span<const float> samples, int rate, double low, double high, double step);

}  // namespace qzv::test
