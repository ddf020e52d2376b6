// The socket module through the host, as a game program calls it, and a plain POSIX peer for it to talk to: on
// 127.0.0.1 only, and every wait of the peer bounded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qzv_host/host.h"

namespace qzv::test {

// The longest that the peer waits for anything.
inline constexpr int peer_wait_ms = 2000;

// A descriptor of the peer's own, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

namespace posix {

// TCP on 127.0.0.1 at a port of the machine's choice, listening.
Descriptor listener();
Descriptor connect_to(std::uint16_t port);
// The next connection to `listener`, or an invalid descriptor when none came in time.
Descriptor accept_from(const Descriptor& listener);
// UDP on 127.0.0.1 at a port of the machine's choice.
Descriptor datagram();
std::uint16_t local_port(int fd);
void send_to(const Descriptor& d, std::uint16_t port, std::string_view bytes);
void write(const Descriptor& d, std::string_view bytes);
// Up to `bytes`, as they come: less when the sender closes or stops sending for the peer's wait.
std::string read(const Descriptor& d, std::size_t bytes);
// What has arrived already, without waiting.
std::string read_now(const Descriptor& d);
bool is_open(int fd);
bool non_blocking(int fd);

}  // namespace posix

class SocketModule : public ::testing::Test {
protected:
    std::unique_ptr<host::Host> host;

    SocketModule();

    std::int32_t error() { return host->call("socket_get_errornum"); }
    std::int32_t tcp() { return host->call("socket_open", 1); }
    std::int32_t udp() { return host->call("socket_open", 2); }
    // A module socket bound to a port of the machine's choice, which `port` gets.
    std::int32_t bound(std::int32_t socket, std::uint16_t& port);
    std::int32_t listening(std::uint16_t& port);
    // A module socket connected to the peer, and the peer's end.
    struct Connection {
        std::int32_t socket = -1;
        Descriptor peer;
    };
    Connection connected();
    // A module socket whose last error is the would-block of a read with nothing to read: a known error that a
    // later failure must replace.
    void note_would_block();

    // Script memory holding `bytes`, as a VP argument of elements of `element_size` bytes.
    host::Pointer buffer(std::string_view bytes, std::int32_t element_size = 1);
    host::Pointer buffer_of_size(std::size_t bytes, std::int32_t element_size = 1);
    std::string bytes_at(const host::Pointer& p, std::size_t bytes);
    // A script word variable, holding `value`, as a WP argument.
    host::Pointer word(std::uint16_t value);
    std::uint16_t word_at(const host::Pointer& p);

private:
    std::int32_t would_block_socket_ = -1;
};

// Runs `body` in a child process with a network and a host name of its own, where nothing can leave the machine:
// its loopback is all it has, and `name` is its host name, which no look-up knows. Gives what the body printed on its
// standard output, or nothing (the test skipped) where the machine makes no such places.
std::optional<std::string> in_isolated_network(const char* name, const std::function<std::string()>& body);

}  // namespace qzv::test
