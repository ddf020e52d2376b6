/*
 * Owns a picture's 32-bit pixels and hands out views into them. resize sets the memory and the
 * pitch, the bytes from one row to the next, which view and fill then rely on.
 */
#include "buffer.h"

#include <algorithm>
#include <limits>
#include <new>

namespace qzv::display {

Status Buffer::resize(std::int32_t width, std::int32_t height, std::int32_t pad_pixels, std::int32_t row_alignment) {
    if (width < 1 || height < 1 || width > max_side || height > max_side || pad_pixels < 0 || row_alignment < 4) {
        return {Failure::invalid_call, "buffer size out of range"};
    }
    const std::int64_t row_bytes = (std::int64_t{width} + pad_pixels) * 4;
    // Rounds up to a multiple of the alignment: 641 pixels without padding take 2564 bytes, which
    // at 64 become 2624.
    const std::int64_t pitch = (row_bytes + row_alignment - 1) / row_alignment * row_alignment;
    const std::int64_t bytes = pitch * height;
    if (pitch > std::numeric_limits<std::int32_t>::max() || bytes > std::numeric_limits<std::int32_t>::max()) {
        return {Failure::invalid_call, "buffer larger than 2 GiB"};
    }
    const auto words = static_cast<std::size_t>(bytes / 4);
    // Allocated zeroed and before any member changes, so a failure leaves the old picture whole.
    std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow) std::uint32_t[words]());
    if (pixels == nullptr) return {Failure::out_of_memory, "no memory for the picture buffer"};
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    pitch_ = static_cast<std::int32_t>(pitch);
    return {};
}

Status Buffer::view(const Area& area, Picture& out) const {
    // Summed in 64 bits, so a large offset and width cannot overflow past the test.
    const std::int64_t right = std::int64_t{area.x} + area.width;
    const std::int64_t bottom = std::int64_t{area.y} + area.height;
    if (pixels_ == nullptr || area.x < 0 || area.y < 0 || area.width < 1 || area.height < 1 || right > width_ ||
        bottom > height_) {
        return {Failure::invalid_call, "area outside the picture"};
    }
    Picture whole = picture();
    // The part keeps the whole picture's pitch and shares its pixels, so a successful resize
    // leaves it dangling.
    out = {whole.row(area.y) + area.x, area.width, area.height, pitch_};
    return {};
}

void Buffer::fill(std::uint32_t xrgb) {
    const Picture p = picture();
    // Goes row by row, leaving the padding untouched.
    for (std::int32_t y = 0; y < p.height; ++y) std::fill_n(p.row(y), p.width, xrgb);
}

}  // namespace qzv::display
