// The machine's name and address, a peer's, and the last error, against what plain POSIX calls give.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <string>

#include "socket_host.h"

namespace qzv::test {
namespace {

std::string machine_name() {
    char name[256] = {};
    EXPECT_EQ(::gethostname(name, sizeof name - 1), 0);
    return name;
}

std::string first_address_of(const std::string& name) {
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &wanted, &found) != 0) return "";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return text;
}

TEST_F(SocketModule, NamesTheMachineAndItsAddress) {
    const std::string name = machine_name();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(host->call<std::string>("socket_get_hostname"), name);
    const std::string address = first_address_of(name);
    ASSERT_FALSE(address.empty());
    EXPECT_EQ(host->call<std::string>("socket_get_hostaddr"), address);
}

// A socket without a peer has no address to give: an empty text and port 0, and the reason.
TEST_F(SocketModule, ASocketWithoutAPeerHasNoAddress) {
    for (const std::int32_t s : {tcp(), udp()}) {
        note_would_block();
        EXPECT_EQ(host->call<std::string>("socket_get_peeraddr", s), "");
        EXPECT_EQ(error(), 10057);
        note_would_block();
        EXPECT_EQ(host->call("socket_get_peerport", s), 0);
        EXPECT_EQ(error(), 10057);
    }
}

// Where the machine's own name has no address, the address is an empty text and the look-up's reason is kept.
TEST_F(SocketModule, AMachineNameWithoutAnAddressGivesNoText) {
    const std::optional<std::string> said = in_isolated_network("no-address-anywhere", [this] {
        std::string texts = host->call<std::string>("socket_get_hostname");
        texts += '|';
        texts += host->call<std::string>("socket_get_hostaddr");
        texts += '|';
        texts += std::to_string(error());
        return texts;
    });
    if (!said) GTEST_SKIP() << "this machine makes no network of a process's own";
    // Which look-up reason the machine gives (no such name, or no server to ask) is its own.
    EXPECT_THAT(*said, ::testing::AnyOf("no-address-anywhere||11001", "no-address-anywhere||11002"));
}

}  // namespace
}  // namespace qzv::test
