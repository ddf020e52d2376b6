/*
 * Writes TGA files byte by byte or through an external converter, then checks the probe, the
 * picture reader, the palette reader and the writer against them. Handmade files are a Header
 * turned into 18 bytes, with ID, colour map and pixels appended in that order. Files go through
 * the folder of the Codecs fixture, whose palette member is filled by a read and then used to
 * interpret 8-bit pixels. A check of palette entries or of colours therefore has to follow the
 * read that loaded them.
 */
#include "tga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs.h"
#include "common/files/little_endian.h"
#include "files_support.h"
#include "picture_rgba.h"
#include "rgb_row.h"

namespace qzv::test::files {
namespace {

using graphics2d::ReadContext;
using graphics2d::tga_file_probe;
using graphics2d::tga_file_read;
using graphics2d::tga_file_write;
using graphics2d::tga_palette_read;
using Bytes = std::vector<std::uint8_t>;

// The left side is taken by value and extended, so a chain such as header + ID + map + pixels
// yields the parts in file order.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The defaults describe a valid uncompressed 2 x 2 picture of 32 bits, so a test names just the
// fields it changes. Designated initialisers must follow the declaration order.
struct Header {
    std::uint8_t id_length = 0, map_type = 0, type = 2;
    std::uint16_t map_first = 0, map_length = 0;
    std::uint8_t entry_bits = 0;
    std::uint16_t width = 2, height = 2;
    std::uint8_t pixel_bits = 32, descriptor = 0;
    Bytes bytes() const {
        // The vector starts zeroed, which leaves bytes 8 to 11 at 0. Fields are placed by offset
        // because the struct's own layout may contain padding and follows the host's byte order.
        Bytes b(18);
        b[0] = id_length, b[1] = map_type, b[2] = type;
        qzv::files::put_le16(&b[3], map_first), qzv::files::put_le16(&b[5], map_length);
        b[7] = entry_bits;
        qzv::files::put_le16(&b[12], width), qzv::files::put_le16(&b[14], height);
        b[16] = pixel_bits, b[17] = descriptor;
        return b;
    }
};

class Tga : public Codecs {
protected:
    // in.tga stays behind after the call, so a test can hand the same file to tga_palette_read.
    // The read also overwrites the fixture's palette when the file brings colours.
    std::optional<Picture> read(const Bytes& file, std::int32_t screen_depth = 32) {
        write_bytes("in.tga", file);
        return tga_file_read(path("in.tga").c_str(), ReadContext{screen_depth, palette});
    }
    // The converter keeps a file's rows in file order unless it is asked to turn them by the origin.
    Bytes upright_rgba_of(const std::string& name) {
        // A failed conversion gives empty bytes instead of an upright.rgba left by an earlier
        // case, so the comparison fails.
        return convert("'" + name + "' -auto-orient -depth 8 rgba:upright.rgba") ? read_bytes("upright.rgba") : Bytes{};
    }
    // The 64-bit width keeps the product from overflowing an int. The bytes are copied, so the
    // result outlives the picture.
    static Bytes pixels(const Picture& p) {
        return Bytes(p.pixels.get(), p.pixels.get() + std::int64_t{p.width} * p.height * (p.depth / 8));
    }
};

TEST_F(Tga, ReadsWhatTheConverterWrites) {
    // The fixed seed repeats the same noise on each run. In alpha.png the alpha follows the
    // column, from 0 at column 0 to full at column 8.
    ASSERT_TRUE(convert("-size 9x7 xc: -seed 7 -fx 'rand()' src.png"));
    ASSERT_TRUE(convert("src.png -alpha on -channel A -fx 'i/8' +channel alpha.png"));
    struct Case {
        std::string arguments;
        std::int32_t depth;
    };
    // The converter writes the rows in the order of its origin setting: top left as it is, bottom left flipped.
    const Case cases[] = {
        {"src.png -orient topleft TGA:out.tga", 32},
        {"src.png -flip -orient bottomleft TGA:out.tga", 32},
        {"src.png -orient topleft -compress RLE TGA:out.tga", 32},
        {"alpha.png -orient topleft TGA:out.tga", 32},
        {"alpha.png -flip -orient bottomleft -compress RLE TGA:out.tga", 32},
        {"src.png -colors 200 -type palette -orient topleft TGA:out.tga", 8},
        {"src.png -colors 200 -type palette -flip -orient bottomleft -compress RLE TGA:out.tga", 8},
        {"src.png -colorspace gray -type grayscale -orient topleft TGA:out.tga", 8},
        {"src.png -colorspace gray -type grayscale -orient topleft -compress RLE TGA:out.tga", 8},
    };
    // The cases share out.tga, so each is written, probed and read before the next. The read has
    // to come before rgba(), which looks 8-bit pixels up in the palette just loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_TRUE(convert(c.arguments));
        ASSERT_TRUE(tga_file_probe(path("out.tga").c_str()));
        const auto picture = tga_file_read(path("out.tga").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->depth, c.depth);
        EXPECT_EQ(rgba(*picture, palette), upright_rgba_of("out.tga"));
    }
}

TEST_F(Tga, TheConverterReadsWhatWeWrite) {
    const Pictures pictures;
    struct Case {
        std::int32_t depth;
        bool has_alpha;
        Bytes header_start;  // ID length, map type, image type
        std::uint8_t pixel_bits;
    };
    const Case cases[] = {
        {8, false, {0, 1, 1}, 8},
        {16, false, {0, 0, 2}, 24},
        {32, false, {0, 0, 2}, 24},
        {32, true, {0, 0, 2}, 32},
    };
    for (const Case& c : cases) {
        for (std::int32_t option : {0, 1}) {
            // The trace packs the case into one number: 32 bits with alpha under option 1 is 320 +
            // 1 + 100 = 421.
            SCOPED_TRACE(c.depth * 10 + c.has_alpha + 100 * option);
            const PictureView view = pictures.view(c.depth, c.has_alpha);
            ASSERT_TRUE(tga_file_write(path("out.tga").c_str(), view, option));
            const Bytes file = read_bytes("out.tga");
            ASSERT_GE(file.size(), 18u);
            Bytes start = c.header_start;
            // Option 1 asks for run-length packets, whose image types lie 8 above the plain ones:
            // 1 becomes 9 and 2 becomes 10.
            if (option == 1) start[2] += 8;
            EXPECT_EQ(Bytes(file.begin(), file.begin() + 3), start);
            EXPECT_EQ(file[16], c.pixel_bits);
            // The low four bits count the alpha bits. The origin bits stay 0, so the file is
            // stored bottom row first and has to be turned before it is compared.
            EXPECT_EQ(file[17], c.has_alpha ? 8 : 0);
            // 16-bit pixels are written as 24 bits with their bits moved up, nothing made up below them.
            Bytes expected = rgba(view), rgb(std::size_t{3} * Pictures::width);
            // The depth test in the loop condition skips the loop for other depths. Byte x of a
            // row belongs to pixel x / 3 and channel x % 3: x = 4 is the green of pixel 1 and
            // lands at offset 5. The fourth byte keeps the alpha from rgba().
            for (std::int32_t y = 0; c.depth == 16 && y < Pictures::height; ++y) {
                graphics2d::rgb_row(view, y, rgb.data(), false);
                for (std::size_t x = 0; x < rgb.size(); ++x)
                    expected[4 * (std::size_t(y) * Pictures::width + x / 3) + x % 3] = rgb[x];
            }
            EXPECT_EQ(upright_rgba_of("out.tga"), expected);
            // An indexed picture must come back with the same indices and palette, not merely the
            // same colours.
            if (c.depth == 8) {
                const auto back = tga_file_read(path("out.tga").c_str(), ReadContext{8, palette});
                ASSERT_TRUE(back);
                EXPECT_EQ(pixels(*back), pictures.bytes8);
                EXPECT_EQ(palette, pictures.palette);
            }
        }
    }
}

// Pixels A B / C D in file order, 8 bits, from each corner; then A B B D from packets, one running on from the
// first row into the second.
TEST_F(Tga, OriginsAndPacketsAcrossRows) {
    struct Case {
        std::uint8_t descriptor;
        Bytes top_first;
    };
    const Case cases[] = {
        {0x00, {'C', 'D', 'A', 'B'}},
        {0x10, {'D', 'C', 'B', 'A'}},
        {0x20, {'A', 'B', 'C', 'D'}},
        {0x30, {'B', 'A', 'D', 'C'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.descriptor));
        Header h{.type = 3, .pixel_bits = 8, .descriptor = c.descriptor};
        auto p = read(h.bytes() + Bytes{'A', 'B', 'C', 'D'});
        ASSERT_TRUE(p);
        EXPECT_EQ(pixels(*p), c.top_first);
        h.type = 11;
        // 0x00 announces one raw pixel and 0x81 a run of two. The run of B covers the end of the
        // first stored row and the start of the second, where C stood, so replacing C by B gives
        // the expected picture for each origin.
        p = read(h.bytes() + Bytes{0x00, 'A', 0x81, 'B', 0x00, 'D'});
        ASSERT_TRUE(p);
        Bytes packed = c.top_first;
        std::replace(packed.begin(), packed.end(), std::uint8_t{'C'}, std::uint8_t{'B'});
        EXPECT_EQ(pixels(*p), packed);
    }
    // A run from the first row into the second, in 3-byte pixels that become 4.
    Header h{.type = 10, .width = 3, .height = 2, .pixel_bits = 24, .descriptor = 0x20};
    // 0x83 repeats one pixel four times, filling a row of three and one pixel of the next; 0x01
    // then brings two raw pixels.
    auto p = read(h.bytes() + Bytes{0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(p);
    EXPECT_EQ(pixels(*p), (Bytes{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));
    EXPECT_EQ(p->has_alpha, 0);
}

TEST_F(Tga, PixelAndColourMapForms) {
    // 15 bits are 5-5-5 and become 5-6-5, bit 15 dropped; 32 bits always have alpha.
    Header h{.width = 2, .height = 1, .pixel_bits = 15, .descriptor = 0x20};
    // 0x7fff has 31 in each field; green doubles to 62, giving 0xffdf. 0x80ff loses bit 15, and
    // its green 7 becomes 14, giving 0x01df. Both are compared low byte first.
    auto p = read(h.bytes() + Bytes{0xff, 0x7f, 0xff, 0x80});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->depth, 16);
    EXPECT_EQ(pixels(*p), (Bytes{0xdf, 0xff, 0xdf, 0x01}));
    h.pixel_bits = 32;
    p = read(h.bytes() + Bytes(8, 0x40));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->has_alpha, 1);

    // A map from entry 16 for 240 entries: entry 0 black, 1..15 kept; 16-bit entries take the top five bits.
    palette.fill(99);
    Bytes map;
    // Each entry is 0x7fff, low byte first. The first is then replaced by 0x0421, whose fields of
    // 1 become 1 x 8 = 8 in the palette, while 31 becomes 0xf8.
    for (int i = 0; i < 240; ++i) map.insert(map.end(), {0xff, 0x7f});
    map[0] = 0x21, map[1] = 0x04;  // red 1, green 1, blue 1
    h = Header{.id_length = 3,
               .map_type = 1,
               .type = 1,
               .map_first = 16,
               .map_length = 240,
               .entry_bits = 16,
               .width = 1,
               .height = 1,
               .pixel_bits = 8};
    // The ID precedes the map, and its text ends at the zero byte. Map entry 0 lands at palette
    // entry 16, byte 48, so the filler 99 must survive in bytes 3 to 47.
    p = read(h.bytes() + Bytes{'I', 'D', 0} + map + Bytes{16});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->description, "ID");
    EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 6), (Bytes{0, 0, 0, 99, 99, 99}));
    EXPECT_EQ(Bytes(palette.begin() + 45, palette.begin() + 51), (Bytes{99, 99, 99, 8, 8, 8}));
    EXPECT_EQ(palette[767], 0xf8);
    // The filler is put back so that the 8 found below can come just from the palette reader,
    // which opens the in.tga of the read above.
    palette.fill(99);
    EXPECT_TRUE(tga_palette_read(path("in.tga").c_str(), palette));
    EXPECT_EQ(palette[48], 8);

    // 32-bit entries: blue, green, red and an alpha byte that the palette does not keep.
    h = Header{.map_type = 1, .type = 9, .map_length = 2, .entry_bits = 32, .width = 2, .height = 1, .pixel_bits = 8};
    // The packet 0x81, 1 is a run of two pixels of index 1.
    p = read(h.bytes() + Bytes{1, 2, 3, 4, 5, 6, 7, 8} + Bytes{0x81, 1});
    ASSERT_TRUE(p);
    EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 6), (Bytes{3, 2, 1, 7, 6, 5}));
    EXPECT_EQ(pixels(*p), (Bytes{1, 1}));

    // Grey files take the grey ramp.
    h = Header{.type = 3, .width = 1, .height = 1, .pixel_bits = 8};
    write_bytes("grey.tga", h.bytes() + Bytes{0});
    EXPECT_TRUE(tga_palette_read(path("grey.tga").c_str(), palette));
    EXPECT_EQ(Bytes(palette.begin() + 600, palette.begin() + 603), (Bytes{200, 200, 200}));
    // A true-colour file without a map has no palette to give, so the palette reader answers
    // false.
    write_bytes("true.tga", Header{}.bytes() + Bytes(16));
    EXPECT_FALSE(tga_palette_read(path("true.tga").c_str(), palette));
}

TEST_F(Tga, HeaderRules) {
    struct Case {
        const char* name;
        Header header;
        bool fits;
    };
    const Case cases[] = {
        {"true colour", Header{}, true},
        {"colour-mapped without a map", Header{.type = 1, .pixel_bits = 8}, false},
        {"map type 2", Header{.map_type = 2}, false},
        {"image type 4", Header{.type = 4}, false},
        {"8 bits in a true-colour file", Header{.pixel_bits = 8}, false},
        {"24 bits in a grey file", Header{.type = 3, .pixel_bits = 24}, false},
        {"map past entry 255",
         Header{.map_type = 1, .type = 1, .map_first = 1, .map_length = 256, .entry_bits = 24, .pixel_bits = 8}, false},
        {"map entries of 8 bits", Header{.map_type = 1, .type = 9, .map_length = 2, .entry_bits = 8, .pixel_bits = 8},
         false},
        {"map in a true-colour file", Header{.map_type = 1, .map_length = 2, .entry_bits = 15}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 64 bytes hold all the data of the two accepted headers: 16 bytes of pixels, and 4
        // bytes of map plus 16 of pixels.
        write_bytes("h.tga", c.header.bytes() + Bytes(64));
        EXPECT_EQ(tga_file_probe(path("h.tga").c_str()), c.fits);
    }
}

TEST_F(Tga, RefusedAndCutFiles) {
    EXPECT_FALSE(read(Header{.width = 0}.bytes() + Bytes(16)));
    // The 12 bytes are enough for four 24-bit pixels, so it is the screen depth of 16 that refuses
    // the file; 16-bit pixels pass on the same screen.
    EXPECT_FALSE(read(Header{.pixel_bits = 24}.bytes() + Bytes(12), 16));
    EXPECT_TRUE(read(Header{.pixel_bits = 16}.bytes() + Bytes(8), 16));
    // At four bytes a pixel this header asks for about 16 GiB. The next two files end inside the
    // ID and before the map.
    EXPECT_FALSE(read(Header{.width = 65535, .height = 65535}.bytes() + Bytes(16)));
    EXPECT_FALSE(read(Header{.id_length = 20}.bytes() + Bytes(10)));
    EXPECT_FALSE(read(Header{.map_type = 1, .type = 1, .map_length = 10, .entry_bits = 24, .pixel_bits = 8}.bytes()));

    // Cut pixels and packets, and packets past the picture: the pixels that came, the rest 0.
    auto p = read(Header{.descriptor = 0x20}.bytes() + Bytes{1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(p);
    EXPECT_EQ(pixels(*p), (Bytes{1, 2, 3, 4, 5, 6, 0, 0} + Bytes(8)));
    // 0x05 announces six raw pixels, but two follow, so the third pixel of the row stays 0.
    p = read(Header{.type = 11, .width = 3, .height = 1, .pixel_bits = 8, .descriptor = 0x20}.bytes() +
             Bytes{0x05, 1, 2});
    ASSERT_TRUE(p);
    EXPECT_EQ(pixels(*p), (Bytes{1, 2, 0}));
    // 0xff is a run of 128 for a row of three: the surplus is dropped and the second packet
    // changes nothing.
    p = read(Header{.type = 11, .width = 3, .height = 1, .pixel_bits = 8, .descriptor = 0x20}.bytes() +
             Bytes{0xff, 7, 0xff, 8});
    ASSERT_TRUE(p);
    EXPECT_EQ(pixels(*p), (Bytes{7, 7, 7}));
}

// Runs of four or more are packets of their own; shorter ones join the raw packets, at most 128 pixels each.
TEST_F(Tga, RunLengthRows) {
    struct Case {
        const char* name;
        Bytes row;
        Bytes packets;
    };
    Bytes distinct(130);
    // No two neighbours are equal, so no run forms and the 130 pixels split into raw packets of
    // 128 and 2, headed 0x7f and 0x01.
    for (std::size_t i = 0; i < distinct.size(); ++i) distinct[i] = std::uint8_t(i);
    const Case cases[] = {
        {"five equal, two different", {5, 5, 5, 5, 5, 1, 2}, {0x84, 5, 0x01, 1, 2}},
        {"three equal", {6, 6, 6}, {0x02, 6, 6, 6}},
        {"runs of at most 128", Bytes(130, 3), {0xff, 3, 0x01, 3, 3}},
        {"raw packets of at most 128", distinct,
         Bytes{0x7f} + Bytes(distinct.begin(), distinct.begin() + 128) + Bytes{0x01, 128, 129}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Palette current{};
        const PictureView view{std::int32_t(c.row.size()), 1, 8, c.row.data(), 0, &current};
        ASSERT_TRUE(tga_file_write(path("out.tga").c_str(), view, 1));
        const Bytes file = read_bytes("out.tga");
        // The packets of an 8-bit file start after the 18-byte header and a map of 256 x 3 = 768
        // bytes.
        EXPECT_EQ(Bytes(file.begin() + 18 + 768, file.end()), c.packets);
    }
    // Wider pixels: 16 bits as blue, green, red; 32 bits without alpha as three bytes, with it as four.
    const std::uint16_t words[] = {0xf800, 0xf800, 0xf800, 0xf800, 0x001f};
    ASSERT_TRUE(tga_file_write(path("out.tga").c_str(),
                               PictureView{5, 1, 16, reinterpret_cast<const std::uint8_t*>(words), 0, nullptr}, 1));
    Bytes file = read_bytes("out.tga");
    EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{0x83, 0, 0, 0xf8, 0x00, 0xf8, 0, 0}));
    const std::uint32_t dwords[] = {0x01020304, 0xff020304, 0x01020304, 0x01020304};
    // Without alpha the four pixels have equal colour bytes and make one run. With alpha the
    // second differs in its top byte, no run reaches four, and one raw packet carries them all.
    for (const auto& [alpha, packets] :
         {std::pair{0, Bytes{0x83, 4, 3, 2}}, {1, Bytes{0x03, 4, 3, 2, 1, 4, 3, 2, 0xff, 4, 3, 2, 1, 4, 3, 2, 1}}}) {
        ASSERT_TRUE(tga_file_write(
            path("out.tga").c_str(),
            PictureView{4, 1, 32, reinterpret_cast<const std::uint8_t*>(dwords), std::uint8_t(alpha), nullptr}, 1));
        file = read_bytes("out.tga");
        EXPECT_EQ(Bytes(file.begin() + 18, file.end()), packets);
    }
}

// A TGA whose image ID is 10 bytes long starts with the PCX manufacturer byte; it is still a TGA.
TEST_F(Tga, TakesPrecedenceOverPcxInTheProbe) {
    write_bytes("id.tga", Header{.id_length = 10}.bytes() + Bytes(10 + 16));
    const graphics2d::Codec* codec = graphics2d::probe_image(path("id.tga").c_str());
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->format, graphics2d::ImageFormat::tga);
    ASSERT_NE(graphics2d::image_codec(graphics2d::ImageFormat::pcx), nullptr);
    // The PCX probe accepts this file as well, so the order in which probe_image asks the codecs
    // decides the answer.
    EXPECT_TRUE(graphics2d::image_codec(graphics2d::ImageFormat::pcx)->probe(path("id.tga").c_str()));
}

}  // namespace
}  // namespace qzv::test::files
