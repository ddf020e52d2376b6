/*
 * Plays a display in memory, with two buffers that change places. present trades buffer_ for
 * on_show_ and marks buffer_ as behind; before_write, run by fill and lock, brings it up to date
 * and clears the mark, which also tells the next present that there is something new to show.
 * Calls are counted and injected failures applied ahead of an operation's own checks, except in
 * recover, which counts first but injects last.
 */
#include "memory_display.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qzv::display {

MemoryDisplay::MemoryDisplay(MemoryOptions options)
    : options_(std::move(options)), modes_(at_every_depth(options_.machine_modes)) {}

std::vector<Mode> MemoryDisplay::modes() const { return modes_; }

Status MemoryDisplay::check(Operation operation) {
    ++calls_[index(operation)];
    return injected(operation);
}

// Uses up one pending failure per call. A device_lost goes through lose_device with its default of
// 0, so it also clears a still_lost_ count left from before.
Status MemoryDisplay::injected(Operation operation) {
    Injected& i = injected_[index(operation)];
    if (i.times == 0) return {};
    --i.times;
    if (i.failure == Failure::device_lost) lose_device();
    return {i.failure, "failure asked for by the test"};
}

Status MemoryDisplay::configure(const Settings& settings) {
    if (Status s = check(Operation::configure); !s) return s;
    if (settings.fullscreen && !holds_size(modes_, settings.width, settings.height, settings.rate)) {
        return {Failure::unsupported_mode, "no such full-screen mode"};
    }
    std::optional<Buffer> fresh;
    if (Status s = next_buffer(settings, options_.pad_pixels, 4, fresh); !s) return s;
    if (fresh) buffer_behind_ = false;  // a new size starts from a new zeroed buffer
    commit(settings, fresh);
    // The settings and buffer are committed before this failure is reported, so after recover()
    // the display already has the new size.
    if (lost_) return {Failure::device_lost, "configured while lost"};
    return {};
}

Status MemoryDisplay::set_vsync(bool on) {
    if (Status s = check(Operation::set_vsync); !s) return s;
    Settings s = settings();
    s.vsync = on;
    std::optional<Buffer> same;
    commit(s, same);
    return {};
}

Status MemoryDisplay::present() {
    if (Status s = check(Operation::present); !s) return s;
    if (is_locked()) return {Failure::invalid_call, "present while the buffer is locked"};
    if (lost_) return {Failure::device_lost, "the display is lost"};
    if (buffer_.picture().pixels == nullptr) return {Failure::invalid_call, "present before configure"};
    // Nothing written since the last present: what it showed is shown again.
    if (!buffer_behind_) {
        // on_show_ is brought to the buffer's size before the swap, so a failed resize leaves both
        // buffers as they were. This happens on the first present and after a change of size.
        if (on_show_.width() != buffer_.width() || on_show_.height() != buffer_.height()) {
            if (Status s = on_show_.resize(buffer_.width(), buffer_.height(), options_.pad_pixels, 4); !s) return s;
        }
        std::swap(on_show_, buffer_);
        buffer_behind_ = true;
        last_made_ = false;
    }
    ++presented_;
    return {};
}

void MemoryDisplay::before_write(const Area& area, Contents contents) {
    if (!buffer_behind_) return;
    const bool whole = area.x == 0 && area.y == 0 && area.width == buffer_.width() && area.height == buffer_.height();
    // An overwrite of part of the buffer still needs the copy, as the pixels outside the area are
    // stale: with a 640x480 buffer, an area of 640x400 at 0, 0 leaves 80 old rows.
    if (contents == Contents::keep || !whole) {
        const Picture from = on_show_.picture();
        const Picture to = buffer_.picture();
        for (std::int32_t y = 0; y < to.height; ++y) std::copy_n(from.row(y), to.width, to.row(y));
    }
    buffer_behind_ = false;
}

const Image& MemoryDisplay::last_presented() const {
    if (last_made_) return last_;
    const Picture p = on_show_.picture();
    last_.width = p.width;
    last_.height = p.height;
    last_.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (std::int32_t y = 0; y < p.height; ++y) {
        std::copy_n(p.row(y), p.width, last_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width);
    }
    last_made_ = true;
    return last_;
}

Status MemoryDisplay::recover() {
    ++calls_[index(Operation::recover)];
    if (!lost_) return {};
    if (still_lost_ > 0) {
        --still_lost_;
        return {Failure::device_lost, "the display is still lost"};
    }
    // With still_lost_ at 2, two calls fail above and the third gets here. injected is called
    // directly because check would count the call twice.
    if (Status s = injected(Operation::recover); !s) return s;
    lost_ = false;
    return {};
}

void MemoryDisplay::message_box(std::string_view text, std::string_view caption) {
    const std::string message = std::string(caption) + ": " + std::string(text);
    std::fprintf(stderr, "%s\n", message.c_str());
}

std::optional<Event> MemoryDisplay::next_event() {
    if (events_.empty()) return std::nullopt;
    const Event e = events_.front();
    events_.pop_front();
    return e;
}

void MemoryDisplay::fail(Operation operation, Failure failure, std::int32_t times) {
    injected_[index(operation)] = {failure, std::max(times, 0)};
}

void MemoryDisplay::lose_device(std::int32_t still_lost) {
    lost_ = true;
    still_lost_ = std::max(still_lost, 0);
}

void MemoryDisplay::set_minimised(bool minimised) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    push_event(minimised ? Event::minimised : Event::restored);
}

}  // namespace qzv::display
