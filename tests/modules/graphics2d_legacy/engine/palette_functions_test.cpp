// The palette script functions as a game program calls them: PAL files saved and read back, palettes taken from
// the files that carry one, entries set and rolled, the nearest colour, and the forced palette.
#include <gmock/gmock.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "palette_support.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// 8 bytes of magic, 768 of palette and 576 of colour ranges, which are 16 records of 36 bytes
// each.
constexpr std::size_t pal_size = 1352;

// A script error about a file: (code, name, position, file name).
struct FileReport {
    std::int32_t code;
    std::string name;
    std::int32_t position;
    std::string file;
    // The matchers compare whole reports, so a wrong name or position fails a test as surely as a
    // wrong code.
    friend bool operator==(const FileReport&, const FileReport&) = default;
};
// GoogleTest finds this by its name and the argument's type, and prints a mismatch as text instead
// of raw bytes.
void PrintTo(const FileReport& r, std::ostream* os) {
    *os << r.code << " " << r.name << " at " << r.position << " with " << r.file;
}

// An 8-bit FPG, FNT, MAP or PAL file: its magic, zeros up to the palette, 768 6-bit bytes and the range table's
// worth of zeros, cut to `size` when one is given.
Bytes file_with_palette(const char* letters, std::uint8_t depth_byte, std::size_t offset, std::uint8_t seed,
                        std::size_t size = 0) {
    // At offset 8 this makes 8 + 768 + 576 = 1352 bytes, the size of a saved PAL file. The bytes
    // after the palette stay zero.
    Bytes b(offset + 768 + 576, 0);
    const std::uint8_t magic[] = {static_cast<std::uint8_t>(letters[0]),
                                  static_cast<std::uint8_t>(letters[1]),
                                  static_cast<std::uint8_t>(letters[2]),
                                  0x1a,
                                  0x0d,
                                  depth_byte,
                                  0,
                                  0};
    std::copy(std::begin(magic), std::end(magic), b.begin());
    // A filler unlike the palette: a loader that starts too early picks up a run of equal bytes
    // and fails the comparison. At offset 8 there is nothing to fill.
    std::fill(b.begin() + 8, b.begin() + static_cast<std::ptrdiff_t>(offset), 0x55);
    // Seed 1 gives 1, 6, 11 and so on, wrapping at i = 13, where 66 becomes 2. Since 5 and 64
    // share no factor, 64 bytes in a row all differ, so a palette read one byte off shows.
    for (std::size_t i = 0; i < 768; ++i) b[offset + i] = static_cast<std::uint8_t>((i * 5 + seed) % 64);
    // The cut comes last, so that it drops the tail of a finished file. 0 means uncut, which is
    // why an empty file has to be written as Bytes{}.
    if (size != 0) b.resize(size);
    return b;
}

// The 8-bit palette that file_with_palette carries.
Palette palette_of_seed(std::uint8_t seed) {
    Palette p{};
    // Has to follow the formula in file_with_palette, with each 6-bit value times 4: 61 becomes
    // 244 and the largest, 63, becomes 252.
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 5 + seed) % 64 * 4);
    return p;
}

// Gives each test a folder of its own for its files, and wraps the script calls so that tests name
// files relative to it. A test acts through load, save or force, then compares palette() with a
// snapshot and takes the errors with file_errors().
class PaletteFunctions : public Palettes {
protected:
    void SetUp() override {
        Palettes::SetUp();
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's files.
        folder_ =
            std::filesystem::temp_directory_path() / ("qzv-palette-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // Whatever was reported during the start is dropped, so that file_errors() gives only what
        // the test itself caused.
        host->clear_reports();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Binary mode keeps the bytes as given, and the stream closes on return, so the file is
    // complete before the module opens it.
    void write_bytes(const std::string& name, const Bytes& bytes) {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as empty, so a missing file shows up as a wrong size.
    Bytes read_bytes(const std::string& name) {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The file name as palette_load and palette_save take it: an int that carries the host string's address.
    std::int32_t word(const std::string& text) { return static_cast<std::int32_t>(host->string(text).address); }
    std::int32_t load(const std::string& name) { return call("palette_load", word(path(name))); }
    std::int32_t save(const std::string& name) { return call("palette_save", word(path(name))); }
    // Unlike load and save, this passes the host string itself and not its address as an int.
    std::int32_t force(const std::string& name) { return call("palette_force", host->string(path(name))); }

    // A copy, not a view: it keeps its values while later calls change the palette in force.
    Palette palette() {
        Palette p{};
        std::copy_n(current(), p.size(), p.begin());
        return p;
    }

    // The script errors since the last call of this, each about a file.
    std::vector<FileReport> file_errors() {
        std::vector<FileReport> out;
        for (const host::Report& r : host->reports()) {
            // Reports of other kinds are passed over here, yet the clearing below drops them as
            // well.
            if (r.kind != host::Report::Kind::runtime_error) continue;
            EXPECT_TRUE(r.value_is_string);
            out.push_back({r.code, r.name, r.position, r.text});
        }
        // Starting afresh after each call lets a loop check every case against its own errors
        // alone.
        host->clear_reports();
        return out;
    }

    std::filesystem::path folder_;
};

TEST_F(PaletteFunctions, ASavedPaletteIsAPalFileAndLoadsBackUnchanged) {
    ASSERT_EQ(call("palette_set_color", 7, 1, 2, 63), 1);
    ASSERT_EQ(call("palette_set_color", 112, 6, 3, 0), 1);  // the default green of 14 is no multiple of 4
    const Palette before = palette();
    ASSERT_EQ(save("a.pal"), 1);
    const Bytes file = read_bytes("a.pal");
    ASSERT_EQ(file.size(), pal_size);
    EXPECT_THAT(Bytes(file.begin(), file.begin() + 8), ElementsAre('p', 'a', 'l', 0x1a, 0x0d, 0x0a, 0, 0));
    // Entry 7 begins 7 * 3 = 21 bytes into the palette, and the file holds the 6-bit values just
    // as they were set.
    EXPECT_THAT(Bytes(file.begin() + 8 + 21, file.begin() + 8 + 24), ElementsAre(1, 2, 63));
    const std::size_t range = 8 + 768 + 3 * 36;  // record 3 of the colour range table
    // The fifth byte of a record is its first colour, here 3 * 16 = 48.
    EXPECT_THAT(Bytes(file.begin() + range, file.begin() + range + 5), ElementsAre(16, 0, 0, 0, 48));
    EXPECT_EQ(file[range + 35], 48);
    // The last byte belongs to record 15, whose colours start at 15 * 16 = 240.
    EXPECT_EQ(file.back(), 240);

    // The same palette changes nothing; an entry set since is put back.
    EXPECT_EQ(load("a.pal"), INT_MIN);
    // Entry 7 must differ from the file again, or the load would count as no change and give
    // INT_MIN.
    ASSERT_EQ(call("palette_set_color", 7, 0, 0, 0), 1);
    *services().palette_changed = 0;
    EXPECT_EQ(load("a.pal"), 1);
    EXPECT_EQ(palette(), before);
    EXPECT_EQ(*services().palette_changed, 1);
    EXPECT_TRUE(file_errors().empty());
}

TEST_F(PaletteFunctions, ComponentsThatAreNoMultipleOfFourComeBackRoundedDown) {
    Palette odd{};
    // Runs through all byte values, most of them no multiple of 4: i = 2 gives 15, which is saved
    // as 3 and comes back as 12.
    for (std::size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_EQ(services().palette_set(odd.data()), 1);
    ASSERT_EQ(save("odd.pal"), 1);
    // The result is 1 although this very palette was just saved: the rounding makes the file
    // differ from the palette in force.
    EXPECT_EQ(load("odd.pal"), 1);
    Palette rounded = odd;
    for (std::uint8_t& c : rounded) c &= 0xfc;
    EXPECT_EQ(palette(), rounded);
}

TEST_F(PaletteFunctions, APaletteIsTakenFromEachKindOfFileAtItsOffset) {
    struct Case {
        const char* letters;
        std::uint8_t depth_byte;
        std::size_t offset;
    };
    const Case cases[] = {{"pal", 0x0a, 8}, {"fpg", 0x0a, 8},  {"fpg", 0x08, 8},  {"fnt", 0x0a, 8},
                          {"fnt", 0x08, 8}, {"map", 0x0a, 48}, {"map", 0x08, 272}};
    // The seed changes with every case, because a palette equal to the one in force would load as
    // INT_MIN.
    std::uint8_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " " + std::to_string(c.depth_byte));
        write_bytes("file", file_with_palette(c.letters, c.depth_byte, c.offset, seed));
        EXPECT_EQ(load("file"), 1);
        EXPECT_EQ(palette(), palette_of_seed(seed));
        ++seed;
    }
    EXPECT_TRUE(file_errors().empty());
}

TEST_F(PaletteFunctions, AFileWithoutAWholePaletteIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The first two are refused for their depth byte, the next two for a palette that ends too
    // soon, and the last two have no full magic. All of them open, so each gives code 103 and not
    // the 102 of a missing file.
    const Case cases[] = {
        {"16-bit MAP", file_with_palette("map", 0x16, 272, 3)},
        {"32-bit FPG", file_with_palette("fpg", 0x32, 8, 3)},
        {"PAL cut inside its palette", file_with_palette("pal", 0x0a, 8, 3, 500)},
        {"MAP cut one byte before its palette ends", file_with_palette("map", 0x08, 272, 3, 272 + 767)},
        {"no magic at all", Bytes{'p', 'a', 'l'}},
        {"empty", Bytes{}},
    };
    const Palette before = palette();
    for (const Case& c : cases) {
        write_bytes("file", c.bytes);
        EXPECT_EQ(load("file"), INT_MIN) << c.what;
        EXPECT_THAT(file_errors(), ElementsAre(FileReport{103, "PALETTE_LOAD", 1, path("file")})) << c.what;
        EXPECT_EQ(palette(), before) << c.what;
    }
    // One check after the loop is enough, as nothing in it puts the flag back to 0.
    EXPECT_EQ(*services().palette_changed, 0);
    // Exactly long enough is enough.
    write_bytes("file", file_with_palette("map", 0x08, 272, 3, 272 + 768));
    // The file ends right after its palette, so a load does not need the range table.
    EXPECT_EQ(load("file"), 1);
}

TEST_F(PaletteFunctions, FilesThatCannotBeOpenedOrWrittenAreReported) {
    EXPECT_EQ(load("missing.pal"), INT_MIN);
    EXPECT_THAT(file_errors(), ElementsAre(FileReport{102, "PALETTE_LOAD", 1, path("missing.pal")}));
    EXPECT_EQ(save("no/such/folder.pal"), INT_MIN);
    EXPECT_THAT(file_errors(), ElementsAre(FileReport{123, "PALETTE_SAVE", 1, path("no/such/folder.pal")}));
    // A file that opens but cannot be written in full.
    EXPECT_EQ(call("palette_save", word("/dev/full")), INT_MIN);
    // On Linux this device accepts the open and fails the writes for want of space, which is
    // reported with the same code as a file that cannot be created.
    EXPECT_THAT(file_errors(), ElementsAre(FileReport{123, "PALETTE_SAVE", 1, "/dev/full"}));
    // A name that the host refuses is no error.
    EXPECT_EQ(call("palette_save", word("")), INT_MIN);
    EXPECT_TRUE(file_errors().empty());
}

// What the host was asked by palette_save: each name with the kind of file that it is for.
std::vector<std::pair<std::string, std::string>> names_tested;
// Notes the question and answers with a refusal. The check for null keeps a missing extension from
// being made into a string.
std::int32_t refuse_name(const char* name, const char* extension) {
    names_tested.emplace_back(name, extension != nullptr ? extension : "(none)");
    return -1;
}

TEST_F(PaletteFunctions, TheHostJudgesTheNameAsAPalFiles) {
    names_tested.clear();
    host->system().file_name_test = refuse_name;
    EXPECT_EQ(save("refused.pal"), INT_MIN);
    EXPECT_THAT(names_tested, ElementsAre(std::pair{path("refused.pal"), std::string("PAL")}));
    // The name is judged before the file is created, so a refusal leaves nothing on the disk.
    EXPECT_FALSE(std::filesystem::exists(path("refused.pal")));
    EXPECT_TRUE(file_errors().empty());
}

TEST_F(PaletteFunctions, AForcedPaletteStaysUntilReleased) {
    write_bytes("other.pal", file_with_palette("pal", 0x0a, 8, 9));
    EXPECT_EQ(force("other.pal"), 1);
    EXPECT_EQ(*services().palette_forced, 1);
    EXPECT_EQ(palette(), palette_of_seed(9));
    write_bytes("third.pal", file_with_palette("pal", 0x0a, 8, 10));
    EXPECT_EQ(load("third.pal"), INT_MIN);
    // The older name of the function is refused too, and its error carries the name PALETTE_LOAD
    // all the same.
    EXPECT_EQ(call("load_pal", word(path("third.pal"))), INT_MIN);
    EXPECT_THAT(file_errors(), ElementsAre(FileReport{183, "PALETTE_LOAD", 1, path("third.pal")},
                                           FileReport{183, "PALETTE_LOAD", 1, path("third.pal")}));
    // 0 releases the force and keeps the palette.
    EXPECT_EQ(call("palette_force", host::HostString{0}), 1);
    EXPECT_EQ(*services().palette_forced, 0);
    EXPECT_EQ(palette(), palette_of_seed(9));

    // The palette in force already loads as nothing changed, so it is not forced; a failed load is reported as
    // the load's.
    EXPECT_EQ(call("force_pal", host->string(path("other.pal"))), INT_MIN);
    EXPECT_EQ(*services().palette_forced, 0);
    EXPECT_EQ(force("missing.pal"), INT_MIN);
    EXPECT_THAT(file_errors(), ElementsAre(FileReport{102, "PALETTE_LOAD", 1, path("missing.pal")}));
    // This palette differs from the one in force, so it is forced, which gives the failing call
    // below something to release.
    EXPECT_EQ(force("third.pal"), 1);
    EXPECT_EQ(force("missing.pal"), INT_MIN);
    EXPECT_EQ(*services().palette_forced, 0) << "every force starts by releasing";
}

TEST_F(PaletteFunctions, SetColorsTakesSixBitComponentsAndStopsAtTheLastEntry) {
    const std::uint32_t words = host->allocate(std::size_t{6} * 3 * sizeof(std::int32_t));
    // The host gives addresses as 32-bit words, which are widened to a native pointer here.
    auto* colours = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(words));
    // Three components to an entry, each taken as its absolute value modulo 64 and stored times 4:
    // 70 gives 6 and then 24, -5 gives 20, and INT_MIN, whose magnitude 2^31 is a multiple of 64,
    // gives 0.
    const std::int32_t given[] = {70, -5, INT_MIN, 1, 2, 3, 63, 64, 65, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::copy(std::begin(given), std::end(given), colours);
    const host::Pointer ip{"IP", words};
    EXPECT_EQ(call("palette_set_colors", 10, 2, ip), 1);
    EXPECT_EQ(entry(10), (std::array<std::uint8_t, 3>{24, 20, 0}));
    EXPECT_EQ(entry(11), (std::array<std::uint8_t, 3>{4, 8, 12}));
    // Six entries from 253 on: 253, 254 and 255 are set, nothing past them.
    const Palette before = palette();
    EXPECT_EQ(call("palette_set_colours", 253, 6, ip), 1);
    // Entry 255 takes the third triple: 63, 64 and 65 become 252, 0 and 4.
    EXPECT_EQ(entry(255), (std::array<std::uint8_t, 3>{252, 0, 4}));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + std::ptrdiff_t{253} * 3, current()));

    struct Case {
        const char* what;
        std::int32_t first, count;
        bool null;
    };
    const Palette kept = palette();
    // Each of these is refused as a whole, not cut. The last needs 7 * 12 = 84 bytes where the
    // block has 72.
    for (const Case& c :
         {Case{"first past 255", 256, 1, false}, Case{"negative first", -1, 1, false}, Case{"count 0", 0, 0, false},
          Case{"count past 256", 0, 257, false}, Case{"negative count", 0, -1, false}, Case{"no array", 0, 1, true},
          Case{"an array of six entries, and a seventh past its block", 0, 7, false}}) {
        EXPECT_EQ(call("palette_set_colors", c.first, c.count, c.null ? host::Pointer{"IP", 0} : ip), INT_MIN)
            << c.what;
    }
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), current()));
    EXPECT_TRUE(file_errors().empty());
}

TEST_F(PaletteFunctions, RollRotatesARunCutToThePalette) {
    // Every entry its own: entry i is (i mod 64, i / 64, 0).
    for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, i % 64, i / 64, 0);
    // Undoes the numbering above: entry 200 is set as (8, 3, 0), stored as (32, 12, 0) and read
    // back as 8 + 64 * 3 = 200.
    const auto index_at = [&](std::int32_t i) {
        const auto e = entry(i);
        return e[0] / 4 + 64 * (e[1] / 4);
    };
    // Both ends are included, so that a case can also show the untouched neighbours of its run.
    const auto indices = [&](std::int32_t from, std::int32_t to) {
        std::vector<std::int32_t> out;
        for (std::int32_t i = from; i <= to; ++i) out.push_back(index_at(i));
        return out;
    };
    struct Case {
        const char* what;
        std::int32_t first, count, step;
        std::int32_t from, to;
        std::vector<std::int32_t> rolled;
    };
    // The run is cut at 255 first, then the step is taken modulo what is left. Ten entries from
    // 250 become six, and 17 steps in a run of 16 are one. In the last case -259 is entry 3, and a
    // step of -6 in a run of 4 is one of -2. A positive step moves colours to higher entries.
    const Case cases[] = {
        {"cut at 255", 250, 10, 1, 249, 255, {249, 255, 250, 251, 252, 253, 254}},
        {"a step past the count", 0, 16, 17, 0, 16, {15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}},
        {"backwards", 3, 4, -1, 2, 7, {2, 4, 5, 6, 3, 7}},
        {"absolute values, first modulo 256", -259, -4, -6, 2, 7, {2, 5, 6, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        // Each case starts from the numbered palette again, since the one before has left it
        // rolled.
        for (std::int32_t i = 0; i < 256; ++i) services().palette_set_entry(i, i % 64, i / 64, 0);
        *services().palette_changed = 0;
        EXPECT_EQ(call("palette_roll", c.first, c.count, c.step), 1) << c.what;
        EXPECT_EQ(indices(c.from, c.to), c.rolled) << c.what;
        // A roll moves the colours without raising the flag that a load sets.
        EXPECT_EQ(*services().palette_changed, 0) << c.what;
    }
    const Palette before = palette();
    struct Refused {
        const char* what;
        std::int32_t first, count, step;
    };
    // Each of these would leave the palette as it was: 16 steps in a run of 16 come to 0, and from
    // entry 255 even the largest count is cut to a single entry.
    for (const Refused& c :
         {Refused{"a whole turn", 0, 16, 16}, Refused{"step 0", 0, 16, 0}, Refused{"count 1", 5, 1, 1},
          Refused{"count 0", 5, 0, 1}, Refused{"count INT_MIN at 255", 255, INT_MIN, 1}}) {
        EXPECT_EQ(call("roll_palette", c.first, c.count, c.step), INT_MIN) << c.what;
    }
    // INT_MIN counts as 2^31: cut to the 256 entries from 0.
    EXPECT_EQ(call("palette_roll", INT_MIN, INT_MIN, INT_MIN + 1), 1);
    // The cases above left entry 255 alone, so it still holds 255, which the roll brings round to
    // entry 0.
    EXPECT_EQ(index_at(0), 255);  // a step of -255 is one of +1
    EXPECT_NE(palette(), before);
    EXPECT_TRUE(file_errors().empty());
}

TEST_F(PaletteFunctions, FindColorNeverGivesTheFirstOrLastEntry) {
    for (std::int32_t i = 1; i < 256; ++i) services().palette_set_entry(i, 63, 63, 63);
    services().palette_set_entry(0, 0, 0, 0);
    services().palette_set_entry(5, 0, 0, 0);
    services().palette_set_entry(255, 1, 1, 1);
    // Entries 0 and 5 are both black, and the search passes over the first.
    EXPECT_EQ(call("find_color", 0, 0, 0), 5);
    // 64 and -64 count as 0 modulo 64, so this is the same search for black.
    EXPECT_EQ(call("palette_find_colour", 64, -64, 0), 5);
    // Entry 255 matches exactly, yet the next best, entry 5, is given.
    EXPECT_EQ(call("palette_find_color", 1, 1, 1), 5);
}

TEST_F(PaletteFunctions, OnADeeperScreenTheyDoNothing) {
    write_bytes("other.pal", file_with_palette("pal", 0x0a, 8, 9));
    ASSERT_EQ(call("mode_set", 320, 200, 16), 1);
    const host::Pointer none{"IP", 0};
    EXPECT_EQ(call("palette_set_color", 1, 2, 3, 4), 0);
    // The result is 0 and not the INT_MIN that a null array gets on an 8-bit screen, so the depth
    // is judged before the arguments.
    EXPECT_EQ(call("palette_set_colors", 1, 1, none), 0);
    EXPECT_EQ(call("palette_roll", 0, 16, 1), 0);
    EXPECT_EQ(load("other.pal"), INT_MIN);
    EXPECT_EQ(save("saved.pal"), INT_MIN);
    EXPECT_EQ(call("find_color", 0, 0, 0), INT_MIN);
    EXPECT_EQ(force("other.pal"), INT_MIN);
    // Even the release, which gives 1 on an 8-bit screen, is turned down here.
    EXPECT_EQ(call("palette_force", host::HostString{0}), INT_MIN);
    EXPECT_FALSE(std::filesystem::exists(path("saved.pal")));
    EXPECT_EQ(*services().palette_forced, 0);
    EXPECT_TRUE(file_errors().empty());
}

}  // namespace
}  // namespace qzv::test::graphics2d
