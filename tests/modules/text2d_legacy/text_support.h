// A started graphics module with the text module over the memory display, in a folder of each test's own, and
// FNT files made byte by byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/files/container.h"
#include "qzv/graphics_services.h"
#include "qzv/host_api.h"
#include "qzv/host_system.h"
#include "tests/support/test_host.h"

namespace qzv::test::text2d {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::int32_t int_min = INT_MIN;
inline constexpr std::int32_t int_max = INT_MAX;
inline constexpr std::uint8_t legacy_layout = 0x0a;
inline constexpr std::uint8_t layout_8 = 0x08;
inline constexpr std::uint8_t layout_16 = 0x16;
inline constexpr std::uint8_t layout_32 = 0x32;
inline constexpr std::size_t descriptors_size = std::size_t{256} * 16;
inline constexpr std::int32_t mode_donotfade = 64;  // a mode flag as a game program writes it

// One character of a font file; its pixels are at the file's depth, row by row.
struct FntGlyph {
    std::uint8_t code;
    std::int32_t width, height, y_offset;
    Bytes pixels;
    bool present = true;
};

// An FNT file as a writer would lay it out: the magic, an 8-bit file's palette (and a legacy file's colour
// ranges), the flags, the descriptors and the pixels. A legacy file's glyph offsets count from the start of the
// stream, which a container moves by `offset_base`.
class FntBytes {
public:
    explicit FntBytes(std::uint8_t depth_byte) : depth_byte_(depth_byte) {}
    FntBytes& palette(const Bytes& rgb) {
        palette_ = rgb;
        palette_.resize(768);
        return *this;
    }
    FntBytes& flags(std::uint32_t f) {
        flags_ = f;
        return *this;
    }
    FntBytes& glyph(FntGlyph g) {
        glyphs_.push_back(std::move(g));
        return *this;
    }
    FntBytes& offset_base(std::int32_t base) {
        base_ = base;
        return *this;
    }

    bool legacy() const { return depth_byte_ == legacy_layout; }
    // Everything before the pixels, which is never enciphered.
    Bytes head() const {
        Bytes b = {'f', 'n', 't', 0x1a, 0x0d, depth_byte_, 0, 0};
        if (depth_byte_ == legacy_layout || depth_byte_ == layout_8) {
            Bytes p = palette_;
            p.resize(768);
            b.insert(b.end(), p.begin(), p.end());
        }
        if (legacy()) b.insert(b.end(), 576, 0);
        put32(b, flags_);
        std::array<const FntGlyph*, 256> at{};
        for (const FntGlyph& g : glyphs_) at[g.code] = &g;
        std::int64_t offset = static_cast<std::int64_t>(b.size() + descriptors_size) + base_;
        for (const FntGlyph* g : at) {
            if (g == nullptr) {
                for (int i = 0; i < 4; ++i) put32(b, 0);
                continue;
            }
            put32(b, static_cast<std::uint32_t>(g->width));
            put32(b, static_cast<std::uint32_t>(g->height));
            put32(b, static_cast<std::uint32_t>(g->y_offset));
            put32(b, g->present ? static_cast<std::uint32_t>(offset) : 0);
            if (g->present) offset += static_cast<std::int64_t>(g->pixels.size());
        }
        return b;
    }
    // The pixels of the present characters, in character order.
    Bytes body() const {
        std::array<const FntGlyph*, 256> at{};
        for (const FntGlyph& g : glyphs_) at[g.code] = &g;
        Bytes b;
        for (const FntGlyph* g : at) {
            if (g != nullptr && g->present) b.insert(b.end(), g->pixels.begin(), g->pixels.end());
        }
        return b;
    }
    Bytes bytes() const {
        Bytes b = head();
        const Bytes p = body();
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }

private:
    static void put32(Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::uint8_t depth_byte_;
    Bytes palette_;
    std::uint32_t flags_ = 0;
    std::vector<FntGlyph> glyphs_;
    std::int32_t base_ = 0;
};

// A script error as the tests compare it: (code, name, position), the value apart.
struct Reported {
    std::int32_t code;
    std::string name;
    std::int32_t position;
    friend bool operator==(const Reported&, const Reported&) = default;
};
inline void PrintTo(const Reported& r, std::ostream* os) { *os << r.code << " " << r.name << " at " << r.position; }

// Any pixel of a bitmap of any depth, as a word.
inline std::uint32_t pixel_at(const Bitmap& b, std::int32_t x, std::int32_t y) {
    const auto* row = static_cast<const std::uint8_t*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
    if (b.depth == 8) return row[x];
    if (b.depth == 16) return reinterpret_cast<const std::uint16_t*>(row)[x];
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}
inline std::vector<std::uint32_t> pixels_of(const Bitmap& b) {
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < b.height; ++y) {
        for (std::int32_t x = 0; x < b.width; ++x) out.push_back(pixel_at(b, x, y));
    }
    return out;
}

class TextModule : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("qzv-text-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        host = host_with({"QZV_mod_text2Dlgy"});
        host->start();
        // The first frame ends the graphics module's start, after which mode sets reach the text module; frames
        // then run until its fade in is over.
        host->frame();
        for (int i = 0; i < 100 && host->global<std::int32_t>("fading") != 0; ++i) host->frame();
    }
    void TearDown() override {
        host.reset();
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(folder_);
    }

    GraphicsServices& services() { return *static_cast<GraphicsServices*>(host->api().graphics_services); }
    std::int32_t depth() { return services().video_mode->depth; }

    template <class... A>
    std::int32_t call(const char* name, A... arguments) {
        return host->call<std::int32_t>(name, arguments...);
    }
    void mode(std::int32_t bits) { ASSERT_EQ(call("mode_set", 320, 200, bits), 1); }
    // A mode whose picture is shown at once, without a fade, for tests that look at the screen.
    void screen(std::int32_t bits) { ASSERT_EQ(call("mode_set", 320, 200, bits, mode_donotfade), 1); }

    static void write_file(const std::string& name, const Bytes& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The font through the host's file layer: inside the compressed container when `compress`, and with a
    // non-empty key behind the enciphered marker, its sequential pixels enciphered.
    void write_container(const std::string& name, const FntBytes& font, bool compress, const char* key) {
        const HostSystem& s = host->system();
        HostFile* f = s.file_open(name.c_str(), compress ? host_file_write_compressed : host_file_write, 1, key);
        ASSERT_NE(f, nullptr);
        const auto put = [&](const auto& bytes, bool encipher) {
            s.file_write(bytes.data(), 1, static_cast<std::int32_t>(bytes.size()), encipher ? 1 : 0, f);
        };
        const bool enciphered = key != nullptr && *key != 0;
        if (compress) put(files::compressed_marker, false);
        if (enciphered) {
            put(files::enciphered_marker, false);
            put(files::cipher_check, true);
        }
        put(font.head(), false);
        put(font.body(), enciphered && !font.legacy());
        ASSERT_EQ(s.file_close(f), 0);
    }

    // The script errors since the last call.
    std::vector<Reported> errors() {
        std::vector<Reported> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::runtime_error) out.push_back({r.code, r.name, r.position});
        }
        host->clear_reports();
        return out;
    }

    Bitmap* glyph(std::int32_t font, std::int32_t c) { return services().glyph_get(font, c); }

    // A script variable of the test's own, set in place and passed by address under a pointer code.
    template <class T>
    struct Variable {
        T* value;
        host::Pointer pointer;
    };
    template <class T>
    Variable<T> variable(const std::string& code, T initial) {
        const std::uint32_t at = host->allocate(sizeof(T));
        T* p = reinterpret_cast<T*>(static_cast<std::uintptr_t>(at));
        *p = initial;
        return {p, {code, at, static_cast<std::int32_t>(sizeof(T))}};
    }
    // A word passed where the function takes a string, as a game program may pass any word.
    static host::HostString word(std::uint32_t w) { return {w}; }

    // What a text shows, as text_get_value gives it ("<none>" for no text).
    std::string shown(std::int32_t id) {
        return host->call<std::optional<std::string>>("text_get_value", id).value_or("<none>");
    }
    std::uint32_t screen_pixel(std::int32_t x, std::int32_t y) { return pixel_at(*services().screen, x, y); }
    // Whether anything but the key was drawn in a box of the screen.
    bool drawn_in(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        for (std::int32_t j = y; j < y + h; ++j) {
            for (std::int32_t i = x; i < x + w; ++i) {
                if (screen_pixel(i, j) != 0) return true;
            }
        }
        return false;
    }
    RenderEntity& texts() { return host->global<RenderEntity>("texts"); }

    std::unique_ptr<host::Host> host;

private:
    std::filesystem::path folder_, saved_;
};

}  // namespace qzv::test::text2d
