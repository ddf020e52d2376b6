// Every reader of picture and font files over whatever bytes the fuzzer makes. The first byte picks the screen
// depth that they read for; the rest is the file, which each reader in turn probes, reads and takes a palette
// from, which the FPG layout reads record by record and the FNT reader glyph by glyph.
#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "block_reader.h"
#include "codecs.h"
#include "common/files/container.h"
#include "common/script/script_types.h"
#include "fnt_file.h"
#include "fpg_format.h"
#include "host/file_layer.h"
#include "input_file.h"
#include "map_format.h"
#include "pixel_block.h"

namespace {

using namespace qzv;
using namespace qzv::graphics2d;

// A host API whose only part is the stand-in host's file layer; a name is a path.
struct Host {
    Host() {
        host::install_file_layer(system);
        api.host_system = &system;
        host_api = &api;
    }
    HostSystem system{};
    HostApi api{};
    fuzz::InputFile file{"readers"};
};

constexpr std::array<std::int32_t, 3> depths{8, 16, 32};

void read_image(const Codec& codec, const char* name, std::int32_t depth) {
    Palette palette{};
    codec.probe(name);
    codec.read(name, ReadContext{depth, palette});
    codec.read_palette(name, palette);
}

// MAP files also sit in containers: read without a key, with an empty one and with one.
void read_map(const char* name, std::int32_t depth) {
    Palette palette{};
    map_file_probe(name, {});
    for (const char* key : {static_cast<const char*>(nullptr), "", "key"}) map_file_read(name, {key}, {depth, palette});
}

// A record whose pixels would pass this is passed over rather than read, so that the fuzzer's memory limit
// measures the readers and not the pictures that a header may claim.
constexpr std::int64_t largest_record_read = std::int64_t{16} << 20;

// Each record read whole while its size is valid, through the read-ahead block and again with the file read at
// once, as fpg_load reads a plain one; then the file with every record passed over, as fpg_load_map looks for a
// code. Without a key and, with one, reading where the bytes lie.
void read_fpg(const char* name) {
    enum class Pass { block, at_once, skip };
    std::vector<std::uint8_t> block;
    for (const char* key : {static_cast<const char*>(nullptr), "key"}) {
        for (const Pass pass : {Pass::block, Pass::at_once, Pass::skip}) {
            files::Container c = files::open_container(name, {key});
            if (c.error) return;
            const std::optional<FpgLayout> layout = fpg_layout(c.magic);
            if (!layout) return;
            BlockReader in(c.stream, c.decipher_pixels ? nullptr : &block);
            if (pass == Pass::at_once && !c.compressed) in.read_rest_into_arena();
            if (layout->depth == 8) read_fpg_palette(in);
            while (std::optional<FpgRecordHeader> h = read_record_header(in, *layout)) {
                const bool read = pass != Pass::skip && h->size_valid() &&
                                  picture_bytes(h->width, h->height, layout->depth) <= largest_record_read;
                if (read) {
                    if (!read_graphic(in, *h, *layout, c.decipher_pixels)) break;
                } else if (skip_graphic(in, *h, *layout) != Skipped::passed) {
                    break;
                }
            }
        }
    }
}

// A font's glyphs, each present one with a width, in the order that a sequential layout keeps them, read without
// a key, with an empty one and with one.
void read_fnt(const char* name, std::int32_t depth) {
    using text2d_legacy::FntReader;
    for (const char* key : {static_cast<const char*>(nullptr), "", "key"}) {
        std::variant<FntReader, text2d_legacy::FntError> opened = FntReader::open(name, {key}, depth);
        auto* reader = std::get_if<FntReader>(&opened);
        if (reader == nullptr) continue;
        text2d_legacy::fnt_metrics(reader->header());
        for (std::size_t c = 0; c < text2d_legacy::glyph_count; ++c) {
            const text2d_legacy::GlyphMetrics& d = reader->header().descriptors[c];
            if (reader->header().present(c) && d.width > 0 && reader->glyph(c) == nullptr) break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Host host;
    if (size == 0 || !host.file.write(data + 1, size - 1)) return 0;
    const std::int32_t depth = depths[data[0] % depths.size()];
    const char* name = host.file.name().c_str();
    for (const Codec& codec : image_codecs()) read_image(codec, name, depth);
    read_map(name, depth);
    read_fpg(name);
    read_fnt(name, depth);
    return 0;
}
