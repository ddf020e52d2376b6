/*
 * Shows the buffer in an SDL window: present uploads it to a streaming texture, and draw copies
 * that texture to the window through the renderer. configure tries the steps that can fail before
 * it commits, so the old buffer and texture stay in use until the end. A renderer reset found by
 * next_event sets lost_, which stops present and refresh until recover has built the renderer and
 * texture again. open must succeed before the other methods are used, since they take the window
 * for granted.
 */
#include "sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace qzv::display {
namespace {

// Rows start on a cache line.
constexpr std::int32_t row_alignment = 64;
constexpr std::int32_t first_width = 320;
constexpr std::int32_t first_height = 200;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

Status machine_says(Failure failure) { return {failure, SDL_GetError()}; }

// Keeps the video system up for as long as one display uses it.
struct VideoSystem {
    // SDL counts the starts of a subsystem, so each success needs one quit; this flag keeps the
    // destructor from giving back a start that failed. Copies are barred because they would quit
    // twice.
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    VideoSystem() = default;
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
    ~VideoSystem() {
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::vector<Mode> machine_modes() {
    std::vector<Mode> modes;
    // A failure gives a negative count, so the loop does not run and the list stays empty;
    // configure then refuses every full-screen mode.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        const Mode mode{m.w, m.h, 32, m.refresh_rate};
        // One entry a size and rate, whatever pixel formats the machine offers for it.
        if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
    }
    return modes;
}

class SdlDisplay final : public Display {
public:
    explicit SdlDisplay(std::unique_ptr<VideoSystem> video) : video_(std::move(video)) {}

    // The window stays hidden until show, and its first size lasts until configure places it. No
    // texture is made yet, so present refuses until then.
    Status open(const std::string& title) {
        window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first_width,
                                       first_height, SDL_WINDOW_HIDDEN));
        if (window_ == nullptr) return machine_says(Failure::unavailable);
        modes_ = at_every_depth(machine_modes());
        return make_renderer(false);
    }

    std::vector<Mode> modes() const override { return modes_; }

    void* native_window() const override { return window_.get(); }
    std::optional<std::pair<std::int32_t, std::int32_t>> desktop_size() const override {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return std::nullopt;
        return std::make_pair(desktop.w, desktop.h);
    }

    Status configure(const Settings& settings) override {
        if (settings.fullscreen && !holds_size(modes_, settings.width, settings.height, settings.rate)) {
            return {Failure::unsupported_mode, "no such full-screen mode"};
        }
        std::optional<Buffer> fresh;
        // The pitch is rounded up to 64 bytes: a width of 330 needs 1320 bytes and gets 1344,
        // while 320 needs 1280 and stays there.
        if (Status s = next_buffer(settings, 0, row_alignment, fresh); !s) return s;
        TexturePtr texture;
        // A change of vsync or full screen alone keeps the buffer and its texture. A missing
        // texture is made even when the size stays, for instance after remake_renderer got its
        // renderer but not its texture.
        if (fresh || texture_ == nullptr) {
            texture = make_texture(settings.width, settings.height);
            if (texture == nullptr) return machine_says(Failure::out_of_memory);
        }
        // The former values are needed again if placing the window fails, after the new vsync has
        // already been applied.
        const Settings before = this->settings();
        if (settings.vsync != before.vsync && SDL_RenderSetVSync(renderer_.get(), settings.vsync ? 1 : 0) != 0) {
            return machine_says(Failure::unavailable);
        }
        if (Status s = place_window(settings); !s) {
            // Back to what was in force, as far as the machine lets us.
            SDL_RenderSetVSync(renderer_.get(), before.vsync ? 1 : 0);
            // Before the first configure the width is 0 and there is no earlier placement to go
            // back to. The result is ignored, so the caller sees the first failure.
            if (before.width > 0) place_window(before);
            return s;
        }
        if (texture != nullptr) texture_ = std::move(texture);
        commit(settings, fresh);
        // The texture may be new and hold no picture, so refresh must wait for the next present.
        shows_picture_ = false;
        return {};
    }

    Status set_vsync(bool on) override {
        if (renderer_ == nullptr) return {Failure::device_lost, "no renderer"};
        if (SDL_RenderSetVSync(renderer_.get(), on ? 1 : 0) != 0) return machine_says(Failure::unavailable);
        Settings s = settings();
        s.vsync = on;
        std::optional<Buffer> same;
        commit(s, same);
        return {};
    }

    Status present() override {
        if (is_locked()) return {Failure::invalid_call, "present while the buffer is locked"};
        if (lost_) return {Failure::device_lost, "the renderer was reset"};
        const Picture p = buffer_.picture();
        if (p.pixels == nullptr || texture_ == nullptr) return {Failure::invalid_call, "present before configure"};
        if (SDL_UpdateTexture(texture_.get(), nullptr, p.pixels, p.pitch) != 0) {
            return machine_says(Failure::unavailable);
        }
        // Set once the upload is done and before drawing, so refresh can try the same picture
        // again if draw fails.
        shows_picture_ = true;
        return draw();
    }

    bool minimised() const override { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0; }
    bool lost() const override { return lost_; }

    Status recover() override {
        if (!lost_) return {};
        // The remake can fail part way, so lost_ is cleared only on success and the next call
        // starts over.
        if (Status s = remake_renderer(); !s) return s;
        lost_ = false;
        return {};
    }

    Status release_gl() override {
        if (software_) return {};
        // Set before the remake and kept if it fails, so a later recover also makes a software
        // renderer.
        software_ = true;
        // The window surface is the machine's own picture, not one drawn through a renderer of SDL's with GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Status s = remake_renderer();
        if (!s) lost_ = true;  // until recover() makes it
        return s;
    }

    void show(bool shown) override { shown ? SDL_ShowWindow(window_.get()) : SDL_HideWindow(window_.get()); }

    void move_window(std::int32_t x, std::int32_t y) override {
        if (!settings().fullscreen) SDL_SetWindowPosition(window_.get(), x, y);
    }

    void refresh() override {
        // Draws from the texture, not from buffer_, so a half-written picture in the buffer does
        // not reach the window.
        if (shows_picture_ && !lost_) draw();
    }

    void message_box(std::string_view text, std::string_view caption) override {
        const std::string t(text);
        const std::string c(caption);
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), window_.get());
    }

    std::optional<Event> next_event() override {
        // Events are pumped once for each run of calls that ends in nothing. Pumping on every call
        // could keep feeding a caller that loops until the queue is empty.
        if (!pumped_) {
            SDL_PumpEvents();
            pumped_ = true;
        }
        SDL_Event e{};
        // Only window and render events are taken: keyboard, mouse and joystick events stay queued for input.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) == 1 ||
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) == 1) {
            if (e.type == SDL_QUIT) return Event::close;
            // A reset is not handed to the caller as an event; it shows up as device_lost from the
            // next present.
            if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                lost_ = true;
                continue;
            }
            if (e.type != SDL_WINDOWEVENT) continue;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Event::close;
                case SDL_WINDOWEVENT_EXPOSED:
                    return Event::exposed;
                case SDL_WINDOWEVENT_RESTORED:
                    return Event::restored;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return Event::minimised;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Event::focus_gained;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return Event::focus_lost;
                default:
                    break;
            }
        }
        pumped_ = false;
        return std::nullopt;
    }

private:
    Status make_renderer(bool vsync) {
        const Uint32 flags = (software_ ? SDL_RENDERER_SOFTWARE : 0) | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // SDL allows a window one renderer, and the new one is created before reset drops the old,
        // so renderer_ must be empty on entry.
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
        if (renderer_ == nullptr) return machine_says(Failure::unavailable);
        return {};
    }

    // The renderer and its texture made anew, the old ones gone first (and their GL context with them).
    Status remake_renderer() {
        // Destroying a renderer frees its textures too, so the texture has to go first or its
        // deleter would get a dead pointer.
        texture_.reset();
        renderer_.reset();
        if (Status s = make_renderer(settings().vsync); !s) return s;
        if (buffer_.width() > 0) {
            texture_ = make_texture(buffer_.width(), buffer_.height());
            if (texture_ == nullptr) return machine_says(Failure::out_of_memory);
        }
        shows_picture_ = false;
        return {};
    }

    TexturePtr make_texture(std::int32_t width, std::int32_t height) {
        // XRGB8888: the fourth byte is ignored, as it is in our buffer.
        return TexturePtr(
            SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
    }

    Status place_window(const Settings& settings) {
        SDL_Window* w = window_.get();
        if (!settings.fullscreen) {
            const bool was_fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
            if (SDL_SetWindowFullscreen(w, 0) != 0) return machine_says(Failure::unavailable);
            SDL_SetWindowSize(w, settings.width, settings.height);
            // Full screen put the window at the display's corner, so it is centred on the way
            // back; a window that was not full screen keeps its place.
            if (was_fullscreen) SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            return {};
        }
        // A format or rate of 0 leaves that choice to SDL. configure has already found the size in
        // the mode list, which comes from the same display 0.
        const SDL_DisplayMode wanted{0, settings.width, settings.height, settings.rate, nullptr};
        SDL_DisplayMode mode{};
        SDL_Rect screen{};
        if (SDL_GetClosestDisplayMode(0, &wanted, &mode) == nullptr) return machine_says(Failure::unsupported_mode);
        if (SDL_GetDisplayBounds(0, &screen) != 0) return machine_says(Failure::unavailable);
        // Size and place the window as the mode first: without a window manager that is all full screen means.
        SDL_SetWindowSize(w, mode.w, mode.h);
        SDL_SetWindowPosition(w, screen.x, screen.y);
        if (SDL_SetWindowDisplayMode(w, &mode) != 0 || SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0) {
            return machine_says(Failure::unavailable);
        }
        return {};
    }

    Status draw() {
        // The null rectangles stretch the whole texture over the whole window. SDL_RenderPresent
        // returns nothing, so failures can only be seen in the two calls before it.
        if (SDL_RenderClear(renderer_.get()) != 0 ||
            SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0) {
            return machine_says(Failure::unavailable);
        }
        SDL_RenderPresent(renderer_.get());
        return {};
    }

    std::unique_ptr<VideoSystem> video_;  // first in, last out: the video system outlives what it made
    WindowPtr window_;
    RendererPtr renderer_;
    // Members die in reverse order: texture, renderer, window, then the video system, so each goes
    // before what it was made from.
    TexturePtr texture_;
    std::vector<Mode> modes_;
    bool lost_ = false;
    bool software_ = false;  // the renderer draws into the window surface, with no GL context
    bool pumped_ = false;
    bool shows_picture_ = false;  // the texture holds a presented picture that refresh can show again
};

}  // namespace

Opened open_sdl(const std::string& title) {
    auto video = std::make_unique<VideoSystem>();
    if (!video->up) return {nullptr, machine_says(Failure::unavailable)};
    // SDL falls back to drivers that draw nowhere; without a screen the memory display is the one to take.
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string driver = name != nullptr ? name : "";
    if (driver == "offscreen" || driver == "dummy") return {nullptr, {Failure::unavailable, "no display to open"}};
    // The display owns the video system from here, so a failed open destroys the window and shuts
    // video down as the display goes out of scope.
    auto display = std::make_unique<SdlDisplay>(std::move(video));
    if (Status s = display->open(title); !s) return {nullptr, std::move(s)};
    return {std::move(display), {}};
}

}  // namespace qzv::display
