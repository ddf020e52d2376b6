// How a blend rule becomes a row kernel. A rule is a pixel type, a skip test and the pixel it stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel.h"

namespace qzv::graphics2d::renderer {

// row() runs a rule over each row in walk order.
template <class Rule>
void row(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    using P = typename Rule::Pixel;
    auto* dst = static_cast<std::byte*>(destination);
    const auto* src = static_cast<const std::byte*>(source);
    for (std::int32_t r = 0; r < in.rows; ++r, dst += in.destination_pitch, src += in.source_pitch) {
        auto* d = reinterpret_cast<P*>(dst);
        const auto* s = reinterpret_cast<const P*>(src);
        for (std::int32_t i = 0; i < count; ++i) {
            if (!Rule::skip(s[i], d[i], in)) d[i] = Rule::apply(s[i], d[i], in);
        }
    }
}

// The plain copy, in bulk. A bitmap drawn onto itself comes a pixel at a time, which may be the pixel itself.
template <class P>
void copy_row(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    auto* dst = static_cast<std::byte*>(destination);
    const auto* src = static_cast<const std::byte*>(source);
    for (std::int32_t r = 0; r < in.rows; ++r, dst += in.destination_pitch, src += in.source_pitch) {
        std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(P));
    }
}

template <class P>
struct Copy {
    using Pixel = P;
    static bool skip(P, P, const RowInputs&) { return false; }
    static P apply(P s, P, const RowInputs&) { return s; }
};
template <class P>
struct KeyedCopy : Copy<P> {
    static bool skip(P s, P, const RowInputs&) { return s == 0; }
};

}  // namespace qzv::graphics2d::renderer
