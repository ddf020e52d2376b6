/*
 * Checks the BMP reader, writer, palette reader and run-length row encoder, partly against the
 * independent converter and partly against files laid down byte by byte. The hand-made files come
 * from one builder, and the fixture stores such a file in the test's folder and hands it to the
 * reader together with the fixture's palette. That palette outlives a read, so tests that look at
 * its entries fill it with a known value first. Expected pixels are written top row first, while
 * the file data usually starts with the bottom row.
 */
#include "bmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "common/files/little_endian.h"
#include "files_support.h"
#include "picture_rgba.h"

namespace qzv::test::files {
namespace {

using graphics2d::bmp_file_read;
using graphics2d::bmp_file_write;
using graphics2d::bmp_palette_read;
using graphics2d::bmp_rle8_encode_row;
using graphics2d::ReadContext;
using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Low byte first, so 0x00ff0000 becomes 00 00 ff 00.
Bytes u32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// A file with an info header of `info_size` bytes (masks in it from 56 bytes on), then `table` (colour table or
// masks), then the pixel data.
Bytes bmp(std::uint32_t info_size, std::int32_t width, std::int32_t height, std::uint16_t bits,
          std::uint32_t compression, const Bytes& table, const Bytes& data, const Bytes& masks = {}) {
    // Starts as zeros, so every header field that is not set below reads as 0.
    Bytes info(info_size);
    qzv::files::put_le32(info.data(), info_size);
    if (info_size == 12) {
        // The 12-byte header holds 16-bit sizes: a width of -1 is stored as 0xffff.
        qzv::files::put_le16(&info[4], std::uint32_t(width)), qzv::files::put_le16(&info[6], std::uint32_t(height));
        qzv::files::put_le16(&info[8], 1), qzv::files::put_le16(&info[10], bits);
    } else {
        qzv::files::put_le32(&info[4], std::uint32_t(width)), qzv::files::put_le32(&info[8], std::uint32_t(height));
        qzv::files::put_le16(&info[12], 1), qzv::files::put_le16(&info[14], bits);
        // The compression field starts at byte 16, which is already past the end of a 16-byte
        // header, so this write has to depend on the size.
        if (info_size >= 40) qzv::files::put_le32(&info[16], compression);
        // Four masks fill bytes 40 to 55, which is why 56 is the smallest header that can hold
        // them. For a 40-byte header the caller passes the masks as `table`, directly after the
        // header.
        for (std::size_t i = 0; i < masks.size() && info_size >= 56; ++i) info[40 + i] = masks[i];
    }
    // The pixel data follows the 14-byte file header, the info header and the table: 14 + 40 +
    // 1024 = 1078 for a full table of 4-byte entries.
    const auto offset = std::uint32_t(14 + info_size + table.size());
    return Bytes{'B', 'M'} + u32(offset + std::uint32_t(data.size())) + u32(0) + u32(offset) + info + table + data;
}

class Bmp : public Codecs {
protected:
    // The file stays in the folder as in.bmp until the next read replaces it, so a test can open
    // it again by that name.
    std::optional<Picture> read(const Bytes& file, std::int32_t screen_depth = 32) {
        write_bytes("in.bmp", file);
        return bmp_file_read(path("in.bmp").c_str(), ReadContext{screen_depth, palette});
    }
    // Valid only for 32-bit pictures. Rows follow each other without padding, so in a picture 2
    // wide, index 2 is the first pixel of the second row.
    std::uint32_t pixel32(const Picture& p, std::int32_t i) {
        return qzv::files::le32(p.pixels.get() + 4 * std::size_t(i));
    }
};

// A width of 9 makes rows end unevenly: 27 bytes at 24 bits need a pad byte, and 9 one-bit pixels
// spill into a second byte.
TEST_F(Bmp, ReadsWhatTheConverterWrites) {
    ASSERT_TRUE(convert("-size 9x7 xc: -seed 3 -fx 'rand()' src.png"));
    // Alpha rises by column from 0 at the left to full at column 8, so transparent, partial and
    // opaque pixels all occur.
    ASSERT_TRUE(convert("src.png -alpha on -channel A -fx 'i/8' +channel alpha.png"));
    struct Case {
        std::string arguments;
        std::int32_t depth;
        std::uint8_t has_alpha;
    };
    const Case cases[] = {
        {"src.png BMP3:out.bmp", 32, 0},
        {"src.png -colors 200 -type palette -compress None BMP3:out.bmp", 8, 0},
        {"src.png -colors 200 -type palette -compress RLE BMP3:out.bmp", 8, 0},
        {"src.png -colors 16 -type palette -compress None BMP3:out.bmp", 8, 0},
        {"src.png -colors 2 -type palette BMP3:out.bmp", 8, 0},
        {"src.png BMP2:out.bmp", 32, 0},
        {"src.png -colors 200 -type palette BMP2:out.bmp", 8, 0},
        {"alpha.png -define bmp3:alpha=true BMP3:out.bmp", 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Every case writes the same out.bmp. Stopping when the conversion fails keeps the file of
        // an earlier case from being read in its place.
        ASSERT_TRUE(convert(c.arguments));
        const auto picture = bmp_file_read(path("out.bmp").c_str(), ReadContext{32, palette});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->depth, c.depth);
        EXPECT_EQ(picture->has_alpha, c.has_alpha);
        // The reader has just filled the palette, which turns the indices of an 8-bit picture into
        // colours here.
        EXPECT_EQ(rgba(*picture, palette), rgba_of("out.bmp"));
    }
}

TEST_F(Bmp, TheConverterReadsWhatWeWrite) {
    const Pictures pictures;
    struct Case {
        std::int32_t depth;
        bool has_alpha;
        std::int32_t option;
        std::uint16_t bit_count;
        std::uint32_t compression;
    };
    // For 8 bits the option chooses between plain rows (0) and run-length codes (1). A 32-bit
    // picture is stored with 24 bits when it has no alpha and with 32 when it has.
    for (const Case c : {Case{8, false, 0, 8, 0}, Case{8, false, 1, 8, 1}, Case{16, false, 1, 16, 3},
                         Case{32, false, 1, 24, 0}, Case{32, true, 0, 32, 0}}) {
        SCOPED_TRACE(c.depth * 10 + c.option);
        const PictureView view = pictures.view(c.depth, c.has_alpha);
        ASSERT_TRUE(bmp_file_write(path("out.bmp").c_str(), view, c.option));
        const Bytes file = read_bytes("out.bmp");
        // The file header and a 40-byte info header make 54 bytes; the field reads below rely on
        // them being there.
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(qzv::files::le32(&file[2]), file.size());
        EXPECT_EQ(qzv::files::le16(&file[28]), c.bit_count);
        EXPECT_EQ(qzv::files::le32(&file[30]), c.compression);
        EXPECT_EQ(rgba_of("out.bmp"), rgba(view));
    }
}

// Header sizes that the converter does not write, each with the masks where the header carries them.
TEST_F(Bmp, ReadsEveryAcceptedHeaderSize) {
    // Two 3-byte pixels take 6 bytes, and each row is padded to a multiple of 4.
    const Bytes rows = Bytes{1, 2, 3, 4, 5, 6, 0, 0} + Bytes{7, 8, 9, 10, 11, 12, 0, 0};
    const Bytes masks = u32(0x00ff0000) + u32(0x0000ff00) + u32(0x000000ff) + u32(0);
    for (std::uint32_t size : {12u, 16u, 40u, 56u, 64u, 72u}) {
        SCOPED_TRACE(size);
        const auto p = read(bmp(size, 2, 2, 24, 0, {}, rows, masks));
        ASSERT_TRUE(p);
        EXPECT_EQ(pixel32(*p, 0), 0x0009'0807u);  // the top row is the file's second
        EXPECT_EQ(pixel32(*p, 3), 0x0006'0504u);
    }
    // A negative height stores the top row first.
    const auto top_down = read(bmp(40, 2, -2, 24, 0, {}, rows));
    ASSERT_TRUE(top_down);
    EXPECT_EQ(pixel32(*top_down, 0), 0x0003'0201u);
    // The same contents load under a 40-byte header, so the header size alone causes the refusal.
    for (std::uint32_t size : {108u, 124u, 20u}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(read(bmp(size, 2, 2, 24, 0, {}, rows)));
    }
}

// Only the 12-byte header has 3-byte colour entries; the others, the short and long extended headers among them,
// have 4. Entry 0 is black and the entries that the file does not give keep their values.
TEST_F(Bmp, ColourTableEntries) {
    for (std::uint32_t size : {12u, 16u, 40u, 56u, 64u, 72u}) {
        SCOPED_TRACE(size);
        palette.fill(99);
        const bool three = size == 12;
        const Bytes table = three ? Bytes{1, 2, 3, 4, 5, 6} : Bytes{1, 2, 3, 0, 4, 5, 6, 0};
        // The highest bit is the leftmost pixel: 0x40 is 01000000, which gives the indices 0 and
        // 1.
        const auto p = read(bmp(size, 2, 1, 1, 0, table, {0x40, 0, 0, 0}));
        ASSERT_TRUE(p);
        EXPECT_EQ(Bytes(p->pixels.get(), p->pixels.get() + 2), (Bytes{0, 1}));
        // The file stores blue, green, red and the palette red, green, blue, so 4, 5, 6 arrives as
        // 6, 5, 4. The 99s show that entry 2 was left alone.
        EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 9), (Bytes{3, 2, 1, 6, 5, 4, 99, 99, 99}));
    }
    // Uses the in.bmp left by the last round of the loop. Filling again proves that the value
    // comes from this call.
    palette.fill(99);
    EXPECT_TRUE(bmp_palette_read(path("in.bmp").c_str(), palette));
    EXPECT_EQ(palette[5], 4);
}

// Codes in file order, bottom row first: runs, an end of line, a delta, absolute runs with their pad bytes.
TEST_F(Bmp, RunLengthCodes) {
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::uint32_t compression;
        std::int32_t width, height;
        Bytes codes;
        Bytes top_first;
    };
    // In "rle8 delta", 0 2 2 1 moves two pixels right and one row up, so the run 1 6 lands in the
    // last column of the top row. In the padded rle4 case five pixels take three bytes, and a
    // fourth byte is skipped before the next code. Some cases have no end of bitmap code; the data
    // simply stops.
    const Case cases[] = {
        {"rle8 run then end of bitmap", 8, 1, 3, 2, {3, 5, 0, 0, 0, 1}, {0, 0, 0, 5, 5, 5}},
        {"rle8 absolute with pad", 8, 1, 3, 2, {0, 3, 7, 8, 9, 0, 0, 0, 1, 4}, {4, 0, 0, 7, 8, 9}},
        {"rle8 delta", 8, 1, 3, 2, {0, 2, 2, 1, 1, 6, 0, 1}, {0, 0, 6, 0, 0, 0}},
        {"rle4 run alternates nibbles", 4, 2, 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
        {"rle4 absolute, odd byte count padded",
         4,
         2,
         5,
         2,
         {0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 2, 0x77},
         {7, 7, 0, 0, 0, 3, 4, 5, 6, 7}},
        {"rle4 delta", 4, 2, 3, 2, {0, 2, 1, 1, 1, 0xf0, 0, 1}, {0, 15, 0, 0, 0, 0}},
        {"runs past the row and rows past the picture are dropped",
         8,
         1,
         2,
         2,
         {255, 1, 0, 0, 0, 2, 200, 200, 3, 9, 0, 0, 0, 0, 4, 4},
         {0, 0, 1, 1}},
        {"cut in an absolute run", 8, 1, 4, 1, {0, 5, 1, 2}, {1, 2, 0, 0}},
        {"cut after a count", 8, 1, 2, 1, {2}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is full size, 256 or 16 entries of 4 bytes, so that the codes begin where the
        // header says.
        const auto p = read(bmp(40, c.width, c.height, c.bits, c.compression, Bytes(c.bits == 8 ? 1024 : 64), c.codes));
        ASSERT_TRUE(p);
        // Pixels that no code reaches must be 0, so they are compared as well.
        EXPECT_EQ(Bytes(p->pixels.get(), p->pixels.get() + c.top_first.size()), c.top_first);
    }
}

TEST_F(Bmp, SixteenAndThirtyTwoBitPixels) {
    // Without bit fields 16 bits are 5-5-5, moved up to 5-6-5; 4-4-4 masks are widened; others kept as 5-6-5.
    auto p = read(bmp(40, 2, 1, 16, 0, {}, {0xff, 0x7f, 0x1f, 0x00}));
    ASSERT_TRUE(p);
    // 0x7fff has all three channels at 31. Green gains a low bit of 0 on its way to six bits,
    // hence 0xffdf and not 0xffff.
    EXPECT_EQ(qzv::files::le16(p->pixels.get()), 0xffdf);
    EXPECT_EQ(qzv::files::le16(p->pixels.get() + 2), 0x001f);
    p = read(bmp(40, 1, 1, 16, 3, u32(0x0f00) + u32(0x00f0) + u32(0x000f), {0x21, 0x03, 0, 0}));
    ASSERT_TRUE(p);
    // The word 0x0321 has red 3, green 2 and blue 1. They widen to 6, 8 and 2, which pack to
    // 0x3000 + 0x0100 + 0x0002.
    EXPECT_EQ(qzv::files::le16(p->pixels.get()), 0x3102);
    p = read(bmp(40, 1, 1, 16, 3, u32(0xf800) + u32(0x07e0) + u32(0x001f), {0x34, 0x12, 0, 0}));
    ASSERT_TRUE(p);
    EXPECT_EQ(qzv::files::le16(p->pixels.get()), 0x1234);

    // Bit fields move each channel down by its mask, unscaled; a mask of 0 is a channel of 0, and a 40-byte
    // header carries no alpha mask.
    const Bytes pixel{0x78, 0x56, 0x34, 0x12};
    p = read(bmp(56, 1, 1, 32, 3, {}, pixel, u32(0x0000ff00) + u32(0x00ff0000) + u32(0x0000000f) + u32(0xf0000000)));
    ASSERT_TRUE(p);
    // From 0x12345678 the masks take red 0x56, green 0x34, blue 8 and alpha 1; the 4-bit values
    // are not stretched to 8 bits.
    EXPECT_EQ(pixel32(*p, 0), 0x0156'3408u);
    EXPECT_EQ(p->has_alpha, 1);
    p = read(bmp(40, 1, 1, 32, 3, u32(0) + u32(0x00ff0000) + u32(0xff000000), pixel));
    ASSERT_TRUE(p);
    EXPECT_EQ(pixel32(*p, 0), 0x0000'3412u);
    EXPECT_EQ(p->has_alpha, 0);
    // Without bit fields the fourth byte is alpha.
    p = read(bmp(40, 1, 1, 32, 0, {}, pixel));
    ASSERT_TRUE(p);
    EXPECT_EQ(pixel32(*p, 0), 0x1234'5678u);
    EXPECT_EQ(p->has_alpha, 1);
}

TEST_F(Bmp, RefusedFiles) {
    const Bytes row{1, 2, 3, 0};
    struct Case {
        const char* name;
        Bytes file;
        std::int32_t screen_depth;
    };
    Bytes cut_header = bmp(40, 1, 1, 24, 0, {}, row);
    // Byte 30 lies inside the info header, which runs from byte 14 to 53.
    cut_header.resize(30);
    // The file said to be above 2^31-1 bytes carries only one short row. Missing pixels alone do
    // not stop a load, so the refusal must come from the size of the picture.
    const Case cases[] = {
        {"not BMP", Bytes{'B', 'N'} + Bytes(60), 32},
        {"cut header", cut_header, 32},
        {"height INT_MIN", bmp(40, 1, INT_MIN, 24, 0, {}, row), 32},
        {"width 0", bmp(40, 0, 1, 24, 0, {}, row), 32},
        {"width 65536", bmp(40, 65536, 1, 24, 0, {}, row), 32},
        {"negative core width", bmp(12, -1, 1, 24, 0, {}, row), 32},
        {"bit count 2", bmp(40, 1, 1, 2, 0, {}, row), 32},
        {"compression 4", bmp(40, 1, 1, 24, 4, {}, row), 32},
        {"24 bits on a 16-bit screen", bmp(40, 1, 1, 24, 0, {}, row), 16},
        {"above 2^31-1 bytes", bmp(40, 65535, 65535, 24, 0, {}, row), 32},
        {"cut colour table", bmp(40, 1, 1, 8, 0, Bytes(100), {}), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.file, c.screen_depth));
    }
    // Lower screen depths do accept files of their own depth, so the 16-bit refusal above is about
    // the 24-bit file.
    EXPECT_TRUE(read(bmp(40, 1, 1, 16, 0, {}, row), 16));
    EXPECT_TRUE(read(bmp(40, 1, -1, 8, 0, Bytes(1024), row), 8));
    EXPECT_FALSE(bmp_palette_read(path("missing.bmp").c_str(), palette));
}

// A file cut in its pixels loads, the missing pixels 0.
TEST_F(Bmp, CutPixelsAreZero) {
    Bytes file = bmp(40, 2, 2, 24, 0, {}, Bytes{1, 2, 3, 4, 5, 6, 0, 0} + Bytes{7, 8, 9, 10, 11, 12, 0, 0});
    // Leaves 7 and 8 of the second stored row, which is the top one: its first pixel keeps blue
    // and green and gets red 0.
    file.resize(file.size() - 6);
    const auto p = read(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(pixel32(*p, 0), 0x0000'0807u);
    EXPECT_EQ(pixel32(*p, 1), 0u);
    EXPECT_EQ(pixel32(*p, 2), 0x0003'0201u);
}

TEST_F(Bmp, Rle8Encoder) {
    struct Case {
        const char* name;
        Bytes row;
        Bytes codes;
    };
    Bytes distinct(300), equal(300, 9);
    // Steps of 3 modulo 256 never give two equal neighbours, so the encoder finds no run.
    for (std::size_t i = 0; i < distinct.size(); ++i) distinct[i] = std::uint8_t(i * 3);
    const Bytes literal254 = Bytes{0, 0xfe} + Bytes(distinct.begin(), distinct.begin() + 254);
    // Two literals cannot form an absolute run, because 0 followed by 0, 1 or 2 means end of line,
    // end of bitmap or delta. They become runs of one instead.
    const Case cases[] = {
        {"run, then two literals as runs of one", {7, 7, 7, 7, 1, 2}, {4, 7, 1, 1, 1, 2}},
        {"three literals padded", {1, 2, 2}, {0, 3, 1, 2, 2, 0}},
        {"a run of three joins the literals", {1, 5, 5, 5, 2}, {0, 5, 1, 5, 5, 5, 2, 0}},
        {"254 literals, then 46", distinct, literal254 + Bytes{0, 46} + Bytes(distinct.begin() + 254, distinct.end())},
        {"runs of at most 255", equal, {255, 9, 45, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two bytes per pixel is the room given, and {1, 2, 2} uses all of it: three pixels become
        // six bytes.
        Bytes out(2 * c.row.size());
        const std::int32_t n = bmp_rle8_encode_row(c.row.data(), std::int32_t(c.row.size()), out.data());
        out.resize(std::size_t(n));
        EXPECT_EQ(out, c.codes);
    }
}

TEST_F(Bmp, WrittenRowsAndTheEndOfBitmap) {
    const Palette current{};
    const Bytes pixels{1, 1, 1, 1, 2, 3, 3, 3, 3, 3};
    ASSERT_TRUE(bmp_file_write(path("out.bmp").c_str(), PictureView{5, 2, 8, pixels.data(), 0, &current}, 1));
    const Bytes file = read_bytes("out.bmp");
    // The bottom row comes first and ends with 0 0. The last row written has no end of line of its
    // own, only the end of bitmap 0 1.
    EXPECT_EQ(Bytes(file.begin() + 54 + 1024, file.end()), (Bytes{5, 3, 0, 0, 4, 1, 1, 2, 0, 1}));
    ASSERT_TRUE(bmp_file_write(path("out.bmp").c_str(), PictureView{5, 2, 8, pixels.data(), 0, &current}, 0));
    const Bytes plain = read_bytes("out.bmp");
    // Plain rows of five pixels are padded with zeros to eight bytes.
    EXPECT_EQ(Bytes(plain.begin() + 54 + 1024, plain.end()), (Bytes{3, 3, 3, 3, 3, 0, 0, 0, 1, 1, 1, 1, 2, 0, 0, 0}));
}

}  // namespace
}  // namespace qzv::test::files
