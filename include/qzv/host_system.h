// The host's system record: the desktop, the host's frame state, its file layer and its window services.
//
// Reached through HostApi::host_system. The host owns the record and everything it points to; a module may read
// it at any time after registration. Slots that no module of this system uses yet are padding.
#pragma once

#include <cstdint>

#include "qzv/slots.h"

namespace qzv {

// The program window. Every operation may be called from any hook or script call.
struct HostWindowTable {
    SlotPadding<2> reserved_00;
    void* (*instance_handle)();
    void* (*window_handle)();
    void (*window_refresh)();
    std::int32_t (*message_box)(const char* text, const char* caption);
    void (*window_show)(std::int32_t shown);  // 1 shows the window, 0 hides it
    std::int32_t (*window_value_1c)();
};
QZV_PIN(HostWindowTable, instance_handle, 0x08);
QZV_PIN(HostWindowTable, window_handle, 0x0c);
QZV_PIN(HostWindowTable, window_value_1c, 0x1c);

// An open file of the host's file layer. The host owns it from `file_open` to `file_close`; a module only passes it
// back and may read its kind. The rest of the record is the host's.
struct HostFile {
    std::int32_t kind;  // never 1: no handle of this host is read in chunks
};

// File opening modes. The compressed container delivers in mode 7 exactly the stream that was written in mode 8;
// opened in mode 1 it shows its own bytes, with the first 8 bytes of the stream at bytes 8..15.
enum HostFileMode : std::int32_t {
    host_file_read = 1,
    host_file_write = 2,
    host_file_read_compressed = 7,
    host_file_write_compressed = 8,
};

struct HostSystem {
    QZV_SLOT std::int32_t desktop_width;
    QZV_SLOT std::int32_t desktop_height;
    QZV_SLOT std::int32_t desktop_depth;
    std::uint8_t* fullscreen;  // 1 while the program runs full screen
    std::int32_t* frame_rate;  // frames shown in the last second, as the host measured them
    SlotPadding<2> reserved_14;
    std::uint8_t* frame_skipped;  // 1 for a frame that the host's pacing skips: nothing should be drawn
    // Frames per second to aim at (0: as fast as possible) and how many frames in a row may be skipped to catch up.
    void (*host_set_fps)(std::int32_t fps, std::int32_t max_skipped);

    // The file layer. Every operation may be called at any time after registration. A name is a path as the game
    // gives it; a null or empty name is refused. A null handle is refused by every operation that takes one.

    // A path for C stdio to the named file, for reading (mode 1) or writing (mode 2), or null when the name is
    // refused. The text is the host's and stays valid until the next resolve_path or resolve_path_in_place.
    const char* (*resolve_path)(const char* name, std::int32_t mode);
    // -1 when the name is refused for a file of the kind that `extension` names (its usual extension without the
    // dot, "PAL"), else 0. Both texts are read during the call only.
    std::int32_t (*file_name_test)(const char* name, const char* extension);
    // Replaces *name by the path that resolve_path gives for reading; leaves it as it is when the name is refused.
    void (*resolve_path_in_place)(char** name);
    // Opens the named file in a HostFileMode; `flags` is 1. A non-empty key enciphers what is read and written with
    // the cipher flag; a null or empty key leaves those bytes as they are. The key is read during the call only.
    // Null when the file cannot be opened, or in mode 7 when it is no compressed container.
    HostFile* (*file_open)(const char* name, std::int32_t mode, std::int32_t flags, const char* key);
    // Move up to `count` items of `size` bytes (1 GiB at most) and give the number of whole items moved; the cipher
    // flag 1 deciphers or enciphers them. The cipher depends on the key and the position in the stream only, so a
    // reader may start anywhere. The buffer stays the caller's and is not changed by a write.
    std::int32_t (*file_read)(void* buffer, std::int32_t size, std::int32_t count, std::int32_t decipher,
                              HostFile* file);
    std::int32_t (*file_write)(const void* buffer, std::int32_t size, std::int32_t count, std::int32_t encipher,
                               HostFile* file);
    // Moves to offset from the start (0), the position (1) or the end (2) of the stream; 0 on success, -1 when
    // refused. A file written in mode 8 cannot seek; one read in mode 7 can, backwards too.
    std::int32_t (*file_seek)(HostFile* file, std::int32_t offset, std::int32_t whence);
    std::int32_t (*file_tell)(HostFile* file);  // the position in the stream, -1 for a null handle
    std::int32_t (*file_eof)(HostFile* file);   // 1 once a read has come up short, until the next seek
    // Writes out what is pending and frees the handle, which is gone even when this fails. 0 on success, non-zero
    // when the file could not be written or closed. A null handle gives non-zero and does nothing.
    std::int32_t (*file_close)(HostFile* file);
    // The sizes of the next chunk of a handle of kind 1. This host has none: it writes 0 to both and gives 0.
    std::int32_t (*file_chunk_sizes)(std::int32_t* first, std::int32_t* second, HostFile* file);
    SlotPadding<53> reserved_50;
    HostWindowTable* window;
    SlotPadding<23> reserved_128;

    // The host's own keyboard shortcuts, which it acts on before a module sees the key: 1000 alt+X and 1001
    // command+Q, both ending the program and both on at start. Each answers 1 for a shortcut that the host knows,
    // 0 for any other number. Callable at any time after registration.
    std::int32_t (*shortcut_enable)(std::int32_t shortcut);
    std::int32_t (*shortcut_disable)(std::int32_t shortcut);
    // The system pointer over the program window. hide and show change it at once; shown answers 1 when the
    // program last asked for it to be shown (it is at start), visible answers 1 when it is on the screen now.
    void (*system_cursor_hide)();
    void (*system_cursor_show)();
    std::int32_t (*system_cursor_shown)();
    std::int32_t (*system_cursor_visible)();
};
QZV_PIN(HostSystem, desktop_height, 0x04);
QZV_PIN(HostSystem, desktop_depth, 0x08);
QZV_PIN(HostSystem, fullscreen, 0x0c);
QZV_PIN(HostSystem, frame_rate, 0x10);
QZV_PIN(HostSystem, frame_skipped, 0x1c);
QZV_PIN(HostSystem, host_set_fps, 0x20);
QZV_PIN(HostSystem, resolve_path, 0x24);
QZV_PIN(HostSystem, file_name_test, 0x28);
QZV_PIN(HostSystem, resolve_path_in_place, 0x2c);
QZV_PIN(HostSystem, file_open, 0x30);
QZV_PIN(HostSystem, file_read, 0x34);
QZV_PIN(HostSystem, file_write, 0x38);
QZV_PIN(HostSystem, file_seek, 0x3c);
QZV_PIN(HostSystem, file_tell, 0x40);
QZV_PIN(HostSystem, file_eof, 0x44);
QZV_PIN(HostSystem, file_close, 0x48);
QZV_PIN(HostSystem, file_chunk_sizes, 0x4c);
QZV_PIN(HostSystem, window, 0x124);
QZV_PIN(HostSystem, shortcut_enable, 0x184);
QZV_PIN(HostSystem, shortcut_disable, 0x188);
QZV_PIN(HostSystem, system_cursor_hide, 0x18c);
QZV_PIN(HostSystem, system_cursor_show, 0x190);
QZV_PIN(HostSystem, system_cursor_shown, 0x194);
QZV_PIN(HostSystem, system_cursor_visible, 0x198);

}  // namespace qzv
