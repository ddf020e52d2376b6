// A started graphics module working in a folder of its own, which is the current one while a test runs, and
// MAP files made byte by byte.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "palette_support.h"

namespace qzv::test::graphics2d {

using Bytes = std::vector<std::uint8_t>;

// A MAP file as a writer lays it out: the magic with its depth byte, the header, an 8-bit file's palette and
// colour ranges, the points word, the points and the pixels. Fields are appended in that order.
class MapBytes {
public:
    MapBytes(std::uint8_t depth_byte, std::uint16_t width, std::uint16_t height, std::uint32_t code = 1)
        : depth_byte_(depth_byte) {
        bytes_ = {'m', 'a', 'p', 0x1a, 0x0d, depth_byte, 0, 0};
        u16(width);
        u16(height);
        u32(code);
    }
    MapBytes& description(const std::string& text) {
        const std::size_t field = depth_byte_ == 0x0a ? 32 : 256;
        for (std::size_t i = 0; i < field; ++i) bytes_.push_back(i < text.size() ? text[i] : 0);
        return *this;
    }
    // 6-bit components, and the colour range table that follows them.
    MapBytes& palette(const Bytes& six_bit) {
        for (std::size_t i = 0; i < 768; ++i) bytes_.push_back(i < six_bit.size() ? six_bit[i] : 0);
        bytes_.insert(bytes_.end(), 576, 0);
        return *this;
    }
    MapBytes& points(std::uint16_t word, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& points = {}) {
        u16(word);
        for (const auto& [x, y] : points) {
            u16(x);
            u16(y);
        }
        return *this;
    }
    MapBytes& pixels(const Bytes& p) {
        bytes_.insert(bytes_.end(), p.begin(), p.end());
        return *this;
    }
    MapBytes& u16(std::uint16_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    MapBytes& u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        return u16(static_cast<std::uint16_t>(v >> 16));
    }
    Bytes bytes() const { return bytes_; }

private:
    std::uint8_t depth_byte_;
    Bytes bytes_;
};

class MapFiles : public Palettes {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("qzv-maps-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        Palettes::SetUp();
    }
    void TearDown() override {
        host.reset();
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(folder_);
    }

    static void write_file(const std::string& name, const Bytes& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    Bitmap& loose(std::int32_t code) { return *services().map_slot_get(0, code)->bitmap; }
    const MapSlot& slot(std::int32_t code) { return *services().map_slot_get(0, code); }
    // Every pixel of a graphic, row by row.
    std::vector<std::uint32_t> pixels_of(std::int32_t code) {
        const Bitmap& b = loose(code);
        std::vector<std::uint32_t> out;
        for (std::int32_t y = 0; y < b.height; ++y) {
            for (std::int32_t x = 0; x < b.width; ++x) out.push_back(read_pixel(b, x, y));
        }
        return out;
    }
    // The script errors since the last call, as (code, position), whether their value is a number or a name.
    std::vector<std::pair<std::int32_t, std::int32_t>> errors() {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind == host::Report::Kind::runtime_error) out.emplace_back(r.code, r.position);
        }
        host->clear_reports();
        return out;
    }

private:
    std::filesystem::path folder_, saved_;
};

}  // namespace qzv::test::graphics2d
