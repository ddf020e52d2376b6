/*
 * Plays both ends of a TCP connection in one thread: a board socket listens, a game socket
 * connects and sends the score, and the accepted socket reads it back. The calls must keep this
 * order, as each end waits for what the other has already done. A checked call that fails throws
 * with the socket module's error number.
 */
#include "scoreboard.h"

#include "qzv/script_ptr.h"

namespace showcase {
namespace {

constexpr std::uint16_t first_port = 47810;
constexpr int ports_tried = 20;
constexpr std::int32_t wait_ms = 1000;
constexpr std::int32_t board_set = 0;
constexpr const char* loopback = "127.0.0.1";

std::int32_t& word_at(std::uint32_t address) { return *qzv::script_ptr<std::int32_t>::from_address(address).get(); }

// The socket module's own reason, for a call that gave -1.
[[noreturn]] void refused(Host& host, const char* what) {
    throw qzv::host::Error(std::string(what) + " failed with error " +
                           std::to_string(host.call("socket_get_errornum")));
}

std::int32_t checked(Host& host, std::int32_t result, const char* what) {
    if (result == -1) refused(host, what);
    return result;
}

}  // namespace

std::string post_score(Host& host, std::int32_t score) {
    const std::int32_t tcp = host.constant("socket_protocol_tcp");
    const std::int32_t board = checked(host, host.call("socket_open", tcp), "socket_open");
    std::uint16_t port = first_port;
    // Any failure to bind moves on to the next port, from 47810 to 47829; the twentieth failure
    // gives up.
    while (host.call("socket_bind", board, port) == -1) {
        if (++port == first_port + ports_tried) refused(host, "socket_bind");
    }
    checked(host, host.call("socket_listen", board, 1), "socket_listen");

    const std::int32_t game = checked(host, host.call("socket_open", tcp), "socket_open");
    // Connecting before accepting does not deadlock: the system completes the connection for a
    // listening socket and queues it until socket_accept takes it.
    checked(host, host.call("socket_connect", game, loopback, port), "socket_connect");
    const qzv::host::HostString peer = host.string("");
    const qzv::host::Pointer peer_port{"WP", host.allocate(sizeof(std::uint16_t))};
    const std::int32_t arrival = checked(host, host.call("socket_accept", board, peer, peer_port), "socket_accept");

    const qzv::host::Pointer sent{"VP", host.allocate(sizeof score), sizeof score};
    word_at(sent.address) = score;
    checked(host, host.call("socket_send", game, sent, 1u, 1), "socket_send");
    host.call("socket_fd_zero", board_set);
    host.call("socket_fd_set", board_set, arrival);
    // Waits at most a second for the score, so that a lost one cannot hang the read below; time
    // running out ends here too.
    if (host.call("socket_select", board_set, -1, -1, static_cast<std::uint32_t>(wait_ms)) != 1) {
        refused(host, "socket_select");
    }
    const qzv::host::Pointer received{"VP", host.allocate(sizeof score), sizeof score};
    const std::int32_t bytes = checked(host, host.call("socket_recv", arrival, received, 1u), "socket_recv");
    // The game closes first, as a client does, so that the wait after the connection falls on its own port and the
    // board's port is free for the next round at once.
    for (const std::int32_t s : {game, arrival, board}) host.call("socket_close", s);
    // The length is tested first, so the word is compared only when all 4 bytes came in.
    if (bytes != sizeof score || word_at(received.address) != score) {
        throw qzv::host::Error("the score board read something else than the score");
    }
    return "score " + std::to_string(score) + " posted to " + loopback + ":" + std::to_string(port) + " from " +
           host.read_string(peer.address);
}

}  // namespace showcase
