// The limit of the processor's time that one input of hostile calls may spend. libFuzzer's own limit counts the
// time of the clock on the wall, which a machine busy with builds stretches many times over; this one counts the
// time that the process spent computing, in every thread, and not what the kernel spent on its behalf, which a
// machine short of memory stretches too, so that an input past it is a hang however busy the machine is.
#pragma once

namespace qzv::fuzz {

class TimeLimit {
public:
    // The input ends the process, as a sanitizer's finding does, once it has spent `seconds` of the processor's time.
    explicit TimeLimit(int seconds);
    ~TimeLimit();
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;
};

}  // namespace qzv::fuzz
