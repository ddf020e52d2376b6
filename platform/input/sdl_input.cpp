/*
 * Serves the keyboard, pointer and joysticks from SDL2. Input events are taken from SDL's queue
 * one at a time, translated into pending_ and handed out by take_pending, which also moves the
 * modifier state and the insert toggle on, so that modifiers() agrees with the event the caller
 * got last. Key events and whole-keyboard reads share one code table, built from key_pairs. The
 * joystick subsystem is started and stopped here, but video is not, so keyboard and pointer calls
 * check that it is up.
 */
#include "sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace qzv::input {
namespace {

// One row of the key mapping. Two scancodes may share a code, as the two for 43 do, but code 0
// must stay unused because the lookup takes it for no key.
struct KeyPair {
    SDL_Scancode scancode;
    std::uint8_t code;
};

// The keys of a PC keyboard by their set-1 codes; extended keys have 128 added.
constexpr KeyPair key_pairs[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
};

// The rows turned into an array indexed by scancode at compile time, so that a lookup is a single
// index. Scancodes without a row stay 0, which means no key code.
constexpr auto key_codes = [] {
    std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
    for (const KeyPair& p : key_pairs) table[p.scancode] = p.code;
    return table;
}();

// Asked at each call instead of remembered, because nothing here controls when video starts or
// stops.
bool video_up() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// SDL gives a hat as direction bits, a diagonal being two of them together. Each eighth of a turn
// adds 4500, so right and down give 13500; the centre, and any other mix of bits, reads as
// centred.
std::uint32_t hundredths_of(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return hat_centred;
    }
}

// Decodes one code point from UTF-8 text; a broken sequence gives nothing and moves past one byte.
std::optional<std::uint32_t> next_code_point(const char*& text) {
    // Unsigned bytes, so that values from 0x80 up do not turn negative in the tests below.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned lead = p[0];
    int extra = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte tells how many bytes follow and holds the top bits. For E2 82 AC, two
        // follow and cp starts at 2; the loop makes it 0x82 and then 0x20AC.
        extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07;
    } else {
        // A continuation byte, or one from 0xF8 up, cannot start a character.
        ++text;
        return std::nullopt;
    }
    for (int i = 1; i <= extra; ++i) {
        // The closing zero fails this test as well, so a sequence cut short never reads past the
        // end of the text. Only the lead is skipped; the next byte is then tried as a lead of its
        // own.
        if ((p[i] & 0xC0) != 0x80) {
            ++text;
            return std::nullopt;
        }
        cp = cp << 6 | (p[i] & 0x3F);
    }
    // Moved before the range check, so a complete sequence that is refused below is skipped whole.
    text += 1 + extra;
    // The shortest form alone is a character, and only up to the last code point.
    constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    constexpr std::uint32_t last_code_point = 0x10FFFF;
    // The bytes C0 80, for example, decode to 0, which is below the 0x80 that a two-byte form must
    // reach, and give nothing.
    if (cp < smallest[extra] || cp > last_code_point) return std::nullopt;
    return cp;
}

// One joystick slot. The handle is null when the device could not be opened; acquired and the
// range are kept here alone and take effect in read.
struct Stick {
    SDL_Joystick* handle = nullptr;
    JoystickInfo info;
    bool acquired = false;
    std::int32_t min = default_axis_min;
    std::int32_t max = default_axis_max;
};

// The three parts are private bases, so callers reach them only through keyboard(), pointer() and
// joysticks(). The window is borrowed: it is never destroyed here.
class SdlInput final : public InputDevices, Keyboard, Pointer, Joysticks {
public:
    explicit SdlInput(SDL_Window* window) : window_(window) {
        // A click that brings the window the focus is a click: the program sees it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Remembered so that the destructor gives back only what was started. Without joysticks
        // the keyboard and pointer still work, and count() is 0.
        joysticks_up_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (!joysticks_up_) return;
        // SDL answers a negative number on failure, and the loop then does not run.
        const int attached = std::min(SDL_NumJoysticks(), max_joysticks);
        for (int i = 0; i < attached; ++i) {
            Stick s;
            s.handle = SDL_JoystickOpen(i);
            if (s.handle != nullptr) {
                const char* name = SDL_JoystickName(s.handle);
                s.info.name = name != nullptr ? name : "";
                s.info.model = s.info.name;
                // The SDL counts are negative on failure; holding them at 0 keeps the loops in
                // read from running.
                s.info.axes = std::max(SDL_JoystickNumAxes(s.handle), 0);
                s.info.buttons = std::max(SDL_JoystickNumButtons(s.handle), 0);
                s.info.hats = std::max(SDL_JoystickNumHats(s.handle), 0);
                s.info.force_feedback = SDL_JoystickHasRumble(s.handle) == SDL_TRUE;
                // Axes count in SDL's order: a device with four has the first four marked present.
                for (int a = 0; a < joystick_axes; ++a) s.info.axis_present[a] = a < s.info.axes;
            }
            // A joystick that failed to open still takes a slot, so the numbers keep matching
            // SDL's order. The vector does not change after the constructor, which keeps the
            // pointers from stick() good.
            sticks_.push_back(std::move(s));
        }
    }
    ~SdlInput() override {
        // The handles must be closed while the subsystem is still up.
        for (Stick& s : sticks_) {
            if (s.handle != nullptr) SDL_JoystickClose(s.handle);
        }
        if (joysticks_up_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    Keyboard& keyboard() override { return *this; }
    Pointer& pointer() override { return *this; }
    Joysticks& joysticks() override { return *this; }

    std::optional<Event> next_event() override {
        // One SDL event can become several events, such as a text of many characters; the rest go
        // out before the queue is looked at again.
        if (!pending_.empty()) return take_pending();
        if (!pumped_) {
            // SDL_PeepEvents does not gather input itself. Pumping once a round, and not at every
            // call, lets a caller that loops until nothing is left come to an end while the mouse
            // keeps moving.
            SDL_PumpEvents();
            // Joystick events are not used: the joysticks are read when asked.
            SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
            pumped_ = true;
        }
        SDL_Event e{};
        // The range takes key, text and mouse events only; window and quit events stay queued for
        // the display.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_MOUSEWHEEL) == 1) {
            translate(e);
            // Some events translate to nothing, such as a key without a code, and the loop then
            // goes on to the next.
            if (!pending_.empty()) return take_pending();
        }
        // The round is over: the next call pumps again, and modifiers() goes back to the state
        // now.
        pumped_ = false;
        taken_mods_.reset();
        return std::nullopt;
    }

    // Keyboard.
    Status acquire() override {
        if (!video_up()) return Status::no_device;
        if (keyboard_taken_) return Status::unchanged;
        // Taking the keyboard is only this flag, which read checks; SDL itself is not told.
        keyboard_taken_ = true;
        return Status::ok;
    }
    Status release() override {
        if (!video_up()) return Status::no_device;
        if (!keyboard_taken_) return Status::unchanged;
        keyboard_taken_ = false;
        return Status::ok;
    }
    bool read(KeyBlock& keys) override {
        // Cleared before any return, so a failed read shows every key up.
        keys.fill(0);
        if (!keyboard_taken_ || !video_up()) return false;
        // Brings SDL's key state up to date; events gathered on the way stay queued for
        // next_event.
        SDL_PumpEvents();
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        if (state == nullptr) return false;
        // Stops at the shorter of SDL's array and the table, so neither is overrun.
        for (int sc = 0; sc < std::min<int>(count, SDL_NUM_SCANCODES); ++sc) {
            // Keys without a code are skipped, or they would mark entry 0. Only down is ever
            // written, so a code shared by two scancodes reads held while either is down.
            if (state[sc] != 0 && key_codes[sc] != 0) keys[key_codes[sc]] = held;
        }
        return true;
    }
    // As the events were taken: the state after the last key event that next_event gave, until no event is left
    // waiting; then the state now.
    Modifiers modifiers() override {
        if (!video_up()) return {};
        // Holds a value only between a key event handed out and the end of its round; otherwise
        // SDL is asked.
        const unsigned m = taken_mods_.value_or(SDL_GetModState());
        return {.left_shift = (m & KMOD_LSHIFT) != 0,
                .right_shift = (m & KMOD_RSHIFT) != 0,
                .control = (m & KMOD_CTRL) != 0,
                .alt = (m & KMOD_ALT) != 0,
                .scroll_lock = (m & KMOD_SCROLL) != 0,
                .num_lock = (m & KMOD_NUM) != 0,
                .caps_lock = (m & KMOD_CAPS) != 0,
                .insert = insert_on_};
    }
    Status keep_system_keys(bool kept) override {
        if (window_ == nullptr || !video_up()) return Status::no_device;
        // The SDL call returns nothing, so ok means that the request was made.
        SDL_SetWindowKeyboardGrab(window_, kept ? SDL_TRUE : SDL_FALSE);
        return Status::ok;
    }

    // Pointer. SDL cannot tell whether a mouse is plugged in: with a screen there is a pointer.
    bool present() override { return video_up(); }
    std::optional<Point> desktop_position() override {
        if (!video_up()) return std::nullopt;
        SDL_PumpEvents();
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return Point{x, y};
    }
    std::optional<Point> window_position() override {
        const auto p = desktop_position();
        if (!p) return std::nullopt;
        return to_window(*p);
    }
    Point to_desktop(Point window) override { return add(window, origin()); }
    // With the window's inside at (400, 200), desktop point (500, 300) becomes (100, 100).
    Point to_window(Point desktop) override { return subtract(desktop, origin()); }
    Status warp(Point desktop) override {
        if (!video_up()) return Status::no_device;
        SDL_Rect bounds{0, 0, 1, 1};
        // The clamp uses the bounds of display 0, which need not start at (0, 0). If it starts
        // there and is 1920 wide, an x of 5000 becomes 1919.
        if (SDL_GetDisplayBounds(0, &bounds) != 0) return Status::failed;
        const int x = std::clamp(desktop.x, bounds.x, bounds.x + std::max(bounds.w - 1, 0));
        const int y = std::clamp(desktop.y, bounds.y, bounds.y + std::max(bounds.h - 1, 0));
        return SDL_WarpMouseGlobal(x, y) == 0 ? Status::ok : Status::failed;
    }
    Status show_cursor(bool shown) override {
        if (!video_up()) return Status::no_device;
        // SDL_QUERY reads the state without changing it, so a call that asks for what is in force
        // already can answer unchanged.
        const int before = SDL_ShowCursor(SDL_QUERY);
        if (before < 0) return Status::failed;
        if ((before == SDL_ENABLE) == shown) return Status::unchanged;
        return SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE) < 0 ? Status::failed : Status::ok;
    }
    bool cursor_shown() override { return video_up() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

    // Joysticks.
    std::int32_t count() override { return static_cast<std::int32_t>(sticks_.size()); }
    std::optional<JoystickInfo> info(std::int32_t joystick) override {
        const Stick* s = stick(joystick);
        // A slot whose joystick did not open counts in count() but has nothing to describe.
        if (s == nullptr || s->handle == nullptr) return std::nullopt;
        return s->info;
    }
    Status set_range(std::int32_t joystick, std::int32_t min, std::int32_t max) override {
        Stick* s = stick(joystick);
        if (s == nullptr || s->handle == nullptr) return Status::no_device;
        // An empty or reversed range is refused and the old one stays. The new one needs no call
        // to SDL, as read does the scaling.
        if (min >= max) return Status::failed;
        s->min = min;
        s->max = max;
        return Status::ok;
    }
    Status acquire(std::int32_t joystick) override { return take(joystick, true); }
    Status release(std::int32_t joystick) override { return take(joystick, false); }
    bool read(std::int32_t joystick, JoystickState& state) override {
        state = {};
        Stick* s = stick(joystick);
        if (s == nullptr || s->handle == nullptr || !s->acquired) return false;
        // Refreshes the joysticks directly, so a read does not depend on next_event having been
        // called.
        SDL_JoystickUpdate();
        // An unplugged joystick keeps its handle, its number and its acquired flag, but reads as
        // at rest.
        if (SDL_JoystickGetAttached(s->handle) != SDL_TRUE) return false;
        // Bounded by the device and by the arrays of the state. Axes that the device lacks stay 0,
        // whatever range is set.
        for (int a = 0; a < std::min(s->info.axes, joystick_axes); ++a) {
            // With a range of 0 to 1000, raw -32768, 0 and 32767 give 0, 500 and 1000.
            state.axes[a] = scale_axis(SDL_JoystickGetAxis(s->handle, a), s->min, s->max);
        }
        for (int h = 0; h < std::min(s->info.hats, joystick_hats); ++h) {
            state.hats[h] = hundredths_of(SDL_JoystickGetHat(s->handle, h));
        }
        for (int b = 0; b < std::min(s->info.buttons, joystick_buttons); ++b) {
            state.buttons[b] = SDL_JoystickGetButton(s->handle, b) != 0 ? held : 0;
        }
        return true;
    }

private:
    Stick* stick(std::int32_t joystick) {
        if (joystick < 0 || joystick >= count()) return nullptr;
        return &sticks_[static_cast<std::size_t>(joystick)];
    }
    // The shared body of acquire and release: it only sets the flag that read checks, and answers
    // unchanged when the flag is so already.
    Status take(std::int32_t joystick, bool taken) {
        Stick* s = stick(joystick);
        if (s == nullptr || s->handle == nullptr) return Status::no_device;
        if (s->acquired == taken) return Status::unchanged;
        s->acquired = taken;
        return Status::ok;
    }
    Point origin() const {
        // With no window or no video the origin is (0, 0), and the conversions give their point
        // back as it was.
        if (window_ == nullptr || !video_up()) return {};
        Point p;
        // Asked each time, since the user may move the window between calls.
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        return p;
    }
    // Must not be called with pending_ empty; both places in next_event check first.
    Event take_pending() {
        const Pending p = pending_.front();
        pending_.pop_front();
        // Only key events carry modifiers, so after a click or a character the state of the last
        // key event stands.
        if (p.mods) taken_mods_ = p.mods;
        // The machine keeps no insert toggle: each press of the key turns it over.
        if (p.event.kind == Event::Kind::key_down && p.event.key == key_insert && !p.event.repeat) {
            // Turned when the event is handed out and not when it is translated, so modifiers()
            // never runs ahead of the caller. Repeats do not count, or holding the key would keep
            // flipping it.
            insert_on_ = !insert_on_;
        }
        return p.event;
    }
    void translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const std::uint8_t code = key_code_of_scancode(e.key.keysym.scancode);
                // A key outside the table is dropped, as 0 is no key code.
                if (code == 0) return;
                pending_.push_back({{.kind = e.type == SDL_KEYDOWN ? Event::Kind::key_down : Event::Kind::key_up,
                                     .key = code,
                                     .repeat = e.key.repeat != 0},
                                    e.key.keysym.mod});
                return;
            }
            case SDL_TEXTINPUT:
                // next_code_point moves t on by at least one byte even when it gives nothing, so
                // broken text cannot hold the loop.
                for (const char* t = e.text.text; *t != 0;) {
                    if (const auto cp = next_code_point(t)) {
                        pending_.push_back({{.kind = Event::Kind::character, .character = *cp}});
                    }
                }
                return;
            case SDL_MOUSEMOTION:
                pending_.push_back({{.kind = Event::Kind::motion, .position = {e.motion.x, e.motion.y}}});
                return;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                Button b = Button::left;
                if (e.button.button == SDL_BUTTON_RIGHT) {
                    b = Button::right;
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    b = Button::middle;
                } else if (e.button.button != SDL_BUTTON_LEFT) {
                    // Buttons other than left, right and middle have no event here.
                    return;
                }
                pending_.push_back(
                    {{.kind = e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::button_down : Event::Kind::button_up,
                      .button = b,
                      .position = {e.button.x, e.button.y}}});
                return;
            }
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports the opposite sign: -1 there becomes 1, away from the
                // user. A purely sideways turn has y at 0 and gives no event.
                const std::int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (notches != 0) pending_.push_back({{.kind = Event::Kind::wheel, .notches = notches}});
                return;
            }
            default:
                return;
        }
    }

    SDL_Window* window_ = nullptr;
    bool joysticks_up_ = false;
    bool keyboard_taken_ = false;
    // True from the pump until the queue is found empty.
    bool pumped_ = false;
    std::vector<Stick> sticks_;
    // An event and, for a key, the modifiers as they stood after it.
    struct Pending {
        Event event;
        // Empty for every event but a key's.
        std::optional<Uint16> mods;
    };
    std::deque<Pending> pending_;
    std::optional<Uint16> taken_mods_;
    // Starts off and follows only the insert presses that next_event has handed out.
    bool insert_on_ = false;
};

}  // namespace

// Takes any int and answers 0 for one outside the table, so callers need not check the range
// first.
std::uint8_t key_code_of_scancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return key_codes[static_cast<std::size_t>(scancode)];
}

// A null window is accepted: joysticks and key reads do not use it, while keep_system_keys answers
// no_device.
std::unique_ptr<InputDevices> open_sdl(void* window) {
    return std::make_unique<SdlInput>(static_cast<SDL_Window*>(window));
}

}  // namespace qzv::input
