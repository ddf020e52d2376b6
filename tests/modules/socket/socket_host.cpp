/*
 * Gives the socket tests both ends of a conversation: the module's calls go through the host, and
 * the other end is made of plain system calls. Both ends can live in one thread: a test binds or
 * connects on one side, learns the port through getsockname and uses it on the other. Script
 * memory is filled and read by turning script addresses into pointers. A body that needs a network
 * of its own runs in a forked child, and the text it returns comes back through a pipe.
 */
#include "socket_host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "qzv/script_ptr.h"
#include "tests/support/test_host.h"

namespace qzv::test {

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this check a self-move would close the very descriptor that is to be kept.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        // The number must have one owner: left in both, it would be closed twice, the second time
        // perhaps after the system had given it to another file.
        other.fd_ = -1;
    }
    return *this;
}

namespace posix {
namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

Descriptor bound(int type) {
    Descriptor d(::socket(AF_INET, type, 0));
    // Port 0 leaves the choice to the system, so tests running side by side do not collide;
    // local_port reads the choice back.
    const sockaddr_in a = loopback(0);
    EXPECT_EQ(::bind(d.fd(), reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    return d;
}

// Also true for a hang-up or an error, which poll reports unasked, so a reader wakes when the
// other side closes. False when the wait runs out.
bool ready(int fd, short events, int wait_ms) {
    pollfd p{.fd = fd, .events = events, .revents = 0};
    return ::poll(&p, 1, wait_ms) == 1;
}

}  // namespace

Descriptor listener() {
    Descriptor d = bound(SOCK_STREAM);
    EXPECT_EQ(::listen(d.fd(), 8), 0);
    return d;
}

Descriptor connect_to(std::uint16_t port) {
    Descriptor d(::socket(AF_INET, SOCK_STREAM, 0));
    const sockaddr_in a = loopback(port);
    EXPECT_EQ(::connect(d.fd(), reinterpret_cast<const sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
    return d;
}

Descriptor accept_from(const Descriptor& listener) {
    if (!ready(listener.fd(), POLLIN, peer_wait_ms)) return Descriptor();
    return Descriptor(::accept(listener.fd(), nullptr, nullptr));
}

Descriptor datagram() { return bound(SOCK_DGRAM); }

std::uint16_t local_port(int fd) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length), 0);
    return ntohs(a.sin_port);
}

void send_to(const Descriptor& d, std::uint16_t port, std::string_view bytes) {
    const sockaddr_in a = loopback(port);
    EXPECT_EQ(::sendto(d.fd(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a),
              static_cast<ssize_t>(bytes.size()));
}

void write(const Descriptor& d, std::string_view bytes) {
    EXPECT_EQ(::send(d.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

std::string read(const Descriptor& d, std::size_t bytes) {
    std::string got;
    std::vector<char> chunk(std::size_t{64} * 1024);
    // The wait starts anew for each chunk, so it bounds the silence between chunks, not the whole
    // read.
    while (got.size() < bytes && ready(d.fd(), POLLIN, peer_wait_ms)) {
        // Asking for no more than is missing leaves later stream bytes for the next read: of
        // 100000 bytes, the first call asks for 65536 and, if that comes full, the second for
        // 34464.
        const ssize_t n = ::recv(d.fd(), chunk.data(), std::min(chunk.size(), bytes - got.size()), 0);
        if (n <= 0) break;
        got.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return got;
}

std::string read_now(const Descriptor& d) {
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = ::recv(d.fd(), chunk, sizeof chunk, MSG_DONTWAIT)) > 0;) got.append(chunk, n);
    return got;
}

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

bool non_blocking(int fd) { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

}  // namespace posix

SocketModule::SocketModule() : host(host_with({"QZV_mod_socket"})) { host->start(); }

// The module's sockets are the process's descriptors, so the peer's own calls can read what it bound.
std::int32_t SocketModule::bound(std::int32_t socket, std::uint16_t& port) {
    EXPECT_EQ(host->call("socket_bind", socket, std::uint16_t{0}), 0);
    port = posix::local_port(socket);
    return socket;
}

std::int32_t SocketModule::listening(std::uint16_t& port) {
    const std::int32_t s = bound(tcp(), port);
    EXPECT_EQ(host->call("socket_listen", s, 8), 0);
    return s;
}

SocketModule::Connection SocketModule::connected() {
    // Connecting before accepting works in one thread because the system completes the handshake
    // into the listener's queue. The listener closes on return, and the accepted connection lives
    // on without it.
    const Descriptor listener = posix::listener();
    Connection c;
    c.socket = tcp();
    EXPECT_EQ(host->call("socket_connect", c.socket, "127.0.0.1", posix::local_port(listener.fd())), 0);
    c.peer = posix::accept_from(listener);
    return c;
}

void SocketModule::note_would_block() {
    // Made at the first call and kept for the test. Nothing is ever sent to this socket, so its
    // reads keep failing the same way.
    if (would_block_socket_ < 0) {
        would_block_socket_ = udp();
        host->call("socket_set_blocking", would_block_socket_, 1);
    }
    const host::Pointer b = buffer_of_size(4);
    ASSERT_EQ(host->call("socket_recv", would_block_socket_, b, 4u), -1);
    ASSERT_EQ(error(), 10035);
}

host::Pointer SocketModule::buffer(std::string_view bytes, std::int32_t element_size) {
    host::Pointer p = buffer_of_size(bytes.size(), element_size);
    std::memcpy(script_ptr<char>::from_address(p.address).get(), bytes.data(), bytes.size());
    return p;
}

host::Pointer SocketModule::buffer_of_size(std::size_t bytes, std::int32_t element_size) {
    // The size is in bytes whatever the element: 40 bytes with elements of 4 are what a send of 10
    // elements covers.
    return {"VP", host->allocate(bytes), element_size};
}

std::string SocketModule::bytes_at(const host::Pointer& p, std::size_t bytes) {
    return {script_ptr<const char>::from_address(p.address).get(), bytes};
}

host::Pointer SocketModule::word(std::uint16_t value) {
    host::Pointer p{"WP", host->allocate(sizeof value)};
    *script_ptr<std::uint16_t>::from_address(p.address).get() = value;
    return p;
}

std::uint16_t SocketModule::word_at(const host::Pointer& p) {
    return *script_ptr<std::uint16_t>::from_address(p.address).get();
}

namespace {

// A new network has its loopback, down.
bool loopback_up() {
    const Descriptor d(::socket(AF_INET, SOCK_DGRAM, 0));
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first because setting them replaces the whole set; IFF_UP is added to
    // what was there.
    if (::ioctl(d.fd(), SIOCGIFFLAGS, &request) != 0) return false;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    return ::ioctl(d.fd(), SIOCSIFFLAGS, &request) == 0;
}

}  // namespace

std::optional<std::string> in_isolated_network(const char* name, const std::function<std::string()>& body) {
    constexpr int no_namespaces = 77;
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The order matters: before unshare, sethostname would rename the machine itself and
        // loopback_up would act on its real network.
        if (::unshare(CLONE_NEWNET | CLONE_NEWUTS) != 0 || ::sethostname(name, std::strlen(name)) != 0 ||
            !loopback_up()) {
            ::_exit(no_namespaces);
        }
        // The child has its own copy of the test's state, so what the body finds out must be in
        // the text it returns.
        const std::string said = body();
        const bool written = ::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string said;
    char chunk[256];
    // The loop ends when the child's end of the pipe closes, which needs the parent's copy of that
    // end closed first. Reading comes before waitpid, since a child blocked on a full pipe would
    // never exit.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) said.append(chunk, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so it falls through to the failure below instead
    // of counting as a skip.
    if (WIFEXITED(status) && WEXITSTATUS(status) == no_namespaces) return std::nullopt;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    return said;
}

}  // namespace qzv::test
