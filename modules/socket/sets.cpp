#include <algorithm>

#include "functions.h"
#include "state.h"

namespace qzv::socket {
namespace {

// The set of a script's number, taken as unsigned; null outside 0 .. 63.
net::SocketSet* set_of(std::int32_t number) {
    const auto index = static_cast<std::uint32_t>(number);
    return index < set_count ? &state().sets[index] : nullptr;
}

std::int32_t* end_of(net::SocketSet& set) { return set.sockets.data() + set.count; }

// Where `socket` stands among the set's sockets, or the set's end.
std::int32_t* find(net::SocketSet& set, std::int32_t socket) {
    return std::find(set.sockets.data(), end_of(set), socket);
}

std::int32_t count_of(const net::SocketSet& set) { return static_cast<std::int32_t>(set.count); }

}  // namespace

std::int32_t socket_fd_zero(std::int32_t number) {
    net::SocketSet* set = set_of(number);
    if (set == nullptr) return net::failure;
    set->count = 0;
    return 0;
}

// Once in a set, at its end; a full set stays as it is.
std::int32_t socket_fd_set(std::int32_t number, std::int32_t socket) {
    net::SocketSet* set = set_of(number);
    if (set == nullptr) return net::failure;
    if (find(*set, socket) == end_of(*set) && set->count < net::set_capacity) {
        set->sockets[set->count++] = socket;
    }
    return count_of(*set);
}

// The sockets after it move down, keeping their order.
std::int32_t socket_fd_clr(std::int32_t number, std::int32_t socket) {
    net::SocketSet* set = set_of(number);
    if (set == nullptr) return net::failure;
    std::int32_t* at = find(*set, socket);
    if (at != end_of(*set)) {
        std::copy(at + 1, end_of(*set), at);
        --set->count;
    }
    return count_of(*set);
}

std::int32_t socket_fd_isset(std::int32_t number, std::int32_t socket) {
    net::SocketSet* set = set_of(number);
    if (set == nullptr) return net::failure;
    return find(*set, socket) != end_of(*set) ? 1 : 0;
}

// A set number outside 0 .. 63 is no set for its role. There is always a time-out: 0 polls.
std::int32_t socket_select(std::int32_t read_set, std::int32_t write_set, std::int32_t except_set, Dword timeout_ms) {
    return state().sockets.select(set_of(read_set), set_of(write_set), set_of(except_set), timeout_ms.value);
}

}  // namespace qzv::socket
