// The socket module's exports, its registration and its hooks.
#include <array>

#include "common/script/binding.h"
#include "functions.h"
#include "state.h"

namespace qzv::socket {

// The one state that the hooks and the script functions share. It is built at the first call,
// whichever of them makes it, and outlives the shutdown hook, so the hooks must empty it by hand.
State& state() {
    static State current;
    return current;
}

namespace {

// Only the sets are emptied here: the sockets and the last error stay as they stand.
void socket_init_hook() { state().sets = {}; }

// Whatever the game program left open is closed.
void socket_shutdown_hook() {
    // The sets hold plain socket numbers, and closing a socket does not take its number out of
    // them, so they are emptied as well.
    state().sockets.close_all();
    state().sets = {};
}

// socket_open casts the script's int straight to net::Kind, so these values must stay those of the
// enumerators: socket_protocol_udp gives 2, which opens a datagram socket.
constexpr auto constants = std::array{
    IntConstantRecord{"socket_protocol_tcp", static_cast<std::int32_t>(net::Kind::stream)},
    IntConstantRecord{"socket_protocol_udp", static_cast<std::int32_t>(net::Kind::datagram)},
};

constexpr auto functions = std::array{
    script<socket_open>("socket_open"),
    script<socket_bind>("socket_bind"),
    script<socket_listen>("socket_listen"),
    script<socket_connect>("socket_connect"),
    script<socket_accept>("socket_accept").blocking(),
    script<socket_select>("socket_select").blocking(),
    script<socket_send>("socket_send").blocking(),
    script<socket_sendto>("socket_sendto").blocking(),
    script<socket_recv>("socket_recv").blocking(),
    script<socket_recvfrom>("socket_recvfrom").blocking(),
    script<socket_close>("socket_close"),
    script<socket_fd_zero>("socket_fd_zero"),
    script<socket_fd_set>("socket_fd_set"),
    script<socket_fd_clr>("socket_fd_clr"),
    script<socket_fd_isset>("socket_fd_isset"),
    script<socket_set_blocking>("socket_set_blocking"),
    script<socket_get_hostname>("socket_get_hostname"),
    script<socket_get_hostaddr>("socket_get_hostaddr"),
    script<socket_get_peeraddr>("socket_get_peeraddr"),
    script<socket_get_peerport>("socket_get_peerport"),
    script<socket_get_errornum>("socket_get_errornum"),
    script<socket_get_errormsg>("socket_get_errormsg"),
};

constexpr auto hooks = std::array{
    hook<socket_init_hook>(HookKind::init),
    hook<socket_shutdown_hook>(HookKind::shutdown),
};

}  // namespace
}  // namespace qzv::socket

QZV_MODULE_EXPORT std::int32_t QZV_mod_socket_MainLibraryProperties(const qzv::PropertiesTable* table) {
    return qzv::set_properties(table, {qzv::Category::general, qzv::Family::either});
}

QZV_MODULE_EXPORT std::int32_t QZV_mod_socket_MainLibraryExports(const qzv::RegistrationTable* table) {
    using namespace qzv::socket;
    // The three tables have static storage, so they remain valid after this call returns. The
    // using directive also reaches them inside the unnamed namespace.
    return qzv::register_module(table, {.int_constants = constants, .functions = functions, .hooks = hooks});
}
