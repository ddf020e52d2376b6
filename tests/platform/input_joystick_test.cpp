// SDL's virtual joysticks read through the SDL input devices: counts, names, axes with a range, buttons and hats.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>

#include "platform/input/input.h"

namespace qzv::input {
namespace {

// Drives a virtual SDL joystick from one side and reads it back through the input devices from the
// other. The fixture attaches the joystick and keeps its own handle, `stick_`, for setting raw
// values; `devices_` is opened after that and finds the same joystick as number 0. A test must
// acquire number 0 before readings come through, and a failed read leaves the state at rest. The
// joystick has to be the sole one on the machine, since the tests expect a count of 1.
class VirtualJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 12, 2);
        ASSERT_GE(index, 0) << SDL_GetError();
        device_index_ = index;
        stick_ = SDL_JoystickOpen(index);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
        devices_ = open({.backend = Backend::sdl});
    }
    // Undone in the reverse order of the set-up: the devices, the handle, the joystick, then the
    // subsystem. The guards cover a set-up that stopped halfway.
    void TearDown() override {
        devices_.reset();
        if (stick_ != nullptr) SDL_JoystickClose(stick_);
        if (device_index_ >= 0) SDL_JoystickDetachVirtual(device_index_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Number 0 must be acquired first; otherwise the expectation fails and a state at rest is
    // returned.
    JoystickState read() {
        JoystickState s;
        EXPECT_TRUE(devices_->joysticks().read(0, s));
        return s;
    }

    int device_index_ = -1;
    SDL_Joystick* stick_ = nullptr;
    std::unique_ptr<InputDevices> devices_;
};

TEST_F(VirtualJoystick, CountsAndNames) {
    Joysticks& j = devices_->joysticks();
    ASSERT_EQ(j.count(), 1);
    const auto info = j.info(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, SDL_JoystickName(stick_));
    EXPECT_FALSE(info->name.empty());
    EXPECT_EQ(info->axes, 6);
    EXPECT_EQ(info->buttons, 12);
    EXPECT_EQ(info->hats, 2);
    EXPECT_EQ(info->axis_present, (std::array<bool, 6>{true, true, true, true, true, true}));
    EXPECT_EQ(j.info(1), std::nullopt);
    EXPECT_EQ(j.info(-1), std::nullopt);
}

TEST_F(VirtualJoystick, AxesButtonsAndHatsReadBackThroughTheRange) {
    Joysticks& j = devices_->joysticks();
    JoystickState s;
    EXPECT_FALSE(j.read(0, s)) << "not taken yet";
    ASSERT_EQ(j.acquire(0), Status::ok);

    const Sint16 raw[6] = {-32768, 32767, 0, 16384, -16384, 100};
    // SDL applies virtual values at its next joystick update, which the test does not call itself,
    // so reading the device has to bring one about.
    for (int a = 0; a < 6; ++a) ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, a, raw[a]), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 0, SDL_PRESSED), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 11, SDL_PRESSED), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick_, 0, SDL_HAT_RIGHTUP), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick_, 1, SDL_HAT_CENTERED), 0);
    s = read();
    EXPECT_EQ(s.axes, (std::array<std::int32_t, 6>{-32768, 32767, 0, 16384, -16384, 100}));
    EXPECT_EQ(s.buttons[0], held);
    EXPECT_EQ(s.buttons[11], held);
    EXPECT_EQ(s.buttons[1], 0);
    // Hats read as hundredths of a degree clockwise from up, so right and up together is 4500. The
    // last two entries have no hat behind them and stay centred.
    EXPECT_EQ(s.hats, (std::array<std::uint32_t, 4>{4500, hat_centred, hat_centred, hat_centred}));

    ASSERT_EQ(j.set_range(0, -1001, 1000), Status::ok);
    s = read();
    // The values fit (raw + 32768) * (max - min) / 65535, rounded, plus min. For 16384 that is
    // 49152 * 2001 / 65535 = 1500.8, so 1501 - 1001 = 500.
    EXPECT_EQ(s.axes, (std::array<std::int32_t, 6>{-1001, 1000, 0, 500, -501, 3}));

    struct Hat {
        Uint8 sdl;
        std::uint32_t hundredths;
    };
    for (const Hat h : {Hat{SDL_HAT_UP, 0}, Hat{SDL_HAT_RIGHT, 9000}, Hat{SDL_HAT_RIGHTDOWN, 13500},
                        Hat{SDL_HAT_DOWN, 18000}, Hat{SDL_HAT_LEFTDOWN, 22500}, Hat{SDL_HAT_LEFT, 27000},
                        Hat{SDL_HAT_LEFTUP, 31500}, Hat{SDL_HAT_CENTERED, hat_centred}}) {
        ASSERT_EQ(SDL_JoystickSetVirtualHat(stick_, 0, h.sdl), 0);
        EXPECT_EQ(read().hats[0], h.hundredths) << int{h.sdl};
    }

    ASSERT_EQ(j.release(0), Status::ok);
    EXPECT_FALSE(j.read(0, s));
    // `s` still held the scaled axes from the last assignment, so this shows that the failed read
    // cleared it.
    EXPECT_EQ(s, JoystickState{});
}

TEST_F(VirtualJoystick, AnUnpluggedJoystickReadsAtRest) {
    ASSERT_EQ(devices_->joysticks().acquire(0), Status::ok);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, 0, 20000), 0);
    EXPECT_NE(read().axes[0], 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_index_), 0);
    // Keeps `TearDown` from detaching the same joystick a second time.
    device_index_ = -1;
    JoystickState s;
    EXPECT_FALSE(devices_->joysticks().read(0, s));
    EXPECT_EQ(s, JoystickState{});
    EXPECT_EQ(devices_->joysticks().count(), 1) << "the number stays taken";
}

}  // namespace
}  // namespace qzv::input
