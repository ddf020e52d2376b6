#include <climits>
#include <cstddef>
#include <optional>
#include <span>

#include "functions.h"
#include "platform/script_memory/script_memory.h"
#include "state.h"

namespace qzv::socket {
namespace {

// The bytes of `count` elements of the buffer, for a socket of ours: nothing, with the reason noted, for another
// socket, or for bytes that are not all in the script's memory. The count is worked out in 64 bits, so no count
// wraps or turns negative; more than INT_MAX bytes, which no result could tell, are refused too.
std::optional<std::span<std::byte>> usable(std::int32_t socket, const Buffer& buffer, Dword count) {
    net::Sockets& sockets = state().sockets;
    if (!sockets.owns(socket)) {
        sockets.fail(net::Error::not_socket);
        return std::nullopt;
    }
    const std::int64_t bytes = std::int64_t{count.value} * buffer.element_size;
    const bool there = bytes == 0 || (bytes > 0 && bytes <= INT_MAX && buffer.data != nullptr &&
                                      script_memory::owns(buffer.data, static_cast<std::size_t>(bytes)));
    if (!there) {
        sockets.fail(net::Error::fault);
        return std::nullopt;
    }
    return std::span<std::byte>(static_cast<std::byte*>(buffer.data), static_cast<std::size_t>(bytes));
}

// One send, or with `all` as many as it takes to send every byte: a failure on the way fails the whole, whatever
// went before it.
std::int32_t send_from(std::int32_t socket, const Buffer& buffer, Dword count, const net::Endpoint* to, bool all) {
    const std::optional<std::span<std::byte>> bytes = usable(socket, buffer, count);
    if (!bytes) return net::failure;
    net::Sockets& sockets = state().sockets;
    if (!all) return sockets.send(socket, *bytes, to);
    std::size_t sent = 0;
    while (sent < bytes->size()) {
        const std::int32_t n = sockets.send(socket, bytes->subspan(sent), to);
        if (n == net::failure) return net::failure;
        sent += static_cast<std::size_t>(n);
    }
    return static_cast<std::int32_t>(sent);
}

}  // namespace

std::int32_t socket_send(std::int32_t socket, Buffer buffer, Dword count, IntOr<0> all) {
    return send_from(socket, buffer, count, nullptr, all.value != 0);
}

std::int32_t socket_sendto(std::int32_t socket, Buffer buffer, Dword count, String address, Word port, IntOr<0> all) {
    const net::Endpoint to{net::parse_address(address.text), port.value};
    return send_from(socket, buffer, count, &to, all.value != 0);
}

std::int32_t socket_recv(std::int32_t socket, Buffer buffer, Dword count) {
    const std::optional<std::span<std::byte>> bytes = usable(socket, buffer, count);
    if (!bytes) return net::failure;
    return state().sockets.receive(socket, *bytes);
}

// A stream has no sender of its own: its sender reads as 0.0.0.0, port 0.
std::int32_t socket_recvfrom(std::int32_t socket, Buffer buffer, Dword count, StringBuffer address,
                             std::uint16_t* port) {
    const std::optional<std::span<std::byte>> bytes = usable(socket, buffer, count);
    if (!bytes) return net::failure;
    net::Endpoint from;
    const std::int32_t received = state().sockets.receive(socket, *bytes, &from);
    if (received != net::failure) hand_out(from, address, port);
    return received;
}

}  // namespace qzv::socket
