/*
 * Answers the script's question whether a key is down and turns window key messages into script
 * globals. The two paths share no state: `key` goes through the module state to `held`, which
 * refreshes the key block and tests it through the key table, while `decode_key_message` writes
 * the globals from its arguments alone. `open` has to succeed before acquiring, releasing or
 * resetting has an effect.
 */
#include "keyboard.h"

#include "common/script/error_codes.h"
#include "key_table.h"
#include "qzv/host_system.h"
#include "state.h"

namespace qzv::input_legacy {

namespace {

constexpr std::uint32_t going_up = 1u << 31;

}  // namespace

void Keyboard::open(input::Keyboard& device, bool full_screen) {
    close();
    const input::Status probe = device.release();
    if (probe == input::Status::failed || probe == input::Status::no_device) {
        report("Error to create Keyboard Device object");
        return;
    }
    // Set before `cooperate`, which dereferences it. A refused cooperative level is only reported;
    // the device is kept and acquired all the same.
    device_ = &device;
    if (!cooperate(full_screen)) report("Error to set Keyboard Cooperative level");
    (void)device_->acquire();
}

void Keyboard::close() {
    // Makes a repeated close harmless, so `open` can call it first whatever the state.
    if (device_ == nullptr) return;
    (void)device_->release();
    (void)device_->keep_system_keys(false);
    device_ = nullptr;
}

bool Keyboard::acquire() { return device_ != nullptr && device_->acquire() == input::Status::ok; }

bool Keyboard::unacquire() { return device_ != nullptr && device_->release() == input::Status::ok; }

void Keyboard::reset(bool full_screen) {
    if (device_ == nullptr) return;
    (void)device_->release();
    if (!cooperate(full_screen)) report("Error to reset Keyboard Cooperative level");
    (void)device_->acquire();
}

bool Keyboard::held(std::int32_t code) {
    if (code < first_key_code || code > last_key_code) return false;
    (void)read();
    // Code 190 gives {42, 54}, so either shift counts; code 84 gives {0, 0}, and `down` answers
    // false for key 0.
    const KeyPair pair = key_table[static_cast<std::size_t>(code)];
    return down(pair.key) || down(pair.second);
}

// A failed read gives every key up until the device is acquired again.
bool Keyboard::read() { return device_ == nullptr || device_->read(keys_); }

bool Keyboard::down(std::uint8_t key) const { return key != 0 && (keys_[key] & input::held) != 0; }

std::int32_t lock_bits(const input::Modifiers& m) {
    return (m.scroll_lock ? scroll_lock_bit : 0) | (m.num_lock ? num_lock_bit : 0) | (m.caps_lock ? caps_lock_bit : 0) |
           (m.insert ? insert_bit : 0);
}

// A key going down leaves ascii alone; only a character message fills it. For lparam 0x011C0001
// bit 31 is clear and bits 16 .. 23 give 0x1C, so scan_code becomes 28; bit 24 is masked off.
void decode_key_message(const KeyGlobals& g, const input::Modifiers& now, std::uint32_t wparam, std::uint32_t lparam,
                        std::uint32_t message) {
    const bool up = (lparam & going_up) != 0;
    if (message == char_message) {
        *g.ascii = up ? 0 : static_cast<std::int32_t>(wparam);
        return;
    }
    if (up) {
        *g.ascii = 0;
        *g.scan_code = 0;
        *g.shift_status = lock_bits(now);
        return;
    }
    *g.shift_status = lock_bits(now) | (now.right_shift ? right_shift_bit : 0) | (now.left_shift ? left_shift_bit : 0) |
                      (now.control ? control_bit : 0) | (now.alt ? alt_bit : 0);
    *g.scan_code = static_cast<std::int32_t>((lparam >> 16) & 0xFFu);
}

Result<std::int32_t> key(std::int32_t code) {
    // Raises a script error here, where `held` would just answer false.
    if (code < first_key_code || code > last_key_code) return ScriptError{ErrorCode::bad_key, 1, code};
    State* s = state();
    return s != nullptr && s->keyboard.held(code) ? 1 : 0;
}

std::int32_t key_enable_shortcut(std::int32_t shortcut) {
    const HostSystem* system = host_api->host_system;
    return system != nullptr && system->shortcut_enable != nullptr ? system->shortcut_enable(shortcut) : 0;
}

std::int32_t key_disable_shortcut(std::int32_t shortcut) {
    const HostSystem* system = host_api->host_system;
    return system != nullptr && system->shortcut_disable != nullptr ? system->shortcut_disable(shortcut) : 0;
}

}  // namespace qzv::input_legacy
