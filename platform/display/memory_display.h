// A display without a screen: a fixed mode list, the last presented picture kept for reading, a pitch wider than
// a row, and failures and a lost device when a test asks for them. The host takes it when the machine has no
// display; tests take it by name.
//
// A present shows the buffer by trading it for a second one of the same size, so that nothing is copied while a
// frame is shown. The buffer handed out next then holds an older picture: the first lock after a present copies
// the shown one back into it, unless the writer overwrites the whole buffer. The packed copy that last_presented
// gives is made when it is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display.h"

namespace qzv::display {

struct MemoryOptions {
    // The machine's modes, 32 bits deep; modes() lists each at every depth.
    std::vector<Mode> machine_modes = {
        {320, 200, 32, 70}, {320, 240, 32, 60},  {640, 400, 32, 70},  {640, 480, 32, 60},   {640, 480, 32, 75},
        {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}, {1280, 1024, 32, 60}, {1920, 1080, 32, 60}};
    std::int32_t pad_pixels = 8;  // unused pixels at the end of each row
};

// A copy of a presented picture, rows packed.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

class MemoryDisplay final : public Display {
public:
    explicit MemoryDisplay(MemoryOptions options = {});

    std::vector<Mode> modes() const override;
    Status configure(const Settings& settings) override;
    Status set_vsync(bool on) override;
    Status present() override;
    bool minimised() const override { return minimised_; }
    bool lost() const override { return lost_; }
    Status recover() override;
    void show(bool shown) override { shown_ = shown; }
    void move_window(std::int32_t x, std::int32_t y) override {
        if (!settings().fullscreen) window_position_ = {x, y};
    }
    void refresh() override { ++refreshes_; }
    void message_box(std::string_view text, std::string_view caption) override;
    std::optional<Event> next_event() override;

    // The next `times` calls of `operation` fail with `failure` and change nothing; device_lost also loses the
    // display, as a real one would.
    void fail(Operation operation, Failure failure, std::int32_t times = 1);
    // Loses the display now. recover() then says it is still lost `still_lost` times before it works again.
    void lose_device(std::int32_t still_lost = 0);
    // Minimises or restores the window, with the event that a real window would send.
    void set_minimised(bool minimised);
    void push_event(Event event) { events_.push_back(event); }

    // What the last present showed; empty before the first.
    const Image& last_presented() const;
    std::int32_t presented() const { return presented_; }
    // How often an operation was asked for, whatever came of it.
    std::int32_t calls(Operation operation) const { return calls_[index(operation)]; }
    std::int32_t refreshes() const { return refreshes_; }
    bool shown() const { return shown_; }
    // Where the window was last put; nothing before the first move.
    const std::optional<std::pair<std::int32_t, std::int32_t>>& window_position() const { return window_position_; }

protected:
    Status check(Operation operation) override;
    void before_write(const Area& area, Contents contents) override;

private:
    struct Injected {
        Failure failure = Failure::none;
        std::int32_t times = 0;
    };
    static std::size_t index(Operation operation) { return static_cast<std::size_t>(operation); }
    Status injected(Operation operation);

    MemoryOptions options_;
    std::vector<Mode> modes_;
    std::array<Injected, 6> injected_{};
    std::array<std::int32_t, 6> calls_{};
    std::deque<Event> events_;
    Buffer on_show_;              // what the last present showed, once a present has traded it for the buffer
    bool buffer_behind_ = false;  // the buffer holds an older picture than on_show_ and takes it before a write
    mutable Image last_;          // on_show_ packed, made on demand
    mutable bool last_made_ = true;
    std::int32_t presented_ = 0;
    std::int32_t refreshes_ = 0;
    std::int32_t still_lost_ = 0;
    bool lost_ = false;
    bool minimised_ = false;
    bool shown_ = false;
    std::optional<std::pair<std::int32_t, std::int32_t>> window_position_;
};

}  // namespace qzv::display
