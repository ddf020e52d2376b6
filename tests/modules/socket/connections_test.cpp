// Opening, connecting, accepting and closing, against a plain POSIX peer.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>

#include "socket_host.h"

namespace qzv::test {
namespace {

// The loop takes the neighbours of the two accepted types, 1 for TCP and 2 for UDP, and the ends
// of the int range. The checks for error 0 and "No error" have to come before the second close
// further down, because that one leaves 10038 behind.
TEST_F(SocketModule, OpensOnlyTcpAndUdp) {
    for (const std::int32_t type : {0, 3, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(host->call("socket_open", type), -1) << type;
    }
    EXPECT_EQ(error(), 0) << "a type that opens nothing asks the machine nothing";
    EXPECT_EQ(host->call<std::string>("socket_get_errormsg"), "No error");

    const std::int32_t stream = tcp();
    const std::int32_t datagram = udp();
    EXPECT_GE(stream, 0);
    EXPECT_GE(datagram, 0);
    EXPECT_NE(stream, datagram);
    EXPECT_EQ(host->call("socket_close", stream), 0);
    // Nothing is opened between the two closes, so the number cannot have passed to another socket
    // and the second close finds none.
    EXPECT_EQ(host->call("socket_close", stream), -1) << "closed once";
    EXPECT_EQ(error(), 10038);
    // The message texts do not cover every number: 10038 is told apart by its number, not by its
    // text.
    EXPECT_EQ(host->call<std::string>("socket_get_errormsg"), "Unknown error");
}

// Each direction is checked from the other end: what the module sends is read with plain POSIX
// calls, and what the plain peer writes is received through the module.
TEST_F(SocketModule, TalksToAPeerBothWays) {
    Connection c = connected();
    ASSERT_GE(c.peer.fd(), 0);
    const host::Pointer hello = buffer("hello");
    EXPECT_EQ(host->call("socket_send", c.socket, hello, 5u), 5);
    EXPECT_EQ(posix::read(c.peer, 5), "hello");

    posix::write(c.peer, "world!");
    const host::Pointer into = buffer_of_size(16);
    // The count asked for is only an upper limit: 16 bytes are wanted, 6 have been written, and
    // the call returns 6 without waiting for the rest.
    EXPECT_EQ(host->call("socket_recv", c.socket, into, 16u), 6);
    EXPECT_EQ(bytes_at(into, 6), "world!");

    EXPECT_EQ(host->call<std::string>("socket_get_peeraddr", c.socket), "127.0.0.1");
    EXPECT_EQ(host->call("socket_get_peerport", c.socket), posix::local_port(c.peer.fd()));
}

TEST_F(SocketModule, RefusedConnectionsSayWhy) {
    // The listener lives only inside the lambda. It has a port just long enough to read its
    // number, and once it is gone nobody listens there, so that a connection to it is refused.
    const std::uint16_t closed_port = [] {
        const Descriptor d = posix::listener();
        return posix::local_port(d.fd());
    }();
    const std::int32_t s = tcp();
    EXPECT_EQ(host->call("socket_connect", s, "127.0.0.1", closed_port), -1);
    EXPECT_EQ(error(), 10061);
}

// Blocking or not, a listening socket with nothing waiting answers at once; the socket that it accepts blocks as
// the listening one does.
TEST_F(SocketModule, AcceptsWithoutWaitingAndHandsOnItsMode) {
    // The port, the address text and the port word are made anew in each pass, so nothing that the
    // blocking pass wrote can satisfy the non-blocking one.
    for (const std::int32_t non_blocking : {0, 1}) {
        SCOPED_TRACE(non_blocking);
        std::uint16_t port = 0;
        const std::int32_t listener = listening(port);
        ASSERT_EQ(host->call("socket_set_blocking", listener, non_blocking), 0);
        // Both results start with contents that no accept would give, so a failed accept that
        // writes to them is noticed.
        const host::HostString address = host->string("unchanged");
        const host::Pointer peer_port = word(7);
        note_would_block();
        EXPECT_EQ(host->call("socket_accept", listener, address, peer_port), -1);
        EXPECT_EQ(error(), 10035) << "nothing waiting is no failure of its own";
        EXPECT_EQ(host->read_string(address.address), "unchanged");
        EXPECT_EQ(word_at(peer_port), 7);

        const Descriptor client = posix::connect_to(port);
        std::int32_t accepted = -1;
        // Accept does not wait even on a blocking listener, so the client's connection may not be
        // queued yet at the first try. Each miss sleeps 10 ms, and dividing peer_wait_ms by 10
        // keeps the whole wait near that limit.
        for (int tries = 0; accepted < 0 && tries < peer_wait_ms / 10; ++tries) {
            accepted = host->call("socket_accept", listener, address, peer_port);
            if (accepted < 0) ::usleep(10'000);
        }
        ASSERT_GE(accepted, 0);
        EXPECT_EQ(host->read_string(address.address), "127.0.0.1");
        EXPECT_EQ(word_at(peer_port), posix::local_port(client.fd()));
        // The module's socket numbers are the machine's own descriptors, which is why the POSIX
        // helpers can be asked about them directly.
        EXPECT_EQ(posix::non_blocking(accepted), non_blocking == 1);
        EXPECT_EQ(host->call("socket_close", accepted), 0);
        EXPECT_EQ(host->call("socket_close", listener), 0);
    }
}

TEST_F(SocketModule, ShutdownClosesWhatIsStillOpen) {
    std::uint16_t port = 0;
    const std::int32_t listener = listening(port);
    Connection c = connected();
    const std::int32_t datagram = udp();
    // Destroying the host unloads the module with three sockets open. Their numbers are checked as
    // descriptors afterwards, so nothing may be opened between this line and the loop, or a number
    // could be in use again.
    host.reset();
    for (const std::int32_t s : {listener, c.socket, datagram}) EXPECT_FALSE(posix::is_open(s)) << s;
    // The peer's own descriptor is still open here, and a read that gives no bytes is how a stream
    // reports that the other side has closed.
    EXPECT_EQ(posix::read(c.peer, 1), "") << "the peer sees the end of the stream";
}

// Any value but 0 makes the socket non-blocking.
TEST_F(SocketModule, SetBlockingWithANonZeroValueStopsTheWaits) {
    const Connection c = connected();
    struct Case {
        std::int32_t value;
        bool non_blocking;
    };
    // The order matters: -1 follows a 0, so it has to switch the mode on by itself, while INT_MIN
    // finds it on already and must leave it so. The last 0 proves that the mode can still be
    // switched off.
    for (const Case k : {Case{1, true}, Case{0, false}, Case{-1, true}, Case{INT_MIN, true}, Case{0, false}}) {
        EXPECT_EQ(host->call("socket_set_blocking", c.socket, k.value), 0);
        EXPECT_EQ(posix::non_blocking(c.socket), k.non_blocking) << k.value;
    }
    // The cases end in blocking mode, in which a receive from this silent peer would never return.
    host->call("socket_set_blocking", c.socket, 1);
    const host::Pointer into = buffer_of_size(4);
    EXPECT_EQ(host->call("socket_recv", c.socket, into, 4u), -1);
    EXPECT_EQ(error(), 10035);
}

// The machine tells a listening socket's backlog as its count of selective acknowledgements.
TEST_F(SocketModule, ListensWithTheLow16BitsOfTheBacklog) {
    // 65536 + 5 keeps 5 and 3 * 65536 + 100 keeps 100. Both remainders are small because Linux
    // caps a backlog at a system-wide limit, and a larger one might read back as that cap.
    for (const std::int32_t backlog : {65536 + 5, 3 * 65536 + 100}) {
        std::uint16_t port = 0;
        const std::int32_t s = bound(tcp(), port);
        EXPECT_EQ(host->call("socket_listen", s, backlog), 0) << backlog;
        tcp_info info{};
        socklen_t length = sizeof info;
        ASSERT_EQ(::getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &length), 0);
        EXPECT_EQ(info.tcpi_sacked, static_cast<std::uint32_t>(backlog & 0xffff)) << backlog;
    }
}

// Names are not looked up: a text that is no address goes to 255.255.255.255, which has no route where nothing
// can leave the machine, while localhost would have refused the connection.
TEST_F(SocketModule, ConnectsToTheTextAsAnAddressOnly) {
    // The result and the error number come back joined in one text. 10051 tells this case from the
    // 10061 of a refused connection, which a looked-up localhost would be expected to give.
    const std::optional<std::string> said = in_isolated_network("isolated", [this] {
        const std::int32_t s = tcp();
        const std::int32_t result = host->call("socket_connect", s, "localhost", std::uint16_t{80});
        return std::to_string(result) + " " + std::to_string(error());
    });
    if (!said) GTEST_SKIP() << "this machine makes no network of a process's own";
    EXPECT_EQ(*said, "-1 10051");
}

}  // namespace
}  // namespace qzv::test
