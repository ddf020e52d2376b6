// The socket layer's addresses and error numbers: what the socket module and game programs rely on.
#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

#include "platform/net/net.h"

namespace qzv::net {
namespace {

TEST(NetAddresses, TextIsReadAsAnAddressAndNothingIsLookedUp) {
    struct Case {
        const char* text;
        std::uint32_t address;
    };
    // An address may have fewer than four parts, and the last part then fills the remaining bytes:
    // 127.1 is 127 << 24 | 1. Parts may be hexadecimal. A host name, an empty text, a null
    // pointer, a part above 255 and a fifth part are all rejected.
    const Case cases[] = {
        {"127.0.0.1", 0x7f000001u},      {"0.0.0.0", 0},
        {"10.1.2.3", 0x0a010203u},       {"127.1", 0x7f000001u},
        {"0x7f.0.0.1", 0x7f000001u},     {"255.255.255.255", 0xffffffffu},
        {"localhost", rejected_address}, {"", rejected_address},
        {"1.2.3.256", rejected_address}, {"1.2.3.4.5", rejected_address},
        {nullptr, rejected_address},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_address(c.text), c.address) << (c.text ? c.text : "null");
}

TEST(NetAddresses, AddressesAreWrittenMostSignificantByteFirst) {
    EXPECT_EQ(address_text(0x7f000001u), "127.0.0.1");
    EXPECT_EQ(address_text(0), "0.0.0.0");
    EXPECT_EQ(address_text(0xffffffffu), "255.255.255.255");
    // The bytes 0a, 00, ff and 01 are all different, so a wrong byte order could not go unnoticed.
    EXPECT_EQ(address_text(0x0a00ff01u), "10.0.255.1");
}

TEST(NetErrors, TheMachinesReasonsInTheNumbersThatGameProgramsKnow) {
    struct Case {
        int errno_value;
        std::int32_t number;
    };
    // Some reasons share a number, such as EAGAIN and EINPROGRESS, or ECONNRESET and EPIPE, so a
    // number cannot be turned back into one errno value.
    const Case cases[] = {
        {0, 0},
        {EAGAIN, 10035},
        {EINPROGRESS, 10035},
        {EBADF, 10038},
        {ENOTSOCK, 10038},
        {EINVAL, 10022},
        {EFAULT, 10014},
        {EACCES, 10013},
        {EMSGSIZE, 10040},
        {EADDRINUSE, 10048},
        {ENETUNREACH, 10051},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {EISCONN, 10056},
        {ENOTCONN, 10057},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EALREADY, 10037},
        {EHOSTUNREACH, 10065},
        {ENOMEM, 10055},
        {EIO, 10107},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(error_of(c.errno_value)), c.number) << c.errno_value;
    }
    // Name lookups report EAI_ codes, which are a separate set from errno and need their own
    // function; the errno_value field holds such a code here.
    const Case lookups[] = {{0, 0}, {EAI_NONAME, 11001}, {EAI_AGAIN, 11002}, {EAI_FAIL, 11003}, {EAI_NODATA, 11004}};
    for (const Case& c : lookups) {
        EXPECT_EQ(static_cast<std::int32_t>(lookup_error(c.errno_value)), c.number) << c.errno_value;
    }
}

}  // namespace
}  // namespace qzv::net
