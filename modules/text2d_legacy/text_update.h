#pragma once

#include "texts.h"

namespace qzv::text2d_legacy {

// Brings a text up to date before it is drawn: a followed value is read again and written out when it changed,
// the bitmap drawn again when the text did, and an unlocked text takes the render settings of `texts` but its
// anchor and place. False when it cannot be drawn now: its font gone or of another depth, no memory for its
// bitmap, or a followed string that is empty.
bool text_update(Text& text);

}  // namespace qzv::text2d_legacy
