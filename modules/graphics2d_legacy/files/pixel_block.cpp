#include "pixel_block.h"

#include <cstdlib>
#include <cstring>

#include "qzv/bitmap.h"

namespace qzv::graphics2d {
namespace {

constexpr std::size_t block_spare = 32;  // room for the alignment and the heap address below the pixels

}  // namespace

void* pixels_alloc(std::int64_t size) {
    if (size < 0 || size > INT32_MAX) return nullptr;
    void* block = std::calloc(1, static_cast<std::size_t>(size) + block_spare);
    if (block == nullptr) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    auto* pixels =
        reinterpret_cast<std::uint8_t*>((address & ~std::uintptr_t{pixel_block_alignment - 1}) + block_spare);
    std::memcpy(pixels - sizeof block, &block, sizeof block);
    return pixels;
}

void pixels_free(void* pixels) {
    if (pixels == nullptr) return;
    void* block = nullptr;
    std::memcpy(&block, static_cast<std::uint8_t*>(pixels) - sizeof block, sizeof block);
    std::free(block);
}

PixelBlock pixel_block(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (width < 0 || height < 0) return nullptr;
    return PixelBlock(static_cast<std::uint8_t*>(pixels_alloc(picture_bytes(width, height, depth))));
}

}  // namespace qzv::graphics2d
