// The rows of the one-pass composition of two planes, vectorised for the processor that runs them.
#pragma once

#include <cstdint>

namespace qzv::scroll2d::software {

template <class P>
using SelectRow = void (*)(P* d, const P* f, const P* b, std::int32_t n);

// The row of the best vector target that the processor has, taken once for a whole window: with `keep` false,
// d = f where f is not the key, else b; with `keep`, the same, d kept where both are the key.
template <class P>
SelectRow<P> select_row(bool keep);

}  // namespace qzv::scroll2d::software
