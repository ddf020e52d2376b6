// The library functions as a game program calls them, in a folder of the test's own that is the current one, with
// FPG files made byte by byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QZV_TEST_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QZV_TEST_SANITIZED_HEAP 1
#endif
#endif
#ifdef QZV_TEST_SANITIZED_HEAP
// The sanitizer runtimes' own count of the bytes allocated and not yet freed; not every compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace qzv::test::graphics2d {

inline constexpr std::int32_t failed = INT32_MIN;

// A script error with its value as a number or, for a file, as the file name.
struct FileReport {
    std::int32_t code;
    std::string name;
    std::int32_t position;
    std::string value;
    friend bool operator==(const FileReport&, const FileReport&) = default;
};
inline void PrintTo(const FileReport& r, std::ostream* os) {
    *os << r.code << " " << r.name << " at " << r.position << " with " << r.value;
}

// One map record of a hand-made file.
struct FpgRecordBytes {
    std::int32_t code = 1;
    std::int32_t width = 1, height = 1;
    std::uint32_t points_word = 0;
    std::vector<std::uint16_t> points;  // x, y, x, y ...
    std::vector<std::uint8_t> pixels;   // as many as the file has, cut or not
    std::string description, file_name;
};

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An FPG file: magic with `depth_byte`, the palette (6-bit components) and range table of an 8-bit file, then the
// records. The legacy depth byte 0x0a has text fields of 32 and 12 bytes.
inline std::vector<std::uint8_t> fpg_bytes(std::uint8_t depth_byte, const std::vector<FpgRecordBytes>& records,
                                           const std::vector<std::uint8_t>& palette = {}) {
    std::vector<std::uint8_t> out = {'f', 'p', 'g', 0x1a, 0x0d, depth_byte, 0, 0};
    if (depth_byte == 0x0a || depth_byte == 0x08) {
        std::vector<std::uint8_t> p = palette;
        p.resize(768, 0);
        out.insert(out.end(), p.begin(), p.end());
        out.resize(out.size() + 576, 0);
    }
    const std::size_t description = depth_byte == 0x0a ? 32 : 256, file_name = depth_byte == 0x0a ? 12 : 260;
    for (const FpgRecordBytes& r : records) {
        put32(out, static_cast<std::uint32_t>(r.code));
        put32(out, 0);
        std::string d = r.description, f = r.file_name;
        d.resize(description, '\0');
        f.resize(file_name, '\0');
        out.insert(out.end(), d.begin(), d.end());
        out.insert(out.end(), f.begin(), f.end());
        put32(out, static_cast<std::uint32_t>(r.width));
        put32(out, static_cast<std::uint32_t>(r.height));
        put32(out, r.points_word);
        for (std::uint16_t v : r.points) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        out.insert(out.end(), r.pixels.begin(), r.pixels.end());
    }
    return out;
}

// The bytes that the process's heap has handed out and not yet had back, the modules' included. A sanitizer keeps
// a heap of its own, which the C library's count does not see, and tells it instead.
inline std::size_t heap_in_use() {
#ifdef QZV_TEST_SANITIZED_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The bytes of the process that stand in memory: what was allocated and also written.
inline std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

class Libraries : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        const std::string pattern = (std::filesystem::temp_directory_path() / "fpg-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder_ = name.data();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        host.reset();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    void screen_depth(std::int32_t depth) {
        ASSERT_EQ(host->call("mode_set", 320, 200, depth, mode_donotfade), 1);
        host->clear_reports();
    }

    static void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> read_bytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<FileReport> reports() {
        std::vector<FileReport> out;
        for (const host::Report& r : host->reports()) {
            if (r.kind != host::Report::Kind::runtime_error) continue;
            out.push_back({r.code, r.name, r.position, r.value_is_string ? r.text : std::to_string(r.value)});
        }
        host->clear_reports();
        return out;
    }

    FpgRecord& record(std::int32_t file) { return *services().fpg_record_get(file); }
    Bitmap* bitmap(std::int32_t file, std::int32_t graph) {
        MapSlot* slot = services().map_slot_get(file, graph);
        return slot == nullptr ? nullptr : slot->bitmap;
    }
    std::int32_t call(const char* function, std::int32_t file) { return host->call(function, file); }

    std::filesystem::path folder_, previous_;
};

}  // namespace qzv::test::graphics2d
