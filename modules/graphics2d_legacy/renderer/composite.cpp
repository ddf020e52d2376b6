// The alpha-composite modes src, dstover, srcin, dstin, srcout, dstout, srcatop, dstatop, clear and xor.
#include "members.h"

namespace qzv::graphics2d::renderer {

// Not drawn yet: a cell of these rows that reaches here gives no kernel, and the blit draws nothing.
RowKernel composite_member(const Cell&) { return nullptr; }

}  // namespace qzv::graphics2d::renderer
