// The input module over the machine's input devices, with one of SDL's virtual joysticks attached before the
// host starts: what the game program reads of it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <memory>

#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

// Holds the joystick from both sides: the tests set its state through SDL's handle and read it
// back through the host's script functions.
class SdlJoystickModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Six axes, twelve buttons and two hats; the button and hat counts are read back by the
        // test. A negative result means that the device was not attached.
        device_index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 12, 2);
        ASSERT_GE(device_index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(device_index_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
        host::Options options = test_options();
        options.input = input::Backend::sdl;
        host_ = std::make_unique<host::Host>(options);
        host_->load("QZV_mod_inputlgy");
        host_->start();
    }
    // GoogleTest calls this even after a fatal failure in SetUp, hence the checks on the handle
    // and the index. The host goes first, while the device it reads still exists.
    void TearDown() override {
        host_.reset();
        if (stick_ != nullptr) SDL_JoystickClose(stick_);
        if (device_index_ >= 0) SDL_JoystickDetachVirtual(device_index_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    int device_index_ = -1;
    SDL_Joystick* stick_ = nullptr;
    std::unique_ptr<host::Host> host_;
};

TEST_F(SdlJoystickModule, ReadsTheVirtualJoystick) {
    host::Host& h = *host_;
    // The calls below address joystick 0, so exactly one device must be present for that to be the
    // virtual one.
    ASSERT_EQ(h.call("inputlib_get_joysconnected"), 1);
    EXPECT_EQ(h.call<std::string>("joy_get_name", 0), SDL_JoystickName(stick_));
    EXPECT_EQ(h.call("joy_get_numbuttons", 0), 12);
    EXPECT_EQ(h.call("joy_get_numhats", 0), 2);

    // No frame runs between these settings and the reads below, so the functions have to fetch the
    // present state themselves.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, 0, -32768), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick_, 1, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick_, 11, SDL_PRESSED), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualHat(stick_, 0, SDL_HAT_RIGHTUP), 0);
    EXPECT_EQ(h.call("joy_get_position", 0, 0), -32768);
    EXPECT_EQ(h.call("joy_get_position", 0, 1), 32767);
    EXPECT_EQ(h.call("joy_get_button", 0, 11), 1);
    EXPECT_EQ(h.call("joy_get_button", 0, 10), 0);
    // SDL's right-up is the up bit 1 together with the right bit 2, so the hat reads 3.
    EXPECT_EQ(h.call("joy_get_hat", 0, 0), 3);
    EXPECT_EQ(h.call("joy_get_hat", 0, 1), 0);

    // With the filter at 100 and a frame run, the same axis positions that read -32768 and 32767
    // above read -101 and 100 below.
    h.global<std::int32_t>("joy_filter") = 100;
    h.frame();
    // The 36 ints are four directions and then 32 buttons. SDL's button 11 counts from 0, so it
    // lies at 4 + 11 = 15, the field of button12.
    const auto& joy = h.global<std::array<std::int32_t, 36>>("joy");
    EXPECT_EQ(joy[0], 1);  // left
    EXPECT_EQ(joy[3], 1);  // down
    EXPECT_EQ(joy[1] + joy[2], 0);
    EXPECT_EQ(joy[4 + 11], 1);  // button12
    EXPECT_EQ(h.call("joy_get_position", 0, 0), -101);
    EXPECT_EQ(h.call("joy_get_position", 0, 1), 100);
}

}  // namespace
}  // namespace qzv::test
