// What the machine and the user do between hostile calls, through the host's memory display and input devices: a
// display that is lost or refuses an operation, a window minimised, restored or exposed, focus taken and given
// back, keys, characters, buttons, the wheel and the pointer, and two joysticks whose readings change and that are
// unplugged and plugged again.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "qzv_host/host.h"

namespace qzv::fuzz {

// Attaches the joysticks, before the host starts: the devices count them once.
void attach_joysticks(host::Host& host);

// One thing that the machine or the user does, chosen by the bytes.
void disturb(host::Host& host, FuzzedDataProvider& in);

}  // namespace qzv::fuzz
