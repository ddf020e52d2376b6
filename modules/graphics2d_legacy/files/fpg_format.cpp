/*
 * Turns the bytes of an FPG library into headers, points and pixels, and writes them in the same
 * layout. A caller maps the magic to a layout, takes the palette when the depth is 8, then follows
 * each record header with either its graphic or a skip, which leaves the stream at the next
 * header. The stream's position is the only state that links these calls, so their order matters.
 * Writing uses the wide text fields alone; reading also takes the narrow legacy ones.
 */
#include "fpg_format.h"

#include <array>
#include <cstring>
#include <utility>

#include "common/files/little_endian.h"
#include "common/script/script_types.h"

namespace qzv::graphics2d {
namespace {

// Sixteen ranges of a marker, three zeros and 32 entries: 16 x 36 = 576. Reading skips this total
// while writing builds the parts, so they must agree.
constexpr std::size_t range_table_bytes = 576;
constexpr std::size_t range_count = 16;
constexpr std::uint8_t range_marker = 16;
constexpr std::size_t range_entries = 32;
constexpr std::int32_t range_step = 16;
constexpr std::size_t point_bytes = 4;
constexpr std::int64_t chunked_point_bytes = 12;  // how a handle read in chunks stores a point
constexpr std::int32_t seek_forward = 1;
constexpr std::int32_t chunked_kind = 1;

// The code, length, width, height and points word around the two text fields.
constexpr std::size_t header_fixed_bytes = 20;
constexpr std::size_t description_field = 256, file_name_field = 260;
constexpr std::size_t legacy_description_field = 32, legacy_file_name_field = 12;
constexpr std::size_t longest_header = header_fixed_bytes + description_field + file_name_field;

constexpr std::uint8_t depth_legacy = 0x0a, depth_8 = 0x08, depth_16 = 0x16, depth_32 = 0x32;

constexpr files::Magic magic_with(std::uint8_t depth) { return {'f', 'p', 'g', 0x1a, 0x0d, depth, 0x00, 0x00}; }

// The text of a field: up to its first zero, and never its last byte.
std::string field_text(const std::uint8_t* field, std::size_t size) {
    const auto* text = reinterpret_cast<const char*>(field);
    return {text, strnlen(text, size - 1)};
}

std::size_t pixel_bytes(const FpgRecordHeader& h, std::int32_t depth) {
    return static_cast<std::size_t>(picture_bytes(h.width, h.height, depth));
}

}  // namespace

std::optional<FpgLayout> fpg_layout(const files::Magic& magic) {
    // The legacy and 0x08 codes both mean 8-bit pixels; they differ only in the text fields, 32
    // and 12 bytes against 256 and 260.
    const std::pair<std::uint8_t, FpgLayout> layouts[] = {
        {depth_legacy, {8, legacy_description_field, legacy_file_name_field}},
        {depth_8, {8, description_field, file_name_field}},
        {depth_16, {16, description_field, file_name_field}},
        {depth_32, {32, description_field, file_name_field}},
    };
    for (const auto& [depth_code, layout] : layouts) {
        if (files::magic_matches(magic, magic_with(depth_code))) return layout;
    }
    return std::nullopt;
}

files::Magic fpg_magic(std::int32_t depth) {
    if (depth == 16) return magic_with(depth_16);
    if (depth == 32) return magic_with(depth_32);
    return magic_with(depth_8);
}

Palette read_fpg_palette(BlockReader& in) {
    Palette palette{};
    in.read(palette.data(), palette.size());
    // The table's contents are dropped, but its bytes must be passed for the stream to stand at
    // the first record.
    in.skip(range_table_bytes);
    return palette;
}

std::optional<FpgRecordHeader> read_record_header(BlockReader& reader, const FpgLayout& layout) {
    // Only the header's own bytes are read back, and all of them are filled first.
    std::array<std::uint8_t, longest_header> bytes;
    const std::size_t size = header_fixed_bytes + layout.description_size + layout.file_name_size;
    if (!reader.read_all(bytes.data(), size)) return std::nullopt;
    files::LittleEndian in({bytes.data(), size});
    FpgRecordHeader h;
    h.code = in.i32();
    in.skip(4);  // the length, which no reader trusts
    // Taking the text does not move the cursor; the skip after it does, by the full field width
    // however short the text is.
    h.description = field_text(bytes.data() + in.position(), layout.description_size);
    in.skip(layout.description_size);
    h.file_name = field_text(bytes.data() + in.position(), layout.file_name_size);
    in.skip(layout.file_name_size);
    h.width = in.i32();
    h.height = in.i32();
    h.points_word = in.u32();
    return h;
}

std::optional<FpgGraphic> read_graphic(BlockReader& reader, const FpgRecordHeader& header, const FpgLayout& layout,
                                       bool decipher) {
    FpgGraphic g;
    const auto count = static_cast<std::size_t>(header.point_count());
    if (count > 0) {
        std::vector<std::uint8_t> bytes(count * point_bytes, 0);
        reader.read(bytes.data(), bytes.size());
        files::LittleEndian in(bytes);
        g.points.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint16_t x = in.u16(), y = in.u16();
            const bool defined = x != fpg_undefined_point;
            // Only point 0 falls back to the centre: in a 101 x 50 graphic it becomes 50, 25.
            // Later undefined points keep their stored coordinates with the flag 0.
            if (i == 0 && !defined) {
                g.points[0] = {header.width >> 1, header.height >> 1, 0};
            } else {
                g.points[i] = {x, y, defined ? 1 : 0};
            }
            g.defined_points += defined ? 1 : 0;
        }
    }
    // The pixels follow the points directly, so the points must have been consumed by now. A short
    // read shows only in bytes_read, not as a failure.
    g.pixels = reader.read_pixels(picture_bytes(header.width, header.height, layout.depth), decipher, g.bytes_read);
    if (g.pixels == nullptr) return std::nullopt;
    return g;
}

Skipped skip_graphic(BlockReader& reader, const FpgRecordHeader& header, const FpgLayout& layout) {
    // Checked before any distance is computed, since a wrong size would lose the start of the next
    // record. A side of 0 passes here although size_valid refuses it, so such a record can still
    // be stepped over.
    if (header.width < 0 || header.width > bitmap_max_side || header.height < 0 || header.height > bitmap_max_side) {
        return Skipped::end_of_scan;
    }
    const std::int64_t count = header.point_count();
    files::HostStream& stream = reader.stream();
    if (stream.get()->kind != chunked_kind) {
        const auto ahead = count * static_cast<std::int64_t>(point_bytes) +
                           static_cast<std::int64_t>(pixel_bytes(header, layout.depth));
        return reader.skip(ahead) ? Skipped::passed : Skipped::end_of_scan;
    }
    // A handle read in chunks passes the points, then the chunk that holds the pixels.
    if (count > 0) stream.seek(count * chunked_point_bytes, seek_forward);
    std::int32_t first = 0, second = 0;
    if (host_api->host_system->file_chunk_sizes(&first, &second, stream.get()) == 0) return Skipped::host_refused;
    // The second size counts only when the first is 0.
    return stream.seek(first != 0 ? first : second, seek_forward) ? Skipped::passed : Skipped::end_of_scan;
}

std::vector<ControlPoint> points_to_write(const Bitmap& b) {
    const std::int32_t highest = b.highest_control_point;
    const bool first_defined = b.control_points != nullptr && b.control_points[0].defined != 0;
    // A highest index of 0 may mean point 0 alone or no points at all, so that point's flag
    // decides. Highest 3 gives four points, 0 to 3.
    std::int32_t count = highest != 0 ? highest + 1 : (first_defined ? 1 : 0);
    if (b.control_points == nullptr) count = 0;
    std::vector<ControlPoint> points(b.control_points, b.control_points + count);
    // The centre is halved by the same shift as in read_graphic; the two must stay alike for an
    // undefined point 0 to survive a round trip.
    if (count > 0 && points[0].defined == 0 && points[0].x == (b.width >> 1) && points[0].y == (b.height >> 1)) {
        points[0] = {fpg_undefined_point, fpg_undefined_point, 0};
    }
    return points;
}

void write_fpg(files::HostStream& stream, std::int32_t depth, const Palette& palette, bool encipher_pixels,
               std::span<const FpgEntry> entries) {
    files::LittleEndianWriter out;
    out.bytes(fpg_magic(depth));
    // The same split as in fpg_magic, so the palette and table are present exactly when the magic
    // says 8-bit. Components drop to 6 bits: 255 becomes 63.
    if (depth != 16 && depth != 32) {
        for (std::uint8_t c : palette) out.u8(static_cast<std::uint8_t>(c >> 2));
        for (std::size_t r = 0; r < range_count; ++r) {
            out.u8(range_marker);
            out.zeros(3);
            // Every entry of a range holds one value, its index times 16: range 3 is 32 bytes of
            // 48.
            out.bytes(std::vector<std::uint8_t>(range_entries, static_cast<std::uint8_t>(r * range_step)));
        }
    }
    stream.write(out.data().data(), out.data().size());
    for (const FpgEntry& e : entries) {
        const Bitmap& b = *e.bitmap;
        const std::vector<ControlPoint> points = points_to_write(b);
        out.clear();
        out.u32(static_cast<std::uint32_t>(e.code));
        out.u32(0);
        out.text(e.description, description_field);
        out.text(e.file_name, file_name_field);
        out.u32(static_cast<std::uint32_t>(b.width));
        out.u32(static_cast<std::uint32_t>(b.height));
        // The count sits in the low 12 bits with the alpha flag just above: three points with
        // alpha give 0x1003.
        out.u32(static_cast<std::uint32_t>(points.size()) | (b.has_alpha != 0 ? fpg_alpha_bit : 0));
        for (const ControlPoint& p : points) {
            out.u16(static_cast<std::uint16_t>(p.x));
            out.u16(static_cast<std::uint16_t>(p.y));
        }
        stream.write(out.data().data(), out.data().size());
        // The cipher flag goes with the pixels alone, as in read_graphic; the header and points
        // before them are written without it.
        stream.write(b.pixels, static_cast<std::size_t>(b.byte_count), encipher_pixels);
    }
}

}  // namespace qzv::graphics2d
