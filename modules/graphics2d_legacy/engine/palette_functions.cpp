// The palette script functions: PAL files written and palettes read from seven file kinds or the picture codecs,
// entries set and rolled, the nearest colour found and the palette forced.
#include "palette_functions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

#include "codecs.h"
#include "common/files/container.h"
#include "common/files/little_endian.h"
#include "common/script/binding.h"
#include "engine.h"
#include "fade.h"
#include "file_palette.h"
#include "palette.h"
#include "platform/script_memory/script_memory.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t palette_depth = 8;
constexpr std::int32_t entries = 256;
constexpr std::size_t components_per_entry = 3;
constexpr std::int32_t six_bit_shift = 2;  // file components are 6-bit, memory ones that times 4
constexpr std::int32_t six_bit_values = 64;
constexpr std::int32_t name_position = 1;
constexpr std::int32_t release_force = 2;  // what the host is told when a program releases the forced palette

// A PAL file: the magic, the 768 palette bytes and a colour range table that readers ignore.
constexpr files::Magic pal_magic{'p', 'a', 'l', 0x1a, 0x0d, 0x0a, 0x00, 0x00};
constexpr std::size_t magic_size = 8;
constexpr std::size_t range_records = 16;
constexpr std::uint8_t range_colours = 16;  // each record: this byte, three zero bytes and 32 colour bytes
constexpr std::size_t range_padding = 3;
constexpr std::size_t range_values = 32;
constexpr std::size_t pal_file_size = 1352;
constexpr const char* pal_extension = "PAL";  // the kind of file that the host is asked to take a name for

// Where palette_load finds the 768 palette bytes of the files that carry 6-bit palettes, by their magic.
struct PaletteSource {
    files::Magic magic;
    std::size_t offset;
};
constexpr std::array<PaletteSource, 7> palette_sources{{
    {pal_magic, 8},
    {{'f', 'p', 'g', 0x1a, 0x0d, 0x0a, 0x00, 0x00}, 8},  // legacy 8-bit FPG
    {{'f', 'p', 'g', 0x1a, 0x0d, 0x08, 0x00, 0x00}, 8},
    {{'f', 'n', 't', 0x1a, 0x0d, 0x0a, 0x00, 0x00}, 8},  // legacy 8-bit FNT
    {{'f', 'n', 't', 0x1a, 0x0d, 0x08, 0x00, 0x00}, 8},
    {{'m', 'a', 'p', 0x1a, 0x0d, 0x0a, 0x00, 0x00}, 48},  // legacy 8-bit MAP
    {{'m', 'a', 'p', 0x1a, 0x0d, 0x08, 0x00, 0x00}, 272},
}};

bool palette_screen() { return mode().depth == palette_depth && engine().palette.palettes != nullptr; }

Palette& current() { return engine().palette.palettes->current; }

// A component as a program gives it: its absolute value modulo 64, times 4; widened, so that INT_MIN has one.
std::uint8_t six_bit_component(std::int32_t c) {
    return static_cast<std::uint8_t>(std::llabs(std::int64_t{c}) % six_bit_values << six_bit_shift);
}

std::vector<std::uint8_t> pal_file_bytes(const Palette& palette) {
    files::LittleEndianWriter w;
    w.bytes(pal_magic);
    for (std::uint8_t c : palette) w.u8(static_cast<std::uint8_t>(c >> six_bit_shift));
    for (std::size_t k = 0; k < range_records; ++k) {
        w.u8(range_colours);
        w.zeros(range_padding);
        for (std::size_t i = 0; i < range_values; ++i) w.u8(static_cast<std::uint8_t>(k * range_colours));
    }
    return w.data();
}

// The row of the seven whose magic starts the file, if any.
const PaletteSource* six_bit_source(std::span<const std::uint8_t> file) {
    if (file.size() < magic_size) return nullptr;
    files::Magic magic{};
    std::copy_n(file.begin(), magic_size, magic.begin());
    for (const PaletteSource& source : palette_sources) {
        if (files::magic_matches(magic, source.magic)) return &source;
    }
    return nullptr;
}

// The source's 6-bit palette into `palette` times 4, with the file's bytes noted as the ones summed. False for
// a file that ends before its palette does; then nothing is written.
bool take_six_bit_palette(std::span<const std::uint8_t> file, const PaletteSource& source, Palette& palette) {
    if (file.size() < source.offset + palette.size()) return false;
    const std::span<const std::uint8_t> stored = file.subspan(source.offset, palette.size());
    std::transform(stored.begin(), stored.end(), palette.begin(),
                   [](std::uint8_t c) { return static_cast<std::uint8_t>(c << six_bit_shift); });
    note_loaded_palette(stored);
    return true;
}

// Any other file: the palette of the codec whose probe takes it, as it gives it.
bool take_codec_palette(const char* name, Palette& palette) {
    const Codec* codec = probe_image(name);
    if (codec == nullptr || codec->read_palette == nullptr || !codec->read_palette(name, palette)) return false;
    note_loaded_palette(palette);
    return true;
}

void install(const Palette& palette) {
    PaletteState& p = engine().palette;
    fade_off_now();
    p.loaded = p.apply = 1;
    current() = palette;
    p.changed = p.ghost_dirty = 1;
    screen_colour_take_entry();
    fade_in_start();
}

}  // namespace

void screen_colour_take_entry() { screen_colour_take_entry(engine().palette.screen_colour.index()); }

void screen_colour_take_entry(std::int64_t index) {
    ScreenColour& c = engine().palette.screen_colour;
    if (c.index() != index || engine().palette.palettes == nullptr) return;
    const std::uint8_t* entry = &current()[std::size_t{c.index()} * components_per_entry];
    c.r = entry[0];
    c.g = entry[1];
    c.b = entry[2];
}

Result<std::int32_t> palette_save(TextWord name) {
    if (!palette_screen()) return refused;
    const HostSystem* system = host_api->host_system;
    if (system == nullptr || system->file_name_test(name.text, pal_extension) == -1) return refused;
    files::HostStream file = files::HostStream::open(name.text, host_file_write, files::Key{});
    if (!file) return ScriptError{ErrorCode::file_not_written, name_position, name.text};
    const std::vector<std::uint8_t> bytes = pal_file_bytes(current());
    file.write(bytes.data(), bytes.size());
    if (!file.close()) return ScriptError{ErrorCode::file_not_written, name_position, name.text};
    return 1;
}

// No container is looked into: the file is read as it lies.
Result<std::int32_t> palette_load(TextWord name) {
    if (!palette_screen()) return refused;
    if (engine().palette.forced != 0) return ScriptError{ErrorCode::palette_forced, name_position, name.text};
    files::HostStream file = files::HostStream::open(name.text, host_file_read, files::Key{});
    if (!file) return ScriptError{ErrorCode::palette_not_opened, name_position, name.text};
    std::array<std::uint8_t, pal_file_size> start{};
    const std::size_t read = file.read(start.data(), start.size());
    file.close();

    const std::span<const std::uint8_t> bytes = std::span(start).first(read);
    Palette& palette = engine().files.image_palette;
    const PaletteSource* source = six_bit_source(bytes);
    const bool taken =
        source != nullptr ? take_six_bit_palette(bytes, *source, palette) : take_codec_palette(name.text, palette);
    if (!taken) return ScriptError{ErrorCode::no_palette, name_position, name.text};
    if (palette == current()) return refused;
    install(palette);
    return 1;
}

Result<std::int32_t> palette_force(PeekedText name) {
    if (!palette_screen()) return refused;
    PaletteState& p = engine().palette;
    p.forced = 0;
    if (name.word == 0) {
        host_api->host_op_20(release_force);
        return 1;
    }
    const std::int32_t loaded = call_script<palette_load>();
    p.forced = loaded == 1 ? 1 : 0;
    return loaded;
}

Result<std::int32_t> palette_set_colors(std::int32_t first, std::int32_t count, std::int32_t* colours) {
    if (!palette_screen()) return 0;
    const auto from = static_cast<std::uint32_t>(first), n = static_cast<std::uint32_t>(count);
    if (from >= entries || n < 1 || n > entries || colours == nullptr) return refused;
    const std::uint32_t end = std::min<std::uint32_t>(from + n, entries);
    // An array that ends before the entries that the call sets changes nothing.
    if (!script_memory::owns(colours, std::size_t{end - from} * components_per_entry * sizeof *colours)) return refused;
    for (std::uint32_t i = from; i < end; ++i, colours += components_per_entry) {
        std::uint8_t* entry = &current()[i * components_per_entry];
        for (std::size_t k = 0; k < components_per_entry; ++k) entry[k] = six_bit_component(colours[k]);
        screen_colour_take_entry(i);
    }
    PaletteState& p = engine().palette;
    p.changed = p.apply = p.ghost_dirty = 1;
    return 1;
}

std::int32_t palette_set_color(std::int32_t index, std::int32_t r, std::int32_t g, std::int32_t b) {
    if (!palette_screen()) return 0;
    const std::int32_t result = palette_set_entry(index, r, g, b);
    screen_colour_take_entry(index);
    return result;
}

// The palette-changed flag stays as it was: a roll is shown, but does not count as a new palette.
Result<std::int32_t> palette_roll(std::int32_t first, std::int32_t count, std::int32_t step) {
    if (!palette_screen()) return 0;
    const std::int64_t start = std::llabs(std::int64_t{first}) % entries;
    const std::int64_t run = std::min<std::int64_t>(std::llabs(std::int64_t{count}), entries - start);
    if (run < 2) return refused;
    const std::int64_t shift = std::int64_t{step} % run;
    if (shift == 0) return refused;
    const auto offset = static_cast<std::ptrdiff_t>(start * static_cast<std::int64_t>(components_per_entry));
    const auto size = static_cast<std::ptrdiff_t>(run * static_cast<std::int64_t>(components_per_entry));
    // A roll by `shift` places to the right is a rotation that brings the last `shift` entries to the front.
    const std::int64_t to_front = shift > 0 ? shift : run + shift;
    const auto middle = static_cast<std::ptrdiff_t>((run - to_front) * static_cast<std::int64_t>(components_per_entry));
    std::uint8_t* entry = current().data() + offset;
    std::rotate(entry, entry + middle, entry + size);
    PaletteState& p = engine().palette;
    p.apply = p.ghost_dirty = 1;
    screen_colour_take_entry();
    return 1;
}

Result<std::int32_t> find_color(std::int32_t r, std::int32_t g, std::int32_t b) {
    if (!palette_screen()) return refused;
    return palette_find_nearest(r, g, b);
}

}  // namespace qzv::graphics2d
