/*
 * Holds the rules that the back ends share for writing the buffer and replacing it. A fill or lock
 * asks the back end's check first, then tests its own conditions, then calls before_write, and
 * only then are pixels written or handed out. One flag, set by a lock and cleared when its Locked
 * object dies, makes a second lock, a fill or a new configure fail in between.
 */
#include "display.h"

#include <utility>

namespace qzv::display {

Locked::Locked(Display* display, Picture picture, Status status)
    : display_(display), picture_(picture), status_(std::move(status)) {}

// The source gives up its display pointer, so one destructor clears the flag, not two; the
// moved-from object would otherwise end a lock still in use.
Locked::Locked(Locked&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)), picture_(other.picture_), status_(std::move(other.status_)) {}

Locked::~Locked() {
    if (display_ != nullptr) display_->locked_ = false;
}

Status Display::fill(std::uint32_t xrgb) {
    if (Status s = check(Operation::fill); !s) return s;
    if (locked_) return {Failure::invalid_call, "fill while the buffer is locked"};
    if (buffer_.picture().pixels == nullptr) return {Failure::invalid_call, "fill before configure"};
    before_write({0, 0, buffer_.width(), buffer_.height()}, Contents::overwrite);
    buffer_.fill(xrgb);
    return {};
}

Locked Display::lock() { return lock({0, 0, buffer_.width(), buffer_.height()}); }

Locked Display::lock(const Area& area, Contents contents) {
    // A refused lock carries a null display, so its destructor leaves the flag of a lock in force
    // alone.
    if (Status s = check(Operation::lock); !s) return {nullptr, {}, std::move(s)};
    if (locked_) return {nullptr, {}, {Failure::invalid_call, "the buffer is locked already"}};
    Picture picture;
    if (Status s = buffer_.view(area, picture); !s) return {nullptr, {}, std::move(s)};
    // The view taken above already points into buffer_, so an override may change pixels here but
    // must not swap or resize the buffer.
    before_write(area, contents);
    locked_ = true;
    return {this, picture, {}};
}

Status Display::next_buffer(const Settings& settings, std::int32_t pad_pixels, std::int32_t row_alignment,
                            std::optional<Buffer>& fresh) const {
    fresh.reset();
    if (locked_) return {Failure::invalid_call, "configure while the buffer is locked"};
    if (settings.width == buffer_.width() && settings.height == buffer_.height()) return {};
    fresh.emplace();
    Status s = fresh->resize(settings.width, settings.height, pad_pixels, row_alignment);
    if (!s) fresh.reset();
    return s;
}

void Display::commit(const Settings& settings, std::optional<Buffer>& fresh) {
    settings_ = settings;
    if (fresh) buffer_ = std::move(*fresh);
    fresh.reset();
}

}  // namespace qzv::display
