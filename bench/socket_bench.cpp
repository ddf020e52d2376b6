// socket_send of a buffer over a TCP connection on 127.0.0.1, called through the host as a game program calls it,
// against a plain POSIX send of the same bytes over a connection of the same kind. A thread drains the far end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "qzv/script_ptr.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::size_t chunk_bytes = std::size_t{256} * 1024;
constexpr std::int64_t kib = 1024;

// The far end of a connection: a listener on 127.0.0.1 and, once connected, a thread that reads all that comes.
class Drain {
public:
    Drain() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 1) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
            port_ = ntohs(a.sin_port);
        }
    }
    ~Drain() {
        if (reader_.joinable()) reader_.join();
        ::close(listener_);
    }
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;

    std::uint16_t port() const { return port_; }
    // Takes the connection that the sender made and reads it until the sender closes it.
    void start() {
        const int peer = ::accept(listener_, nullptr, nullptr);
        reader_ = std::thread([peer] {
            std::vector<char> chunk(chunk_bytes);
            while (::recv(peer, chunk.data(), chunk.size(), 0) > 0) {
            }
            ::close(peer);
        });
    }

private:
    int listener_;
    std::uint16_t port_ = 0;
    std::thread reader_;
};

void tcp_send_ours(benchmark::State& state) {
    const auto bytes = static_cast<std::uint32_t>(state.range(0));
    qzv::host::Options options;
    options.module_dirs = {QZV_MODULE_DIR};
    options.display = qzv::display::Backend::memory;
    options.input = qzv::input::Backend::none;
    qzv::host::Host host(options);
    host.load("QZV_mod_socket");
    host.start();
    Drain drain;
    const std::int32_t s = host.call("socket_open", 1);
    if (host.call("socket_connect", s, "127.0.0.1", drain.port()) != 0) state.SkipWithError("no connection");
    drain.start();
    const qzv::host::Pointer buffer{"VP", host.allocate(bytes), 1};
    const auto socket_send = host.resolve("socket_send", s, buffer, bytes);
    for (auto _ : state) {
        if (socket_send(s, buffer, bytes) != static_cast<std::int32_t>(bytes)) {
            state.SkipWithError("a short send");
        }
    }
    host.call("socket_close", s);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// POSIX send on a blocking TCP socket with MSG_NOSIGNAL, the whole buffer at once: the system call that any
// socket layer ends in.
void tcp_send_posix(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    Drain drain;
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(drain.port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) state.SkipWithError("no connection");
    drain.start();
    std::vector<std::byte> buffer(bytes);
    for (auto _ : state) {
        if (::send(s, buffer.data(), bytes, MSG_NOSIGNAL) != static_cast<ssize_t>(bytes)) {
            state.SkipWithError("a short send");
        }
    }
    ::close(s);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

const bool registered = [] {
    qzv::bench::pair("tcp_send", "posix", tcp_send_ours, tcp_send_posix, {kib, 16 * kib, 64 * kib});
    return true;
}();

}  // namespace
