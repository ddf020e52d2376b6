// The destination-side composite modes at 8 and 16 bits: dstover, dstin, dstout and dstatop. w is the source's
// weight in the cell's class, x·k a pixel scaled as a destination without coverage stores it (composite_rules.h).
#include <cstdint>

#include "arithmetic.h"
#include "composite.h"
#include "composite_rules.h"
#include "rules.h"

namespace qzv::graphics2d::renderer::composite {
namespace {

// dstover: where the destination is empty and w ≠ 0, d = s·w; a covered destination stays.
struct DstOver {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel d, const RowInputs& in) { return d != 0 || C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel, const RowInputs& in) { return C::scale(s, C::weight(s, in)); }
    };
};

// dstin: d = d·w, or 0 where w = 0.
struct DstIn {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w == 0 ? P{0} : C::scale(d, w);
        }
    };
};

// dstout: where w ≠ 0, d = d·(255 - w); other pixels stay. The source's colour never reaches the destination.
struct DstOut {
    template <class C>
    struct Plain {
        using Pixel = typename C::Pixel;
        static bool skip(Pixel s, Pixel, const RowInputs& in) { return C::weight(s, in) == 0; }
        static Pixel apply(Pixel s, Pixel d, const RowInputs& in) { return C::scale(d, 255 - C::weight(s, in)); }
    };
};

// dstatop: where w = 0, d = 0; else d·w over a covered destination and s·w over an empty one.
struct DstAtop {
    template <class C>
    struct Plain : Writes<typename C::Pixel> {
        using P = typename C::Pixel;
        static P apply(P s, P d, const RowInputs& in) {
            const std::uint32_t w = C::weight(s, in);
            return w == 0 ? P{0} : C::scale(d != 0 ? d : s, w);
        }
    };
};

}  // namespace

RowKernel destination_side_member(const Cell& c) {
    switch (c.row) {
        case row_dstover:
            return mode_kernel<DstOver>(c);
        case row_dstin:
            return mode_kernel<DstIn>(c);
        case row_dstout:
            return mode_kernel<DstOut>(c);
        case row_dstatop:
            return mode_kernel<DstAtop>(c);
        default:
            return nullptr;
    }
}

}  // namespace qzv::graphics2d::renderer::composite
