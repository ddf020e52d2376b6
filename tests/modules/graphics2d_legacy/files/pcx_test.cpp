/*
 * Checks PCX reading and writing in both directions: files from an outside converter are read
 * here, and files written here are read back by it. The other tests build files from a header,
 * data bytes and an optional palette tail, so that single fields can be given bad values. The
 * tests use the fixture's palette, which a successful read of a one-plane file fills, so a check
 * on it depends on the reads before it.
 */
#include "pcx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/files/little_endian.h"
#include "files_support.h"
#include "picture_rgba.h"
#include "rgb_row.h"

namespace qzv::test::files {
namespace {

using graphics2d::pcx_file_probe;
using graphics2d::pcx_file_read;
using graphics2d::pcx_file_write;
using graphics2d::pcx_palette_read;
using graphics2d::pcx_rle_encode;
using graphics2d::ReadContext;
using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bytes per line is given apart from the width, so that a test can ask for padded lines, as
// header(3, 2, 1, 4) does, or for lines that are too short. The bytes not set here stay 0.
Bytes header(std::int32_t width, std::int32_t height, std::uint8_t planes, std::int32_t bytes_per_line,
             std::uint8_t version = 5) {
    Bytes h(128);
    h[0] = 0x0a, h[1] = version, h[2] = 1, h[3] = 8;
    qzv::files::put_le16(&h[4], 10), qzv::files::put_le16(&h[6], 20);  // the picture need not start at 0
    // The fields hold the last column and row, not the size: width 3 gives x from 10 to 12, and
    // width 0 gives 9, which is below the minimum.
    qzv::files::put_le16(&h[8], std::uint32_t(10 + width - 1)),
        qzv::files::put_le16(&h[10], std::uint32_t(20 + height - 1));
    h[65] = planes;
    qzv::files::put_le16(&h[66], std::uint32_t(bytes_per_line));
    return h;
}

Bytes tail_palette() {
    Bytes tail{0x0c};
    // The values fall from 255 and start again after 256 bytes, so the first byte is 255, the
    // second 254 and the last, at 767, is 0.
    for (int i = 0; i < 768; ++i) tail.push_back(std::uint8_t(255 - i % 256));
    return tail;
}

class Pcx : public Codecs {
protected:
    std::optional<Picture> read(const Bytes& file, std::int32_t screen_depth = 32) {
        write_bytes("in.pcx", file);
        return pcx_file_read(path("in.pcx").c_str(), ReadContext{screen_depth, palette});
    }
};

TEST_F(Pcx, ReadsWhatTheConverterWrites) {
    ASSERT_TRUE(convert("-size 9x7 xc: -seed 5 -fx 'rand()' src.png"));
    for (const std::string arguments : {"src.png PCX:out.pcx", "src.png -colors 200 -type palette PCX:out.pcx"}) {
        SCOPED_TRACE(arguments);
        ASSERT_TRUE(convert(arguments));
        ASSERT_TRUE(pcx_file_probe(path("out.pcx").c_str()));
        const auto picture = pcx_file_read(path("out.pcx").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->has_alpha, 0);
        EXPECT_EQ(rgba(*picture, palette), rgba_of("out.pcx"));
    }
}

// Three planes carry the colours laid over white by their alpha; one plane carries the indices and the palette.
TEST_F(Pcx, TheConverterReadsWhatWeWrite) {
    const Pictures pictures;
    for (const auto& [depth, has_alpha] : {std::pair{8, false}, {16, false}, {32, false}, {32, true}}) {
        // The sum tells the two 32-bit cases apart in a failure message: 32 without alpha, 33 with
        // it.
        SCOPED_TRACE(depth + has_alpha);
        const PictureView view = pictures.view(depth, has_alpha);
        ASSERT_TRUE(pcx_file_write(path("out.pcx").c_str(), view, 0));
        Bytes expected, rgb(std::size_t{3} * Pictures::width);
        for (std::int32_t y = 0; y < Pictures::height; ++y) {
            graphics2d::rgb_row(view, y, rgb.data(), has_alpha);
            for (std::size_t x = 0; x < rgb.size(); x += 3)
                expected.insert(expected.end(), {rgb[x], rgb[x + 1], rgb[x + 2], 255});
        }
        EXPECT_EQ(rgba_of("out.pcx"), expected);
        const auto back = pcx_file_read(path("out.pcx").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(back);
        EXPECT_EQ(back->depth, depth == 8 ? 8 : 32);
        if (depth == 8) {
            EXPECT_EQ(Bytes(back->pixels.get(), back->pixels.get() + pictures.bytes8.size()), pictures.bytes8);
            EXPECT_EQ(palette, pictures.palette);
        }
    }
}

TEST_F(Pcx, Encoder) {
    struct Case {
        const char* name;
        Bytes in;
        Bytes out;
    };
    // A byte of 0xc0 or more would be taken for a count, so it is written as a run even when
    // alone. A count is 0xc0 plus the length, which leaves 63 as the longest run: 64 equal bytes
    // become 0xff, 0x10 and then a plain 0x10.
    const Case cases[] = {
        {"a byte with both top bits is a run of one", {0xc5}, {0xc1, 0xc5}},
        {"two equal bytes are a run", {5, 5}, {0xc2, 5}},
        {"a plain byte is itself", {0x3f, 0x40}, {0x3f, 0x40}},
        {"runs of at most 63", Bytes(64, 0x10), {0xff, 0x10, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice the input is enough for the worst case, in which each byte needs a count before
        // it. The result is then cut to the length that the encoder returns.
        Bytes out(2 * c.in.size());
        out.resize(std::size_t(pcx_rle_encode(c.in.data(), out.data(), std::int32_t(c.in.size()))));
        EXPECT_EQ(out, c.out);
    }
}

// The header as written, and an odd width's pad byte: 0, whatever lies past the row.
TEST_F(Pcx, WrittenHeaderAndPadByte) {
    Palette current{};
    current[0] = 7, current[47] = 9, current[767] = 11;
    const Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(pcx_file_write(path("out.pcx").c_str(), PictureView{5, 2, 8, pixels.data(), 0, &current}, 0));
    const Bytes file = read_bytes("out.pcx");
    // Each row of 5 is padded to 6, and no byte is repeated or has both top bits set, so the data
    // takes 12 bytes as they are. The last 769 are the marker and 768 palette bytes.
    ASSERT_EQ(file.size(), 128u + 12 + 769);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), (Bytes{0x0a, 5, 1, 8, 0, 0, 0, 0, 4, 0, 1, 0, 72, 0, 72, 0}));
    EXPECT_EQ(file[16], 7);
    EXPECT_EQ(file[63], 9);
    EXPECT_EQ(Bytes(file.begin() + 64, file.begin() + 70), (Bytes{0, 1, 6, 0, 1, 0}));
    EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 140), (Bytes{1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(file[140], 0x0c);
    EXPECT_EQ(file.back(), 11);

    // Three planes: each line on its own, and the 16-entry map of a true-colour file counts down.
    const std::uint32_t bgra[] = {0x00102030};
    // The pixel lies in memory as 0x30, 0x20, 0x10, 0, and the file must hold red, green and blue
    // in that order, each a line of one byte and its pad. Nothing follows them, as a three-plane
    // file has no palette at its end.
    ASSERT_TRUE(pcx_file_write(path("out.pcx").c_str(),
                               PictureView{1, 1, 32, reinterpret_cast<const std::uint8_t*>(bgra), 0, nullptr}, 0));
    const Bytes three = read_bytes("out.pcx");
    EXPECT_EQ(Bytes(three.begin() + 128, three.end()), (Bytes{0x10, 0, 0x20, 0, 0x30, 0}));
    EXPECT_EQ(three[16], 15);
    EXPECT_EQ(three[63], 0);
    EXPECT_EQ(three[65], 3);
}

TEST_F(Pcx, DecodedLines) {
    struct Case {
        const char* name;
        Bytes file;
        Bytes pixels;
    };
    // In the first case 0xc6 asks for six bytes but the line has four, so the other two are
    // dropped and 2 starts the next row.
    const Case cases[] = {
        {"a run stops at the line's end; the pad byte is dropped",
         header(3, 2, 1, 4) + Bytes{0xc6, 1, 2, 3, 4, 9},
         {1, 1, 1, 2, 3, 4}},
        {"the file ends in the second row", header(3, 2, 1, 4) + Bytes{0xc4, 1, 5}, {1, 1, 1, 5, 0, 0}},
        {"the file ends after a count", header(2, 1, 1, 2) + Bytes{0xc2}, {0, 0}},
        {"three planes, the fourth byte 0",
         header(1, 1, 3, 2) + Bytes{0xc1, 0xff, 0, 0xc2, 0x20, 0x30, 0},
         {0x30, 0x20, 0xff, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A one-plane file must end with a palette, so 800 zero bytes and one follow the case's
        // data; a three-plane file is used as it is.
        const bool one_plane = c.file[65] == 1;
        const auto p = read(one_plane ? c.file + Bytes(800) + tail_palette() : c.file);
        ASSERT_TRUE(p);
        EXPECT_EQ(Bytes(p->pixels.get(), p->pixels.get() + c.pixels.size()), c.pixels);
    }
    EXPECT_EQ(palette[0], 255);
    EXPECT_EQ(palette[767], 0);
}

TEST_F(Pcx, RefusedFiles) {
    // 64 bytes are more than a 2 x 2 picture needs, so lack of data is not what refuses the cases
    // of that size.
    const Bytes data(64, 0);
    struct Case {
        const char* name;
        Bytes file;
        std::int32_t screen_depth;
    };
    const Case cases[] = {
        {"version 3", header(2, 2, 1, 2, 3) + data + tail_palette(), 32},
        {"no palette marker", header(2, 2, 1, 2) + data + Bytes{0x0d} + Bytes(768), 32},
        {"shorter than a palette", header(2, 2, 1, 2) + Bytes(10), 32},
        {"two planes", header(2, 2, 2, 2) + data, 32},
        {"three planes on a 16-bit screen", header(2, 2, 3, 2) + data, 16},
        {"bytes per line below the width", header(4, 1, 1, 3) + data + tail_palette(), 32},
        {"x max below x min", header(0, 1, 1, 2) + data + tail_palette(), 32},
        {"above 2^31-1 bytes", header(65535, 65535, 3, 65535) + data, 32},
        {"cut header", Bytes{0x0a, 5, 1, 8}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.file, c.screen_depth));
    }
    // A version 3 file still looks like PCX.
    write_bytes("v3.pcx", header(2, 2, 1, 2, 3));
    EXPECT_TRUE(pcx_file_probe(path("v3.pcx").c_str()));
    write_bytes("v6.pcx", header(2, 2, 1, 2, 6));
    EXPECT_FALSE(pcx_file_probe(path("v6.pcx").c_str()));

    // The palette reader takes only the palette of a one-plane file.
    palette.fill(1);
    write_bytes("three.pcx", header(2, 2, 3, 2) + data);
    EXPECT_FALSE(pcx_palette_read(path("three.pcx").c_str(), palette));
    write_bytes("one.pcx", header(2, 2, 1, 2) + data + tail_palette());
    EXPECT_TRUE(pcx_palette_read(path("one.pcx").c_str(), palette));
    // The fill put 1 here, so 254 can only come from one.pcx.
    EXPECT_EQ(palette[1], 254);
}

// Bytes per line is a 16-bit field: a width of 65535 would need 65536.
TEST_F(Pcx, WidthWithoutRoomForItsPadIsNotWritten) {
    const Bytes pixels(65535);
    EXPECT_FALSE(pcx_file_write(path("wide.pcx").c_str(), PictureView{65535, 1, 8, pixels.data(), 0, nullptr}, 0));
    EXPECT_TRUE(pcx_file_write(path("wide.pcx").c_str(), PictureView{65534, 1, 8, pixels.data(), 0, nullptr}, 0));
}

}  // namespace
}  // namespace qzv::test::files
