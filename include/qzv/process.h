// The host's processes as modules see them.
//
// A process is a script object with its own block of locals in script memory. Its id is the 32-bit address of
// that block. The host keeps one record per process, linked into three chains (all processes, same type, same
// ctype), and reaches its first records through the process table.
#pragma once

#include <cstdint>

#include "qzv/script_ptr.h"
#include "qzv/slots.h"

namespace qzv {

using ProcessId = std::int32_t;  // the script address of a process local block; 0 names no process

// The host's list node of one process. Native code only; lives in script memory so that a local block can point
// back at it in four bytes.
struct ProcessRecord {
    SlotPadding<2> reserved_00;
    std::uint8_t* locals;  // the process local block
    QZV_SLOT std::int32_t type;
    SlotPadding<9> reserved_10;
    ProcessRecord* next_of_type;
    SlotPadding<1> reserved_38;
    ProcessRecord* next_of_ctype;
    SlotPadding<1> reserved_40;
    ProcessRecord* next;  // next of all processes, in creation order
};
QZV_PIN(ProcessRecord, locals, 0x08);
QZV_PIN(ProcessRecord, type, 0x0c);
QZV_PIN(ProcessRecord, next_of_type, 0x34);
QZV_PIN(ProcessRecord, next_of_ctype, 0x3c);
QZV_PIN(ProcessRecord, next, 0x44);

// Every call is safe for any argument: an unknown type, ctype or id gives NULL or 0.
struct ProcessTable {
    ProcessRecord* (*first_of_type)(std::int32_t type);
    ProcessRecord* (*first_of_ctype)(std::int32_t ctype);  // the ctype is the process's render.visibility.ctype
    ProcessRecord* (*first_process)();
    SlotPadding<3> reserved_0c;
    ProcessId (*current_process)();                // the process whose code made the running call, or 0
    std::int32_t (*process_exists)(ProcessId id);  // 1 for a live process, else 0
};
QZV_PIN(ProcessTable, first_of_ctype, 0x04);
QZV_PIN(ProcessTable, first_process, 0x08);
QZV_PIN(ProcessTable, current_process, 0x18);
QZV_PIN(ProcessTable, process_exists, 0x1c);

// Process status words, as the host sets them.
enum class ProcessStatus : std::int32_t { dead = 0, alive = 2 };

// Bytes 0..99 of every process local block belong to the host; the modules' locals follow from byte 100, in the
// order the modules registered (the graphics module's first). Script memory: the same layout on every target.
struct HostLocals {
    ProcessId id;
    ProcessId scan_cursor;  // last process visited by this process's collision walk; cleared every frame
    std::int32_t reserved_08;
    std::int32_t scan_type;  // process type of the collision walk in progress; cleared every frame
    std::int32_t status;     // a ProcessStatus
    std::int32_t reserved_14[4];
    std::int32_t plane_mark;  // set by the plane modules for each process they handled this frame
    std::int32_t plane_depth;
    std::int32_t plane_offset;
    std::int32_t reserved_30;
    std::int32_t drawn_x0;  // the box the process's graphic last covered, written by the renderer
    std::int32_t drawn_y0;
    std::int32_t drawn_x1;
    std::int32_t drawn_y1;
    std::int32_t reserved_44[2];
    script_ptr<ProcessRecord> record;
    std::int32_t reserved_50[5];
};
static_assert(sizeof(HostLocals) == 100);
static_assert(offsetof(HostLocals, scan_cursor) == 4 && offsetof(HostLocals, scan_type) == 12);
static_assert(offsetof(HostLocals, status) == 16 && offsetof(HostLocals, plane_mark) == 36);
static_assert(offsetof(HostLocals, plane_depth) == 40 && offsetof(HostLocals, plane_offset) == 44);
static_assert(offsetof(HostLocals, drawn_x0) == 52 && offsetof(HostLocals, drawn_y1) == 64);
static_assert(offsetof(HostLocals, record) == 76);

inline constexpr std::int32_t first_module_local = 100;

}  // namespace qzv
