/*
 * Parses a MIDI file in one pass over its chunks and converts between ticks and seconds with the
 * tempo map that results. read_midi_file checks the header, then read_track adds each track's
 * tempos, note starts and program changes to one shared Scan. Tracks follow one another in the
 * file but sound together, so the collected lists are sorted by tick only after the last track is
 * in. Reader checks each read against the end of its bytes and remembers a failure, which lets the
 * parsing code test for it after a group of reads.
 */
#include "midi_file.h"

#include <algorithm>

#include "decoder.h"

namespace qzv::audio {
namespace {

constexpr std::int64_t microseconds_per_second = 1'000'000;
constexpr std::uint8_t meta_event = 0xFF;
constexpr std::uint8_t meta_tempo = 0x51;
constexpr std::uint8_t meta_end_of_track = 0x2F;
constexpr int note_on = 0x9;
constexpr int program_change = 0xC;

// A cursor over bytes it does not own. A failed read clears ok_, which nothing sets again, so a
// value read may be a filler 0 until ok() has been checked.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    bool ok() const { return ok_; }
    std::uint8_t byte() {
        if (done()) {
            ok_ = false;
            return 0;
        }
        return bytes_[at_++];
    }
    std::uint8_t peek() const { return done() ? 0 : bytes_[at_]; }
    // Big-endian, first byte highest: 01 E0 gives 480. With n above 4 the first bytes would be
    // shifted out.
    std::uint32_t big(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | byte();
        return v;
    }
    // At most four bytes of seven bits, as the format allows.
    std::uint32_t variable() {
        // The high bit of each byte says that another follows: 81 48 gives 1 << 7 | 0x48, which is
        // 200. A fourth byte that still has that bit set is a failure.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            v = v << 7 | (b & 0x7F);
            if ((b & 0x80) == 0) return v;
        }
        ok_ = false;
        return v;
    }
    std::span<const std::uint8_t> take(std::uint64_t n) {
        // Compared with what is left rather than as at_ + n, which could overflow. at_ never
        // passes the size, so the subtraction cannot wrap. On failure the cursor goes to the end,
        // so that done() holds and loops stop.
        if (n > bytes_.size() - at_) {
            ok_ = false;
            at_ = bytes_.size();
            return {};
        }
        auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The data bytes that follow a channel message's status.
int data_bytes(std::uint8_t status) {
    const int kind = status >> 4;
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

// A note's start or a program change, which decide the programs that a channel's notes sound with.
struct ProgramEvent {
    std::int64_t tick = 0;
    int channel = 0;
    int program = -1;  // -1 for a note
};

// Filled by read_track across all tracks; its lists are in file order until they are sorted.
struct Scan {
    MidiTiming timing;
    std::int64_t events = 0;
    std::vector<ProgramEvent> programs;
};

void note_channel_event(std::uint8_t status, std::span<const std::uint8_t> data, std::int64_t tick, Scan& scan) {
    const int kind = status >> 4;
    const int channel = status & 0x0F;
    // The mask keeps the program below 128, so that it fits the Programs bitset. The size tests
    // turn away the empty span that take returns for a message cut short.
    if (kind == program_change && data.size() == 1) scan.programs.push_back({tick, channel, data[0] & 0x7F});
    // A note-on with velocity 0 is a note-off in MIDI, so it starts nothing.
    if (kind == note_on && data.size() == 2 && data[1] != 0) scan.programs.push_back({tick, channel, -1});
}

bool read_track(std::span<const std::uint8_t> chunk, Scan& scan) {
    MidiTiming& timing = scan.timing;
    Reader r(chunk);
    std::int64_t tick = 0;
    // Running status: the last channel status, reused by events that leave theirs out; 0 means
    // none so far. Tempo and other meta events leave it as it is.
    std::uint8_t running = 0;
    while (!r.done()) {
        tick += r.variable();
        std::uint8_t status = r.peek();
        if (status & 0x80) {
            r.byte();
        } else {
            if (running == 0) return false;
            // The peeked byte is data and stays unread. After 90 3C 40, the bytes 00 3C 00 are a
            // delta of 0 and then a second 0x90 message with the data 3C 00.
            status = running;
        }
        if (status == meta_event) {
            const std::uint8_t type = r.byte();
            const auto data = r.take(r.variable());
            if (type == meta_tempo && data.size() == 3) {
                // Three bytes, highest first: 07 A1 20 is 500000 microseconds a quarter note.
                timing.tempos.push_back({tick, std::int64_t{data[0]} << 16 | std::int64_t{data[1]} << 8 | data[2]});
            }
            if (type == meta_end_of_track) {
                timing.last_tick = std::max(timing.last_tick, tick);  // a rest before the end belongs to the song
                break;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            r.take(r.variable());
        } else if (status >= 0xF0) {
            return false;  // a system message that a file does not hold
        } else {
            running = status;
            note_channel_event(status, r.take(static_cast<std::uint64_t>(data_bytes(status))), tick, scan);
        }
        // Checked before the event counts, so one cut short rejects the track, and with it the
        // file.
        if (!r.ok()) return false;
        ++scan.events;
        timing.last_tick = std::max(timing.last_tick, tick);
    }
    return r.ok();
}

// Each channel starts at program 0 and follows its program changes; every track's events in the order of their ticks.
MidiNotes notes_of(Scan& scan) {
    MidiNotes notes;
    notes.events = scan.events;
    notes.named.set(0);
    // The sort must be stable: a program change often shares its tick with the note after it, and
    // swapping them would give that note the old program.
    std::stable_sort(scan.programs.begin(), scan.programs.end(),
                     [](const ProgramEvent& a, const ProgramEvent& b) { return a.tick < b.tick; });
    std::array<int, midi_channel_count> program{};
    for (const ProgramEvent& e : scan.programs) {
        const auto channel = static_cast<std::size_t>(e.channel);
        if (e.program < 0) {
            // A change to program 40 on channel 3 at tick 0 and a note there at tick 10 set bit 40
            // of played[3]. A program that no note follows shows up in `named` alone.
            notes.played[channel].set(static_cast<std::size_t>(program[channel]));
        } else {
            program[channel] = e.program;
            notes.named.set(static_cast<std::size_t>(e.program));
        }
    }
    return notes;
}

}  // namespace

std::optional<MidiFile> read_midi_file(std::span<const std::uint8_t> file) {
    Reader r(file);
    if (r.big(4) != 0x4D546864 || r.big(4) != 6) return std::nullopt;  // "MThd"
    r.big(2);                                                          // the file's type
    const std::uint32_t tracks = r.big(2);
    const std::uint32_t division = r.big(2);
    if (!r.ok() || tracks == 0 || division == 0) return std::nullopt;
    Scan scan;
    MidiTiming& timing = scan.timing;
    if (division & 0x8000) {
        // The high byte is a negative frame rate in two's complement and the low byte the ticks a
        // frame: 0xE728 gives 256 - 231 = 25 frames of 40 ticks, 1000 ticks a second. A low byte
        // of 0 is turned away below.
        const int frames_per_second = 256 - static_cast<int>(division >> 8);
        timing.ticks_per_second = frames_per_second * static_cast<int>(division & 0xFF);
        if (timing.ticks_per_second <= 0) return std::nullopt;
    } else {
        timing.ticks_per_quarter = static_cast<std::int32_t>(division);
    }
    for (std::uint32_t t = 0; t < tracks; ++t) {
        const std::uint32_t id = r.big(4);
        const auto chunk = r.take(r.big(4));
        if (!r.ok()) return std::nullopt;
        if (id == 0x4D54726B && !read_track(chunk, scan)) return std::nullopt;  // "MTrk"; others are skipped
    }
    // Stable, so that of several tempos on one tick the last in file order takes effect; those
    // before it span no ticks.
    std::stable_sort(timing.tempos.begin(), timing.tempos.end(),
                     [](const MidiTiming::Tempo& a, const MidiTiming::Tempo& b) { return a.tick < b.tick; });
    // Until its first tempo change a song goes at the default tempo.
    if (timing.tempos.empty() || timing.tempos.front().tick != 0) {
        timing.tempos.insert(timing.tempos.begin(), MidiTiming::Tempo{});
    }
    // A tempo of 0 would make tick_at divide by zero.
    for (auto& tempo : timing.tempos)
        tempo.microseconds_per_quarter = std::max<std::int64_t>(tempo.microseconds_per_quarter, 1);
    MidiNotes notes = notes_of(scan);
    return MidiFile{std::move(timing), notes};
}

// Adds up the stretches between tempo changes. At 480 ticks a quarter, with 500000 from tick 0 and
// 250000 from tick 960, tick 1440 is 1 s + 0.25 s = 1.25 s.
double MidiTiming::seconds_at(std::int64_t tick) const {
    if (ticks_per_second > 0) return std::min(static_cast<double>(tick) / ticks_per_second, longest_seconds);
    double seconds = 0;
    for (std::size_t i = 0; i < tempos.size(); ++i) {
        const std::int64_t from = tempos[i].tick;
        if (from >= tick) break;
        const std::int64_t to = i + 1 < tempos.size() ? std::min(tempos[i + 1].tick, tick) : tick;
        seconds += static_cast<double>(to - from) * static_cast<double>(tempos[i].microseconds_per_quarter) /
                   (static_cast<double>(ticks_per_quarter) * microseconds_per_second);
    }
    return std::min(seconds, longest_seconds);
}

std::int64_t MidiTiming::tick_at(double seconds) const {
    seconds = std::clamp(seconds, 0.0, longest_seconds);
    if (ticks_per_second > 0) return static_cast<std::int64_t>(seconds * ticks_per_second);
    // The inverse walk: each tempo's span is taken off until the rest falls inside one. In the
    // example above 1.25 s leaves 0.25 s after the first span, about 480 ticks into the second.
    // The last tempo has no end and takes whatever is left.
    double left = seconds;
    for (std::size_t i = 0; i < tempos.size(); ++i) {
        const double per_tick = static_cast<double>(tempos[i].microseconds_per_quarter) /
                                (static_cast<double>(ticks_per_quarter) * microseconds_per_second);
        const bool last = i + 1 == tempos.size();
        const double span = last ? left : static_cast<double>(tempos[i + 1].tick - tempos[i].tick) * per_tick;
        if (last || left < span) return tempos[i].tick + static_cast<std::int64_t>(left / per_tick);
        left -= span;
    }
    // Reached only when there are no tempos, as in a MidiTiming that was not filled by
    // read_midi_file.
    return 0;
}

}  // namespace qzv::audio
