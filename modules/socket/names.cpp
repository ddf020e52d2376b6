#include <cstring>
#include <optional>
#include <string>

#include "functions.h"
#include "platform/script_memory/script_memory.h"
#include "state.h"

namespace qzv::socket {
namespace {

// The room that each look-up of the machine's name has, its terminator included.
constexpr std::size_t host_name_capacity = 255;
constexpr std::size_t looked_up_name_capacity = 80;

// Only 0 has a text of its own: every socket error number reads as unknown.
constexpr const char* no_error_text = "No error";
constexpr const char* unknown_error_text = "Unknown error";

}  // namespace

void hand_out(const net::Endpoint& peer, StringBuffer address, std::uint16_t* port) {
    if (address.data != nullptr) {
        const std::string text = net::address_text(peer.address);
        // Only into the script's memory, and only where the whole text fits.
        if (script_memory::owns(address.data, text.size() + 1))
            std::memcpy(address.data, text.c_str(), text.size() + 1);
    }
    if (port != nullptr) *port = peer.port;
}

Text socket_get_hostname() { return {state().sockets.host_name(host_name_capacity).value_or(std::string())}; }

// The first IPv4 address of the machine's own name; an empty text, the reason noted, when the name cannot be read
// or has no address.
Text socket_get_hostaddr() {
    net::Sockets& sockets = state().sockets;
    const std::optional<std::string> name = sockets.host_name(looked_up_name_capacity);
    if (!name) return {""};
    const std::optional<std::uint32_t> address = sockets.resolve(*name);
    return {address ? net::address_text(*address) : std::string()};
}

// An empty text, the reason noted, for a socket without a peer.
Text socket_get_peeraddr(std::int32_t socket) {
    const std::optional<net::Endpoint> peer = state().sockets.peer(socket);
    return {peer ? net::address_text(peer->address) : std::string()};
}

Word socket_get_peerport(std::int32_t socket) {
    const std::optional<net::Endpoint> peer = state().sockets.peer(socket);
    return {peer ? peer->port : std::uint16_t{0}};
}

std::int32_t socket_get_errornum() { return static_cast<std::int32_t>(state().sockets.last_error()); }

Text socket_get_errormsg() {
    return {state().sockets.last_error() == net::Error::none ? no_error_text : unknown_error_text};
}

}  // namespace qzv::socket
