#include "pixel_block.h"

#include <cstdlib>
#include <cstring>

#include "platform/script_memory/script_memory.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {
namespace {

constexpr std::size_t block_spare = 32;  // room for the alignment and the heap address below the pixels

void* block_alloc(std::int64_t size, bool zeroed) {
    if (size < 0 || size > INT32_MAX) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(size) + block_spare;
    void* block = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (block == nullptr) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    auto* pixels =
        reinterpret_cast<std::uint8_t*>((address & ~std::uintptr_t{pixel_block_alignment - 1}) + block_spare);
    std::memcpy(pixels - sizeof block, &block, sizeof block);
    return pixels;
}

}  // namespace

void* pixels_alloc(std::int64_t size) { return block_alloc(size, true); }

void pixels_free(void* pixels) {
    if (pixels == nullptr) return;
    if (script_memory::owns(pixels, 1)) return script_memory::release(pixels);
    void* block = nullptr;
    std::memcpy(&block, static_cast<std::uint8_t*>(pixels) - sizeof block, sizeof block);
    std::free(block);
}

void* pixels_to_script_memory(void* pixels, std::int64_t size) {
    if (script_memory::owns(pixels, 1)) return pixels;
    if (size < 0 || size > INT32_MAX) return nullptr;
    void* moved = script_memory::allocate(static_cast<std::size_t>(size));
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, pixels, static_cast<std::size_t>(size));
    pixels_free(pixels);
    return moved;
}

PixelBlock pixel_block(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (width < 0 || height < 0) return nullptr;
    return PixelBlock(static_cast<std::uint8_t*>(block_alloc(picture_bytes(width, height, depth), true)));
}

PixelBlock pixel_block_to_fill(std::int32_t width, std::int32_t height, std::int32_t depth) {
    if (width < 0 || height < 0) return nullptr;
    return PixelBlock(static_cast<std::uint8_t*>(block_alloc(picture_bytes(width, height, depth), false)));
}

void zero_tail(std::uint8_t* block, std::size_t filled, std::size_t size) {
    if (filled < size) std::memset(block + filled, 0, size - filled);
}

}  // namespace qzv::graphics2d
