#include <optional>

#include "functions.h"
#include "state.h"

namespace qzv::socket {

// Types 1 and 2 are TCP and UDP; any other opens nothing and leaves the last error as it was.
std::int32_t socket_open(std::int32_t type) {
    if (type != static_cast<std::int32_t>(net::Kind::stream) &&
        type != static_cast<std::int32_t>(net::Kind::datagram)) {
        return net::failure;
    }
    return state().sockets.open(static_cast<net::Kind>(type));
}

std::int32_t socket_bind(std::int32_t socket, Word port) {
    return state().sockets.bind(socket, {net::any_address, port.value});
}

// The backlog is the low 16 bits of the script's int, taken as unsigned.
std::int32_t socket_listen(std::int32_t socket, std::int32_t backlog) {
    return state().sockets.listen(socket, static_cast<std::uint16_t>(backlog));
}

// The address is dotted text: no name is looked up, and a text that is no address goes to 255.255.255.255.
std::int32_t socket_connect(std::int32_t socket, String address, Word port) {
    return state().sockets.connect(socket, {net::parse_address(address.text), port.value});
}

std::int32_t socket_accept(std::int32_t listener, StringBuffer address, std::uint16_t* port) {
    const std::optional<net::Accepted> accepted = state().sockets.accept(listener);
    if (!accepted) return net::failure;
    hand_out(accepted->peer, address, port);
    return accepted->socket;
}

std::int32_t socket_close(std::int32_t socket) { return state().sockets.close(socket); }

// Any value but 0 makes the socket non-blocking; 0 makes it block again.
std::int32_t socket_set_blocking(std::int32_t socket, std::int32_t value) {
    return state().sockets.set_non_blocking(socket, value != 0);
}

}  // namespace qzv::socket
