#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "net.h"
#include "wait.h"

namespace qzv::net {
namespace {

constexpr std::int64_t ns_per_ms = 1'000'000;
constexpr std::int64_t ns_per_s = 1'000'000'000;

std::int64_t steady_now_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * ns_per_s + now.tv_nsec;
}

// The roles of a select, in the order of its sets, and what each asks of the machine.
enum Role : std::uint8_t { readable, writable, exceptional, role_count };
constexpr short role_events[role_count] = {POLLIN, POLLOUT, POLLPRI};

// Every entry of the three sets at once.
constexpr std::size_t most_entries = std::size_t{role_count} * set_capacity;

std::uint32_t watched_count(const SocketSet& set) { return std::min(set.count, set_capacity); }

}  // namespace

std::int64_t deadline_after(std::uint32_t timeout_ms) { return steady_now_ns() + std::int64_t{timeout_ms} * ns_per_ms; }

int wait(std::span<pollfd> watched, std::int64_t deadline_ns) {
    for (;;) {
        const std::int64_t left = std::max<std::int64_t>(deadline_ns - steady_now_ns(), 0);
        const timespec timeout{.tv_sec = left / ns_per_s, .tv_nsec = left % ns_per_s};
        const int ready = ::ppoll(watched.data(), watched.size(), &timeout, nullptr);
        if (ready >= 0 || errno != EINTR) return ready;
    }
}

void Sockets::settle(std::int32_t socket, Owned& owned, short events) {
    if (owned.connection != Connection::under_way || (events & (POLLOUT | POLLERR | POLLHUP)) == 0) return;
    int error = 0;
    socklen_t length = sizeof error;
    const bool made = ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    owned.connection = made ? Connection::idle : Connection::refused;
}

std::int32_t Sockets::select(SocketSet* read, SocketSet* write, SocketSet* except, std::uint32_t timeout_ms) {
    const std::array<SocketSet*, role_count> sets{read, write, except};
    struct Entry {
        Role role;
        Owned* owned;
    };
    std::array<pollfd, most_entries> watched{};
    std::array<Entry, most_entries> entries{};
    std::size_t n = 0;
    for (const Role role : {readable, writable, exceptional}) {
        if (sets[role] == nullptr) continue;
        for (std::uint32_t i = 0; i < watched_count(*sets[role]); ++i) {
            const std::int32_t socket = sets[role]->sockets[i];
            Owned* o = owned(socket);
            if (o == nullptr) return failure;
            // A connection under way is watched for its end in every role, so that it is settled whatever the
            // sets ask of it.
            const short connecting = o->connection == Connection::under_way ? POLLOUT : 0;
            watched[n] = {.fd = socket, .events = static_cast<short>(role_events[role] | connecting), .revents = 0};
            entries[n++] = {role, o};
        }
    }
    if (n == 0) return fail(Error::invalid);

    // An entry with events that do not make it ready (a refused connection asked to read) leaves the wait, so
    // that the wait does not wake for it again; one that heard only of its connection being made goes on waiting
    // for what its role asks.
    std::array<bool, most_entries> ready{};
    std::int32_t total = 0;
    const std::int64_t deadline = deadline_after(timeout_ms);
    for (int events = 1; total == 0 && events > 0;) {
        events = wait({watched.data(), n}, deadline);
        if (events < 0) return checked(events);
        // Every entry of a socket is judged by the same state of its connection.
        for (std::size_t i = 0; i < n; ++i) {
            if (watched[i].revents != 0) settle(watched[i].fd, *entries[i].owned, watched[i].revents);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const short got = watched[i].revents;
            if (got == 0) continue;
            const Owned& o = *entries[i].owned;
            const Role role = entries[i].role;
            const bool idle = o.connection == Connection::idle;
            switch (role) {
                case readable:
                    ready[i] = idle && (got & (POLLIN | POLLERR)) != 0;
                    break;
                case writable:
                    ready[i] = idle && (got & POLLOUT) != 0;
                    break;
                default:
                    ready[i] = o.connection == Connection::refused || (got & POLLPRI) != 0;
                    break;
            }
            const bool connection_news = watched[i].events != role_events[role] && (got & ~POLLOUT) == 0;
            if (ready[i]) {
                ++total;
            } else if (connection_news && idle) {
                watched[i].events = role_events[role];
            } else {
                watched[i].fd = -1;
            }
        }
    }

    std::size_t at = 0;
    for (SocketSet* set : sets) {
        if (set == nullptr) continue;
        std::uint32_t kept = 0;
        const std::uint32_t count = watched_count(*set);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (ready[at++]) set->sockets[kept++] = set->sockets[i];
        }
        set->count = kept;
    }
    return total;
}

}  // namespace qzv::net
