/*
 * Carries out the socket operations on top of the system calls. An operation on an existing socket
 * first finds its int in owned_, which refuses foreign descriptors, then passes the call's result
 * through checked, which turns a negative one into failure and a noted reason. New descriptors
 * enter owned_ through adopt alone, and leave it in close or close_all. Success does not reset
 * last_, so it means something only after a failure. Nothing here locks owned_ or last_.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "net.h"
#include "wait.h"

namespace qzv::net {
namespace {

// The system's record wants network byte order, most significant byte first: port 8080 (0x1F90) is
// stored as the bytes 1F 90. endpoint_of is the inverse, so byte order is converted only at this
// border.
sockaddr_in system_address(Endpoint e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(e.port);
    a.sin_addr.s_addr = htonl(e.address);
    return a;
}

Endpoint endpoint_of(const sockaddr_in& a) { return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)}; }

const sockaddr* as_generic(const sockaddr_in* a) { return reinterpret_cast<const sockaddr*>(a); }
sockaddr* as_generic(sockaddr_in* a) { return reinterpret_cast<sockaddr*>(a); }

}  // namespace

std::uint32_t parse_address(const char* text) {
    if (text == nullptr) return rejected_address;
    return ntohl(inet_addr(text));
}

std::string address_text(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xffu, (address >> 8) & 0xffu,
                  address & 0xffu);
    return text;
}

Sockets::~Sockets() { close_all(); }

void Sockets::close_all() {
    for (const auto& [socket, owned] : owned_) ::close(socket);
    owned_.clear();
}

// The pointer leads into owned_ itself, so changes through it persist. Later insertions leave it
// valid, but erasing the socket's entry ends it.
Sockets::Owned* Sockets::owned(std::int32_t socket) {
    auto it = owned_.find(socket);
    if (it != owned_.end()) return &it->second;
    last_ = Error::not_socket;
    return nullptr;
}

std::int32_t Sockets::fail(Error error) {
    last_ = error;
    return failure;
}

// Reads errno, so it has to come straight after the call that gave `result`, before anything else
// can overwrite the reason.
std::int32_t Sockets::checked(long result) {
    if (result >= 0) return static_cast<std::int32_t>(result);
    return fail(error_of(errno));
}

std::int32_t Sockets::adopt(int descriptor, Owned owned) {
    if (descriptor < 0) return checked(descriptor);
    try {
        owned_[descriptor] = owned;
    } catch (const std::bad_alloc&) {
        ::close(descriptor);
        return fail(Error::no_buffers);
    }
    return descriptor;
}

std::int32_t Sockets::open(Kind kind) {
    const int type = kind == Kind::stream ? SOCK_STREAM : SOCK_DGRAM;
    // SOCK_CLOEXEC keeps the descriptor out of programs that this process starts with exec.
    return adopt(::socket(AF_INET, type | SOCK_CLOEXEC, 0), {.kind = kind});
}

std::int32_t Sockets::bind(std::int32_t socket, Endpoint local) {
    if (owned(socket) == nullptr) return failure;
    const sockaddr_in a = system_address(local);
    return checked(::bind(socket, as_generic(&a), sizeof a));
}

std::int32_t Sockets::listen(std::int32_t socket, std::int32_t backlog) {
    if (owned(socket) == nullptr) return failure;
    return checked(::listen(socket, backlog));
}

std::int32_t Sockets::connect(std::int32_t socket, Endpoint peer) {
    Owned* o = owned(socket);
    if (o == nullptr) return failure;
    const sockaddr_in a = system_address(peer);
    const std::int32_t result = checked(::connect(socket, as_generic(&a), sizeof a));
    // A connection under way stays so until a wait settles it; any other answer ends what was under way.
    if (result == failure && last_ == Error::would_block) {
        o->connection = Connection::under_way;
    } else if (result != failure || last_ != Error::already) {
        // A second connect while the first is pending gives EALREADY, noted as already, and skips
        // this branch: the state stays under_way. A refusal or an immediate success lands here.
        o->connection = Connection::idle;
    }
    return result;
}

std::optional<Accepted> Sockets::accept(std::int32_t listener) {
    const Owned* o = owned(listener);
    if (o == nullptr) return std::nullopt;
    pollfd watched{.fd = listener, .events = POLLIN, .revents = 0};
    // The deadline is now, so the poll only looks and returns at once; a blocking listener would
    // otherwise hold the caller in accept4. An answer of 0 leaves last_ alone.
    const int ready = wait({&watched, 1}, deadline_after(0));
    if (ready <= 0) {
        if (ready < 0) checked(ready);
        return std::nullopt;
    }
    sockaddr_in a{};
    socklen_t length = sizeof a;
    const Owned inherited{.kind = o->kind, .non_blocking = o->non_blocking};
    // On Linux an accepted socket does not take over the listener's non-blocking mode, so it is
    // passed explicitly, from the mode that set_non_blocking recorded.
    const int flags = SOCK_CLOEXEC | (inherited.non_blocking ? SOCK_NONBLOCK : 0);
    const std::int32_t socket = adopt(::accept4(listener, as_generic(&a), &length, flags), inherited);
    if (socket == failure) return std::nullopt;
    return Accepted{socket, endpoint_of(a)};
}

std::int32_t Sockets::send(std::int32_t socket, std::span<const std::byte> bytes, const Endpoint* to) {
    if (owned(socket) == nullptr) return failure;
    // MSG_NOSIGNAL turns the SIGPIPE of a vanished peer into EPIPE, which the errno table maps to
    // connection_reset.
    if (to == nullptr) return checked(::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    const sockaddr_in a = system_address(*to);
    return checked(::sendto(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL, as_generic(&a), sizeof a));
}

std::int32_t Sockets::receive(std::int32_t socket, std::span<std::byte> bytes, Endpoint* from) {
    const Owned* o = owned(socket);
    if (o == nullptr) return failure;
    // A datagram's own length, even when the buffer holds only its start; a stream would drop what it skips.
    const int flags = o->kind == Kind::datagram ? MSG_TRUNC : 0;
    // A stream names no sender, and leaves the record as it was made: zeros.
    sockaddr_in a{};
    socklen_t length = sizeof a;
    const std::int32_t received =
        checked(::recvfrom(socket, bytes.data(), bytes.size(), flags, from != nullptr ? as_generic(&a) : nullptr,
                           from != nullptr ? &length : nullptr));
    if (received == failure) return failure;
    // A 100-byte datagram read into 64 bytes gives 100 here and fails, with `from` not written. A
    // stream's count never exceeds the buffer.
    if (static_cast<std::size_t>(received) > bytes.size()) return fail(Error::message_size);
    if (from != nullptr) *from = endpoint_of(a);
    return received;
}

std::int32_t Sockets::close(std::int32_t socket) {
    if (owned(socket) == nullptr) return failure;
    // Erased before the system call, because the system may hand the same number out again, and a
    // stale entry would then claim a descriptor that is not ours.
    owned_.erase(socket);
    // The descriptor is gone whatever close says.
    return checked(::close(socket));
}

std::int32_t Sockets::set_non_blocking(std::int32_t socket, bool non_blocking) {
    Owned* o = owned(socket);
    if (o == nullptr) return failure;
    int value = non_blocking ? 1 : 0;
    const std::int32_t result = checked(::ioctl(socket, FIONBIO, &value));
    // Noted only once the machine has agreed, since accept copies this flag to new sockets.
    if (result != failure) o->non_blocking = non_blocking;
    return result;
}

std::optional<Endpoint> Sockets::peer(std::int32_t socket) {
    if (owned(socket) == nullptr) return std::nullopt;
    sockaddr_in a{};
    socklen_t length = sizeof a;
    if (checked(::getpeername(socket, as_generic(&a), &length)) == failure) return std::nullopt;
    return endpoint_of(a);
}

std::optional<std::string> Sockets::host_name(std::size_t capacity) {
    // Checked first because back() below needs at least one element.
    if (capacity == 0) {
        fail(Error::fault);
        return std::nullopt;
    }
    std::vector<char> name(capacity, '\0');
    if (checked(::gethostname(name.data(), capacity)) == failure) return std::nullopt;
    // Guarantees a terminator within the buffer, so that building the string cannot read past its
    // end.
    name.back() = '\0';
    return std::string(name.data());
}

std::optional<std::uint32_t> Sockets::resolve(const std::string& name) {
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (const int answer = ::getaddrinfo(name.c_str(), nullptr, &wanted, &found); answer != 0) {
        // Called at once, since lookup_error may need the errno that getaddrinfo left.
        last_ = lookup_error(answer);
        return std::nullopt;
    }
    // Frees the whole list on either return below; a failed look-up has returned already and
    // leaves nothing to free.
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> held(found, ::freeaddrinfo);
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET) return endpoint_of(*reinterpret_cast<const sockaddr_in*>(a->ai_addr)).address;
    }
    last_ = Error::no_data;
    return std::nullopt;
}

}  // namespace qzv::net
