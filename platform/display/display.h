// The display: one window or one full-screen mode, and the picture buffer that the engine draws into.
//
//   auto display = qzv::display::open({.title = "game"}).display;
//   display->configure({.width = 640, .height = 480});
//   if (auto locked = display->lock()) draw(locked.picture());
//   display->present();
//
// The buffer is our own 32-bit XRGB memory (bits 24..31 are ignored); it keeps its pixels from one frame to the
// next and across a lost device, and is made anew, zeroed, only when the size changes. Every operation runs on the
// host's thread. A display is made by the host for the whole process; modules reach it through the host window
// table's window handle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "buffer.h"
#include "modes.h"
#include "status.h"

namespace qzv::display {

struct Settings {
    std::int32_t width = 0;  // of the buffer: the picture in a window, the whole mode in full screen
    std::int32_t height = 0;
    bool fullscreen = false;
    bool vsync = false;     // wait for the display's refresh before each present
    std::int32_t rate = 0;  // full screen only; 0 takes any rate of the mode
    friend bool operator==(const Settings&, const Settings&) = default;
};

// What happened to the window since the last look, in the order it happened.
enum class Event : std::uint8_t {
    close,         // the user asked to close the program window
    exposed,       // part of the window must be drawn again
    restored,      // the window came back from being minimised
    minimised,     // the window was minimised: presents still work but show nothing
    focus_gained,  // the keyboard now goes to the program window
    focus_lost,    // the keyboard now goes elsewhere
};

// What the writer of a lock does to its area: leaves alone what it does not write, so that the pixels there stay as
// they were, or writes every pixel of it, so that the display need not keep what the area held.
enum class Contents : std::uint8_t { keep, overwrite };

// The operations that a test can make fail (see MemoryDisplay::fail).
enum class Operation : std::uint8_t { configure, set_vsync, fill, lock, present, recover };

class Display;

// A locked buffer: the picture is writable until this object goes away. Only one lock at a time; the display
// does not present while it is locked.
class Locked {
public:
    Locked(Locked&& other) noexcept;
    Locked& operator=(Locked&&) = delete;
    Locked(const Locked&) = delete;
    ~Locked();

    bool ok() const { return status_.ok(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    const Picture& picture() const { return picture_; }

private:
    friend class Display;
    Locked(Display* display, Picture picture, Status status);

    Display* display_ = nullptr;  // null when nothing is locked
    Picture picture_;
    Status status_;
};

class Display {
public:
    virtual ~Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Every mode that full screen can take, at 8, 16 and 32 bits (see modes.h), with its rate.
    virtual std::vector<Mode> modes() const = 0;
    // The width and height of the machine's desktop, where the display knows them.
    virtual std::optional<std::pair<std::int32_t, std::int32_t>> desktop_size() const { return std::nullopt; }
    // The machine's window (an SDL_Window for the SDL back end), for the input devices; null where there is none.
    virtual void* native_window() const { return nullptr; }

    // Makes or remakes the window or full-screen mode and the buffer. When it fails, the settings in force stay.
    // A display that is lost takes the settings, keeps them for recover(), and says device_lost.
    virtual Status configure(const Settings& settings) = 0;
    // What configure last made; all zero before the first one.
    const Settings& settings() const { return settings_; }

    // Changes the wait for the refresh alone. A failure leaves the former wait and may leave the display lost.
    virtual Status set_vsync(bool on) = 0;

    // Sets the whole buffer to one colour.
    Status fill(std::uint32_t xrgb);

    // The whole buffer, or a part of it (an emulated mode's centred picture), for writing. Pixels outside the area
    // always stay as they were; inside it, too, unless the writer says that it overwrites them all.
    Locked lock();
    Locked lock(const Area& area, Contents contents = Contents::keep);

    // Shows the buffer. Lost: nothing is shown and device_lost comes back until recover() succeeds.
    virtual Status present() = 0;

    virtual bool minimised() const = 0;
    virtual bool lost() const = 0;
    // Tries to get a lost display back: device_lost while it is still gone, ok once it works again (the engine
    // should then draw its whole picture once more), another failure when remaking it failed.
    virtual Status recover() = 0;

    // Gives up the display's own GL context, so that a module can make one of its own current on the host's
    // thread, which the machine lets hold one at a time: from then on every present goes through the machine's
    // window surface. It lasts for the display's life. A display without a window holds none, and says ok.
    virtual Status release_gl() { return {}; }

    // The program window.
    virtual void show(bool shown) = 0;
    // Puts the window's top-left corner at (x, y) on the desktop (negative where the window is larger than the
    // desktop). In full screen the mode places the window, and this does nothing.
    virtual void move_window(std::int32_t x, std::int32_t y) = 0;
    virtual void refresh() = 0;  // shows the last presented picture again
    // Tells the user something and waits for them where there is a screen; always written on stderr too.
    virtual void message_box(std::string_view text, std::string_view caption) = 0;
    // The next window event, or nothing when none is waiting. Called once a frame by the host.
    virtual std::optional<Event> next_event() = 0;

protected:
    Display() = default;

    // Called before fill and lock do their work: a refusal there is given back unchanged.
    virtual Status check(Operation) { return {}; }
    // Called once fill or lock has passed its checks, before the buffer is written or handed out for writing: a fill
    // overwrites the whole buffer.
    virtual void before_write(const Area&, Contents) {}
    // A configure runs in two steps, so that a failure on the way leaves everything as it was: first the new
    // buffer (none when the size stays; refused while locked), then, once the machine has agreed, the commit.
    Status next_buffer(const Settings& settings, std::int32_t pad_pixels, std::int32_t row_alignment,
                       std::optional<Buffer>& fresh) const;
    void commit(const Settings& settings, std::optional<Buffer>& fresh);
    bool is_locked() const { return locked_; }

    Buffer buffer_;

private:
    friend class Locked;
    Settings settings_;
    bool locked_ = false;
};

enum class Backend : std::uint8_t {
    automatic,  // the machine's display when there is one, else memory
    memory,
    sdl,
};

struct OpenOptions {
    Backend backend = Backend::automatic;
    std::string title = "QZV";
};

struct Opened {
    std::unique_ptr<Display> display;  // null only when an explicitly asked back end cannot open
    Status status;
};

Opened open(const OpenOptions& options);

}  // namespace qzv::display
