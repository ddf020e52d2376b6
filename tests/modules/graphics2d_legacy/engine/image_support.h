// A started graphics module in a folder of its own, with the independent converter that makes the picture files
// it loads and reads the ones it saves, and the colours that a graphic shows, whatever its depth.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "map_support.h"

namespace qzv::test::graphics2d {

// A script error: (code, function, position, value), the value as text whether it was a name or a number.
struct Failure {
    std::int32_t code;
    std::string name;
    std::int32_t position;
    std::string value;
    friend bool operator==(const Failure&, const Failure&) = default;
};
inline void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.code << " " << f.name << " at " << f.position << " with " << f.value;
}

// A colour as 0xRRGGBB.
using Colours = std::vector<std::uint32_t>;

class Images : public MapFiles {
protected:
    // A module started afresh, so that no file palette has been taken yet, in a 320 x 200 mode of `depth`.
    void restart(std::int32_t depth) {
        host.reset();
        host = host_with({module_name});
        host->start();
        settle();
        ASSERT_EQ(call("mode_set", 320, 200, depth), 1);
        host->clear_reports();
    }

    // Runs the converter with these arguments in the current folder; true when it succeeded.
    static bool convert(const std::string& arguments) {
        return std::system(("convert " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The converter's reading of a file: one colour a pixel, rows top first, and the alpha bytes beside them.
    static Colours converted(const std::string& name, std::vector<std::uint8_t>* alpha = nullptr) {
        // A TGA's origin is taken into account only when the picture is turned upright.
        if (!convert("'" + name + "' -auto-orient -depth 8 rgba:read.rgba")) return {};
        const Bytes bytes = read_file("read.rgba");
        Colours out;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            out.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
            if (alpha != nullptr) alpha->push_back(bytes[i + 3]);
        }
        return out;
    }

    // What each pixel of a loose graphic shows: through the current palette at 8 bits, each channel's top bits
    // repeated below it at 16.
    Colours colours_of(std::int32_t code) {
        const Bitmap& b = loose(code);
        Colours out;
        for (std::int32_t y = 0; y < b.height; ++y) {
            for (std::int32_t x = 0; x < b.width; ++x) out.push_back(colour(b.depth, read_pixel(b, x, y)));
        }
        return out;
    }
    std::uint32_t colour(std::int32_t depth, std::uint32_t v) {
        if (depth == 8) {
            const auto e = entry(static_cast<std::int32_t>(v));
            return std::uint32_t{e[0]} << 16 | std::uint32_t{e[1]} << 8 | e[2];
        }
        if (depth == 16) {
            const std::uint32_t r = (v >> 8 & 0xf8) | v >> 13, g = (v >> 3 & 0xfc) | (v >> 9 & 3),
                                b = (v << 3 & 0xf8) | (v >> 2 & 7);
            return r << 16 | g << 8 | b;
        }
        return v & 0xffffff;
    }

    // The script errors since the last call of this.
    std::vector<Failure> failures() {
        std::vector<Failure> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind != host::Report::Kind::runtime_error) continue;
            out.push_back({r.code, r.name, r.position, r.value_is_string ? r.text : std::to_string(r.value)});
        }
        host->clear_reports();
        return out;
    }
};

// The largest difference of one channel between colours at the same place; 256 when the counts differ.
inline int largest_difference(const Colours& a, const Colours& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(static_cast<int>(a[i] >> shift & 0xff) - static_cast<int>(b[i] >> shift & 0xff));
            largest = d > largest ? d : largest;
        }
    }
    return largest;
}

}  // namespace qzv::test::graphics2d
