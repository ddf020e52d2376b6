// The 64 socket sets and the select over them.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <thread>

#include "socket_host.h"

namespace qzv::test {
namespace {

// Adding and removing both return how many ints the set holds afterwards, whether or not the call
// changed anything: 1, 1, 2, 3 while 5, 5, -7 and 9 are added, then 2 and 2 again while -7 is
// removed twice.
TEST_F(SocketModule, SetsHoldEachIntOnceInTheOrderAdded) {
    EXPECT_EQ(host->call("socket_fd_set", 0, 5), 1);
    EXPECT_EQ(host->call("socket_fd_set", 0, 5), 1) << "once";
    EXPECT_EQ(host->call("socket_fd_set", 0, -7), 2) << "any int is stored";
    EXPECT_EQ(host->call("socket_fd_set", 0, 9), 3);
    EXPECT_EQ(host->call("socket_fd_clr", 0, -7), 2);
    EXPECT_EQ(host->call("socket_fd_clr", 0, -7), 2) << "not there";
    struct Case {
        std::int32_t socket, in;
    };
    // 0 was never added, so this also shows that an unused place in the set is not taken for a
    // socket numbered 0.
    for (const Case c : {Case{5, 1}, Case{-7, 0}, Case{9, 1}, Case{0, 0}}) {
        EXPECT_EQ(host->call("socket_fd_isset", 0, c.socket), c.in) << c.socket;
    }
    EXPECT_EQ(host->call("socket_fd_isset", 1, 5), 0) << "each set is its own";
    EXPECT_EQ(host->call("socket_fd_zero", 0), 0);
    EXPECT_EQ(host->call("socket_fd_isset", 0, 5), 0);
}

// Set 63 is the last valid number, so this covers the upper end of the set numbers as well as of
// their capacity.
TEST_F(SocketModule, AFullSetTakesNoMore) {
    for (std::int32_t s = 0; s < 64; ++s) ASSERT_EQ(host->call("socket_fd_set", 63, 1000 + s), s + 1);
    // A refused add returns 64, the same as the add that filled the last place. Only
    // socket_fd_isset tells the two apart.
    EXPECT_EQ(host->call("socket_fd_set", 63, 5000), 64);
    EXPECT_EQ(host->call("socket_fd_isset", 63, 5000), 0);
    // 1010 sits in the middle of the set, so the place given up there has to become usable again
    // for 5000 to fit.
    EXPECT_EQ(host->call("socket_fd_clr", 63, 1010), 63);
    EXPECT_EQ(host->call("socket_fd_set", 63, 5000), 64);
    EXPECT_EQ(host->call("socket_fd_isset", 63, 5000), 1);
}

TEST_F(SocketModule, SetNumbersOutsideTheSixtyFourAreRefused) {
    // 64 is the first number past the valid 0 to 63. For socket_fd_isset the -1 differs from the 0
    // of a socket that is not in the set, but a plain truth test takes it for a yes.
    for (const std::int32_t set : {64, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(host->call("socket_fd_zero", set), -1) << set;
        EXPECT_EQ(host->call("socket_fd_set", set, 3), -1) << set;
        EXPECT_EQ(host->call("socket_fd_clr", set, 3), -1) << set;
        EXPECT_EQ(host->call("socket_fd_isset", set, 3), -1) << set;
    }
}

// The sets keep only their ready sockets, so that the program tests them and fills them again.
TEST_F(SocketModule, SelectCutsEachSetToItsReadySockets) {
    Connection quiet = connected();
    Connection talking = connected();
    posix::write(talking.peer, "x");
    for (const std::int32_t s : {quiet.socket, talking.socket}) {
        host->call("socket_fd_set", 0, s);
        host->call("socket_fd_set", 1, s);
    }
    // 64 is no set number and stands for "no except set", as -1 does in the next select. The
    // result counts entries over the sets, not sockets: talking is in both and counts twice, quiet
    // is only writable, which makes 3.
    EXPECT_EQ(host->call("socket_select", 0, 1, 64, 1000u), 3) << "one readable, two writable";
    EXPECT_EQ(host->call("socket_fd_isset", 0, talking.socket), 1);
    EXPECT_EQ(host->call("socket_fd_isset", 0, quiet.socket), 0);
    EXPECT_EQ(host->call("socket_fd_isset", 1, quiet.socket), 1);
    EXPECT_EQ(host->call("socket_fd_isset", 1, talking.socket), 1);

    host->call("socket_fd_set", 2, quiet.socket);
    EXPECT_EQ(host->call("socket_select", 2, -1, -1, 0u), 0) << "a time-out of 0 polls";
    EXPECT_EQ(host->call("socket_fd_isset", 2, quiet.socket), 0) << "and empties the set";
}

// Set 0 is valid but empty and the other two numbers name no set, so there is no socket to wait
// for. That is an error, not a time-out, which would return 0.
TEST_F(SocketModule, SelectOverNothingIsInvalid) {
    host->call("socket_fd_zero", 0);
    EXPECT_EQ(host->call("socket_select", 0, -1, 64, 0u), -1);
    EXPECT_EQ(error(), 10022);
}

// A connection under way is writable once made, and in the except set, and nothing else, when refused.
TEST_F(SocketModule, SelectTellsHowAConnectionUnderWayEnded) {
    // This listener stays open through the loop but never accepts. The system completes the
    // connection from its queue, which is enough to make the socket writable.
    const Descriptor listener = posix::listener();
    const std::uint16_t refusing = [] {
        const Descriptor d = posix::listener();
        return posix::local_port(d.fd());
    }();
    struct Case {
        std::uint16_t port;
        std::int32_t readable, writable, failed;
    };
    for (const Case c : {Case{posix::local_port(listener.fd()), 0, 1, 0}, Case{refusing, 0, 0, 1}}) {
        SCOPED_TRACE(c.port);
        const std::int32_t s = tcp();
        // The mode has to be set before connecting, or the connect would wait for the outcome
        // itself and leave nothing for the select to tell.
        host->call("socket_set_blocking", s, 1);
        EXPECT_EQ(host->call("socket_connect", s, "127.0.0.1", c.port), -1);
        // Even the refused connection reports 10035 at this point. Its outcome only shows in the
        // sets after the select.
        EXPECT_EQ(error(), 10035);
        for (const std::int32_t set : {0, 1, 2}) host->call("socket_fd_set", set, s);
        EXPECT_EQ(host->call("socket_select", 0, 1, 2, 2000u), 1);
        EXPECT_EQ(host->call("socket_fd_isset", 0, s), c.readable);
        EXPECT_EQ(host->call("socket_fd_isset", 1, s), c.writable);
        EXPECT_EQ(host->call("socket_fd_isset", 2, s), c.failed);
        host->call("socket_close", s);
    }
}

// A connection under way that a select asks only whether it is readable is settled all the same: the data that
// the peer sends once it has the connection makes it readable, and asked for both, it is both.
TEST_F(SocketModule, AConnectionUnderWayBecomesReadable) {
    const Descriptor listener = posix::listener();
    for (const bool also_writable : {false, true}) {
        SCOPED_TRACE(also_writable);
        const std::int32_t s = tcp();
        host->call("socket_set_blocking", s, 1);
        host->call("socket_connect", s, "127.0.0.1", posix::local_port(listener.fd()));
        // Accepting first gives the peer its end of the connection to write to. The module has not
        // been asked about the socket since its connect.
        const Descriptor peer = posix::accept_from(listener);
        posix::write(peer, "x");
        host->call("socket_fd_set", 0, s);
        if (also_writable) host->call("socket_fd_set", 1, s);
        // With both sets the one socket counts twice, hence 2. Without the second set, -1 is
        // passed in its place.
        EXPECT_EQ(host->call("socket_select", 0, also_writable ? 1 : -1, -1, 2000u), also_writable ? 2 : 1);
        EXPECT_EQ(host->call("socket_fd_isset", 0, s), 1);
        // The sets outlive the socket, so they are emptied before the next pass, whose new socket
        // may get the same number.
        host->call("socket_fd_zero", 0);
        host->call("socket_fd_zero", 1);
        host->call("socket_close", s);
    }
}

// A refused connection asked only whether it is readable never is: the wait runs to its time-out.
TEST_F(SocketModule, SelectWaitsOutWhatCannotBecomeReady) {
    const std::uint16_t refusing = [] {
        const Descriptor d = posix::listener();
        return posix::local_port(d.fd());
    }();
    const std::int32_t s = tcp();
    host->call("socket_set_blocking", s, 1);
    host->call("socket_connect", s, "127.0.0.1", refusing);
    host->call("socket_fd_set", 2, s);
    // The first select, on the except set, makes sure that the refusal has arrived before the
    // second one begins.
    ASSERT_EQ(host->call("socket_select", -1, -1, 2, 2000u), 1);
    host->call("socket_fd_set", 0, s);
    Connection later = connected();
    host->call("socket_fd_set", 0, later.socket);
    // The data comes about 100 ms into the wait. POSIX calls count a socket whose connection
    // failed as ready, so a select that passed this on would return early and with the wrong
    // socket.
    std::thread writer([&] {
        ::usleep(100'000);
        posix::write(later.peer, "x");
    });
    EXPECT_EQ(host->call("socket_select", 0, -1, -1, 2000u), 1) << "woken by the data, not by the refusal";
    // The thread uses later by reference, so it has to end before the test does.
    writer.join();
    EXPECT_EQ(host->call("socket_fd_isset", 0, later.socket), 1);
    EXPECT_EQ(host->call("socket_fd_isset", 0, s), 0);
}

// A signal that cuts the wait short does not end it: the select goes on with the time that is left.
TEST_F(SocketModule, SelectWaitsOnThroughSignals) {
    // The handler does nothing but must exist: by default SIGUSR1 ends the process, and an ignored
    // signal would not interrupt the wait. The flags stay zero, so SA_RESTART is not set.
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &before), 0);
    Connection c = connected();
    host->call("socket_fd_set", 0, c.socket);
    // Taken here because inside the lambda the call would name the other thread, and the signals
    // would miss the one that waits.
    const pthread_t waiting = ::pthread_self();
    std::thread other([&] {
        // The signals come at about 30, 60 and 90 ms and the data only after the last, so a select
        // that gives up at a signal returns before anything is readable.
        for (int i = 0; i < 3; ++i) {
            ::usleep(30'000);
            ::pthread_kill(waiting, SIGUSR1);
        }
        posix::write(c.peer, "x");
    });
    EXPECT_EQ(host->call("socket_select", 0, -1, -1, 5000u), 1);
    // Joining comes before the old handler is put back, so that no signal is still to be sent when
    // the default action may apply again.
    other.join();
    EXPECT_EQ(host->call("socket_fd_isset", 0, c.socket), 1);
    ::sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
}  // namespace qzv::test
