// MAP files over the host's file layer and its containers.
#include "map_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/files/little_endian.h"

namespace qzv::graphics2d {
namespace {

using files::LittleEndian;
using files::LittleEndianWriter;
using files::Magic;

// The sixth byte of the magic tells the depth and the size of the description field.
struct MapKind {
    // The byte is a mark, not the depth in bits: 0x16 stands for 16 and 0x32 for 32, so the table
    // holds both.
    std::uint8_t depth_byte;
    std::int32_t depth;
    std::size_t description_size;
};
constexpr std::size_t legacy_description_size = 32;
constexpr std::size_t description_size = 256;
// kind_of finds an entry by its magic but depth_byte_for by its position, so the order must stay
// unless that function changes too.
constexpr std::array<MapKind, 4> kinds{{
    {0x0a, 8, legacy_description_size},  // read only
    {0x08, 8, description_size},
    {0x16, 16, description_size},
    {0x32, 32, description_size},
}};

constexpr std::size_t size_fields = 8;  // width, height and code
constexpr std::size_t palette_size = 768;
constexpr std::size_t range_records = 16;
constexpr std::size_t range_record_size = 36;
constexpr std::uint8_t range_colours = 16;
constexpr std::size_t range_header = 4;  // the colour count and three zero bytes
constexpr std::size_t range_table_size = range_records * range_record_size;
constexpr std::size_t points_word_size = 2;
constexpr std::size_t point_size = 4;
// 8 + 256 + 768 + 576 + 2 = 1610 bytes, what header_size gives for an 8-bit file with the long
// description. The reader's fixed buffer has this size, so no entry of kinds may need more.
constexpr std::size_t longest_header =
    size_fields + description_size + palette_size + range_table_size + points_word_size;
constexpr int component_shift = 2;  // files keep palette components as 0 .. 63

Magic magic_of(std::uint8_t depth_byte) { return {'m', 'a', 'p', 0x1a, 0x0d, depth_byte, 0x00, 0x00}; }

const MapKind* kind_of(const Magic& magic) {
    for (const MapKind& k : kinds) {
        if (files::magic_matches(magic, magic_of(k.depth_byte))) return &k;
    }
    return nullptr;
}

// Every depth other than 16 and 32 gets the 8-bit mark with the long description, so the first
// kind is never written.
std::uint8_t depth_byte_for(std::int32_t depth) {
    if (depth == 16) return kinds[2].depth_byte;
    if (depth == 32) return kinds[3].depth_byte;
    return kinds[1].depth_byte;
}

ErrorCode error_of(files::ContainerError e) {
    switch (e) {
        case files::ContainerError::not_opened:
            return ErrorCode::file_not_found;
        case files::ContainerError::not_reopened:
            return ErrorCode::file_not_opened;
        default:
            return ErrorCode::wrong_key;
    }
}

MapRead failed(ErrorCode code) { return {std::nullopt, code}; }

// For example 8 + 32 + 768 + 576 + 2 = 1386 bytes for the first kind and 8 + 256 + 2 = 266 for 16
// bits, which has neither palette nor range table.
std::size_t header_size(const MapKind& kind) {
    const std::size_t palette_part = kind.depth == 8 ? palette_size + range_table_size : 0;
    return size_fields + kind.description_size + palette_part + points_word_size;
}

std::string description_of(LittleEndian& in, std::size_t field) {
    std::array<std::uint8_t, description_size> text{};
    in.bytes({text.data(), field});
    // The field may be full without a closing zero; overwriting its last byte ends the text, after
    // 31 or 255 characters at the latest. The index needs a field of 1 to 256 bytes.
    text[field - 1] = 0;
    return {reinterpret_cast<const char*>(text.data())};
}

// Point 0 undefined is held at the centre; any other keeps what the file says.
std::vector<ControlPoint> points_of(std::span<const std::uint8_t> bytes, const Picture& p, std::int32_t& defined) {
    LittleEndian in(bytes);
    std::vector<ControlPoint> points(bytes.size() / point_size);
    defined = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int32_t x = in.u16(), y = in.u16();
        // The x alone decides: a point with x 0xffff is undefined whatever its y is. Point 0 then
        // gets half the size, 50 for a width of 101, and is not counted in defined.
        const bool is_defined = x != map_undefined_point;
        points[i] = i == 0 && !is_defined ? ControlPoint{p.width >> 1, p.height >> 1, 0}
                                          : ControlPoint{x, y, is_defined ? 1 : 0};
        defined += is_defined ? 1 : 0;
    }
    return points;
}

// Record 3, for example, is 16, 0, 0, 0 and then 32 bytes of 48; the last record holds 240, so the
// value fits a byte. map_file_read skips the whole table.
void write_range_table(LittleEndianWriter& out) {
    for (std::size_t k = 0; k < range_records; ++k) {
        out.u8(range_colours);
        out.zeros(range_header - 1);
        for (std::size_t i = range_header; i < range_record_size; ++i) out.u8(static_cast<std::uint8_t>(k * 16));
    }
}

void write_palette(LittleEndianWriter& out, const Palette* palette) {
    if (palette == nullptr) return out.zeros(palette_size);
    // The two low bits are lost: 255 is stored as 63 and comes back as 252.
    for (std::uint8_t c : *palette) out.u8(static_cast<std::uint8_t>(c >> component_shift));
}

// An undefined point 0 at the centre is stored as undefined, so that a reader puts it back at the centre; every
// other point as the graphic holds it, in its low 16 bits.
void write_points(LittleEndianWriter& out, const MapGraphic& g) {
    const std::uint32_t count = g.points_word & map_point_count_mask;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The word already written promises count points, so those that the graphic lacks are
        // filled in; with fewer, a reader would take pixels for points.
        if (i >= g.points.size()) {
            out.u16(map_undefined_point);
            out.u16(map_undefined_point);
            continue;
        }
        const ControlPoint& p = g.points[i];
        const bool centre = p.x == g.picture.width >> 1 && p.y == g.picture.height >> 1;
        const bool undefined = i == 0 && p.defined == 0 && centre;
        out.u16(undefined ? map_undefined_point : static_cast<std::uint16_t>(p.x));
        out.u16(undefined ? map_undefined_point : static_cast<std::uint16_t>(p.y));
    }
}

}  // namespace

bool map_file_write(const char* name, bool compress, files::Key key, const MapGraphic& g) {
    const PictureView& p = g.picture;
    // Tested before the container is created, so that a graphic without pixels leaves no file
    // behind.
    if (p.pixels == nullptr) return false;
    files::HostStream stream = files::create_container(name, compress, key);
    if (!stream) return false;
    // The fields go out in the order in which map_file_read takes them, gathered in memory so that
    // the header is one write; the pixels follow in a second one, which alone depends on whether a
    // key was given.
    LittleEndianWriter out;
    out.bytes(magic_of(depth_byte_for(p.depth)));
    out.u16(static_cast<std::uint16_t>(p.width));
    out.u16(static_cast<std::uint16_t>(p.height));
    out.u32(static_cast<std::uint32_t>(g.code));
    out.text(g.description, description_size);
    if (p.depth == 8) {
        write_palette(out, p.palette);
        write_range_table(out);
    }
    out.u16(static_cast<std::uint16_t>(g.points_word));
    write_points(out, g);
    stream.write(out.data().data(), out.data().size());
    stream.write(p.pixels, static_cast<std::size_t>(picture_bytes(p.width, p.height, p.depth)), key.given());
    return stream.close();
}

MapRead map_file_read(const char* name, files::Key key, const ReadContext& context) {
    files::Container c = files::open_container(name, key, files::KeyTest::check);
    if (c.error) return failed(error_of(*c.error));
    const MapKind* kind = kind_of(c.magic);
    if (kind == nullptr || kind->depth > context.screen_depth) return failed(ErrorCode::unknown_file_format);

    std::array<std::uint8_t, longest_header> header{};
    // Just this kind's header is read, since the stream must then stand at the points; reading
    // longest_header bytes would swallow points and pixels of the shorter kinds.
    const std::size_t size = header_size(*kind);
    if (!c.stream.read_all(header.data(), size)) return failed(ErrorCode::unknown_file_format);
    LittleEndian in({header.data(), size});
    Picture p;
    p.depth = kind->depth;
    p.width = in.u16();
    p.height = in.u16();
    p.code = in.i32();
    p.description = description_of(in, kind->description_size);
    // Held here until nothing can fail any more, so a refused file leaves the context's palette as
    // it was.
    Palette palette{};
    if (kind->depth == 8) {
        in.bytes(palette);
        in.skip(range_table_size);
    }
    const std::uint32_t word = in.u16();
    p.has_alpha = (word & map_alpha_bit) != 0 ? 1 : 0;

    if (p.width == 0 || p.height == 0) return failed(ErrorCode::out_of_memory);
    p.pixels = pixel_block(p.width, p.height, p.depth);
    if (p.pixels == nullptr) return failed(ErrorCode::out_of_memory);

    std::vector<std::uint8_t> point_bytes((word & map_point_count_mask) * point_size);
    if (!c.stream.read_all(point_bytes.data(), point_bytes.size())) return failed(ErrorCode::unknown_file_format);
    p.points = points_of(point_bytes, p, p.defined_points);

    // A file cut inside its pixels leaves the rest of the zeroed block as it is.
    c.stream.read(p.pixels.get(), static_cast<std::size_t>(picture_bytes(p.width, p.height, p.depth)),
                  c.decipher_pixels);
    if (kind->depth == 8) {
        std::transform(palette.begin(), palette.end(), context.palette.begin(),
                       [](std::uint8_t v) { return static_cast<std::uint8_t>(v << component_shift); });
    }
    return {std::move(p), ErrorCode::out_of_memory};
}

// The screen depth is not known here, so a file that passes can still be refused by map_file_read
// as too deep.
bool map_file_probe(const char* name, files::Key key) {
    files::Container c = files::open_container(name, key, files::KeyTest::skip);
    return !c.error && kind_of(c.magic) != nullptr;
}

}  // namespace qzv::graphics2d
