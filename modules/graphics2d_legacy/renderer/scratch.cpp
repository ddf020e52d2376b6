/*
 * Hands every caller the same static set of rows.
 */
#include "scratch.h"

namespace qzv::graphics2d::renderer {
namespace {

ScratchRows rows;

}  // namespace

ScratchRows& scratch_rows() { return rows; }

// Unlike clear(), assignment also gives up capacity.
void release_scratch_rows() { rows = ScratchRows{}; }

}  // namespace qzv::graphics2d::renderer
