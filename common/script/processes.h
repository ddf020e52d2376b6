// The host's processes as a module finds them by id: a process's local block, whether it lives, and the process
// that made the running call. The local block is laid out as the module's graphics module lays it out (Locals).
#pragma once

#include <cstdint>

#include "common/script/script_types.h"
#include "qzv/process.h"
#include "qzv/script_ptr.h"

namespace qzv {

// The local block of process `id`, whose address the id is. The caller knows that the process lives.
template <class Locals>
Locals& locals_at(ProcessId id) {
    return *script_ptr<Locals>::from_address(static_cast<std::uint32_t>(id)).get();
}

// The local block of a live process, or null when the host has no process table or no live process has that id.
template <class Locals>
Locals* live_locals(ProcessId id) {
    const ProcessTable* processes = host_api->process_table;
    if (processes == nullptr || processes->process_exists(id) == 0) return nullptr;
    return &locals_at<Locals>(id);
}

// The process whose code made the running call, or 0.
inline ProcessId running_process() {
    const ProcessTable* processes = host_api->process_table;
    return processes == nullptr ? 0 : processes->current_process();
}

}  // namespace qzv
