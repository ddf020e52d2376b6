// The rows of the one-pass composition of two planes, vectorised for the processor that runs them.
#pragma once

#include <cstdint>

namespace qzv::scroll2d::software {

// d = f where f is not the key, else b.
template <class P>
void select_row(P* d, const P* f, const P* b, std::int32_t n);
// The same, d kept where both are the key.
template <class P>
void select_or_keep_row(P* d, const P* f, const P* b, std::int32_t n);

}  // namespace qzv::scroll2d::software
