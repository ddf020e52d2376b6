// What a game program can hand the module that it should not: ints that are no socket of the module's, counts
// that overflow, buffers that are not there. Each is refused with its number, and nothing is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "socket_host.h"

namespace qzv::test {
namespace {

// Every function that takes a socket, with the value that it gives when it refuses one.
struct SocketCall {
    const char* name;
    std::function<std::int32_t(host::Host&, std::int32_t socket)> call;
    std::int32_t refused;
};

TEST_F(SocketModule, IntsThatAreNoSocketOfOursAreRefusedAndLeftAlone) {
    const host::Pointer b = buffer("abcd");
    const host::HostString address = host->string("");
    const host::Pointer port = word(0);
    const SocketCall calls[] = {
        {"bind", [](host::Host& h, std::int32_t s) { return h.call("socket_bind", s, std::uint16_t{0}); }, -1},
        {"listen", [](host::Host& h, std::int32_t s) { return h.call("socket_listen", s, 1); }, -1},
        {"connect",
         [](host::Host& h, std::int32_t s) { return h.call("socket_connect", s, "127.0.0.1", std::uint16_t{9}); }, -1},
        {"accept", [&](host::Host& h, std::int32_t s) { return h.call("socket_accept", s, address, port); }, -1},
        {"send", [&](host::Host& h, std::int32_t s) { return h.call("socket_send", s, b, 4u); }, -1},
        {"send all of nothing", [&](host::Host& h, std::int32_t s) { return h.call("socket_send", s, b, 0u, 1); }, -1},
        {"sendto",
         [&](host::Host& h, std::int32_t s) {
             return h.call("socket_sendto", s, b, 4u, "127.0.0.1", std::uint16_t{9});
         },
         -1},
        {"recv", [&](host::Host& h, std::int32_t s) { return h.call("socket_recv", s, b, 4u); }, -1},
        {"recvfrom", [&](host::Host& h, std::int32_t s) { return h.call("socket_recvfrom", s, b, 4u, address, port); },
         -1},
        {"set_blocking", [](host::Host& h, std::int32_t s) { return h.call("socket_set_blocking", s, 1); }, -1},
        {"peerport", [](host::Host& h, std::int32_t s) { return h.call("socket_get_peerport", s); }, 0},
        {"peeraddr",
         [](host::Host& h, std::int32_t s) {
             return static_cast<std::int32_t>(h.call<std::string>("socket_get_peeraddr", s).size());
         },
         0},
        {"select",
         [](host::Host& h, std::int32_t s) {
             h.call("socket_fd_set", 0, s);
             return h.call("socket_select", 0, 0, 0, 0u);
         },
         -1},
        {"close", [](host::Host& h, std::int32_t s) { return h.call("socket_close", s); }, -1},
    };
    const Descriptor own = posix::datagram();  // a descriptor of the program's, not of the module's
    const Descriptor talking = posix::datagram();
    posix::send_to(talking, posix::local_port(own.fd()), "mine");
    note_would_block();  // its socket is open before `closed` is closed, so that it cannot take that number again
    const std::int32_t closed = tcp();
    host->call("socket_close", closed);
    for (const std::int32_t socket : {0, 1, 2, -1, 1024, INT_MIN, INT_MAX, own.fd(), closed}) {
        for (const SocketCall& c : calls) {
            note_would_block();
            host->call("socket_fd_zero", 0);
            EXPECT_EQ(c.call(*host, socket), c.refused) << c.name << " " << socket;
            EXPECT_EQ(error(), 10038) << c.name << " " << socket;
        }
    }
    for (const int fd : {0, 1, 2, own.fd()}) EXPECT_TRUE(posix::is_open(fd)) << fd;
    EXPECT_EQ(posix::read_now(own), "mine") << "nothing was read from the program's own socket";
    EXPECT_EQ(bytes_at(b, 4), "abcd");
}

// A count times the element size is worked out in 64 bits: one that wraps, turns negative or passes INT_MAX, or a
// buffer that is not in the script's memory, transfers nothing and fails with 10014.
TEST_F(SocketModule, CountsAndBuffersThatCannotBeUsedAreRefused) {
    Connection c = connected();
    posix::write(c.peer, "waiting");
    const std::uint32_t held = host->allocate(16);
    struct Case {
        const char* what;
        std::uint32_t address;
        std::int32_t element_size;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"a count of -1 wraps", held, 4, 0xFFFF'FFFFu},
        {"2^30 ints are 4 GiB, 0 in 32 bits", held, 4, 1u << 30},
        {"2^29 ints pass INT_MAX", held, 4, 1u << 29},
        {"one byte past INT_MAX", held, 1, 0x8000'0000u},
        {"a null buffer", 0, 4, 1},
        {"past the end of the block", held, 4, 5},
        {"a negative element size", held, -4, 1},
    };
    for (const Case& k : cases) {
        const host::Pointer p{"VP", k.address, k.element_size};
        note_would_block();
        EXPECT_EQ(host->call("socket_send", c.socket, p, k.count), -1) << k.what;
        EXPECT_EQ(error(), 10014) << k.what;
        note_would_block();
        EXPECT_EQ(host->call("socket_send", c.socket, p, k.count, 1), -1) << k.what;
        EXPECT_EQ(error(), 10014) << k.what;
        note_would_block();
        EXPECT_EQ(host->call("socket_recv", c.socket, p, k.count), -1) << k.what;
        EXPECT_EQ(error(), 10014) << k.what;
        note_would_block();
        EXPECT_EQ(host->call("socket_recvfrom", c.socket, p, k.count, host->string(""), word(0)), -1) << k.what;
        EXPECT_EQ(error(), 10014) << k.what;
    }
    EXPECT_EQ(posix::read_now(c.peer), "") << "nothing was sent";
    const host::Pointer all{"VP", held, 4};
    EXPECT_EQ(host->call("socket_recv", c.socket, all, 4u), 7) << "nothing was received";
    const host::Pointer none{"VP", 0, 4};
    EXPECT_EQ(host->call("socket_send", c.socket, none, 0u), 0) << "no bytes need no buffer";
}

}  // namespace
}  // namespace qzv::test
