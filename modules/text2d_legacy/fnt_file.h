// FNT files: 256 glyphs of one pixel layout (legacy 8-bit with a 6-bit palette, 8-bit, 16-bit or 32-bit), each
// glyph a picture of its own size with a vertical offset, stored plain or inside the host's containers.
//
//   magic        "fnt", 0x1a, 0x0d, depth byte, 0, 0
//   palette      8-bit layouts: 256 x {r, g, b}, components 0 .. 63 in the legacy layout
//   ranges       legacy layout only: 576 bytes, not used
//   flags        int32; bit 31: the glyphs carry alpha
//   descriptors  256 x {width, height, y offset, offset}, int32 each; offset 0: the font lacks the character
//   pixels       legacy: each glyph at its offset from the start of the stream; the other layouts: the glyphs
//                with a width above 0 one after the other, in character order, enciphered with the file's key
//
// The reader knows no engine: it delivers the descriptors and each glyph's pixels at the screen's depth.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <variant>

#include "common/files/container.h"
#include "common/script/error_codes.h"
#include "font.h"

namespace qzv::text2d_legacy {

using FntPalette = std::array<std::uint8_t, 768>;  // 256 x {r, g, b}

inline constexpr std::uint32_t fnt_alpha_flag = 0x80000000u;

struct FntLayout {
    std::uint8_t depth_byte;
    std::int32_t depth;
    bool legacy;
};

// What a file says before its pixels.
struct FntHeader {
    FntLayout layout{};
    FntPalette palette{};  // 8-bit layouts, as the file stores it
    std::uint32_t flags = 0;
    // As the file gives them, a width below 0 made 0.
    std::array<GlyphMetrics, glyph_count> descriptors{};

    bool has_alpha() const { return (flags & fnt_alpha_flag) != 0; }
    bool present(std::size_t c) const { return descriptors[c].offset != 0; }
};

// What a font takes from its descriptors.
struct FntMetrics {
    std::int32_t space_width;  // half the mean width of the glyphs with a width, when the space has none
    std::int32_t line_height;  // the greatest height + y offset of the glyphs with a height; 0 without any
};
FntMetrics fnt_metrics(const FntHeader& header);

struct FreeBlock {
    void operator()(std::uint8_t* block) const noexcept { std::free(block); }
};
using GlyphPixels = std::unique_ptr<std::uint8_t, FreeBlock>;

// A script error of the loader, at an argument position.
struct FntError {
    ErrorCode code;
    std::int32_t position;
};

class FntReader {
public:
    // Opens the named file inside any container, tests the key and reads everything before the pixels. Fails
    // with 114 (the file or its compressed stream cannot be opened), 204 at position 2 (the key is refused), 115
    // (not a font, a font deeper than the screen, or a file that ends before its descriptors do) or 100 (a glyph
    // that the font would make, its blank space included, is wider than 65535, of a height outside 1 .. 65535 or
    // of more than INT32_MAX bytes at the screen's depth, or the glyphs read from the file take more bytes at the
    // file's depth than the whole file holds, or the blank space alone does).
    static std::variant<FntReader, FntError> open(const char* name, files::Key key, std::int32_t screen_depth);

    const FntHeader& header() const { return header_; }

    // The pixels of character c's glyph at the screen's depth, rows packed, zero where the file ends; the
    // characters of a sequential layout must be asked for in order, each present one with a width above 0.
    // Null for a glyph that cannot be a bitmap, and without the memory.
    GlyphPixels glyph(std::size_t c);

private:
    FntReader(files::Container container, std::int32_t screen_depth)
        : container_(std::move(container)), screen_depth_(screen_depth) {}

    files::Container container_;
    std::int32_t screen_depth_;
    FntHeader header_;
    FntPalette colours_{};  // the palette with 8-bit components, for widening
};

}  // namespace qzv::text2d_legacy
