// The score board: a TCP listener on this machine that the game sends its score to when a round ends, through
// the socket module, as a game would post a score to a server.
#pragma once

#include <cstdint>
#include <string>

#include "showcase.h"

namespace showcase {

// Sends `score` to a board listening on the loopback address and reads it back there; a line that says where
// it went and what arrived.
std::string post_score(Host& host, std::int32_t score);

}  // namespace showcase
