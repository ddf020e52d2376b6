#include <cstdio>

#include "qzv_host/host.h"

int main() {
    qzv::host::Host host;  // finds the modules in modules/ beside the program's folder
    host.load("QZV_mod_timers");
    host.global<int>("timer_status") = 1;  // the script global that the module declared
    host.frame();                          // every module's frame hook: the timers advance
    int ticks = host.call<int>("get_millisecs");
    std::string today = host.call<std::string>("get_date", host.constant("date_fulldigit"));
    std::printf("%s, %d ms since the machine started\n", today.c_str(), ticks);
    return ticks != 0 && !today.empty() ? 0 : 1;
}
