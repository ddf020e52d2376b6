// The socket module's state: the sockets that the game program opened and its 64 socket sets, emptied by the
// init hook and closed by the shutdown hook.
#pragma once

#include <array>
#include <cstdint>

#include "common/script/script_types.h"
#include "platform/net/net.h"

namespace qzv::socket {

inline constexpr std::uint32_t set_count = 64;

struct State {
    net::Sockets sockets;
    std::array<net::SocketSet, set_count> sets{};
};

State& state();

// Hands a peer to the script's variables: its address as text into `address`, its port into `port`, each where
// it is given.
void hand_out(const net::Endpoint& peer, StringBuffer address, std::uint16_t* port);

}  // namespace qzv::socket
