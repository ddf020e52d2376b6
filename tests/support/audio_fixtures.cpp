/*
 * Makes the sound files that audio tests feed to decoders, and measures the samples that come
 * back. Tones go through libsndfile or straight to disk, while the tracker modules, MPEG layer II
 * frames, MIDI tracks and disc image are put together byte by byte from small helpers that append
 * or overwrite numbers in a given byte order. Lengths and pointers that are not known when their
 * place is reached are left as zeros and set once the data behind them exists. The measuring
 * functions at the end take float samples, reduced to one channel by channel_of where they are
 * interleaved, and give loudness or pitch to compare with the tone that went in.
 */
#include "audio_fixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

#include <unistd.h>

namespace qzv::test {
namespace {

constexpr double two_pi = 2 * std::numbers::pi;

// High byte first, over bytes that must already exist: 428 is 0x01AC and becomes 01 AC.
void put16be(std::vector<std::uint8_t>& out, std::size_t at, int v) {
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v);
}

// Low byte first, so 0x0104 in two bytes becomes 04 01. At most four bytes, since a shift by 32 is
// undefined for this type.
void append_le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Takes exactly size bytes whatever the text's length: a longer text is cut, a shorter one filled
// with zeros, and one that fits exactly has no terminator. The fixed layouts below rely on this to
// keep later fields in place.
void append_text(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// One signed cycle that peaks near 100 and starts at 0, so a looped sample joins its own start
// smoothly. Four bytes give 0, 100, 0, -100.
std::vector<std::int8_t> sine_cycle(int bytes) {
    std::vector<std::int8_t> cycle(static_cast<std::size_t>(bytes));
    for (int k = 0; k < bytes; ++k)
        cycle[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(std::lround(100 * std::sin(two_pi * k / bytes)));
    return cycle;
}

// MIDI's variable-length number: seven bits a byte, the highest group first, with the top bit set
// on each byte but the last. The groups come out lowest first, so they are collected and then
// written backwards: 480 becomes 83 60. Five bytes are enough for 32 bits.
void append_variable(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while ((v >>= 7) != 0) bytes[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(bytes[--n]);
}

// Overwrites in place where append_le would grow the vector; used to fill in lengths and pointers
// left as zeros earlier, so the range must already be there.
void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Pads to the next paragraph of 16 bytes, where an S3M's pointers point; the paragraph's number.
std::uint32_t next_paragraph(std::vector<std::uint8_t>& out) {
    constexpr std::size_t paragraph = 16;
    // A size already on a boundary is left alone: 32 bytes give paragraph 2, while 33 are padded
    // to 48 and give paragraph 3.
    out.resize((out.size() + paragraph - 1) / paragraph * paragraph, 0);
    return static_cast<std::uint32_t>(out.size() / paragraph);
}

// Bits written from the most significant down, as MPEG audio frames hold them.
class BitWriter {
public:
    // Keeps a reference, so the vector must outlive the writer. The bit count starts at 0 whatever
    // the vector holds, so the first bit opens a new byte. Nothing else may append while a byte is
    // partly filled, because put sets bits in the vector's last byte.
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t value, int bits) {
        // Fields may cross byte borders: twelve bits of 0xFFF and then four of 0b1101 give FF FD.
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0) out_.push_back(0);
            if (((value >> i) & 1) != 0) out_.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t used_ = 0;
};

// A type 0 file at 480 ticks a quarter around one track.
std::vector<std::uint8_t> midi_file(const std::vector<std::uint8_t>& track) {
    // After the chunk's length of 6 come format 0, one track and 0x01E0, which is 480.
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    // MIDI writes lengths high byte first: a track of 300 bytes gives 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(track.size() >> shift));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace

// The process id keeps test programs running at the same time apart. What an earlier call left
// under the same name is deleted, so a second call in one process also removes the files of the
// first.
std::filesystem::path audio_folder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("qzv-audio-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes the same sine to each channel. False means that the file could not be opened, a block was
// written short or closing failed.
bool write_tone(const std::filesystem::path& path, ToneFile kind, const Tone& tone) {
    SF_INFO info{};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    switch (kind) {
        case ToneFile::wav16:
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            break;
        case ToneFile::wav8:
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
            break;
        case ToneFile::ogg:
            info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            break;
        case ToneFile::mp3:
            info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
            break;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // Set before the first samples, because formats such as Ogg Vorbis carry their tags ahead of
    // the audio.
    if (!tone.title.empty()) sf_set_string(file, SF_STR_TITLE, tone.title.c_str());
    // In blocks: the Vorbis encoder takes no great write at once.
    constexpr std::size_t block = 4096;
    const auto frames = static_cast<std::size_t>(std::lround(tone.seconds * tone.rate));
    const auto channels = static_cast<std::size_t>(tone.channels);
    std::vector<float> samples(block * channels);
    bool whole = true;
    for (std::size_t at = 0; at < frames && whole; at += block) {
        // The last block may be short: 4410 frames go out as 4096 and then 314.
        const std::size_t n = std::min(block, frames - at);
        for (std::size_t f = 0; f < n; ++f) {
            // Time runs from the start of the file, not of the block, so the wave has no jump
            // where two blocks meet.
            const double t = static_cast<double>(at + f) / tone.rate;
            for (std::size_t c = 0; c < channels; ++c) {
                samples[f * channels + c] = static_cast<float>(tone.amplitude * std::sin(two_pi * tone.frequency * t));
            }
        }
        whole = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(n)) == static_cast<sf_count_t>(n);
    }
    // Closing comes first in the condition, so the file is closed even after a failed write.
    return sf_close(file) == 0 && whole;
}

// Unsigned 8-bit mono without a header, so a reader has to be told the rate. Silence is 128, and
// an amplitude of 1 spans 1 to 255; a greater one would wrap around. The tone's channels and title
// are not used.
void write_raw_tone(const std::filesystem::path& path, const Tone& tone) {
    const auto frames = static_cast<std::size_t>(std::lround(tone.seconds * tone.rate));
    std::vector<std::uint8_t> bytes(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        bytes[f] = static_cast<std::uint8_t>(
            128 +
            std::lround(127 * tone.amplitude * std::sin(two_pi * tone.frequency * static_cast<double>(f) / tone.rate)));
    }
    write_bytes(path, bytes);
}

void write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stream buffer iterators take the bytes as they are, where formatted reading would skip white
// space. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts an ID3v2.3 tag with size zero bytes of content in front of the audio. A said other than 0
// is written as the tag's length in place of the true one, which makes a tag that lies about where
// the audio starts.
std::vector<std::uint8_t> with_id3_tag(std::span<const std::uint8_t> bytes, std::uint32_t size, std::uint32_t said) {
    const std::uint32_t told = said != 0 ? said : size;
    std::vector<std::uint8_t> out = {'I', 'D', '3', 3, 0, 0};
    // The length is held in four bytes of seven bits each and leaves out the ten header bytes: 257
    // becomes 00 00 02 01.
    for (int shift = 21; shift >= 0; shift -= 7) out.push_back(static_cast<std::uint8_t>((told >> shift) & 0x7F));
    out.resize(out.size() + size, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform and a
// failing test can be repeated.
std::vector<std::uint8_t> noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Overwrites the frame count in the first Xing tag found, so that the file claims a length other
// than its own. The argument is a copy, so the caller's bytes stay as they were. Without a tag, or
// with fewer than twelve bytes from its start to the end, the result is empty.
std::vector<std::uint8_t> with_mpeg_length(std::vector<std::uint8_t> mp3, std::uint32_t frames) {
    constexpr std::size_t count_after_tag = 8;  // the tag, then its flags, then the count
    const std::array<std::uint8_t, 4> tag = {'X', 'i', 'n', 'g'};
    const auto at = std::search(mp3.begin(), mp3.end(), tag.begin(), tag.end());
    if (at == mp3.end() || mp3.end() - at < static_cast<std::ptrdiff_t>(count_after_tag + 4)) return {};
    for (std::size_t i = 0; i < 4; ++i)
        at[static_cast<std::ptrdiff_t>(count_after_tag + i)] = static_cast<std::uint8_t>(frames >> (24 - 8 * i));
    return mp3;
}

// A four-channel module with one pattern and one looped sample. The fixed header ends at 1084: 20
// bytes of title, 31 sample headers of 30 bytes, two bytes, 128 orders and the signature. The
// orders stay 0, so the song plays pattern 0 song.orders times.
std::vector<std::uint8_t> mod_bytes(const ModSong& song) {
    constexpr std::size_t sample_headers = 20, sample_header = 30, orders_at = 950, signature_at = 1080;
    constexpr std::size_t pattern_at = 1084, row_bytes = 16, pattern_bytes = 64 * row_bytes;
    std::vector<std::uint8_t> out(pattern_at + pattern_bytes, 0);
    const std::size_t first = sample_headers;
    // Counting in words needs an even cycle: 64 bytes are 32 words, while an odd one would lose
    // its last byte.
    put16be(out, first + 22, song.cycle / 2);  // length in words
    out[first + 25] = 64;                      // volume
    put16be(out, first + 26, 0);               // loop start
    put16be(out, first + 28, song.cycle / 2);  // loop length
    // The 30 unused samples get a loop of one word, the format's customary way to say that there
    // is no loop.
    for (std::size_t s = 1; s < 31; ++s) put16be(out, sample_headers + s * sample_header + 28, 1);
    out[orders_at] = static_cast<std::uint8_t>(song.orders);
    out[orders_at + 1] = 127;
    std::copy_n("M.K.", 4, out.begin() + signature_at);
    auto note = [&](int row, int channel, int period) {
        const std::size_t at =
            pattern_at + static_cast<std::size_t>(row) * row_bytes + static_cast<std::size_t>(channel) * 4;
        // The period shares its first byte with the sample number's high bits, so it must stay
        // below 4096. Period 428 gives 01 AC 10, with the fourth byte left 0.
        out[at] = static_cast<std::uint8_t>(period >> 8);
        out[at + 1] = static_cast<std::uint8_t>(period);
        out[at + 2] = 0x10;  // sample 1, no effect
    };
    note(0, 0, song.period);
    if (song.right_period != 0) note(0, 1, song.right_period);
    // Row 0 holds the note itself, so 0 can stand for no quiet row.
    if (song.quiet_row != 0) {
        const std::size_t at = pattern_at + static_cast<std::size_t>(song.quiet_row) * row_bytes;
        out[at + 2] = 0x0C;  // set volume, to 0
    }
    if (song.rows < 64) {
        // The break goes on the last row wanted, for 16 rows on row 15, and on channel 3, where it
        // cannot overwrite a note or the volume command. A full pattern of 64 rows ends by itself.
        const std::size_t at = pattern_at + static_cast<std::size_t>(song.rows - 1) * row_bytes + std::size_t{3} * 4;
        out[at + 2] = 0x0D;  // pattern break
    }
    for (std::int8_t s : sine_cycle(song.cycle)) out.push_back(static_cast<std::uint8_t>(s));
    return out;
}

std::vector<std::uint8_t> xm_bytes(const XmSong& song) {
    std::vector<std::uint8_t> out;
    append_text(out, "Extended Module: ", 17);
    append_text(out, "tone", 20);
    out.push_back(0x1A);
    append_text(out, "tests", 20);
    append_le(out, 0x0104, 2);
    // 276 is 4 bytes for this field, 16 for the eight two-byte fields after it and 256 for the
    // order table, which has that size however few orders are used.
    append_le(out, 276, 4);  // the header from this field on
    append_le(out, static_cast<std::uint32_t>(song.orders), 2);
    append_le(out, 0, 2);  // restart
    append_le(out, static_cast<std::uint32_t>(song.channels), 2);
    append_le(out, 1, 2);    // patterns
    append_le(out, 1, 2);    // instruments
    append_le(out, 1, 2);    // linear frequencies
    append_le(out, 6, 2);    // speed
    append_le(out, 125, 2);  // BPM
    append_text(out, "", 256);
    // Pattern 0: a note on channel 0 at row 0, every other cell empty.
    constexpr std::uint8_t empty = 0x80;
    // With the top bit set, the low bits tell which parts of the cell follow: 0x83 announces a
    // note and an instrument, and 0x80 nothing at all. An empty cell is thus one byte, and two
    // channels give 3 + 127 = 130 bytes.
    std::vector<std::uint8_t> cells = {0x83, static_cast<std::uint8_t>(song.note), 1};
    cells.resize(cells.size() + static_cast<std::size_t>(64 * song.channels - 1), empty);
    // The pattern header's own length: four bytes here, one for the packing type, two for the rows
    // and two for the packed size.
    append_le(out, 9, 4);
    out.push_back(0);
    append_le(out, 64, 2);
    append_le(out, static_cast<std::uint32_t>(cells.size()), 2);
    out.insert(out.end(), cells.begin(), cells.end());
    // Instrument 1: one sample for every note, no envelopes.
    constexpr std::size_t instrument_header = 263;
    const std::size_t instrument_at = out.size();
    append_le(out, instrument_header, 4);
    append_text(out, "sine", 22);
    out.push_back(0);
    append_le(out, 1, 2);
    // Size of the sample header written below: three four-byte fields, six single bytes and a name
    // of 22.
    append_le(out, 40, 4);
    // Fills the rest of the header with zeros, among them the table from notes to samples, so each
    // note plays sample 0.
    out.resize(instrument_at + instrument_header, 0);
    append_le(out, static_cast<std::uint32_t>(song.cycle), 4);  // length
    append_le(out, 0, 4);                                       // loop start
    append_le(out, static_cast<std::uint32_t>(song.cycle), 4);  // loop length
    out.push_back(64);                                          // volume
    out.push_back(0);                                           // finetune
    out.push_back(1);                                           // forward loop, 8-bit
    out.push_back(128);                                         // panning
    out.push_back(static_cast<std::uint8_t>(song.relative_note));
    out.push_back(0);
    append_text(out, "sine", 22);
    std::int8_t before = 0;
    for (std::int8_t s : sine_cycle(song.cycle)) {
        // The cycle 0, 100, 0, -100 is stored as 0, 100, -100, -100. A difference too large for a
        // signed byte wraps, and wraps back when the decoder sums in eight bits.
        out.push_back(static_cast<std::uint8_t>(s - before));  // samples are stored as differences
        before = s;
    }
    return out;
}

// Lays out header, orders, pointers, sample header, pattern and sample data, in that order.
// Pointers count paragraphs, so next_paragraph must run before each part that is pointed to. The
// note plays the sample at song.rate, so the tone is the rate divided by the cycle: 8000 and 32
// give 250 Hz.
std::vector<std::uint8_t> s3m_bytes(const TrackerSong& song) {
    constexpr std::size_t channel_settings = 64, orders_at = 96;
    constexpr std::uint8_t middle_c = 0x40;  // octave 4, C
    constexpr std::uint8_t note_and_sample = 0x20, volume = 0x40, command = 0x80, pattern_break = 3, half_volume = 32;
    std::vector<std::uint8_t> out;
    append_text(out, "tone", 28);
    out.insert(out.end(), {0x1A, 16, 0, 0});  // a module
    append_le(out, static_cast<std::uint32_t>(song.orders), 2);
    append_le(out, 1, 2);       // samples
    append_le(out, 1, 2);       // patterns
    append_le(out, 0, 2);       // flags
    append_le(out, 0x1320, 2);  // made by version 3.20
    append_le(out, 2, 2);       // unsigned samples
    append_text(out, "SCRM", 4);
    out.insert(out.end(), {64, 6, 125, 0xB0});  // global volume, speed, tempo, stereo at a master volume of 48
    out.resize(channel_settings, 0);
    out.insert(out.end(), {0, 8});  // channel 0 the first left, channel 1 the first right
    out.resize(orders_at, 255);     // no other channel
    out.insert(out.end(), static_cast<std::size_t>(song.orders), 0);
    const std::size_t pointers = out.size();
    append_le(out, 0, 4);  // the sample's and the pattern's paragraphs, set below

    const std::uint32_t sample = next_paragraph(out);
    out.push_back(1);  // a sample
    append_text(out, "sine.raw", 12);
    const std::size_t data_pointer = out.size();
    // Room for the data's paragraph number, which is known only after the pattern has been
    // written.
    out.insert(out.end(), 3, 0);
    append_le(out, static_cast<std::uint32_t>(song.cycle), 4);  // length
    append_le(out, 0, 4);                                       // loop start
    append_le(out, static_cast<std::uint32_t>(song.cycle), 4);  // loop end
    out.insert(out.end(), {64, 0, 0, 1});                       // volume, unpacked, looped 8-bit mono
    append_le(out, static_cast<std::uint32_t>(song.rate), 4);
    append_text(out, "", 12);
    append_text(out, "sine", 28);
    append_text(out, "SCRS", 4);

    const std::uint32_t pattern = next_paragraph(out);
    const std::size_t pattern_at = out.size();
    append_le(out, 0, 2);  // its packed length, set below
    constexpr int pattern_rows = 64;
    for (int row = 0; row < pattern_rows; ++row) {
        // The low five bits of a cell's first byte are the channel and the high bits say what
        // follows; here that is channel 0 with note and sample.
        if (row == 0) out.insert(out.end(), {note_and_sample, middle_c, 1});
        if (row == song.half_row && row != 0) out.insert(out.end(), {volume, half_volume});
        // On channel 1, so that it does not meet the note or volume on channel 0. With 64 rows no
        // break is needed.
        if (row == song.rows - 1 && song.rows < pattern_rows) out.insert(out.end(), {command | 1, pattern_break, 0});
        // A zero byte ends the row, so empty rows need one as well.
        out.push_back(0);
    }
    // This length includes its own two bytes, unlike the one in it_bytes.
    put_le(out, pattern_at, static_cast<std::uint32_t>(out.size() - pattern_at), 2);

    const std::uint32_t data = next_paragraph(out);
    // An odd split: the high byte comes first, then the low 16 bits with their low byte first.
    // Paragraph 0x012345 is stored as 01 45 23.
    out[data_pointer] = static_cast<std::uint8_t>(data >> 16);
    put_le(out, data_pointer + 1, data, 2);
    // Matches the unsigned samples declared in the header: 0 becomes 128 and -100 becomes 28.
    for (std::int8_t s : sine_cycle(song.cycle)) out.push_back(static_cast<std::uint8_t>(s + 128));
    put_le(out, pointers, sample, 2);
    put_le(out, pointers + 2, pattern, 2);
    return out;
}

// The same tune as s3m_bytes, but pointers here are plain byte offsets of four bytes, so no part
// needs padding. The pattern states its own number of rows, so it needs no break command to end
// early.
std::vector<std::uint8_t> it_bytes(const TrackerSong& song) {
    constexpr int channels = 64, used_channels = 2;
    constexpr std::uint8_t centre = 32, off = 128, full = 64, half_volume = 32, middle_c = 60;  // C-5
    constexpr std::uint8_t end_of_orders = 255, channel_0_with_mask = 0x81, note_and_sample = 3, volume = 4;
    std::vector<std::uint8_t> out;
    append_text(out, "IMPM", 4);
    append_text(out, "tone", 26);
    append_le(out, 0x1004, 2);  // row highlights
    // One more than the orders played, for the end mark that closes the list.
    append_le(out, static_cast<std::uint32_t>(song.orders) + 1, 2);
    append_le(out, 0, 2);       // no instruments: notes play samples
    append_le(out, 1, 2);       // samples
    append_le(out, 1, 2);       // patterns
    append_le(out, 0x0214, 2);  // made by version 2.14
    append_le(out, 0x0214, 2);  // and read by it
    append_le(out, 9, 2);       // stereo, linear slides
    append_le(out, 0, 2);
    out.insert(out.end(), {128, 48, 6, 125, 128, 0});  // global and mix volume, speed, tempo, separation
    append_le(out, 0, 2);                              // no message
    append_le(out, 0, 4);
    append_le(out, 0, 4);
    for (int c = 0; c < channels; ++c) out.push_back(c < used_channels ? centre : centre | off);
    out.insert(out.end(), channels, full);
    out.insert(out.end(), static_cast<std::size_t>(song.orders), 0);
    out.push_back(end_of_orders);
    const std::size_t pointers = out.size();
    out.insert(out.end(), 8, 0);  // the sample's and the pattern's offsets, set below

    const auto sample = static_cast<std::uint32_t>(out.size());
    append_text(out, "IMPS", 4);
    append_text(out, "sine.raw", 12);
    out.insert(out.end(), {0, full, 0x11, full});  // global volume, data there and looped 8-bit mono, volume
    append_text(out, "sine", 26);
    out.insert(out.end(), {1, centre});                         // signed samples, no pan of its own
    append_le(out, static_cast<std::uint32_t>(song.cycle), 4);  // length
    append_le(out, 0, 4);                                       // loop start
    append_le(out, static_cast<std::uint32_t>(song.cycle), 4);  // loop end
    append_le(out, static_cast<std::uint32_t>(song.rate), 4);
    out.insert(out.end(), 8, 0);  // no sustain loop
    const std::size_t data_pointer = out.size();
    append_le(out, 0, 4);
    append_le(out, 0, 4);  // no vibrato

    const auto pattern = static_cast<std::uint32_t>(out.size());
    constexpr std::size_t pattern_header = 8;
    append_le(out, 0, 2);  // its packed length, set below
    append_le(out, static_cast<std::uint32_t>(song.rows), 2);
    append_le(out, 0, 4);
    for (int row = 0; row < song.rows; ++row) {
        if (row == 0) out.insert(out.end(), {channel_0_with_mask, note_and_sample, middle_c, 1});
        // The mask byte is sent anew because its meaning changes from note and sample to volume
        // alone. Half of 64 is 32, and a half_row of 0 leaves the volume as it was.
        if (row == song.half_row && row != 0) out.insert(out.end(), {channel_0_with_mask, volume, half_volume});
        out.push_back(0);
    }
    // The eight header bytes are not counted in this length.
    put_le(out, pattern, static_cast<std::uint32_t>(out.size() - pattern - pattern_header), 2);

    put_le(out, data_pointer, static_cast<std::uint32_t>(out.size()), 4);
    for (std::int8_t s : sine_cycle(song.cycle)) out.push_back(static_cast<std::uint8_t>(s));
    put_le(out, pointers, sample, 4);
    put_le(out, pointers + 4, pattern, 4);
    return out;
}

// Encodes a tone without an encoder by giving bits to a single subband. At 48 kHz a subband is 750
// Hz wide and the tone lies in its middle, so subband 1 sounds at 1125 Hz. Frames are whole, so
// the length is rounded up: one second takes 42 frames of 1152 samples.
std::vector<std::uint8_t> mp2_bytes(const Mp2Tone& tone) {
    constexpr int rate = 48000, frame_samples = 1152, frame_bytes = 144, subbands = 8, granules = 12;
    // 48 kbit/s mono at 48 kHz takes the table of eight subbands: the first two allocate by four bits, where 8
    // asks for 255 steps, the others by three, where 7 asks for 127.
    constexpr int allocation_bits[subbands] = {4, 4, 3, 3, 3, 3, 3, 3};
    const int allocation = tone.subband < 2 ? 8 : 7;
    const int sample_bits = allocation;
    // Eight bits give middle 127 and 255 steps, seven give 63 and 127. With eight bits a value of
    // 0.5 becomes code 191, which reads back as 2 * 64 / 255, about 0.502.
    const int middle = (1 << (sample_bits - 1)) - 1;  // the code of 0; a code c stands for 2 (c - middle) / steps
    const int steps = 2 * middle + 1;
    constexpr int one_scale_factor = 2, scale_of_one = 3;
    const auto frames = static_cast<int>(std::ceil(tone.seconds * rate / frame_samples));
    std::vector<std::uint8_t> out;
    std::int64_t sample = 0;
    for (int f = 0; f < frames; ++f) {
        const std::size_t start = out.size();
        BitWriter bits(out);
        bits.put(0xFFF, 12);  // sync
        bits.put(0b1101, 4);  // MPEG-1, layer II, no CRC
        bits.put(2, 4);       // 48 kbit/s
        bits.put(1, 2);       // 48 kHz
        bits.put(0, 2);       // no padding, not private
        bits.put(0b11, 2);    // one channel
        bits.put(0, 6);       // no mode extension, copyright, original or emphasis
        for (int sb = 0; sb < subbands; ++sb) bits.put(sb == tone.subband ? allocation : 0, allocation_bits[sb]);
        // Written once, since a subband without an allocation has no scale factor fields. Index i
        // stands for 2 to the power 1 - i / 3, so 3 means 1.
        bits.put(one_scale_factor, 2);  // for the frame's three parts
        bits.put(scale_of_one, 6);
        // The middle of the subband: a quarter of a turn each subband sample, which come at 1/32 of the rate.
        for (int n = 0; n < granules * 3; ++n, ++sample) {
            const double v = tone.amplitude * std::cos(two_pi * static_cast<double>(sample) / 4 + two_pi / 8);
            bits.put(static_cast<std::uint32_t>(std::lround(v * steps / 2 + middle)), sample_bits);
        }
        // The frame has a fixed size at this bit rate, and the next header must start exactly
        // there. The bits written take at most 45 of the 144 bytes.
        out.resize(start + frame_bytes, 0);
    }
    return out;
}

// Starts the notes together at tick 0 and ends them together after the given seconds. The events
// in more must be in order of time and no later than that end, because each is written as its
// distance from the one before.
std::vector<std::uint8_t> midi_bytes(std::span<const MidiNote> notes, double seconds, int program,
                                     std::span<const MidiEvent> more) {
    std::vector<std::uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};  // 500000 us a quarter
    for (const MidiNote& n : notes) {
        track.insert(track.end(),
                     {0x00, static_cast<std::uint8_t>(0xC0 | n.channel), static_cast<std::uint8_t>(program)});
    }
    for (const MidiNote& n : notes) {
        track.insert(track.end(),
                     {0x00, static_cast<std::uint8_t>(0x90 | n.channel), static_cast<std::uint8_t>(n.key), 100});
    }
    constexpr int ticks_a_second = 960;  // 480 a quarter at 120 BPM
    long tick = 0;
    for (const MidiEvent& e : more) {
        const long at = std::lround(e.at * ticks_a_second);
        // Events at 0.5 and 1.25 seconds lie at ticks 480 and 1200, so the distances written are
        // 480 and 720.
        append_variable(track, static_cast<std::uint32_t>(at - tick));
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        tick = at;
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The first note off carries the whole wait since the last event; the others follow at
        // distance 0 and so fall on the same tick.
        append_variable(track, i == 0 ? static_cast<std::uint32_t>(std::lround(seconds * ticks_a_second) - tick) : 0);
        track.insert(track.end(),
                     {static_cast<std::uint8_t>(0x80 | notes[i].channel), static_cast<std::uint8_t>(notes[i].key), 0});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return midi_file(track);
}

// One note, key 69, with an optional tempo change while it sounds, so tempo_tick must not exceed
// note_ticks. Until the change MIDI's default of 500000 us a quarter holds: 960 ticks with a
// change to 250000 at tick 480 last 0.5 + 0.25 = 0.75 seconds.
std::vector<std::uint8_t> midi_bytes(const TimedMidi& song) {
    constexpr std::uint8_t key = 69;
    std::vector<std::uint8_t> track = {0x00, 0xC0, 73, 0x00, 0x90, key, 100};
    int tick = 0;
    if (song.tempo != 0) {
        append_variable(track, static_cast<std::uint32_t>(song.tempo_tick));
        track.insert(track.end(), {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(song.tempo >> 16),
                                   static_cast<std::uint8_t>(song.tempo >> 8), static_cast<std::uint8_t>(song.tempo)});
        tick = song.tempo_tick;
    }
    append_variable(track, static_cast<std::uint32_t>(song.note_ticks - tick));
    track.insert(track.end(), {0x80, key, 0});
    // The wait before the end mark makes the track outlast its note.
    append_variable(track, static_cast<std::uint32_t>(song.rest_ticks));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    return midi_file(track);
}

// Writes the tracks end to end into one image of raw CD audio, and a cue sheet that names it
// without a folder, so the two files must stay side by side. Returns the sheet's path.
std::filesystem::path write_disc(const std::filesystem::path& folder, std::span<const DiscTrack> tracks) {
    constexpr int sectors_a_second = 75, sector_bytes = 2352, rate = 44100;
    std::vector<std::uint8_t> bin;
    std::string cue = "FILE \"disc.bin\" BINARY\n";
    int sector = 0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        char line[96];
        // Positions are minutes, seconds and sectors from the start of the image: sector 4650 is
        // 62 seconds in and is written 01:02:00.
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n    INDEX 01 %02d:%02d:%02d\n", t + 1,
                      sector / sectors_a_second / 60, sector / sectors_a_second % 60, sector % sectors_a_second);
        cue += line;
        if (!tracks[t].title.empty()) cue += "    TITLE \"" + tracks[t].title + "\"\n";
        // Four bytes make a stereo frame of 16-bit samples, so a sector holds 588 frames and 75
        // sectors hold the 44100 of one second.
        const int frames = tracks[t].seconds * sectors_a_second * sector_bytes / 4;
        for (int f = 0; f < frames; ++f) {
            const auto v =
                static_cast<std::int16_t>(std::lround(16000 * std::sin(two_pi * tracks[t].frequency * f / rate)));
            for (int c = 0; c < 2; ++c) append_le(bin, static_cast<std::uint16_t>(v), 2);
        }
        sector += tracks[t].seconds * sectors_a_second;
    }
    write_bytes(folder / "disc.bin", bin);
    std::ofstream(folder / "disc.cue") << cue;
    return folder / "disc.cue";
}

// Picks one channel out of interleaved samples. The channel counts from 0, and channels must be
// positive, or the division fails.
std::vector<float> channel_of(std::span<const float> frames, int channels, int channel) {
    std::vector<float> out;
    out.reserve(frames.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = static_cast<std::size_t>(channel); i < frames.size(); i += static_cast<std::size_t>(channels))
        out.push_back(frames[i]);
    return out;
}

// A sine over whole cycles gives its amplitude divided by the root of 2: 0.5 reads as about 0.354.
double rms(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Measures pitch from the rising zero crossings, which suits a single clean tone; overtones or
// noise can add crossings. Five crossings spread over 400 samples at 44100 Hz are four cycles, so
// 441 Hz. With fewer than two there is no cycle to measure and the result is 0.
double crossing_frequency(std::span<const float> samples, int rate) {
    double first = -1, last = -1;
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] <= 0 && samples[i] > 0) {
            // Where the line between the two samples meets zero.
            const double t = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    return count < 2 ? 0 : (count - 1) * rate / (last - first);
}

// One term of a Fourier transform, at a frequency that need not fall on a bin. The factor 2 / N
// makes a sine over whole cycles read as its own amplitude; other lengths leak a little.
double dft_amplitude(std::span<const float> samples, int rate, double frequency) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        sum += static_cast<double>(samples[n]) * std::polar(1.0, -two_pi * frequency * static_cast<double>(n) / rate);
    }
    return samples.empty() ? 0 : 2 * std::abs(sum) / static_cast<double>(samples.size());
}

// Tries the frequencies from low upward and keeps the strongest, so the answer is no finer than
// step, which must be positive for the loop to end. Each try reads all samples, so a wide range
// with a small step is slow.
double peak_frequency(std::span<const float> samples, int rate, double low, double high, double step) {
    // Starting below any amplitude lets the first try win even in silence, which then returns low.
    // Equal peaks keep the lower frequency.
    double best = low, best_amplitude = -1;
    for (double f = low; f <= high; f += step) {
        const double a = dft_amplitude(samples, rate, f);
        if (a > best_amplitude) {
            best_amplitude = a;
            best = f;
        }
    }
    return best;
}

}  // namespace qzv::test
