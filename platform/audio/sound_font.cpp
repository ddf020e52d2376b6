/*
 * Cuts a sound font down to the presets of chosen programs without rewriting its samples: the
 * preset data is rebuilt in memory, and the rest is still read from the file. SoundFontCut::make
 * finds the chunks, loads the preset data and lets SoundFontReader check it, mark what the kept
 * presets reach and write the renumbered lists. SoundFontCut::read then presents one continuous
 * file, made of a patched header, the file's own bytes and the new preset data. This works because
 * the preset data stands last, so nothing before it moves and sample positions stay valid.
 */
#include "sound_font.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace qzv::audio {
namespace {

constexpr std::size_t chunk_header = 8;  // an id and a 32-bit size
constexpr std::size_t riff_header = 12;  // "RIFF", the size of what follows, "sfbk"
constexpr std::size_t riff_size_at = 4;
constexpr std::size_t name_bytes = 20;     // before the fields of a preset, instrument or sample header
constexpr std::size_t preset_record = 38;  // name, program, bank, first zone, three words nobody reads
constexpr std::size_t instrument_record = 22;
constexpr std::size_t zone_record = 4;  // first generator, first modulator
constexpr std::size_t generator_record = 4;
constexpr std::size_t modulator_record = 10;
constexpr std::size_t sample_record = 46;
constexpr std::size_t sample_link_at = 42;
constexpr std::size_t sample_type_at = 44;
constexpr std::uint16_t generator_instrument = 41;
constexpr std::uint16_t generator_sample = 53;
constexpr std::uint16_t sample_paired = 0x2 | 0x4 | 0x8;  // right, left or linked
constexpr std::uint16_t sample_compressed = 0x10;
constexpr int program_count = 128;

// The first character becomes the lowest byte, as u32 reads an id from the file: "RIFF" is
// 0x46464952.
constexpr std::uint32_t fourcc(const char (&id)[5]) {
    return std::uint32_t{static_cast<std::uint8_t>(id[0])} | std::uint32_t{static_cast<std::uint8_t>(id[1])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(id[2])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(id[3])} << 24;
}

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters: 34 12 in the file reads as 0x1234.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t{u16(p)} | std::uint32_t{u16(p + 2)} << 16; }
// Keeps the low 16 bits. The indices written with it fit, because cutting can only lower an index
// that already fitted 16 bits in the source.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint64_t v) {
    put16(p, static_cast<std::uint32_t>(v & 0xFFFF));
    put16(p + 2, static_cast<std::uint32_t>(v >> 16));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Succeeds only when the whole span is filled. It seeks on each call, so callers need not care
// where the file stood before.
bool read_at(std::FILE* file, std::uint64_t at, std::span<std::uint8_t> out) {
    return fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 &&
           std::fread(out.data(), 1, out.size(), file) == out.size();
}

// One list of fixed records of the preset data, its last the terminal one.
struct Records {
    // A view into the loaded preset data, which has to outlive it.
    std::span<const std::uint8_t> bytes;
    std::size_t size = 1;
    // Includes the terminal record, so a list of three presets counts 4.
    std::size_t count() const { return bytes.size() / size; }
    const std::uint8_t* at(std::size_t i) const { return bytes.data() + i * size; }
    std::size_t word(std::size_t i, std::size_t offset) const { return u16(at(i) + offset); }
};

// Where the chunks of a sound font stand: the preset data, which must come last, and whether the samples have 24
// bits.
struct Layout {
    std::uint64_t preset_data = 0;
    std::uint32_t preset_bytes = 0;
    bool samples_24_bit = false;
};

// Walks the top-level chunks in order until the preset data. No layout comes back when a read
// fails, when the samples do not precede the preset data or when something follows it.
std::optional<Layout> layout_of(std::FILE* file) {
    std::array<std::uint8_t, riff_header> head{};
    if (!read_at(file, 0, head) || u32(head.data()) != fourcc("RIFF") || u32(head.data() + 8) != fourcc("sfbk"))
        return std::nullopt;
    // The stored size leaves out the id and itself: 1000 means that the font ends at byte 1008. A
    // longer file is accepted, a shorter one refused.
    const std::uint64_t end = chunk_header + std::uint64_t{u32(head.data() + riff_size_at)};
    if (fseeko(file, 0, SEEK_END) != 0 || ftello(file) < static_cast<off_t>(end)) return std::nullopt;
    Layout layout;
    bool samples = false;
    for (std::uint64_t at = riff_header; at + riff_header <= end;) {
        std::array<std::uint8_t, riff_header> chunk{};
        if (!read_at(file, at, chunk)) return std::nullopt;
        const std::uint32_t bytes = u32(chunk.data() + 4);
        const std::uint32_t kind = u32(chunk.data() + 8);
        if (u32(chunk.data()) == fourcc("LIST") && kind == fourcc("sdta")) {
            samples = true;
            std::array<std::uint8_t, chunk_header> first{}, second{};
            const std::uint64_t smpl = at + riff_header;
            // The 24-bit chunk is looked for straight after the first one in the list. With that
            // one at byte 200 holding 1000 bytes, the second header is read at 1208. A failed read
            // here counts as no 24-bit samples, not as a broken font.
            layout.samples_24_bit = read_at(file, smpl, first) &&
                                    read_at(file, smpl + chunk_header + u32(first.data() + 4), second) &&
                                    u32(second.data()) == fourcc("sm24");
        }
        // RIFF pads chunks to an even length, so 45 bytes of content move on by 8 + 45 + 1 = 54.
        // The sum is 64-bit and cannot wrap, and it is at least 8 further, so the walk ends.
        const std::uint64_t next = at + chunk_header + bytes + (bytes & 1);
        if (u32(chunk.data()) == fourcc("LIST") && kind == fourcc("pdta")) {
            // SoundFontCut::read replaces everything from the preset data on, so a chunk behind it
            // would be lost.
            if (!samples || next != end) return std::nullopt;
            layout.preset_data = at;
            layout.preset_bytes = bytes;
            return layout;
        }
        at = next;
    }
    return std::nullopt;
}

// One level of the preset data: presets over their zones, or instruments over theirs. A zone's generators and
// modulators follow it; one kind of generator points into the level below.
struct Level {
    Records owners, zones, generators, modulators;
    // Where an owner's record keeps its first zone: byte 20 for an instrument, but 24 for a
    // preset, whose program and bank come before it.
    std::size_t first_zone_at = name_bytes;
    std::uint16_t points_down = 0;

    std::size_t first_zone(std::size_t owner) const { return owners.word(owner, first_zone_at); }
    // Leaves out the terminal record. On an empty list this would wrap, so well_formed() must have
    // passed.
    std::size_t members() const { return owners.count() - 1; }

    // Every first-zone, first-generator and first-modulator index stays within its list and never goes back.
    bool well_formed() const {
        for (const Records* r : {&owners, &zones, &generators, &modulators}) {
            // A list needs at least its terminal record and no partial one at the end.
            if (r->bytes.empty() || r->bytes.size() % r->size != 0) return false;
        }
        // The terminal record is checked too, since it ends the range of the last real one. With
        // five records in the list below, 0, 2, 4 pass, while 0, 3, 2 goes back and 5 is outside.
        // Because of this, the loops in mark() and CutLevel::copy may read the record after the
        // current one.
        const auto rising = [](const Records& list, std::size_t offset, const Records& into) {
            for (std::size_t i = 0; i < list.count(); ++i) {
                if (list.word(i, offset) >= into.count()) return false;
                if (i > 0 && list.word(i, offset) < list.word(i - 1, offset)) return false;
            }
            return true;
        };
        return rising(owners, first_zone_at, zones) && rising(zones, 0, generators) && rising(zones, 2, modulators);
    }

    // Marks what the zones of `owner` point to below; false when one points outside the `below` records.
    bool mark(std::size_t owner, std::vector<bool>& below) const {
        // An owner's zones end where the next owner's begin, and a zone's generators likewise, so
        // owner must be below members().
        for (std::size_t z = first_zone(owner); z < first_zone(owner + 1); ++z) {
            for (std::size_t g = zones.word(z, 0); g < zones.word(z + 1, 0); ++g) {
                if (generators.word(g, 0) != points_down) continue;
                const std::size_t target = generators.word(g, 2);
                // The last of the records below is the terminal one and no valid target: out of
                // 10, targets 0 to 8 are accepted. Adding 1 on the left avoids a subtraction that
                // could wrap at size 0.
                if (target + 1 >= below.size()) return false;
                // Marks are only added, so one vector can gather the targets of several owners.
                below[target] = true;
            }
        }
        return true;
    }
};

// The record must not lie inside out, which may reallocate as it grows.
void append(std::vector<std::uint8_t>& out, const std::uint8_t* record, std::size_t size) {
    out.insert(out.end(), record, record + size);
}

// A level as the cut font has it.
struct CutLevel {
    std::vector<std::uint8_t> owners, zones, generators, modulators;
    // Zones copied so far, without the terminal one that close() adds.
    int zone_count = 0;

    // Has to run before the zone's generators and modulators are added, because it records the
    // present counts as their starting points. With 12 bytes of generators written, the zone
    // starts at generator 3.
    void zone_start() {
        std::array<std::uint8_t, zone_record> zone{};
        put16(zone.data(), static_cast<std::uint32_t>(generators.size() / generator_record));
        put16(zone.data() + 2, static_cast<std::uint32_t>(modulators.size() / modulator_record));
        append(zones, zone.data(), zone.size());
    }

    // Record `owner` of `level` with its zones, generators and modulators, whatever they point to below renumbered.
    void copy(const Level& level, std::size_t owner, const std::vector<int>& below) {
        // A position is kept instead of a pointer, since append may move the bytes.
        const std::size_t at = owners.size();
        append(owners, level.owners.at(owner), level.owners.size);
        // Set before the zones are copied, while the count of zones is still the index of this
        // owner's first.
        put16(&owners[at + level.first_zone_at], static_cast<std::uint32_t>(zones.size() / zone_record));
        for (std::size_t z = level.first_zone(owner); z < level.first_zone(owner + 1); ++z) {
            zone_start();
            ++zone_count;
            for (std::size_t g = level.zones.word(z, 0); g < level.zones.word(z + 1, 0); ++g) {
                const std::size_t g_at = generators.size();
                append(generators, level.generators.at(g), generator_record);
                // The index below is known to be in range and kept, because mark() went over the
                // same generators. Other generators are copied as they are.
                if (level.generators.word(g, 0) == level.points_down) {
                    put16(&generators[g_at + 2], static_cast<std::uint32_t>(below[level.generators.word(g, 2)]));
                }
            }
            for (std::size_t m = level.zones.word(z, 2); m < level.zones.word(z + 1, 2); ++m) {
                append(modulators, level.modulators.at(m), modulator_record);
            }
        }
    }

    // The terminal records, the owner's and the zone's pointing past the last.
    void close(const Level& level) {
        const std::size_t at = owners.size();
        append(owners, level.owners.at(level.members()), level.owners.size);
        put16(&owners[at + level.first_zone_at], static_cast<std::uint32_t>(zones.size() / zone_record));
        // The terminal zone is written before the terminal generator and modulator, so it points
        // at them and closes the range of the last real zone.
        zone_start();
        append(generators, level.generators.at(level.generators.count() - 1), generator_record);
        append(modulators, level.modulators.at(level.modulators.count() - 1), modulator_record);
    }
};

// Gives each kept record its number in the cut font.
std::vector<int> numbers(const std::vector<bool>& kept) {
    std::vector<int> number(kept.size(), 0);
    int next = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Kept flags 1, 0, 1, 1 give the numbers 0, 0, 1, 2. A dropped record also gets 0, so a
        // number means something only together with its flag.
        if (kept[i]) number[i] = next++;
    }
    return number;
}

}  // namespace

// Reads the preset data and writes the cut one: each kept preset with its zones, the instruments that they play
// and the samples that those play, renumbered and in the file's order.
class SoundFontReader {
public:
    // Sorts the chunks of the preset data into the lists by id; their order does not matter,
    // unknown ids are passed over, and a repeated id replaces the earlier one.
    SoundFontReader(SoundFontCut& cut, std::span<const std::uint8_t> data, bool samples_24_bit)
        : cut_(cut), samples_24_bit_(samples_24_bit) {
        const std::array<std::pair<std::uint32_t, Records*>, 9> lists{{
            {fourcc("phdr"), &presets_.owners},
            {fourcc("pbag"), &presets_.zones},
            {fourcc("pmod"), &presets_.modulators},
            {fourcc("pgen"), &presets_.generators},
            {fourcc("inst"), &instruments_.owners},
            {fourcc("ibag"), &instruments_.zones},
            {fourcc("imod"), &instruments_.modulators},
            {fourcc("igen"), &instruments_.generators},
            {fourcc("shdr"), &samples_},
        }};
        // The data begins with the four bytes of the list's kind, so the first chunk is at 4.
        for (std::size_t at = 4; at + chunk_header <= data.size();) {
            const std::uint32_t bytes = u32(data.data() + at + 4);
            // A chunk that claims more than is left ends the walk. Lists not found by then stay
            // empty, which cut() refuses.
            if (bytes > data.size() - at - chunk_header) break;
            for (const auto& [id, records] : lists) {
                if (id == u32(data.data() + at)) records->bytes = data.subspan(at + chunk_header, bytes);
            }
            at += chunk_header + bytes;
        }
    }

    // Works downward: presets mark instruments, instruments mark samples, and the numbers are
    // given out once all marks are set. Every return of false comes before the first write to
    // cut_, so a refused font leaves it unchanged.
    bool cut(const SoundFontCut::Programs& programs) {
        if (!presets_.well_formed() || !instruments_.well_formed() || samples_.bytes.empty() ||
            samples_.bytes.size() % samples_.size != 0) {
            return false;
        }
        std::vector<std::size_t> presets;
        // Sized with the terminal record included, as the bound in mark() expects.
        std::vector<bool> instruments(instruments_.owners.count(), false);
        for (std::size_t p = 0; p < presets_.members(); ++p) {
            const std::size_t program = presets_.owners.word(p, name_bytes);
            // The bank is not looked at, so a wanted program is kept in whichever banks have it.
            // Programs past the table are dropped before they can index it.
            if (program >= program_count || !programs[program]) continue;
            presets.push_back(p);
            if (!presets_.mark(p, instruments)) return false;
        }
        std::vector<bool> samples(samples_.count(), false);
        for (std::size_t i = 0; i < instruments_.members(); ++i) {
            if (instruments[i] && !instruments_.mark(i, samples)) return false;
        }
        // Must come before the numbering, or a sample added as the other half would carry the
        // number 0.
        link_pairs(samples);
        const std::vector<int> instrument_number = numbers(instruments);
        const std::vector<int> sample_number = numbers(samples);
        CutLevel cut_presets, cut_instruments;
        // Copied in rising order, the same in which numbers() counts, so each instrument and
        // sample lands at the position that the references to it were given.
        for (std::size_t p : presets) cut_presets.copy(presets_, p, instrument_number);
        cut_presets.close(presets_);
        for (std::size_t i = 0; i < instruments_.members(); ++i) {
            if (instruments[i]) cut_instruments.copy(instruments_, i, sample_number);
        }
        cut_instruments.close(instruments_);
        const std::vector<std::uint8_t> sample_headers = write_samples(samples, sample_number);
        keep_presets(presets, sample_number);
        cut_.zones_ = cut_presets.zone_count + cut_instruments.zone_count;
        cut_.generators_ =
            static_cast<int>((cut_presets.generators.size() + cut_instruments.generators.size()) / generator_record);
        cut_.modulators_ =
            static_cast<int>((cut_presets.modulators.size() + cut_instruments.modulators.size()) / modulator_record);
        cut_.presets_ = preset_data(cut_presets, cut_instruments, sample_headers);
        return true;
    }

private:
    // The other half of a stereo pair plays beside a kept sample.
    void link_pairs(std::vector<bool>& samples) const {
        for (std::size_t s = 0; s + 1 < samples_.count(); ++s) {
            if (!samples[s] || (samples_.word(s, sample_type_at) & sample_paired) == 0) continue;
            const std::size_t link = samples_.word(s, sample_link_at);
            // A link outside the list is passed over here and does not refuse the font, unlike a
            // bad target in mark().
            if (link + 1 < samples_.count()) samples[link] = true;
        }
    }

    // Writes the kept headers with renumbered links, and adds their sizes to cut_ in the same
    // order, so that a sample's number in the cut font also indexes its size. Start and end
    // positions are copied unchanged, as the sample data does not move.
    std::vector<std::uint8_t> write_samples(const std::vector<bool>& samples, const std::vector<int>& number) {
        std::vector<std::uint8_t> out;
        for (std::size_t s = 0; s + 1 < samples_.count(); ++s) {
            if (!samples[s]) continue;
            const std::size_t at = out.size();
            append(out, samples_.at(s), sample_record);
            const std::size_t link = samples_.word(s, sample_link_at);
            // A link to a sample that was not kept is written as 0, since its old index would name
            // another sample in the cut font.
            const bool linked = link + 1 < samples_.count() && samples[link];
            put16(&out[at + sample_link_at], static_cast<std::uint32_t>(linked ? number[link] : 0));
            cut_.sample_bytes_.push_back(sample_bytes(s));
        }
        append(out, samples_.at(samples_.count() - 1), sample_record);
        return out;
    }

    // 16-bit points, and a byte more each with a 24-bit chunk; a compressed sample counts as its stored bytes.
    std::uint64_t sample_bytes(std::size_t s) const {
        const std::uint32_t start = u32(samples_.at(s) + name_bytes);
        const std::uint32_t end = u32(samples_.at(s) + name_bytes + 4);
        // An end at or before the start counts as no points, where a plain subtraction would wrap.
        // Start 1000 and end 1500 make 500 points: 1000 bytes at 16 bits, 1500 at 24.
        const std::uint64_t points = end > start ? end - start : 0;
        if (samples_.word(s, sample_type_at) & sample_compressed) return points;
        return points * (samples_24_bit_ ? 3 : 2);
    }

    // Each kept preset with the cut font's samples that it plays.
    void keep_presets(const std::vector<std::size_t>& presets, const std::vector<int>& sample_number) {
        for (std::size_t p : presets) {
            SoundFontCut::KeptPreset kept{{.bank = static_cast<int>(presets_.owners.word(p, name_bytes + 2)),
                                           .program = static_cast<int>(presets_.owners.word(p, name_bytes))},
                                          {}};
            std::vector<bool> plays(instruments_.owners.count(), false), samples(samples_.count(), false);
            // The results can be ignored, as cut() has already marked these same presets and
            // instruments without failure.
            presets_.mark(p, plays);
            for (std::size_t i = 0; i < instruments_.members(); ++i) {
                if (plays[i]) instruments_.mark(i, samples);
            }
            for (std::size_t s = 0; s < samples.size(); ++s) {
                if (samples[s]) kept.samples.push_back(sample_number[s]);
            }
            cut_.kept_.push_back(std::move(kept));
        }
    }

    static std::vector<std::uint8_t> preset_data(const CutLevel& presets, const CutLevel& instruments,
                                                 const std::vector<std::uint8_t>& samples) {
        // Space for the list's own header, filled in at the end when the total size is known.
        std::vector<std::uint8_t> out(riff_header, 0);
        const auto chunk = [&out](const char(&id)[5], const std::vector<std::uint8_t>& bytes) {
            std::array<std::uint8_t, chunk_header> header{};
            put32(header.data(), fourcc(id));
            // All record sizes are even, so no chunk written here needs a pad byte.
            put32(header.data() + 4, bytes.size());
            append(out, header.data(), header.size());
            out.insert(out.end(), bytes.begin(), bytes.end());
        };
        chunk("phdr", presets.owners);
        chunk("pbag", presets.zones);
        chunk("pmod", presets.modulators);
        chunk("pgen", presets.generators);
        chunk("inst", instruments.owners);
        chunk("ibag", instruments.zones);
        chunk("imod", instruments.modulators);
        chunk("igen", instruments.generators);
        chunk("shdr", samples);
        put32(out.data(), fourcc("LIST"));
        // The size counts the kind and all nine chunks, but not the id and the size field.
        put32(out.data() + 4, out.size() - chunk_header);
        put32(out.data() + chunk_header, fourcc("pdta"));
        return out;
    }

    SoundFontCut& cut_;
    bool samples_24_bit_;
    Level presets_{.owners = {{}, preset_record},
                   .zones = {{}, zone_record},
                   .generators = {{}, generator_record},
                   .modulators = {{}, modulator_record},
                   .first_zone_at = name_bytes + 4,
                   .points_down = generator_instrument};
    Level instruments_{.owners = {{}, instrument_record},
                       .zones = {{}, zone_record},
                       .generators = {{}, generator_record},
                       .modulators = {{}, modulator_record},
                       .first_zone_at = name_bytes,
                       .points_down = generator_sample};
    Records samples_{{}, sample_record};
};

std::optional<SoundFontCut> SoundFontCut::make(const std::string& path, const Programs& programs) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) return std::nullopt;
    const std::optional<Layout> layout = layout_of(file.get());
    if (!layout) return std::nullopt;
    // layout_of has checked that these bytes lie within the file, so a false size cannot ask for
    // more memory than the file is long.
    std::vector<std::uint8_t> data(layout->preset_bytes);
    // Skips the id and size but keeps the kind, which the reader expects at the front of its data.
    if (!read_at(file.get(), layout->preset_data + chunk_header, data)) return std::nullopt;
    SoundFontCut cut;
    cut.path_ = path;
    cut.preset_data_ = layout->preset_data;
    if (!SoundFontReader(cut, data, layout->samples_24_bit).cut(programs)) return std::nullopt;
    cut.head_.resize(riff_header);
    if (!read_at(file.get(), 0, cut.head_)) return std::nullopt;
    // The total is known only after the new preset data is built, so the header is patched last.
    // Without the new size it would still announce the length of the full font.
    put32(cut.head_.data() + riff_size_at, cut.size() - chunk_header);
    return cut;
}

// Fills out from up to three sources, one per turn of the loop. With preset data at 1000, a read
// of 30 bytes at 990 takes 10 from the file and 20 from presets_. The file passed in must be the
// font that the cut was made from.
bool SoundFontCut::read(std::FILE* file, std::uint64_t at, std::span<std::uint8_t> out) const {
    // The first test keeps the subtraction in the second from wrapping. A request that runs past
    // the end fails as a whole instead of being shortened.
    if (at > size() || out.size() > size() - at) return false;
    while (!out.empty()) {
        std::size_t n = 0;
        if (at < head_.size()) {
            n = std::min<std::size_t>(out.size(), head_.size() - at);
            std::memcpy(out.data(), head_.data() + at, n);
        } else if (at < preset_data_) {
            n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), preset_data_ - at));
            // Positions before the preset data are the same in the cut font and in the file, so at
            // needs no translation.
            if (!read_at(file, at, out.first(n))) return false;
        } else {
            // The last part takes all that remains, with the test against size() at the top as its
            // bound.
            n = out.size();
            std::memcpy(out.data(), presets_.data() + (at - preset_data_), n);
        }
        at += n;
        out = out.subspan(n);
    }
    return true;
}

// Adds up the stored bytes of the samples that the listed presets play, a shared one once: two
// presets that both use a sample of 1000 bytes add 1000, not 2000. Presets that were not kept add
// nothing, and naming one twice changes nothing, since the walk goes over kept_.
std::uint64_t SoundFontCut::sample_bytes(std::span<const Preset> presets) const {
    std::vector<bool> counted(sample_bytes_.size(), false);
    std::uint64_t bytes = 0;
    for (const KeptPreset& kept : kept_) {
        const bool listed = std::any_of(presets.begin(), presets.end(), [&](const Preset& p) {
            return p.bank == kept.preset.bank && p.program == kept.preset.program;
        });
        if (!listed) continue;
        for (int s : kept.samples) {
            const auto i = static_cast<std::size_t>(s);
            if (!counted[i]) bytes += sample_bytes_[i];
            counted[i] = true;
        }
    }
    return bytes;
}

}  // namespace qzv::audio
