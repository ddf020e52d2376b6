// The one wait of the sockets: select's and accept's.
#pragma once

#include <poll.h>

#include <cstdint>
#include <span>

namespace qzv::net {

// The steady clock's time `timeout_ms` from now, in nanoseconds.
std::int64_t deadline_after(std::uint32_t timeout_ms);

// Waits until one of `watched` has an event or the deadline has passed, going on with the time that is left when
// a signal cuts the wait short. The number of entries with events, 0 at the deadline, or -1 with errno set.
int wait(std::span<pollfd> watched, std::int64_t deadline_ns);

}  // namespace qzv::net
