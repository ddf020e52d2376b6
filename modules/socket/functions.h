// The socket module's script functions. A socket is the int that socket_open or socket_accept gave; every function
// that takes one refuses any other int with its failure value and error 10038.
#pragma once

#include <cstdint>

#include "common/script/script_types.h"

namespace qzv::socket {

// connections.cpp: opening, binding, listening, connecting, accepting and closing.
std::int32_t socket_open(std::int32_t type);
std::int32_t socket_bind(std::int32_t socket, Word port);
std::int32_t socket_listen(std::int32_t socket, std::int32_t backlog);
std::int32_t socket_connect(std::int32_t socket, String address, Word port);
std::int32_t socket_accept(std::int32_t listener, StringBuffer address, std::uint16_t* port);
std::int32_t socket_close(std::int32_t socket);
std::int32_t socket_set_blocking(std::int32_t socket, std::int32_t value);

// transfers.cpp: sending and receiving the elements of a script buffer.
std::int32_t socket_send(std::int32_t socket, Buffer buffer, Dword count, IntOr<0> all);
std::int32_t socket_sendto(std::int32_t socket, Buffer buffer, Dword count, String address, Word port, IntOr<0> all);
std::int32_t socket_recv(std::int32_t socket, Buffer buffer, Dword count);
std::int32_t socket_recvfrom(std::int32_t socket, Buffer buffer, Dword count, StringBuffer address,
                             std::uint16_t* port);

// sets.cpp: the socket sets and the select over them.
std::int32_t socket_fd_zero(std::int32_t set);
std::int32_t socket_fd_set(std::int32_t set, std::int32_t socket);
std::int32_t socket_fd_clr(std::int32_t set, std::int32_t socket);
std::int32_t socket_fd_isset(std::int32_t set, std::int32_t socket);
std::int32_t socket_select(std::int32_t read_set, std::int32_t write_set, std::int32_t except_set, Dword timeout_ms);

// names.cpp: the machine's name and address, a peer's, and the last error.
Text socket_get_hostname();
Text socket_get_hostaddr();
Text socket_get_peeraddr(std::int32_t socket);
Word socket_get_peerport(std::int32_t socket);
std::int32_t socket_get_errornum();
Text socket_get_errormsg();

}  // namespace qzv::socket
