// FNT files over the host's file layer and its containers.
#include "fnt_file.h"

#include <algorithm>
#include <climits>

#include "common/files/little_endian.h"
#include "common/files/widen.h"
#include "common/script/arith.h"

namespace qzv::text2d_legacy {
namespace {

using files::Magic;

constexpr std::array<FntLayout, 4> layouts{{
    {0x0a, 8, true},
    {0x08, 8, false},
    {0x16, 16, false},
    {0x32, 32, false},
}};

constexpr std::size_t range_table_size = 576;
constexpr std::size_t descriptor_size = 16;
constexpr std::size_t descriptors_size = glyph_count * descriptor_size;
constexpr std::size_t flags_size = 4;
constexpr int component_shift = 2;  // legacy palettes keep components as 0 .. 63
constexpr std::int64_t longest_side = bitmap_max_side;
constexpr std::int32_t seek_set = 0;

Magic magic_of(std::uint8_t depth_byte) { return {'f', 'n', 't', 0x1a, 0x0d, depth_byte, 0x00, 0x00}; }

const FntLayout* layout_of(const Magic& magic) {
    for (const FntLayout& l : layouts) {
        if (files::magic_matches(magic, magic_of(l.depth_byte))) return &l;
    }
    return nullptr;
}

FntError error_of(files::ContainerError e) {
    if (e == files::ContainerError::key_refused) return {ErrorCode::font_key_refused, 2};
    return {ErrorCode::font_not_opened, 1};
}

// The file stores width, height, y offset and offset; a width below 0 counts as 0.
std::array<GlyphMetrics, glyph_count> descriptors_of(std::span<const std::uint8_t> bytes) {
    files::LittleEndian in(bytes);
    std::array<GlyphMetrics, glyph_count> out{};
    for (GlyphMetrics& d : out) {
        d.width = std::max(in.i32(), 0);
        d.height = in.i32();
        d.y_offset = in.i32();
        d.offset = in.i32();
    }
    return out;
}

// Whether a glyph of that size can be a bitmap at the screen's depth.
bool can_be_made(std::int64_t width, std::int64_t height, std::int32_t depth) {
    return width >= 1 && width <= longest_side && height >= 1 && height <= longest_side &&
           width * height * (depth / 8) <= INT_MAX;
}

// The bytes, at the file's depth, of the glyphs that the font reads from its file, and apart from them those of the
// blank space that it makes for a space without width; none when a glyph of either kind cannot be made at all.
struct ClaimedBytes {
    std::int64_t read = 0;
    std::int64_t blank = 0;
};
std::optional<ClaimedBytes> claimed_bytes(const FntHeader& h, std::int32_t screen_depth) {
    const FntMetrics m = fnt_metrics(h);
    const std::int64_t pixel_bytes = h.layout.depth / 8;
    ClaimedBytes claimed;
    for (std::size_t c = 0; c < glyph_count; ++c) {
        const GlyphMetrics& d = h.descriptors[c];
        if (!h.present(c)) continue;
        if (c == ' ' && m.space_width != 0) {
            if (!can_be_made(m.space_width, m.line_height, screen_depth)) return std::nullopt;
            claimed.blank = std::int64_t{m.space_width} * m.line_height * pixel_bytes;
        } else if (d.width > 0) {
            if (!can_be_made(d.width, d.height, screen_depth)) return std::nullopt;
            claimed.read += std::int64_t{d.width} * d.height * pixel_bytes;
        }
    }
    return claimed;
}

std::uint8_t* zeroed_block(std::int64_t bytes) {
    return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(std::max<std::int64_t>(bytes, 1)), 1));
}

}  // namespace

FntMetrics fnt_metrics(const FntHeader& header) {
    std::int64_t width_sum = 0, with_width = 0, line_height = 0;
    for (const GlyphMetrics& d : header.descriptors) {
        width_sum += d.width;
        with_width += d.width != 0 ? 1 : 0;
        if (d.height != 0) line_height = std::max(line_height, std::int64_t{d.height} + d.y_offset);
    }
    // Without a glyph that has a width there is nothing to take a mean of, and a space has no width either.
    const bool space_has_width = header.descriptors[' '].width != 0;
    const std::int64_t space = space_has_width || with_width == 0 ? 0 : (width_sum / with_width) >> 1;
    return {static_cast<std::int32_t>(space), saturate(line_height)};
}

std::variant<FntReader, FntError> FntReader::open(const char* name, files::Key key, std::int32_t screen_depth) {
    files::Container c = files::open_container(name, key, files::KeyTest::check);
    if (c.error) return error_of(*c.error);
    const FntLayout* layout = layout_of(c.magic);
    if (layout == nullptr || layout->depth > screen_depth) return FntError{ErrorCode::not_a_font, 1};

    FntReader reader(std::move(c), screen_depth);
    FntHeader& h = reader.header_;
    h.layout = *layout;
    files::HostStream& in = reader.container_.stream;
    bool whole = true;
    if (layout->depth == 8) {
        whole = in.read_all(h.palette.data(), h.palette.size());
        const int shift = layout->legacy ? component_shift : 0;
        std::transform(h.palette.begin(), h.palette.end(), reader.colours_.begin(),
                       [shift](std::uint8_t v) { return static_cast<std::uint8_t>(v << shift); });
        std::array<std::uint8_t, range_table_size> ranges{};
        if (layout->legacy) whole = whole && in.read_all(ranges.data(), ranges.size());
    }
    std::array<std::uint8_t, flags_size + descriptors_size> fields{};
    whole = whole && in.read_all(fields.data(), fields.size());
    if (!whole) return FntError{ErrorCode::not_a_font, 1};
    h.flags = files::le32(fields.data());
    h.descriptors = descriptors_of({fields.data() + flags_size, descriptors_size});
    // Pixels that the file lacks read as 0, but a font reads no more of them than its file holds bytes, so that a
    // few bytes of descriptors never make glyphs of gigabytes. The blank space is made, not read, so it takes
    // nothing from what the glyphs may read; it is held to the file's size on its own.
    const std::optional<ClaimedBytes> claimed = claimed_bytes(h, screen_depth);
    const std::optional<std::int64_t> held = in.length();
    if (!claimed || !held || claimed->read > *held || claimed->blank > *held) {
        return FntError{ErrorCode::out_of_memory, 1};
    }
    return reader;
}

GlyphPixels FntReader::glyph(std::size_t c) {
    const GlyphMetrics& d = header_.descriptors[c];
    if (!can_be_made(d.width, d.height, screen_depth_)) return nullptr;
    const std::int64_t pixels = std::int64_t{d.width} * d.height;
    const std::int32_t file_depth = header_.layout.depth;
    const std::int64_t file_bytes = pixels * (file_depth / 8);
    GlyphPixels read(zeroed_block(file_bytes));
    if (read == nullptr) return nullptr;
    files::HostStream& in = container_.stream;
    if (header_.layout.legacy) {
        // A glyph whose offset the stream refuses has no pixels in it.
        if (in.seek(d.offset, seek_set)) in.read(read.get(), static_cast<std::size_t>(file_bytes));
    } else {
        in.read(read.get(), static_cast<std::size_t>(file_bytes), container_.decipher_pixels);
    }
    if (file_depth == screen_depth_) return read;
    GlyphPixels wide(zeroed_block(pixels * (screen_depth_ / 8)));
    if (wide == nullptr) return nullptr;
    files::widen(read.get(), file_depth, wide.get(), screen_depth_, static_cast<std::size_t>(pixels), colours_.data());
    return wide;
}

}  // namespace qzv::text2d_legacy
