// The socket module's registration, seen through tables that record every call.
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/recorded_registration.h"

namespace qzv::test {
namespace {

using ::testing::ElementsAre;
using Function = std::pair<std::string, std::string>;

// The lists are compared whole, so a further constant, dependency or registration call fails here
// just as a missing or reordered one does.
TEST(SocketRegistration, PropertiesConstantsAndTheOrderOfCalls) {
    const RecordedRegistration& r = recorded_registration("QZV_mod_socket");
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.properties, (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(r.dependencies.empty());
    EXPECT_EQ(r.calls, (std::vector<std::string>{"int_constants", "functions", "hooks", "get_host_api"}));
    EXPECT_THAT(r.ints, ElementsAre(std::pair<std::string, std::int32_t>{"socket_protocol_tcp", 1},
                                    std::pair<std::string, std::int32_t>{"socket_protocol_udp", 2}));
    // This has to stop the test, because the two lines after it index the hooks without looking at
    // the size again.
    ASSERT_EQ(r.hooks.size(), 2u);
    EXPECT_EQ(r.hooks[0].kind, 1);
    EXPECT_EQ(r.hooks[1].kind, 4);
}

// Signature, return code and blocking flag are compared position by position, so a function
// inserted in the middle reports a mismatch for those after it as well.
TEST(SocketRegistration, TwentyTwoFunctionsInTheirOrder) {
    struct Expected {
        const char* signature;
        const char* return_code;
        std::int32_t blocking;
    };
    // The letters between the brackets are the argument types, and "=0" gives a default:
    // socket_send can be called with three arguments or with a fourth. The blocking flag is 1 for
    // accept, select and the four transfer functions. It is 0 for socket_connect.
    const Expected expected[] = {
        {"socket_open(I)", "I", 0},           {"socket_bind(I,W)", "I", 0},
        {"socket_listen(I,I)", "I", 0},       {"socket_connect(I,S,W)", "I", 0},
        {"socket_accept(I,SP,WP)", "I", 1},   {"socket_select(I,I,I,DW)", "I", 1},
        {"socket_send(I,VP,DW,I=0)", "I", 1}, {"socket_sendto(I,VP,DW,S,W,I=0)", "I", 1},
        {"socket_recv(I,VP,DW)", "I", 1},     {"socket_recvfrom(I,VP,DW,SP,WP)", "I", 1},
        {"socket_close(I)", "I", 0},          {"socket_fd_zero(I)", "I", 0},
        {"socket_fd_set(I,I)", "I", 0},       {"socket_fd_clr(I,I)", "I", 0},
        {"socket_fd_isset(I,I)", "I", 0},     {"socket_set_blocking(I,I)", "I", 0},
        {"socket_get_hostname()", "S", 0},    {"socket_get_hostaddr()", "S", 0},
        {"socket_get_peeraddr(I)", "S", 0},   {"socket_get_peerport(I)", "W", 0},
        {"socket_get_errornum()", "I", 0},    {"socket_get_errormsg()", "S", 0},
    };
    const auto& functions = recorded_registration("QZV_mod_socket").functions;
    // A different count ends the test before the loop, which uses one index for both lists and
    // would otherwise run past the shorter one.
    ASSERT_EQ(functions.size(), std::size(expected));
    for (std::size_t i = 0; i < functions.size(); ++i) {
        EXPECT_EQ(functions[i].signature, expected[i].signature) << i;
        EXPECT_EQ(functions[i].return_code, expected[i].return_code) << expected[i].signature;
        EXPECT_EQ(functions[i].blocking, expected[i].blocking) << expected[i].signature;
    }
}

}  // namespace
}  // namespace qzv::test
