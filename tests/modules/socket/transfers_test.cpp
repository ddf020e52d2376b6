// Sending and receiving script buffers over TCP and UDP, against a plain POSIX peer.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "socket_host.h"

namespace qzv::test {
namespace {

std::string pattern(std::size_t bytes) {
    std::string s(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>('a' + i % 23);
    return s;
}

bool waiting(const Descriptor& d) {
    pollfd p{.fd = d.fd(), .events = POLLIN, .revents = 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST_F(SocketModule, CountsElementsAndAnswersInBytes) {
    Connection c = connected();
    const std::string bytes = pattern(40);
    EXPECT_EQ(host->call("socket_send", c.socket, buffer(bytes, 4), 10u), 40);
    EXPECT_EQ(posix::read(c.peer, 40), bytes);

    posix::write(c.peer, pattern(12));
    const host::Pointer into = buffer_of_size(64, 2);
    EXPECT_EQ(host->call("socket_recv", c.socket, into, 32u), 12);
    EXPECT_EQ(bytes_at(into, 12), pattern(12));
}

// A send that the machine cuts short (here by a send time-out while the peer does not read) goes on from where it
// stopped when all is asked, and gives what the one send took otherwise. The peer starts reading half a time-out
// after the first send gave up, so that the second send finds room well before its own time-out.
TEST_F(SocketModule, SendsAllByAsManySendsAsItTakes) {
    constexpr std::size_t total = 1 << 20;  // more than the two sockets hold unread
    constexpr auto time_out = std::chrono::milliseconds(400);
    const std::string bytes = pattern(total);
    for (const std::int32_t all : {1, 0}) {
        SCOPED_TRACE(all);
        Connection c = connected();
        const int small = 64 * 1024;
        const timeval wait{.tv_sec = 0,
                           .tv_usec = static_cast<suseconds_t>(std::chrono::microseconds(time_out).count())};
        ASSERT_EQ(::setsockopt(c.socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
        ASSERT_EQ(::setsockopt(c.socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait), 0);
        std::string received;
        const auto drain = [&] {
            for (std::string chunk; received.size() < total; received += chunk) {
                chunk = posix::read(c.peer, std::size_t{64} * 1024);
                if (chunk.empty()) break;
            }
        };
        std::thread reader;
        if (all == 1) {
            reader = std::thread([&] {
                std::this_thread::sleep_for(time_out * 3 / 2);
                drain();
            });
        }
        const std::int32_t sent = host->call("socket_send", c.socket, buffer(bytes), std::uint32_t{total}, all);
        if (all == 1) {
            reader.join();
            EXPECT_EQ(sent, static_cast<std::int32_t>(total));
        } else {
            host->call("socket_close", c.socket);  // the peer sees the end of what was sent
            drain();
            EXPECT_GT(sent, 0);
            EXPECT_LT(sent, static_cast<std::int32_t>(total));
        }
        EXPECT_EQ(received, bytes.substr(0, static_cast<std::size_t>(std::max(sent, 0))));
    }
}

TEST_F(SocketModule, SendAllThatStopsOnTheWayFailsWhole) {
    Connection c = connected();
    host->call("socket_set_blocking", c.socket, 1);
    constexpr std::uint32_t total = 32u << 20;  // more than any socket holds unread
    EXPECT_EQ(host->call("socket_send", c.socket, buffer_of_size(total), total, 1), -1);
    EXPECT_EQ(error(), 10035);
    EXPECT_FALSE(posix::read_now(c.peer).empty()) << "what went before the failure was sent";
}

TEST_F(SocketModule, SendsNothingForNoBytes) {
    const Descriptor peer = posix::datagram();
    const std::int32_t s = udp();
    const host::Pointer none{"VP", 0, 4};
    EXPECT_EQ(host->call("socket_sendto", s, none, 0u, "127.0.0.1", posix::local_port(peer.fd()), 1), 0);
    EXPECT_FALSE(waiting(peer)) << "no empty datagram";
    EXPECT_EQ(host->call("socket_sendto", s, none, 0u, "127.0.0.1", posix::local_port(peer.fd())), 0);
    EXPECT_TRUE(waiting(peer)) << "one send of no bytes is an empty datagram";
}

// The peer closes: its end reads as the end of the stream, and sends fail instead of ending the program.
TEST_F(SocketModule, APeerThatWentEndsNothingButTheConnection) {
    ASSERT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_DFL);
    Connection c = connected();
    c.peer = Descriptor();
    EXPECT_EQ(host->call("socket_fd_set", 0, c.socket), 1);
    EXPECT_EQ(host->call("socket_select", 0, -1, -1, 1000u), 1) << "a closed peer is readable";
    const host::Pointer b = buffer("ping");
    EXPECT_EQ(host->call("socket_recv", c.socket, b, 4u), 0);
    std::int32_t sent = 0;
    for (int tries = 0; sent >= 0 && tries < 100; ++tries) {
        sent = host->call("socket_send", c.socket, b, 4u);
        if (sent >= 0) ::usleep(10'000);
    }
    EXPECT_EQ(sent, -1);
    EXPECT_EQ(error(), 10054);
}

TEST_F(SocketModule, DatagramsBothWaysWithTheirSenders) {
    const Descriptor peer = posix::datagram();
    const std::uint16_t peer_port = posix::local_port(peer.fd());
    std::uint16_t port = 0;
    const std::int32_t s = bound(udp(), port);
    EXPECT_EQ(host->call("socket_sendto", s, buffer("ping"), 4u, "127.0.0.1", peer_port), 4);
    EXPECT_EQ(posix::read(peer, 4), "ping");

    posix::send_to(peer, port, "pong!");
    const host::Pointer into = buffer_of_size(16);
    const host::HostString address = host->string("");
    const host::Pointer sender_port = word(0);
    EXPECT_EQ(host->call("socket_recvfrom", s, into, 16u, address, sender_port), 5);
    EXPECT_EQ(bytes_at(into, 5), "pong!");
    EXPECT_EQ(host->read_string(address.address), "127.0.0.1");
    EXPECT_EQ(word_at(sender_port), peer_port);
}

// The buffer gets the start of a datagram too large for it; the rest is gone, and the next datagram comes whole.
TEST_F(SocketModule, ADatagramLargerThanTheBufferFails) {
    const Descriptor peer = posix::datagram();
    std::uint16_t port = 0;
    const std::int32_t s = bound(udp(), port);
    posix::send_to(peer, port, "hello world");
    posix::send_to(peer, port, "ok");
    const host::Pointer into = buffer_of_size(8);
    EXPECT_EQ(host->call("socket_recv", s, into, 4u), -1);
    EXPECT_EQ(error(), 10040);
    EXPECT_EQ(bytes_at(into, 4), "hell");
    EXPECT_EQ(host->call("socket_recv", s, into, 4u), 2);
    EXPECT_EQ(bytes_at(into, 2), "ok");
}

TEST_F(SocketModule, AStreamHasNoSenderOfItsOwn) {
    Connection c = connected();
    posix::write(c.peer, "data");
    const host::HostString address = host->string("stale bytes here");
    const host::Pointer port = word(999);
    EXPECT_EQ(host->call("socket_recvfrom", c.socket, buffer_of_size(8), 8u, address, port), 4);
    EXPECT_EQ(host->read_string(address.address), "0.0.0.0");
    EXPECT_EQ(word_at(port), 0);
}

TEST_F(SocketModule, AFailedReceiveLeavesTheSenderAsItWas) {
    const std::int32_t s = udp();
    host->call("socket_set_blocking", s, 1);
    const host::HostString address = host->string("as it was");
    const host::Pointer port = word(1234);
    EXPECT_EQ(host->call("socket_recvfrom", s, buffer_of_size(8), 8u, address, port), -1);
    EXPECT_EQ(error(), 10035);
    EXPECT_EQ(host->read_string(address.address), "as it was");
    EXPECT_EQ(word_at(port), 1234);
}

}  // namespace
}  // namespace qzv::test
