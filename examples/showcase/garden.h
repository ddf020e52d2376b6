// The playable scene: a firefly gathers the lanterns of a courtyard floating in the night sky while a moth hunts
// it through the hedges.
//
// The courtyard is the near plane of a scroll and the sky its far plane, moving at half the speed; the firefly is
// the scroll's camera. The firefly, the moth and the lanterns are processes drawn in the scroll, rotated as they
// turn, with glows blended over them. The arrow keys fly the firefly and a click sends it to the pointer; walls
// are what `path_free` finds set on a map of the cells, and the moth follows the route that `path_find` gives.
// Taking a lantern is a collision, and rings a chime; a timer counts the night down; the texts follow the score
// and the time. When the night is over the score goes to the score board over the socket module.
#pragma once

#include <string>

#include "showcase.h"
#include "tones.h"

namespace showcase {

// Plays one night; tells how it went and where its picture is.
std::string play_garden(Showcase& show, const Tones& tones);

}  // namespace showcase
