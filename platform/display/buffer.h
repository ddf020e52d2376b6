// The picture that the engine writes: our own 32-bit XRGB memory, kept from frame to frame.
//
// Rows may be wider than the picture (the pitch counts bytes from one row to the next), so a writer must step by
// the pitch, never by the width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "status.h"

namespace qzv::display {

// A picture of width x height pixels in someone else's memory.
struct Picture {
    std::uint32_t* pixels = nullptr;  // the top-left pixel
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;  // bytes from one row to the next, at least 4 x width

    std::uint32_t* row(std::int32_t y) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(pixels) + std::ptrdiff_t{y} * pitch);
    }
};

// A rectangle of the buffer: left, top, width, height.
struct Area {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

inline constexpr std::int32_t max_side = 65535;

class Buffer {
public:
    // A zeroed buffer whose rows are padded by `pad_pixels` and then rounded up to `row_alignment` bytes.
    // Fails with invalid_call for a side outside 1..max_side or more than INT32_MAX bytes, out_of_memory when the
    // memory cannot be had; the buffer is then left as it was.
    Status resize(std::int32_t width, std::int32_t height, std::int32_t pad_pixels, std::int32_t row_alignment);

    // The whole picture, or an empty one before the first resize.
    Picture picture() const { return {pixels_.get(), width_, height_, pitch_}; }

    // The part of the picture inside `area`, or nothing (invalid_call) when the area is empty or not wholly inside.
    Status view(const Area& area, Picture& out) const;

    // Sets every pixel of every row to `xrgb`; the padding past each row is left alone.
    void fill(std::uint32_t xrgb);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t pitch() const { return pitch_; }

private:
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
};

}  // namespace qzv::display
