// Loading a 1024 x 768 picture of photograph-like content through our PNG and JPEG readers, against the bare
// library decoding the same file into a buffer of its own in the library's natural layout (RGB rows). Both files
// are made once, by our writers, in a folder of their own.
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <libpng16/png.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/script/script_types.h"
#include "modules/graphics2d_legacy/files/jpeg.h"
#include "modules/graphics2d_legacy/files/png.h"
#include "qzv/host_system.h"
#include "ratio.h"

namespace {

constexpr std::int32_t width = 1024;
constexpr std::int32_t height = 768;
constexpr std::int32_t screen_depth = 32;
constexpr int rgb_bytes = 3;

// Smooth shading with a little grain, so that neither format finds it unusually easy.
std::vector<std::uint8_t> photograph() {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + 4 * (std::size_t(y) * width + std::size_t(x));
            const int shade[3] = {(x * 255) / width, (y * 255) / height, ((x + y) * 127) / (width + height) + 64};
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::clamp(shade[c] + grain(random), 0, 255));
        }
    }
    return pixels;
}

// The two files, and a host whose paths are the names themselves.
struct Files {
    qzv::HostSystem system{};
    qzv::HostApi api{};
    std::filesystem::path folder;
    std::string png, jpeg;

    Files() {
        system.resolve_path = [](const char* name, std::int32_t) -> const char* { return name; };
        api.host_system = &system;
        qzv::host_api = &api;
        folder = std::filesystem::temp_directory_path() / ("qzv-codecs-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        png = (folder / "picture.png").string();
        jpeg = (folder / "picture.jpg").string();
        const std::vector<std::uint8_t> pixels = photograph();
        const qzv::graphics2d::PictureView picture{width, height, 32, pixels.data(), 0};
        if (!qzv::graphics2d::png_file_write(png.c_str(), picture, -1) ||
            !qzv::graphics2d::jpeg_file_write(jpeg.c_str(), picture, -1)) {
            std::fprintf(stderr, "codecs bench: the pictures cannot be written\n");
        }
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

Files& files() {
    static Files f;
    return f;
}

void read_with(benchmark::State& state, const qzv::graphics2d::Codec& codec, const std::string& name) {
    qzv::graphics2d::Palette palette{};
    for (auto _ : state) {
        auto picture = codec.read(name.c_str(), qzv::graphics2d::ReadContext{screen_depth, palette});
        if (!picture.has_value()) state.SkipWithError("the reader refused the picture");
        benchmark::DoNotOptimize(picture);
    }
}

// Once a format, after the bare library's timed loop: our picture of the file holds the colours that the library
// decoded into `rgb`, each as blue, green and red bytes of a 32-bit pixel.
bool same_picture(benchmark::State& state, const char* format, const qzv::graphics2d::Codec& codec,
                  const std::string& name, const std::vector<std::uint8_t>& rgb) {
    return qzv::bench::check_once(state, format, [&]() -> std::string {
        qzv::graphics2d::Palette palette{};
        const auto picture = codec.read(name.c_str(), qzv::graphics2d::ReadContext{screen_depth, palette});
        if (!picture || picture->width != width || picture->height != height || picture->depth != 32) {
            return std::string(format) + ": ours read no 32-bit picture of the file's size";
        }
        const std::uint8_t* ours = picture->pixels.get();
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
            const std::uint8_t* theirs = rgb.data() + i * rgb_bytes;
            if (ours[4 * i] != theirs[2] || ours[4 * i + 1] != theirs[1] || ours[4 * i + 2] != theirs[0]) {
                return std::string(format) + ": ours and the bare library decoded pixel " + std::to_string(i) +
                       " differently";
            }
        }
        return {};
    });
}

void png_ours(benchmark::State& state) {
    read_with(state, *qzv::graphics2d::image_codec(qzv::graphics2d::ImageFormat::png), files().png);
}
void jpeg_ours(benchmark::State& state) {
    read_with(state, *qzv::graphics2d::image_codec(qzv::graphics2d::ImageFormat::jpeg), files().jpeg);
}

// libpng as its manual reads a file: read_info, read_image into rows of RGB, read_end, with its default (SIMD)
// filters and no transforms asked for.
void png_bare(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(std::size_t{width} * height * rgb_bytes);
    std::vector<png_bytep> rows(height);
    for (std::int32_t y = 0; y < height; ++y) rows[std::size_t(y)] = buffer.data() + std::size_t(y) * width * rgb_bytes;
    for (auto _ : state) {
        std::FILE* file = std::fopen(files().png.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng refused the picture");
        } else {
            png_init_io(png, file);
            png_read_info(png, info);
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    same_picture(state, "png_load", *qzv::graphics2d::image_codec(qzv::graphics2d::ImageFormat::png), files().png,
                 buffer);
}

// libjpeg as its example reads a file: the defaults of jpeg_read_header (libjpeg-turbo's SIMD islow IDCT and
// upsampling), RGB scanlines into rows.
void jpeg_bare(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(std::size_t{width} * height * rgb_bytes);
    for (auto _ : state) {
        std::FILE* file = std::fopen(files().jpeg.c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = buffer.data() + std::size_t(cinfo.output_scanline) * width * rgb_bytes;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    same_picture(state, "jpeg_load", *qzv::graphics2d::image_codec(qzv::graphics2d::ImageFormat::jpeg), files().jpeg,
                 buffer);
}

const bool registered = [] {
    qzv::bench::pair("png_load", "libpng", png_ours, png_bare, {width});
    qzv::bench::pair("jpeg_load", "libjpeg", jpeg_ours, jpeg_bare, {width});
    return true;
}();

}  // namespace
