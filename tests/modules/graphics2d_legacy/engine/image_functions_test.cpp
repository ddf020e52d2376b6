// The image script functions as a game program calls them: pictures of every format that the converter makes,
// loaded at each screen depth and compared with its reading of them; graphics saved and read back by it; the
// kinds of loose graphic that each unload function takes; and the refusals.
#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "image_support.h"

namespace qzv::test::graphics2d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Nine by seven makes 63 pixels, the figure behind the size checks below. A width of 9 is no
// multiple of 4, so a BMP of it needs padding at each row's end, which a reader has to skip.
constexpr const char* gradient = "-size 9x7 gradient:red-blue";

// Low byte first, as BMP and TGA store their words; the casts drop whatever lies above bit 15.
void put16(Bytes& b, std::uint32_t v) {
    b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}
// The low half goes first, so the whole is little-endian too: 40 becomes 28 00 00 00.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// An 8-bit BMP of one row with all 256 palette entries (r, g, b each), made by hand so that the palette's order is
// ours.
Bytes bmp8(const Palette& palette, const Bytes& row) {
    // The pixels follow the file header, the info header and 256 entries of 4 bytes, at 1078. The
    // stride rounds the row up to a multiple of 4: a row of 2 pixels takes 4 bytes, and the file
    // is 1082 bytes long.
    const std::uint32_t offset = 14 + 40 + 1024, stride = (static_cast<std::uint32_t>(row.size()) + 3) & ~3u;
    Bytes b{'B', 'M'};
    put32(b, offset + stride);
    put32(b, 0);
    put32(b, offset);
    for (const std::uint32_t v : {40u, static_cast<std::uint32_t>(row.size()), 1u}) put32(b, v);
    put16(b, 1);
    put16(b, 8);
    // Compression, image size, both resolutions and both colour counts. A zero count of used
    // colours stands for all 256 at 8 bits per pixel, so the full palette must follow.
    for (int i = 0; i < 6; ++i) put32(b, 0);
    // BMP keeps an entry as blue, green, red and a spare byte, hence the reversed indices.
    for (std::size_t i = 0; i < 256; ++i)
        b.insert(b.end(), {palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0});
    b.insert(b.end(), row.begin(), row.end());
    // Pads the row with zeros up to the stride, so that the length agrees with the size written in
    // the header.
    b.resize(offset + stride, 0);
    return b;
}

// A BMP header that claims a 32-bit picture of width x height and holds no pixels.
Bytes bmp_header(std::int32_t width, std::int32_t height) {
    // The size field and the pixel offset are both 54, the length of the two headers: the file is
    // consistent about its own length, and just the dimensions promise more.
    Bytes b{'B', 'M'};
    for (const std::uint32_t v :
         {54u, 0u, 54u, 40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        put32(b, v);
    put16(b, 1);
    put16(b, 32);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    return b;
}

// Adds nothing to Images; it gives these tests a suite name of their own.
class ImageFunctions : public Images {};

TEST_F(ImageFunctions, PicturesOfEveryFormatLoadAtEachDepthAsTheConverterReadsThem) {
    struct Case {
        const char* name;
        const char* made_with;
        // Compared with the screen's depth to choose between a load and a refusal: a picture may
        // be widened, but not narrowed.
        std::int32_t depth;  // of the picture that the reader delivers
        int tolerance;       // per channel, for a lossy format
        bool alpha;          // the file's alpha is kept
    };
    const Case cases[] = {
        {"p8.bmp", "-type Palette BMP3:p8.bmp", 8, 0, false},
        {"rgb.bmp", "-type TrueColor BMP3:rgb.bmp", 32, 0, false},
        {"p8.pcx", "-type Palette p8.pcx", 8, 0, false},
        {"rgb.pcx", "-type TrueColor rgb.pcx", 32, 0, false},
        {"p8.png", "PNG8:p8.png", 8, 0, false},
        {"rgba.png", "-alpha set -channel A -evaluate set 40% +channel PNG32:rgba.png", 32, 0, true},
        {"p8.tga", "-type Palette -compress None p8.tga", 8, 0, false},
        {"rle.tga", "-type TrueColor -compress RLE rle.tga", 32, 0, false},
        {"grey.jpg", "-colorspace Gray grey.jpg", 8, 2, false},
        {"rgb.jpg", "rgb.jpg", 32, 2, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(convert(std::string(gradient) + " " + c.made_with)) << c.name;
        std::vector<std::uint8_t> alpha;
        const Colours expected = converted(c.name, &alpha);
        // The converter must have read all 9 x 7 pixels before its reading can serve as the
        // reference.
        ASSERT_EQ(expected.size(), 63u) << c.name;
        for (const std::int32_t depth : {8, 16, 32}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
            // A fresh start for each depth makes the picture the first loose graphic again, so its
            // code is 1000 in every round.
            restart(depth);
            const std::int32_t code = host->call("image_load", c.name);
            // A 32-bit picture is refused at 8 and at 16, with one report that names the file;
            // there is then no graphic to look at, so the round ends here.
            if (c.depth > depth) {
                EXPECT_EQ(code, INT_MIN);
                EXPECT_THAT(failures(), ElementsAre(Failure{144, "IMAGE_LOAD", 1, c.name}));
                continue;
            }
            ASSERT_EQ(code, 1000);
            EXPECT_EQ(loose(code).depth, depth);
            Colours want = expected;
            // The expected colours go through 5-6-5 as well: 0x80007f gives 0x8000 for red, 0 for
            // green and 0x000f for blue, together 0x800f, which colour() turns back into a form
            // that can be compared with colours_of().
            if (depth == 16) {
                // Widened from the file's palette with the low bits dropped.
                for (std::uint32_t& w : want) w = colour(16, (w >> 8 & 0xf800) | (w >> 5 & 0x07e0) | (w & 0xff) >> 3);
            }
            EXPECT_LE(largest_difference(colours_of(code), want), c.tolerance);
            // Just rgba.png at depth 32 expects 1; the other 32-bit pictures must not be taken to
            // have alpha.
            EXPECT_EQ(call("map_has_alphachannel", 0, code), c.alpha && depth == 32 ? 1 : 0);
            // Pixel (4, 3) is the middle of the picture, index 3 * 9 + 4 = 31 in the converter's
            // list. The 32-bit files without alpha are left out, so nothing is asserted about
            // their top byte.
            if (c.alpha || (c.depth == 8 && depth == 32)) {
                // The file's alpha, or none after widening.
                EXPECT_EQ(read_pixel(loose(code), 4, 3) >> 24, c.alpha ? alpha[3 * 9 + 4] : 0u);
            }
            // A fixed 608 bytes and the bare pixels, with no row padding counted: 671 at depth 8,
            // 734 at 16 and 860 at 32.
            EXPECT_EQ(call("map_get_memoryusage", 0, code), 608 + 63 * depth / 8);
            EXPECT_THAT(failures(), IsEmpty());
        }
    }
}

// Each depth's graphic, saved in each format, reads back in the converter as the colours that the graphic shows.
TEST_F(ImageFunctions, SavedGraphicsReadBackInTheConverter) {
    struct Case {
        const char* name;
        // What the option selects depends on the format: 1 asks for RLE in BMP and TGA, while for
        // JPEG 0 must come out closer to the graphic than the default, -1.
        std::int32_t format, option;
        int tolerance;  // per channel: JPEG is lossy, and 16-bit channels may be widened another way
    };
    // Formats 2 to 6 are BMP, JPEG, PCX, PNG and TGA. Format 1, MAP, is not something to compare
    // through the converter and has the next test to itself.
    const Case cases[] = {
        {"plain.bmp", 2, -1, 0},    {"rle.bmp", 2, 1, 0},   {"q100.jpg", 3, 0, 8},
        {"default.jpg", 3, -1, 24}, {"p.pcx", 4, 0, 0},     {"p.png", 5, -1, 0},
        {"fast.png", 5, 1, 0},      {"plain.tga", 6, 0, 0}, {"rle.tga", 6, 1, 0},
    };
    // Gentle enough that JPEG's halved chroma costs little.
    ASSERT_TRUE(convert("-size 32x24 gradient:red-blue PNG8:p8.png"));
    ASSERT_TRUE(convert("-size 32x24 gradient:red-blue PNG24:rgb.png"));
    for (const std::int32_t depth : {8, 16, 32}) {
        restart(depth);
        // The true-colour file would be refused at 8 and 16, so the palette file serves there; at
        // 16 it is widened on loading.
        const std::int32_t code = host->call("image_load", depth == 32 ? "rgb.png" : "p8.png");
        ASSERT_EQ(code, 1000);
        // The reference is what the loaded graphic shows, not the source file, so that a loss on
        // loading is not blamed on the save.
        const Colours shown = colours_of(code);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
            ASSERT_EQ(host->call("image_save", 0, code, c.name, c.format, c.option), 1);
            // A 5-bit channel of 31 widens to 248 by shifting and to 255 by repeating its high
            // bits; that gap of 7 comes on top of the format's own loss.
            const int tolerance = c.tolerance + (depth == 16 ? 7 : 0);
            EXPECT_LE(largest_difference(converted(c.name), shown), tolerance);
        }
        // An 8-bit BMP's compression word: -1 is 0, plain rows; 1 is RLE8. No TGA carries an image ID.
        if (depth == 8) {
            // Byte 30 is the low byte of the compression word, 16 bytes into the info header that
            // follows the 14-byte file header.
            EXPECT_EQ(read_file("plain.bmp")[30], 0);
            EXPECT_EQ(read_file("rle.bmp")[30], 1);
        }
        EXPECT_EQ(read_file("rle.tga")[0], 0);
        EXPECT_EQ(host->call("image_save", 0, code, "three.png", 5), 1) << "the option left out";
        EXPECT_EQ(host->call("save_pcx", 0, code, "old.pcx"), 1);
        // Equality, not an upper bound: at depth 16 some channel has to be off by exactly 7, and
        // at 8 and 32 none may differ.
        EXPECT_EQ(largest_difference(converted("old.pcx"), shown), depth == 16 ? 7 : 0);
        EXPECT_THAT(failures(), IsEmpty());
    }
}

// A MAP file keeps what the others do not: the description, the number kept with the graphic and the points.
TEST_F(ImageFunctions, AGraphicSavedAsMapLoadsBackWhole) {
    // A 16-bit graphic of 3 x 2 with the number 77. The 2 in 0x1002 is the count of points that
    // follow. The six pixels are 1 to 6, low byte first, all different so that a misplaced one
    // shows.
    write_file("in.map", MapBytes(0x16, 3, 2, 77)
                             .description("kept")
                             .points(0x1002, {{1, 1}, {2, 0}})
                             .pixels({1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0})
                             .bytes());
    // The depth of the file itself, so loading does not convert the pixels and they can be
    // compared raw.
    restart(16);
    const std::int32_t code = host->call("image_load", "in.map");
    ASSERT_EQ(code, 1000);
    for (const std::int32_t option : {-1, 0, 1}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(host->call("image_save", 0, code, "out.map", 1, option, ""), 1);
        const Bytes file = read_file("out.map");
        // The mark must be there for 1 and absent for both -1 and 0, so the default is the
        // uncompressed file.
        EXPECT_EQ(file[8] == 'g' && file[9] == 'z', option == 1) << "1 is the compressed container";
        const std::int32_t again = host->call("image_load", "out.map");
        EXPECT_EQ(pixels_of(again), pixels_of(code));
        EXPECT_EQ(host->call<std::string>("map_get_desc", 0, again), "kept");
        EXPECT_EQ(slot(again).second_code, 77);
        EXPECT_EQ(call("map_get_numcpoints", 0, again), 2);
        EXPECT_EQ(call("map_has_alphachannel", 0, again), 1);
        // Each point costs 12 bytes and the pixels take 3 * 2 * 2 = 12, so the total is 644.
        EXPECT_EQ(call("map_get_memoryusage", 0, again), 608 + 2 * 12 + 12);
        // Frees the code before the next round; the load with the key below counts on 1001 being
        // free again.
        EXPECT_EQ(call("map_unload", again), 1);
    }
    ASSERT_EQ(host->call("image_save", 0, code, "keyed.map", 1, 0, "key"), 1);
    EXPECT_EQ(host->call("image_load", "keyed.map"), INT_MIN) << "the key is needed";
    EXPECT_EQ(host->call("image_load", "keyed.map", "key"), 1001);
    // One report in all: the saves, the three plain loads and the load with the key were silent,
    // and the load without it failed once.
    EXPECT_THAT(failures(), ElementsAre(Failure{144, "IMAGE_LOAD", 1, "keyed.map"}));
}

TEST_F(ImageFunctions, RefusalsAreReportedOrSilentAsEachFunctionHasThem) {
    restart(32);
    ASSERT_TRUE(convert(std::string(gradient) + " PNG24:rgb.png"));
    // Half a PNG still begins with its signature, so it is recognised as a picture and has to fail
    // later, for want of data.
    Bytes cut = read_file("rgb.png");
    cut.resize(cut.size() / 2);
    write_file("cut.png", cut);
    write_file("text.txt", {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    // The pixel size, 40000 * 40000 * 4 = 6,400,000,000, does not fit in 32 bits, while the file
    // is just 54 bytes long.
    write_file("huge.bmp", bmp_header(40000, 40000));  // 6.4 GB of pixels
    // The save cases need a real graphic at 1000, so that each is refused for its own reason and
    // not for a missing graphic.
    ASSERT_EQ(host->call("image_load", "rgb.png"), 1000);
    host->clear_reports();
    struct Case {
        const char* what;
        // Held as a function so that the call is made in the loop below, where its reports can be
        // told from those of the other cases.
        std::function<std::int32_t()> run;
        std::int32_t result;
        std::vector<Failure> reported;
    };
    auto& h = *host;
    // A Failure holds the error number, the function, the position of the argument at fault and
    // that argument as text: {121, "IMAGE_SAVE", 2, "1001"} blames the second argument. An empty
    // list means a silent refusal, as for formats outside 1 to 6 and options outside -1 to 1. A
    // missing file is 143 from image_load but 144 from load_pcx. For unloading, 999 and 1256 lie
    // just outside the loose codes, while 1200 is inside and empty, which gives 0.
    const Case cases[] = {
        {"a missing file",
         [&] { return h.call("image_load", "missing.png"); },
         INT_MIN,
         {{143, "IMAGE_LOAD", 1, "missing.png"}}},
        {"no picture", [&] { return h.call("image_load", "text.txt"); }, INT_MIN, {{144, "IMAGE_LOAD", 1, "text.txt"}}},
        {"a cut file", [&] { return h.call("image_load", "cut.png"); }, INT_MIN, {{144, "IMAGE_LOAD", 1, "cut.png"}}},
        {"a huge picture",
         [&] { return h.call("image_load", "huge.bmp"); },
         INT_MIN,
         {{144, "IMAGE_LOAD", 1, "huge.bmp"}}},
        {"load_pcx, a missing file",
         [&] { return h.call("load_pcx", "missing.pcx"); },
         INT_MIN,
         {{144, "LOAD_PCX", 1, "missing.pcx"}}},
        {"load_pcx, another format",
         [&] { return h.call("load_pcx", "rgb.png"); },
         INT_MIN,
         {{144, "LOAD_PCX", 1, "rgb.png"}}},
        {"file out of range",
         [&] { return h.call("image_save", 9, 1000, "x.png", 5); },
         INT_MIN,
         {{109, "IMAGE_SAVE", 1, "9"}}},
        {"graph out of range",
         [&] { return h.call("image_save", 0, 0, "x.png", 5); },
         INT_MIN,
         {{110, "IMAGE_SAVE", 2, "0"}}},
        {"format 7", [&] { return h.call("image_save", 0, 1000, "x.png", 7); }, INT_MIN, {}},
        {"format 0", [&] { return h.call("image_save", 0, 1000, "x.png", 0, 0); }, INT_MIN, {}},
        {"option 2", [&] { return h.call("image_save", 0, 1000, "x.png", 5, 2); }, INT_MIN, {}},
        {"option -2", [&] { return h.call("image_save", 0, 1000, "x.png", 5, -2, ""); }, INT_MIN, {}},
        {"a library not loaded",
         [&] { return h.call("image_save", 1, 1, "x.png", 5); },
         INT_MIN,
         {{111, "IMAGE_SAVE", 1, "1"}}},
        {"no graphic",
         [&] { return h.call("image_save", 0, 1001, "x.png", 5); },
         INT_MIN,
         {{121, "IMAGE_SAVE", 2, "1001"}}},
        {"no such folder",
         [&] { return h.call("image_save", 0, 1000, "no/x.png", 5); },
         INT_MIN,
         {{123, "IMAGE_SAVE", 3, "no/x.png"}}},
        {"save_pcx, file out of range",
         [&] { return h.call("save_pcx", 9, 1000, "x.pcx"); },
         INT_MIN,
         {{109, "SAVE_PCX", 1, "9"}}},
        {"save_pcx, no graphic",
         [&] { return h.call("save_pcx", 0, 1001, "x.pcx"); },
         INT_MIN,
         {{121, "SAVE_PCX", 2, "1001"}}},
        {"save_pcx, a short write",
         [&] { return h.call("save_pcx", 0, 1000, "/dev/full"); },
         INT_MIN,
         {{123, "SAVE_PCX", 3, "/dev/full"}}},
        {"image_unload below the loose codes", [&] { return h.call("image_unload", 999); }, INT_MIN, {}},
        {"image_unload past them", [&] { return h.call("image_unload", 1256); }, INT_MIN, {}},
        {"image_unload of an empty code", [&] { return h.call("image_unload", 1200); }, 0, {}},
        {"unload_pcx below the loose codes", [&] { return h.call("unload_pcx", 5); }, INT_MIN, {}},
    };
    const std::int32_t loaded = call("graphiclib_get_mapsloaded");
    for (const Case& c : cases) {
        // The call comes first and its reports are read next; failures() is relied on to give what
        // was reported since it was last asked.
        EXPECT_EQ(c.run(), c.result) << c.what;
        EXPECT_EQ(failures(), c.reported) << c.what;
    }
    // A refused save must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists("x.png"));
    EXPECT_FALSE(std::filesystem::exists("x.pcx"));
    // The same count as before the cases: no failed load kept a graphic, and no refused unload
    // took one away.
    EXPECT_EQ(call("graphiclib_get_mapsloaded"), loaded);
    EXPECT_EQ(call("map_get_memoryusage", 0, 1000), 608 + 63 * 4);
}

// Every writer that cannot write its file in full, or close it, fails the save.
TEST_F(ImageFunctions, AShortWriteIsReportedForEveryFormat) {
    // On Linux /dev/full opens normally and then fails each write for want of space, so the error
    // arises in writing or closing and not in opening.
    for (const std::int32_t depth : {8, 32}) {
        restart(depth);
        const std::int32_t code = call("map_new", 64, 64, 1);
        // All six formats, MAP included. The graphic must survive each failure, since the next
        // format saves it again.
        for (std::int32_t format = 1; format <= 6; ++format) {
            EXPECT_EQ(host->call("image_save", 0, code, "/dev/full", format, 0), INT_MIN) << format;
            EXPECT_THAT(failures(), ElementsAre(Failure{123, "IMAGE_SAVE", 3, "/dev/full"})) << format;
        }
    }
}

// A graphic made before the depth changed has pixels of another depth than the file would say: nothing is
// written.
TEST_F(ImageFunctions, AGraphicOfAnEarlierDepthIsNotSaved) {
    restart(8);
    const std::int32_t code = call("map_new", 4, 4, 3);
    // Changes the depth without a restart, so the graphic lives on with its 8-bit pixels: 16 bytes
    // for 4 x 4, where a 32-bit file would take 64.
    ASSERT_EQ(call("mode_set", 320, 200, 32), 1);
    for (std::int32_t format = 1; format <= 6; ++format) {
        EXPECT_EQ(host->call("image_save", 0, code, "old", format), INT_MIN) << format;
        EXPECT_THAT(failures(), ElementsAre(Failure{123, "IMAGE_SAVE", 3, "old"})) << format;
    }
    EXPECT_EQ(host->call("save_pcx", 0, code, "old"), INT_MIN);
    EXPECT_THAT(failures(), ElementsAre(Failure{123, "SAVE_PCX", 3, "old"}));
    // The refusal has to leave no trace on disk, from image_save in any format or from save_pcx.
    EXPECT_FALSE(std::filesystem::exists("old"));
}

TEST_F(ImageFunctions, EachUnloadFunctionTakesItsOwnKindOfGraphic) {
    restart(32);
    ASSERT_TRUE(convert(std::string(gradient) + " -type TrueColor p.pcx"));
    ASSERT_TRUE(convert(std::string(gradient) + " PNG24:p.png"));
    write_file("m.map", MapBytes(0x32, 1, 1).description("").points(0).pixels({1, 2, 3, 4}).bytes());
    std::filesystem::create_directory("gfx");
    // On Linux a backslash is an ordinary character in a file name, so this is one file,
    // "ui\logo.png", in the folder gfx.
    ASSERT_TRUE(std::filesystem::copy_file("p.png", "gfx/ui\\logo.png"));
    const std::int32_t before = call("graphiclib_get_mapsloaded");
    // Four loads of three kinds: a MAP file, the same PCX through both functions, and a PNG. The
    // counts that the unload functions return below follow from this mix.
    EXPECT_EQ(host->call("image_load", "m.map"), 1000);
    EXPECT_EQ(host->call("image_load", "p.pcx"), 1001);
    EXPECT_EQ(host->call("load_pcx", "p.pcx"), 1002);
    EXPECT_EQ(host->call("image_load", "gfx/ui\\logo.png"), 1003);
    EXPECT_EQ(call("graphiclib_get_mapsloaded"), before + 4);
    EXPECT_EQ(call("map_get_memoryusage", 0, 1000), 608 + 4);
    EXPECT_EQ(call("map_get_memoryusage", 0, 1001), 608 + 63 * 4);
    // Twelve bytes more than the same file takes through image_load: the price of one point, which
    // load_pcx adds.
    EXPECT_EQ(call("map_get_memoryusage", 0, 1002), 620 + 63 * 4);
    EXPECT_EQ(host->call<std::string>("map_get_name", 0, 1003), "ui\\logo.png") << "the last '/' first";
    EXPECT_EQ(host->call<std::string>("map_get_name", 0, 1001), "p.pcx");
    // The middle of a row of 9 pixels, 9 / 2 rounded down.
    EXPECT_EQ(call("graphic_info", 0, 1002, 2), 4) << "held by its centre";

    // With -1 a function unloads all graphics of its kind and returns how many. Both PCX graphics
    // count here, whichever function loaded them. This call goes before image_unload, which can
    // take PCX graphics as well, as the end of the test shows.
    EXPECT_EQ(call("unload_pcx", -1), 2);
    EXPECT_EQ(call("image_unload", -1), 1) << "a MAP file is map_unload's";
    EXPECT_EQ(call("map_exists", 0, 1000), 1);
    EXPECT_EQ(call("map_unload", -1), 1);
    EXPECT_EQ(call("graphiclib_get_mapsloaded"), before);
    // All loose graphics are gone, so the codes start at 1000 again.
    EXPECT_EQ(host->call("load_pcx", "p.pcx"), 1000);
    EXPECT_EQ(call("image_unload", 1000), 1) << "image_unload takes load_pcx's graphics too";
    EXPECT_THAT(failures(), IsEmpty());
}

TEST_F(ImageFunctions, AFullPrimaryLibraryGrowsForTheNextPicture) {
    restart(32);
    ASSERT_TRUE(convert(std::string(gradient) + " PNG24:p.png"));
    // Takes all 256 loose codes, 1000 to 1255, so that the next load finds none free.
    for (std::int32_t code = 1000; code < 1256; ++code) ASSERT_EQ(call("map_new", 1, 1), code);
    EXPECT_EQ(host->call("image_load", "p.png"), 1256);
    // A load that fails must still be refused in the usual way once the library has grown.
    EXPECT_EQ(host->call("load_pcx", "missing.pcx"), INT_MIN);
    // The codes now run to 1511, so 1300 is a valid empty code and gives 0; before the growth even
    // 1256 was out of range and gave INT_MIN.
    EXPECT_EQ(call("image_unload", 1300), 0) << "the loose codes grew by 256";
}

// A TGA whose image ID is 10 bytes long starts with the bytes that the PCX probe looks for.
TEST_F(ImageFunctions, ATgaThatLooksLikeAPcxLoadsAsTga) {
    // An ID of 10 bytes, no colour map and type 2, uncompressed true colour; the nine zeros are
    // the colour map's description and the picture's origin. The leading 10 is also the first byte
    // of a PCX file.
    Bytes tga{10, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(tga, 2);
    put16(tga, 1);
    // 24 bits per pixel, with the first row at the top.
    tga.insert(tga.end(), {24, 0x20});
    // The ID's length must match the 10 in the first byte, or the pixels would be read from the
    // wrong place.
    tga.insert(tga.end(), 10, 'i');
    // TGA stores blue, green, red: 30 20 10 is the colour 0x102030.
    tga.insert(tga.end(), {0x30, 0x20, 0x10, 0x60, 0x50, 0x40});
    write_file("id.tga", tga);
    restart(32);
    const std::int32_t code = host->call("image_load", "id.tga");
    ASSERT_EQ(code, 1000);
    EXPECT_EQ(colours_of(code), (Colours{0x102030, 0x405060}));
    // The graphic is filed under the format that really read it, so unload_pcx finds nothing and
    // image_unload takes it.
    EXPECT_EQ(call("unload_pcx", -1), 0);
    EXPECT_EQ(call("image_unload", -1), 1);
    EXPECT_THAT(failures(), IsEmpty());
}

// Alpha bytes that widening writes are 0: the graphic has no alpha, though its file had.
TEST_F(ImageFunctions, AGraphicWidenedToThirtyTwoBitsHasNoAlpha) {
    // The one pixel is 0xf81f, red and blue at full strength. At depth 16 it is kept as it is, and
    // at 32 it is widened.
    write_file("a.map", MapBytes(0x16, 1, 1).description("").points(0x1000).pixels({0x1f, 0xf8}).bytes());
    for (const std::int32_t depth : {16, 32}) {
        restart(depth);
        const std::int32_t code = host->call("image_load", "a.map");
        EXPECT_EQ(call("map_has_alphachannel", 0, code), depth == 16 ? 1 : 0) << depth;
    }
}

// The palette is forced with one file and a picture comes with another whose checksum is the same, since only
// the last bytes of a palette reach its checksum: the picture is still remapped.
TEST_F(ImageFunctions, AForcedPaletteRemapsAPictureWhosePaletteDiffersBeforeItsLastBytes) {
    Palette forced{};
    // Entry i becomes the grey (i, i, i), so that no entry but 1 and 5 can pass for red or green.
    for (std::size_t i = 0; i < forced.size(); ++i) forced[i] = static_cast<std::uint8_t>(i / 3);
    forced[3] = 255, forced[4] = 0, forced[5] = 0;     // entry 1 red
    forced[15] = 0, forced[16] = 255, forced[17] = 0;  // entry 5 green
    Palette other = forced;
    // Byte 5 is already 0, so these two bytes turn entry 1 from red to green; entries 2 to 255
    // stay equal to the forced ones.
    other[3] = 0, other[4] = 255;  // entry 1 green
    write_file("forced.bmp", bmp8(forced, {1, 5}));
    write_file("other.bmp", bmp8(other, {1, 5}));
    restart(8);
    ASSERT_EQ(call("palette_force", host->string("forced.bmp")), 1);
    EXPECT_EQ(entry(1), (std::array<std::uint8_t, 3>{255, 0, 0}));
    // The control: a picture with the very palette that is in force keeps its indices.
    const std::int32_t same = host->call("image_load", "forced.bmp");
    EXPECT_EQ(pixels_of(same), (std::vector<std::uint32_t>{1, 5}));
    const std::int32_t code = host->call("image_load", "other.bmp");
    // Pixel 1 is green in its own palette and entry 1 is red in the forced one, so it must move to
    // 5; pixel 5 stays. Without remapping the result would be 1, 5 and the first pixel would show
    // red.
    EXPECT_EQ(pixels_of(code), (std::vector<std::uint32_t>{5, 5})) << "its green is the forced palette's 5";
    EXPECT_THAT(failures(), IsEmpty());
}

// palette_load of a file that is none of the six palette kinds takes the palette of the codec that reads it: a
// picture of that file, loaded after it, shows its own colours through it.
TEST_F(ImageFunctions, APaletteIsTakenFromEachPictureFormat) {
    struct Case {
        const char* name;
        const char* made_with;
        bool has_palette;
    };
    const Case cases[] = {
        {"p.bmp", "-type Palette BMP3:p.bmp", true},
        {"p.pcx", "-type Palette p.pcx", true},
        {"p.png", "PNG8:p.png", true},
        {"p.tga", "-type Palette -compress None p.tga", true},
        {"grey.jpg", "-colorspace Gray grey.jpg", true},
        {"rgb.png", "PNG24:rgb.png", false},
        {"rgb.jpg", "rgb.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(convert(std::string(gradient) + " " + c.made_with));
        // Starts again for each file, so that the palette of the one before cannot make a failed
        // palette_load look right.
        restart(8);
        // call() takes plain integers, so the name is passed as the address of its string in the
        // host.
        const auto name = static_cast<std::int32_t>(host->string(c.name).address);
        if (!c.has_palette) {
            // A true-colour picture has no palette to give, so the load is refused with a report
            // instead of leaving a made-up one.
            EXPECT_EQ(call("palette_load", name), INT_MIN);
            EXPECT_THAT(failures(), ElementsAre(Failure{103, "PALETTE_LOAD", 1, c.name}));
            continue;
        }
        ASSERT_EQ(call("palette_load", name), 1);
        const std::int32_t code = host->call("image_load", c.name);
        // Exact, even for grey.jpg, which was allowed a difference of 2 above.
        EXPECT_EQ(colours_of(code), converted(c.name));
        EXPECT_THAT(failures(), IsEmpty());
    }
}

}  // namespace
}  // namespace qzv::test::graphics2d
