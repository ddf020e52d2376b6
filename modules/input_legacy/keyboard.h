// The keyboard: `key` reads the device at every call; the window's key messages become ascii, scan_code and
// shift_status.
#pragma once

#include <cstdint>

#include "common/script/binding.h"
#include "platform/input/input.h"

namespace qzv::input_legacy {

// The keyboard device while the module has one. Without one every key reads as up and acquiring fails.
class Keyboard {
public:
    // Takes the device when it can be had (it can be put in its released state), then acquires it. Reports and
    // stays without a device otherwise. In full screen the system keys go to the program.
    void open(input::Keyboard& device, bool full_screen);
    // Gives the device and the system keys back and forgets the device.
    void close();
    bool present() const { return device_ != nullptr; }

    // True only when the device was taken now: false without a device, when it was taken already, or refused.
    bool acquire();
    bool unacquire();
    // Gives the device back and takes it again, for a window that was made anew, which may be full screen or not.
    void reset(bool full_screen);

    // Whether either key that the code names is down, from a fresh read. Codes outside the key range read as up.
    bool held(std::int32_t code);
    // A fresh read of every key, when there is a device: false when it failed, and every key then reads as up.
    // Without a device the last read stays.
    bool read();
    // Whether the key of the key block was down at the last read.
    bool down(std::uint8_t key) const;

private:
    // Full screen keeps the system keys from the desktop, so that they cannot take the program out of it.
    bool cooperate(bool full_screen) { return device_->keep_system_keys(full_screen) == input::Status::ok; }

    input::Keyboard* device_ = nullptr;
    // The last read, bit 7 while a key is down; all up after a read that failed. The pointer reads it too.
    input::KeyBlock keys_{};
};

// The script globals that the window's key messages write.
struct KeyGlobals {
    std::int32_t* ascii = nullptr;
    std::int32_t* scan_code = nullptr;
    std::int32_t* shift_status = nullptr;
};

// shift_status bits.
inline constexpr std::int32_t right_shift_bit = 1;
inline constexpr std::int32_t left_shift_bit = 2;
inline constexpr std::int32_t control_bit = 4;
inline constexpr std::int32_t alt_bit = 8;
inline constexpr std::int32_t scroll_lock_bit = 16;
inline constexpr std::int32_t num_lock_bit = 32;
inline constexpr std::int32_t caps_lock_bit = 64;
inline constexpr std::int32_t insert_bit = 128;

inline constexpr std::uint32_t char_message = 0x102;

// The lock toggles alone, as shift_status holds them while no key is going down.
std::int32_t lock_bits(const input::Modifiers& m);
// A window message: a character sets ascii; any other message is a key going down (bit 31 of lparam clear),
// which sets scan_code from bits 16 .. 23 and shift_status from the held and lock state, or going up, which
// clears ascii and scan_code and keeps only the locks.
void decode_key_message(const KeyGlobals& globals, const input::Modifiers& now, std::uint32_t wparam,
                        std::uint32_t lparam, std::uint32_t message);

// Script functions.
Result<std::int32_t> key(std::int32_t code);
std::int32_t key_enable_shortcut(std::int32_t shortcut);
std::int32_t key_disable_shortcut(std::int32_t shortcut);

}  // namespace qzv::input_legacy
