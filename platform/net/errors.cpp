/*
 * Turns the machine's failure codes into the Error numbers that game programs test for. Two tables
 * pair codes with numbers, one for errno and one for name look-up answers, and a shared linear
 * search falls back to a catch-all for a code that its table lacks.
 */
#include <netdb.h>

#include <cerrno>
#include <span>

#include "net.h"

namespace qzv::net {
namespace {

struct Reason {
    int code;  // errno's, or a look-up's answer
    Error error;
};

// Codes may share a number: EAGAIN and EINPROGRESS both become would_block, which connect relies
// on to see a connection under way.
constexpr Reason errno_reasons[] = {
    {0, Error::none},
    {EINTR, Error::interrupted},
    {EACCES, Error::access},
    {EPERM, Error::access},
    {EFAULT, Error::fault},
    {EINVAL, Error::invalid},
    {EMFILE, Error::too_many_open},
    {ENFILE, Error::too_many_open},
    {EAGAIN, Error::would_block},
    {EINPROGRESS, Error::would_block},
    {EALREADY, Error::already},
    {EBADF, Error::not_socket},
    {ENOTSOCK, Error::not_socket},
    {EDESTADDRREQ, Error::destination_required},
    {EMSGSIZE, Error::message_size},
    {EPROTOTYPE, Error::protocol_type},
    {EPROTONOSUPPORT, Error::protocol_unsupported},
    {EOPNOTSUPP, Error::operation_unsupported},
    {EAFNOSUPPORT, Error::family_unsupported},
    {EADDRINUSE, Error::address_in_use},
    {EADDRNOTAVAIL, Error::address_unavailable},
    {ENETDOWN, Error::network_down},
    {ENETUNREACH, Error::network_unreachable},
    {ECONNABORTED, Error::connection_aborted},
    {ECONNRESET, Error::connection_reset},
    {EPIPE, Error::connection_reset},
    {ENOBUFS, Error::no_buffers},
    {ENOMEM, Error::no_buffers},
    {EISCONN, Error::connected},
    {ENOTCONN, Error::not_connected},
    {ESHUTDOWN, Error::shut_down},
    {ETIMEDOUT, Error::timed_out},
    {ECONNREFUSED, Error::connection_refused},
    {ENAMETOOLONG, Error::name_too_long},
    {EHOSTUNREACH, Error::host_unreachable},
};

// Apart from the errno table because the EAI codes are a numbering of their own.
constexpr Reason lookup_reasons[] = {
    {0, Error::none},
    {EAI_NONAME, Error::host_not_found},
    {EAI_AGAIN, Error::try_again},
    {EAI_NODATA, Error::no_data},
    {EAI_ADDRFAMILY, Error::no_data},
    {EAI_MEMORY, Error::no_buffers},
};

Error find(std::span<const Reason> reasons, int code, Error otherwise) {
    for (const Reason& r : reasons) {
        if (r.code == code) return r.error;
    }
    return otherwise;
}

}  // namespace

// EIO, for one, has no entry and comes out as system_call_failure; 0 comes out as none.
Error error_of(int errno_value) { return find(errno_reasons, errno_value, Error::system_call_failure); }

// A look-up that failed in a call of the machine's says errno's reason.
Error lookup_error(int answer) {
    // errno must still be what the look-up left, so nothing that may set it can run before this.
    if (answer == EAI_SYSTEM) return error_of(errno);
    return find(lookup_reasons, answer, Error::no_recovery);
}

}  // namespace qzv::net
