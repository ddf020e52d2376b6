// The FPG file layout: a graphic library of one depth. After the containers come the magic, for an 8-bit library
// its palette and colour range table, then one record a graphic to the end of the file. No engine state here:
// the readers hand back what a record holds, the writer takes what a library holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "block_reader.h"
#include "common/files/container.h"
#include "picture.h"
#include "pixel_block.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

// What the magic's depth byte says: the pixels' depth and the widths of a record's two text fields.
struct FpgLayout {
    std::int32_t depth;
    std::size_t description_size;
    std::size_t file_name_size;
};

// The layout of an FPG magic; none for another magic.
std::optional<FpgLayout> fpg_layout(const files::Magic& magic);
// The magic that the writer puts for a library of `depth` bits (0x08 for anything but 16 and 32).
files::Magic fpg_magic(std::int32_t depth);

inline constexpr std::int32_t fpg_first_code = 1;
inline constexpr std::int32_t fpg_last_code = 999;
inline constexpr std::uint32_t fpg_point_count_mask = 0xfff;
inline constexpr std::uint32_t fpg_alpha_bit = 0x1000;
inline constexpr std::uint16_t fpg_undefined_point = 0xffff;

// A record's fields before its points and pixels.
struct FpgRecordHeader {
    std::int32_t code = 0;
    std::string description;
    std::string file_name;
    std::int32_t width = 0, height = 0;
    std::uint32_t points_word = 0;

    std::int32_t point_count() const { return static_cast<std::int32_t>(points_word & fpg_point_count_mask); }
    bool has_alpha() const { return (points_word & fpg_alpha_bit) != 0; }
    bool code_valid() const { return code >= fpg_first_code && code <= fpg_last_code; }
    // A side that a bitmap can have: 1 .. 65535.
    bool size_valid() const {
        return width >= 1 && width <= bitmap_max_side && height >= 1 && height <= bitmap_max_side;
    }
};

// Reads the 8-bit library's palette (6-bit components, as stored) and passes over its colour range table. Bytes
// that the file lacks read as 0.
Palette read_fpg_palette(BlockReader& in);

// The next record's header, read in one call; none at the end of the file or when the header is cut short.
std::optional<FpgRecordHeader> read_record_header(BlockReader& in, const FpgLayout& layout);

// A graphic as its record holds it, pixels at the file's depth.
struct FpgGraphic {
    std::vector<ControlPoint> points;  // as many as the record stores; point 0 undefined at the centre
    std::int32_t defined_points = 0;
    PixelBlock pixels;           // pixels that the file lacks are 0
    std::size_t bytes_read = 0;  // of the pixels; a cut record has fewer than its size
};

// The points and pixels of a record whose header is valid in size; none without the memory.
std::optional<FpgGraphic> read_graphic(BlockReader& in, const FpgRecordHeader& header, const FpgLayout& layout,
                                       bool decipher);

// How passing over a record ended.
enum class Skipped { passed, end_of_scan, host_refused };
// Passes over the points and pixels of a record that is not wanted. A size outside 0 .. 65535 ends the scan.
Skipped skip_graphic(BlockReader& in, const FpgRecordHeader& header, const FpgLayout& layout);

// One graphic of a library, lent to the writer.
struct FpgEntry {
    std::int32_t code;
    std::string_view description, file_name;
    const Bitmap* bitmap;
};

// Writes the magic, the palette (8-bit components, for an 8-bit library) and one record per entry, in order.
// The stream's close tells whether it all got there.
void write_fpg(files::HostStream& stream, std::int32_t depth, const Palette& palette, bool encipher_pixels,
               std::span<const FpgEntry> entries);

// The points word and points that the writer stores for a bitmap: its points 0 .. highest, or point 0 alone when
// it is defined; an undefined point 0 at the centre as 0xffff, 0xffff, which the readers take back as the centre.
std::vector<ControlPoint> points_to_write(const Bitmap& bitmap);

}  // namespace qzv::graphics2d
