// How a blend rule becomes a row kernel. A rule is a pixel type, a skip test and the pixel it stores.
#pragma once

#include <cstdint>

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
