/*
 * Arms a one-shot timer on the process's user time, whose SIGVTALRM handler reports and aborts;
 * destroying the object disarms it.
 */
#include "hostile_time_limit.h"

#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace qzv::fuzz {
namespace {

// Only write and abort run here, since a signal handler may not use stdio.
void past_the_limit(int) {
    static constexpr char text[] = "hostile calls: the input spent more of the processor's time than it may\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
    std::abort();
}

void arm(int seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    ::setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

}  // namespace

TimeLimit::TimeLimit(int seconds) {
    std::signal(SIGVTALRM, past_the_limit);
    arm(seconds);
}

TimeLimit::~TimeLimit() { arm(0); }

}  // namespace qzv::fuzz
