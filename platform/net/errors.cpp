#include <netdb.h>

#include <cerrno>

#include "net.h"

namespace qzv::net {

Error error_of(int errno_value) {
    switch (errno_value) {
        case 0:
            return Error::none;
        case EINTR:
            return Error::interrupted;
        case EACCES:
        case EPERM:
            return Error::access;
        case EFAULT:
            return Error::fault;
        case EINVAL:
            return Error::invalid;
        case EMFILE:
        case ENFILE:
            return Error::too_many_open;
        case EAGAIN:
        case EINPROGRESS:
            return Error::would_block;
        case EALREADY:
            return Error::already;
        case EBADF:
        case ENOTSOCK:
            return Error::not_socket;
        case EDESTADDRREQ:
            return Error::destination_required;
        case EMSGSIZE:
            return Error::message_size;
        case EPROTOTYPE:
            return Error::protocol_type;
        case EPROTONOSUPPORT:
            return Error::protocol_unsupported;
        case EOPNOTSUPP:
            return Error::operation_unsupported;
        case EAFNOSUPPORT:
            return Error::family_unsupported;
        case EADDRINUSE:
            return Error::address_in_use;
        case EADDRNOTAVAIL:
            return Error::address_unavailable;
        case ENETDOWN:
            return Error::network_down;
        case ENETUNREACH:
            return Error::network_unreachable;
        case ECONNABORTED:
            return Error::connection_aborted;
        case ECONNRESET:
        case EPIPE:
            return Error::connection_reset;
        case ENOBUFS:
        case ENOMEM:
            return Error::no_buffers;
        case EISCONN:
            return Error::connected;
        case ENOTCONN:
            return Error::not_connected;
        case ESHUTDOWN:
            return Error::shut_down;
        case ETIMEDOUT:
            return Error::timed_out;
        case ECONNREFUSED:
            return Error::connection_refused;
        case ENAMETOOLONG:
            return Error::name_too_long;
        case EHOSTUNREACH:
            return Error::host_unreachable;
        default:
            return Error::system_call_failure;
    }
}

Error lookup_error(int answer) {
    switch (answer) {
        case 0:
            return Error::none;
        case EAI_NONAME:
            return Error::host_not_found;
        case EAI_AGAIN:
            return Error::try_again;
        case EAI_NODATA:
        case EAI_ADDRFAMILY:
            return Error::no_data;
        case EAI_MEMORY:
            return Error::no_buffers;
        case EAI_SYSTEM:
            return error_of(errno);
        default:
            return Error::no_recovery;
    }
}

}  // namespace qzv::net
