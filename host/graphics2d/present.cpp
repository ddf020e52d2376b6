/*
 * Carries the GL screen to the host's window through ordinary memory: the pixels are read back
 * into a buffer, copied into the display's locked picture and then presented. Each function first
 * asks window() for a display with a native window and does nothing without one, so a host with no
 * window still runs.
 */
#include "present.h"

#include <cstring>
#include <vector>

#include "common/script/script_types.h"
#include "graphics.h"
#include "platform/display/display.h"
#include "qzv/host_system.h"

namespace qzv::gl_host {
namespace {

// The host's display when it shows a window on the machine's display, else null.
display::Display* window() {
    // Each link is tested before the next is followed, since the host system, its window table and
    // the function in it can each be absent.
    const HostSystem* system = host_api->host_system;
    if (system == nullptr || system->window == nullptr || system->window->window_handle == nullptr) return nullptr;
    auto* d = static_cast<display::Display*>(system->window->window_handle());
    return d != nullptr && d->native_window() != nullptr ? d : nullptr;
}

}  // namespace

bool window_release_gl(std::string& failure) {
    display::Display* d = window();
    // With no window there is no context to give up, which counts as success and leaves `failure`
    // as it was.
    if (d == nullptr) return true;
    const display::Status s = d->release_gl();
    failure = s.detail;
    return s.ok();
}

void window_configure(std::int32_t width, std::int32_t height) {
    display::Display* d = window();
    if (d == nullptr) return;
    d->configure({.width = width, .height = height});
    // Centred on the desktop, where a mode set puts the legacy engine's window too.
    const HostSystem& system = *host_api->host_system;
    // A 320 by 200 window on a 1920 by 1080 desktop goes to 800, 440.
    d->move_window((system.desktop_width - width) / 2, (system.desktop_height - height) / 2);
    d->show(true);
}

void window_present() {
    display::Display* d = window();
    State* s = state();
    const GlBitmap* screen = services().screen;
    if (d == nullptr || s == nullptr || screen == nullptr) return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(screen->width) *
                                      static_cast<std::size_t>(screen->height));
    // Read before the lock is taken, so a failed read leaves the window's picture untouched.
    if (!pixels_read(*s, *screen, 0, 0, screen->width, screen->height, pixels)) return;
    {
        display::Locked locked = d->lock();
        if (!locked) return;
        const display::Picture& p = locked.picture();
        // The window's picture and the screen can differ in size, so only the part they share is
        // copied.
        const std::int32_t w = std::min(p.width, screen->width), h = std::min(p.height, screen->height);
        for (std::int32_t y = 0; y < h; ++y) {
            // The buffer's rows are packed at the screen's width, while the picture gives the
            // place of its own rows; hence one copy for each row.
            std::memcpy(p.row(y), pixels.data() + static_cast<std::size_t>(y) * screen->width,
                        static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        }
    }
    d->present();
}

}  // namespace qzv::gl_host
