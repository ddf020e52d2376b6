// How a blend rule becomes a row kernel. A rule is a pixel type, a skip test and the pixel it stores.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernel.h"

namespace qzv::graphics2d::renderer {

// row() runs a rule over a row in walk order.
template <class Rule>
void row(void* destination, const void* source, std::int32_t count, const RowInputs& in) {
    using P = typename Rule::Pixel;
    auto* d = static_cast<P*>(destination);
    const auto* s = static_cast<const P*>(source);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!Rule::skip(s[i], d[i], in)) d[i] = Rule::apply(s[i], d[i], in);
    }
}

// The plain copy, in bulk. A bitmap drawn onto itself comes a pixel at a time, which may be the pixel itself.
template <class P>
void copy_row(void* destination, const void* source, std::int32_t count, const RowInputs&) {
    std::memmove(destination, source, static_cast<std::size_t>(count) * sizeof(P));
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
