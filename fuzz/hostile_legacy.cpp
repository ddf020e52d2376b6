// Hostile calls over the modules of the legacy 2D engine, loaded in one host: the engine with its companions,
// mathematics, input, sound, text, the software scroll, path finding and timers. The socket module is left out:
// its calls reach the machine's network.
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "hostile_calls.h"
#include "hostile_trace.h"

namespace qzv::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::int32_t, 3> depths = {8, 16, 32};
struct Size {
    std::int32_t width, height;
};
constexpr std::array<Size, 5> mode_sizes = {{{320, 240}, {640, 480}, {160, 120}, {1, 1}, {64, 48}}};
constexpr Size picture = {8, 6};
constexpr std::int32_t img_format_bmp = 2, img_format_jpeg = 3, img_format_pcx = 4, img_format_png = 5,
                       img_format_tga = 6;

void put(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void write_file(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A font of the glyphs 'A' .. 'Z', each 3 x 4 pixels of a set value at the file's depth and one row lower than the
// one before it.
Bytes fnt_bytes(std::int32_t depth) {
    constexpr std::uint8_t depth_bytes[] = {0x08, 0x16, 0x32};
    constexpr std::uint32_t width = 3, height = 4, first = 'A', last = 'Z';
    const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(depth) / 8;
    Bytes b = {'f', 'n', 't', 0x1a, 0x0d, depth_bytes[depth == 8 ? 0 : depth == 16 ? 1 : 2], 0, 0};
    if (depth == 8) {
        for (std::uint32_t i = 0; i < 768; ++i) b.push_back(static_cast<std::uint8_t>(i / 3 / 4));
    }
    put(b, 0, 4);  // flags
    const std::uint32_t glyph_bytes = width * height * pixel_bytes;
    std::uint32_t offset = static_cast<std::uint32_t>(b.size()) + 256 * 16;
    for (std::uint32_t c = 0; c < 256; ++c) {
        const bool present = c >= first && c <= last;
        put(b, present ? width : 0, 4);
        put(b, present ? height : 0, 4);
        put(b, present ? c - first : 0, 4);
        put(b, present ? offset : 0, 4);
        if (present) offset += glyph_bytes;
    }
    for (std::uint32_t c = first; c <= last; ++c) {
        for (std::uint32_t i = 0; i < glyph_bytes; ++i) b.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? c : 0));
    }
    return b;
}

// A tenth of a second of an 8-bit mono square wave at 8 kHz.
Bytes wav_bytes() {
    constexpr std::uint32_t rate = 8000, samples = 800;
    Bytes b = {'R', 'I', 'F', 'F'};
    put(b, 36 + samples, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    put(b, 16, 4);
    put(b, 1, 2);  // PCM
    put(b, 1, 2);  // mono
    put(b, rate, 4);
    put(b, rate, 4);
    put(b, 1, 2);
    put(b, 8, 2);
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    put(b, samples, 4);
    for (std::uint32_t i = 0; i < samples; ++i) b.push_back(i % 20 < 10 ? 0x40 : 0xc0);
    return b;
}

// A four-channel MOD of one pattern whose first row starts a looped sample of 32 bytes on channel 0.
Bytes mod_bytes() {
    constexpr std::size_t header = 1084, sample_words = 16;
    Bytes b(header, 0);
    b[42] = 0;
    b[43] = sample_words;  // sample 1: length in words, big-endian
    b[45] = 64;            // volume
    b[49] = 1;             // loop of one word: no loop
    b[950] = 1;            // one order, playing pattern 0
    b[1080] = 'M';
    b[1081] = '.';
    b[1082] = 'K';
    b[1083] = '.';
    Bytes pattern(1024, 0);
    pattern[0] = 0x01;  // sample 1, period 428
    pattern[1] = 0xac;
    pattern[2] = 0x10;
    b.insert(b.end(), pattern.begin(), pattern.end());
    for (std::size_t i = 0; i < 2 * sample_words; ++i) b.push_back(i < sample_words ? 0x60 : 0xa0);
    return b;
}

// A MIDI file of two tracks, a tempo change and one note.
Bytes midi_bytes() {
    const std::string s(
        "MThd\x00\x00\x00\x06\x00\x01\x00\x02\x01\xe0"
        "MTrk\x00\x00\x00\x0b\x00\xff\x51\x03\x07\xa1\x20\x00\xff\x2f\x00"
        "MTrk\x00\x00\x00\x0f\x00\xc0\x49\x00\x90\x45\x64\x83\x60\x45\x00\x00\xff\x2f\x00",
        14 + 19 + 23);
    return {s.begin(), s.end()};
}

// The graphics, libraries, pictures, palette, fonts and sounds that the calls name, written by the modules
// themselves where they can write them.
std::vector<std::string> make_files(host::Host& h) {
    std::vector<std::string> made;
    auto keep = [&made](std::string name, std::int32_t written) {
        if (written > 0) made.push_back(std::move(name));
    };
    for (const std::int32_t depth : depths) {
        const std::string d = std::to_string(depth);
        h.call("mode_set", mode_sizes[4].width, mode_sizes[4].height, depth);
        const std::int32_t code = h.call("map_new", picture.width, picture.height, 1);
        for (std::int32_t x = 0; x < picture.width; ++x) h.call("map_put_pixel", 0, code, x, x % picture.height, 2u);
        keep("pic" + d + ".map", h.call("map_save", 0, code, "pic" + d + ".map"));
        const std::int32_t lib = h.call("fpg_new");
        h.call("fpg_add_map", lib, 1, 0, code);
        h.call("fpg_add_map", lib, 2, 0, code);
        keep("lib" + d + ".fpg", h.call("fpg_save", lib, "lib" + d + ".fpg"));
        keep("pic" + d + ".png", h.call("image_save", 0, code, "pic" + d + ".png", img_format_png));
        keep("pic" + d + ".bmp", h.call("image_save", 0, code, "pic" + d + ".bmp", img_format_bmp));
        keep("pic" + d + ".pcx", h.call("image_save", 0, code, "pic" + d + ".pcx", img_format_pcx));
        keep("pic" + d + ".tga", h.call("image_save", 0, code, "pic" + d + ".tga", img_format_tga));
        keep("pic" + d + ".jpg", h.call("image_save", 0, code, "pic" + d + ".jpg", img_format_jpeg));
        if (depth == 8) {
            keep("colours.pal", h.call("palette_save", static_cast<std::int32_t>(h.string("colours.pal").address)));
        }
        write_file("font" + d + ".fnt", fnt_bytes(depth));
        made.push_back("font" + d + ".fnt");
    }
    write_file("tone.wav", wav_bytes());
    write_file("song.mod", mod_bytes());
    write_file("song.mid", midi_bytes());
    write_file("noise.pcm", Bytes(4000, 0x5a));
    made.insert(made.end(), {"tone.wav", "song.mod", "song.mid", "noise.pcm"});
    return made;
}

// A few of everything, made as a game program makes them: libraries and graphics of each depth (those deeper than
// the screen are refused), fonts and texts, a sound playing, a song, a draw object, a region, a scroll and three
// processes, one of them in the scroll.
Population populate(host::Host& h) {
    Population p;
    auto keep = [&p](std::int32_t id) {
        if (id > 0) p.ids.push_back(id);
        return id;
    };
    std::vector<std::int32_t> graphs;
    for (const std::int32_t depth : depths) {
        const std::string d = std::to_string(depth);
        keep(h.call("fpg_load", "lib" + d + ".fpg"));
        graphs.push_back(keep(h.call("map_load", "pic" + d + ".map")));
        keep(h.call("fnt_load", "font" + d + ".fnt"));
    }
    graphs.push_back(keep(h.call("image_load", "pic32.png")));
    graphs.push_back(keep(h.call("map_new", 48, 40, 3)));
    keep(h.call("write", 0, 8, 8, 0, "Hostile"));
    keep(h.call("write", 1, 40, 30, 4, "ABC"));
    const std::int32_t sound = keep(h.call("sound_load", "tone.wav"));
    keep(h.call("sound_play", sound, 128, 256, 1));
    keep(h.call("song_load", "song.mod"));
    keep(h.call("draw_new", 3, 7u, 128, 0, 10, 10, 60, 50));
    keep(h.call("region_define", 1, 16, 16, 100, 80));
    std::erase_if(graphs, [](std::int32_t g) { return g <= 0; });
    const std::int32_t graph = graphs.empty() ? 0 : graphs.front();
    h.call("scroll_start", 0, 0, graph, 0, 0, 0);
    for (std::int32_t i = 0; i < 3; ++i) {
        const ProcessId process = h.spawn(1 + i);
        h.local<std::int32_t>(process, "render.asset.source.graph") = graphs.empty() ? 0 : graphs[i % graphs.size()];
        h.local<std::int32_t>(process, "render.transform.position.x") = 20 + 30 * i;
        h.local<std::int32_t>(process, "render.transform.position.y") = 20 + 10 * i;
        h.local<std::int32_t>(process, "render.visibility.ctype") = i == 2 ? 1 : 0;
        p.processes.push_back(process);
    }
    return p;
}

// Sizes and depths that the memory display has, and now and then the other renderer.
void change_mode(host::Host& h, FuzzedDataProvider& in) {
    const auto choice = in.ConsumeIntegral<std::uint8_t>();
    trace("mode " + std::to_string(choice));
    const Size s = mode_sizes[choice % mode_sizes.size()];
    const std::int32_t depth = depths[(choice / mode_sizes.size()) % depths.size()];
    h.call_with("mode_set(I,I,I)", {s.width, s.height, depth});
    if (choice >= 0xf0) h.call_with("mode_set_renderer(I)", {choice % 2 == 0 ? 1 : 2});
}

const HostileTarget& legacy_target() {
    static const HostileTarget target{
        .modules = {"QZV_mod_voruzari2Vizi", "QZV_mod_math", "QZV_mod_inputlgy", "QZV_mod_soundlgy",
                    "QZV_mod_text2Dlgy", "QZV_mod_scroll2Dlgy", "QZV_mod_pathfind2Dlgy", "QZV_mod_timers"},
        .one_share = {},
        // None of these modules has a function that waits: the graphics module's fades finish at once.
        .left_out = {},
        .texts_in_ints = {"palette_load", "load_pal", "palette_save"},
        .file_names = {"pic8.map",    "pic16.map",   "pic32.map",   "lib8.fpg",    "lib16.fpg",   "lib32.fpg",
                       "pic8.png",    "pic32.png",   "pic16.bmp",   "pic32.jpg",   "pic8.pcx",    "pic32.tga",
                       "colours.pal", "font8.fnt",   "font16.fnt",  "font32.fnt",  "tone.wav",    "song.mod",
                       "song.mid",    "noise.pcm",   "missing.map", "missing.fpg", "written.map", "written.fpg",
                       "written.png", "written.pcx", "written.pal"},
        .names_by_word =
            {
                {"fpg", {"lib8.fpg", "lib16.fpg", "lib32.fpg", "written.fpg", "missing.fpg"}},
                {"fnt", {"font8.fnt", "font16.fnt", "font32.fnt", "missing.fnt"}},
                {"pal", {"colours.pal", "pic8.map", "pic8.pcx", "lib8.fpg", "font8.fnt", "written.pal"}},
                {"song", {"song.mod", "song.mid", "tone.wav", "missing.mod"}},
                {"sound", {"tone.wav", "noise.pcm", "song.mod", "missing.wav"}},
                {"wav", {"tone.wav", "missing.wav"}},
                {"pcm", {"noise.pcm", "tone.wav"}},
                {"map", {"pic8.map", "pic16.map", "pic32.map", "written.map", "missing.map"}},
                {"image", {"pic8.png", "pic32.png", "pic16.bmp", "pic32.jpg", "pic8.pcx", "pic32.tga", "written.png"}},
                {"screen", {"pic8.map", "pic32.map", "pic32.png", "pic8.pcx", "written.png"}},
                {"pcx", {"pic8.pcx", "written.pcx", "missing.pcx"}},
            },
        .make_files = make_files,
        .populate = populate,
        .change_mode = change_mode,
    };
    return target;
}

}  // namespace
}  // namespace qzv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qzv::fuzz::run_hostile_calls(qzv::fuzz::legacy_target(), std::span(data, size));
    return 0;
}
