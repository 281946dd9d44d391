#include "platform/Window.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/GlDriver.h"
#include "platform/Keys.h"
#include "platform/Screen.h"
#include "platform/SingleInstance.h"

namespace plat {

namespace {

Window* g_current = nullptr;

// Posted messages that arrive while SDL's event queue is down; the quit request of
// PostQuitMessage, which like Win32's comes out only once the queue is otherwise empty.
std::mutex g_postedLock;
std::deque<Message> g_posted;
std::atomic<bool> g_quitPosted{false};
std::atomic<int> g_quitCode{0};

// Pending messages of the current window: one SDL event can mean several messages.
std::deque<Message> g_pending;

int g_showCount = 0;
bool g_systemKeysLocked = false;

void ApplySystemKeysLock() {
    const Window* window = Window::Current();
    if (window != nullptr && window->Handle() != nullptr) {
        SDL_SetWindowKeyboardGrab(window->Handle(), g_systemKeysLocked ? SDL_TRUE : SDL_FALSE);
    }
}

// The system arrow shows while the show count is not negative, except over a client area that
// hides it.
void ApplyCursorVisibility() {
    const Window* window = Window::Current();
    const bool hiddenOverClient = window != nullptr && window->ClientCursorHidden();
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(g_showCount >= 0 && !hiddenOverClient ? SDL_ENABLE : SDL_DISABLE);
    }
}

// Xlib calls this when the connection to the X server breaks. Its own handler calls exit, whose
// teardown (the window's destruction among it) then waits forever on the dead connection; nothing
// can be drawn or saved without the server, so the program says so and ends at once.
[[noreturn]] int DisplayLost(void* /*display*/) {
    static const char kText[] =
        "The connection to the display server was lost: the program ends.\n";
    const ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
    static_cast<void>(written);
    _exit(1);
}

// Installs DisplayLost in the Xlib that SDL loaded, when the window lives on an X server.
void WatchDisplayConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler != nullptr) setHandler(DisplayLost);
    // The handle only counted a reference to the library SDL keeps loaded.
    dlclose(xlib);
}

// How long one wait on SDL's queue lasts before the other sources are looked at again.
constexpr int kWaitSliceMs = 50;

uint32_t ModifierBits(uint16_t modifiers) {
    uint32_t bits = 0;
    if (modifiers & KMOD_SHIFT) bits |= kKeyShift;
    if (modifiers & KMOD_CTRL) bits |= kKeyControl;
    return bits;
}

uint32_t ButtonWord(const InputState& state) {
    return state.buttons | ModifierBits(state.modifiers);
}

uint32_t ButtonsFromSdlMask(uint32_t mask) {
    uint32_t bits = 0;
    if (mask & SDL_BUTTON_LMASK) bits |= kButtonLeft;
    if (mask & SDL_BUTTON_RMASK) bits |= kButtonRight;
    if (mask & SDL_BUTTON_MMASK) bits |= kButtonMiddle;
    return bits;
}

void Push(std::vector<Message>& out, uint32_t id, uintptr_t wparam, intptr_t lparam) {
    out.push_back(Message{id, wparam, lparam});
}

// Key data word: repeat count 1, scan code, extended flag, Alt held, previous state, transition.
uint32_t KeyData(const SDL_KeyboardEvent& key, bool down) {
    const KeyScan scan = ScanCodeFromSdl(key.keysym.scancode);
    uint32_t data = 1u | (uint32_t(scan.code) << 16);
    if (scan.extended) data |= kKeyDataExtended;
    if (key.keysym.mod & KMOD_ALT) data |= kKeyDataAltDown;
    if (!down || key.repeat) data |= kKeyDataWasDown;
    if (!down) data |= kKeyDataReleased;
    return data;
}

// The characters that Win32 derives from key presses rather than from typed text: Backspace,
// Tab, Enter, Escape and Ctrl with a letter.
uint32_t ControlCharacter(uint32_t virtualKey, uint16_t modifiers) {
    switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        return virtualKey;
    default:
        break;
    }
    const bool control = (modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT);
    if (control && virtualKey >= VK_A && virtualKey <= VK_Z) return virtualKey - VK_A + 1;
    return 0;
}

bool IsSystemKey(uint32_t virtualKey, uint16_t modifiers) {
    return (modifiers & KMOD_ALT) || virtualKey == VK_MENU || virtualKey == VK_F10;
}

void TranslateKey(const SDL_KeyboardEvent& key, InputState& state, std::vector<Message>& out) {
    const bool down = key.type == SDL_KEYDOWN;
    state.modifiers = key.keysym.mod;
    const uint32_t virtualKey = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
    if (virtualKey == 0) return;
    const uint32_t data = KeyData(key, down);
    const bool system = IsSystemKey(virtualKey, key.keysym.mod);
    const uint32_t id = down ? (system ? msg::SysKeyDown : msg::KeyDown)
                             : (system ? msg::SysKeyUp : msg::KeyUp);
    Push(out, id, virtualKey, data);
    if (!down || system) return;
    const uint32_t character = ControlCharacter(virtualKey, key.keysym.mod);
    if (character != 0) Push(out, msg::Char, character, data);
}

// Next code point of UTF-8 text; malformed bytes give U+FFFD and are skipped one at a time.
uint32_t NextCodePoint(const unsigned char*& p) {
    const unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t code = 0;
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    const unsigned char* q = p;
    for (int i = 0; i < extra; ++i, ++q) {
        if ((*q & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (*q & 0x3F);
    }
    p = q;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < minimum || code > 0x10FFFF || surrogate) return 0xFFFD;
    return code;
}

void TranslateText(const SDL_TextInputEvent& text, std::vector<Message>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.text);
    const auto* end = p + strnlen(text.text, sizeof text.text);
    while (p < end) {
        const uint32_t code = NextCodePoint(p);
        if (code < 0x10000) {
            Push(out, msg::Char, code, 1);
            continue;
        }
        const uint32_t offset = code - 0x10000;
        Push(out, msg::Char, 0xD800 + (offset >> 10), 1);
        Push(out, msg::Char, 0xDC00 + (offset & 0x3FF), 1);
    }
}

struct ButtonMessages {
    uint32_t bit, down, up, doubleClick;
};

bool ButtonMessagesFor(uint8_t button, ButtonMessages& found) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        found = {kButtonLeft, msg::LButtonDown, msg::LButtonUp, msg::LButtonDblClk};
        return true;
    case SDL_BUTTON_RIGHT:
        found = {kButtonRight, msg::RButtonDown, msg::RButtonUp, msg::RButtonDblClk};
        return true;
    case SDL_BUTTON_MIDDLE:
        found = {kButtonMiddle, msg::MButtonDown, msg::MButtonUp, msg::MButtonDblClk};
        return true;
    default:
        return false;
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button, InputState& state,
                     std::vector<Message>& out) {
    ButtonMessages messages;
    if (!ButtonMessagesFor(button.button, messages)) return;
    state.mouseX = button.x;
    state.mouseY = button.y;
    uint32_t id = messages.up;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        state.buttons |= messages.bit;
        // Win32 turns every second click of a series into a double click.
        const bool second = button.clicks >= 2 && button.clicks % 2 == 0;
        id = second ? messages.doubleClick : messages.down;
    } else {
        state.buttons &= ~messages.bit;
    }
    Push(out, id, ButtonWord(state), PackPoint(button.x, button.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, InputState& state,
                    std::vector<Message>& out) {
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return;
    state.mouseX = wheel.mouseX;
    state.mouseY = wheel.mouseY;
    const uint32_t delta = uint16_t(int16_t(notches * kWheelDelta));
    const uint32_t word = (delta << 16) | (ButtonWord(state) & 0xFFFF);
    Push(out, msg::MouseWheel, word, PackPoint(wheel.mouseX, wheel.mouseY));
}

void PushSize(std::vector<Message>& out, uint32_t type, int width, int height) {
    Push(out, msg::Size, type, PackPoint(width, height));
}

void TranslateWindow(const SDL_WindowEvent& window, InputState& state,
                     std::vector<Message>& out) {
    switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        state.width = window.data1;
        state.height = window.data2;
        PushSize(out, state.maximized ? kSizeMaximized : kSizeRestored, state.width,
                 state.height);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        PushSize(out, kSizeMinimized, 0, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        state.maximized = true;
        PushSize(out, kSizeMaximized, state.width, state.height);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        state.maximized = false;
        PushSize(out, kSizeRestored, state.width, state.height);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Push(out, msg::Paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Push(out, msg::ActivateApp, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Losing the focus ends a capture (SDL drops it too).
        if (state.captured) {
            state.captured = false;
            Push(out, msg::CaptureChanged, 0, 0);
        }
        Push(out, msg::ActivateApp, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Push(out, msg::Close, 0, 0);
        break;
    default:
        break;
    }
}

}  // namespace

uint32_t PackPoint(int x, int y) {
    return uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16);
}

int PointX(intptr_t packed) {
    return int16_t(uint16_t(packed & 0xFFFF));
}

int PointY(intptr_t packed) {
    return int16_t(uint16_t((packed >> 16) & 0xFFFF));
}

uint32_t PostedEventType() {
    static const uint32_t type = [] {
        const uint32_t registered = SDL_RegisterEvents(1);
        return registered == uint32_t(-1) ? uint32_t(SDL_USEREVENT) : registered;
    }();
    return type;
}

void TranslateEvent(const SDL_Event& event, InputState& state, std::vector<Message>& out) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, state, out);
        return;
    case SDL_TEXTINPUT:
        TranslateText(event.text, out);
        return;
    case SDL_MOUSEMOTION:
        state.mouseX = event.motion.x;
        state.mouseY = event.motion.y;
        state.buttons = ButtonsFromSdlMask(event.motion.state);
        Push(out, msg::MouseMove, ButtonWord(state), PackPoint(event.motion.x, event.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, state, out);
        return;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, state, out);
        return;
    case SDL_WINDOWEVENT:
        TranslateWindow(event.window, state, out);
        return;
    case SDL_QUIT:
        // The system ends the program (a signal, the session's logout): it is not asked, as the
        // window's close button asks.
        Push(out, msg::Quit, 0, 0);
        return;
    default:
        break;
    }
    if (event.type == PostedEventType()) {
        Push(out, uint32_t(event.user.code), reinterpret_cast<uintptr_t>(event.user.data1),
             reinterpret_cast<intptr_t>(event.user.data2));
    }
}

Window::~Window() {
    Destroy();
}

Window* Window::Current() {
    return g_current;
}

int Window::Create(const char* title, int width, int height) {
    if (g_current != nullptr) return 1;
    // Closing the window is a question to the program, never an automatic quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    // The connection is open from here on: a server lost while the window is being made ends
    // the program as one lost later does.
    WatchDisplayConnection();
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || strcmp(driver, "dummy") != 0) flags |= SDL_WINDOW_OPENGL;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, flags);
    if (window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    // The GL window has brought the driver in; it stays when the window goes.
    if ((flags & SDL_WINDOW_OPENGL) != 0) KeepGlDriverLoaded();
    KeepOnScreen(window_);
    g_current = this;
    input_ = InputState{};
    input_.width = width;
    input_.height = height;
    g_pending.clear();
    SDL_StartTextInput();
    ApplySystemKeysLock();
    return 0;
}

void Window::Destroy() {
    // The watched instance belongs to this window's life: its owner may free it after this.
    instance_ = nullptr;
    if (window_ == nullptr) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (g_current == this) {
        g_current = nullptr;
        g_pending.clear();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetIcon(const uint32_t* pixels, int width, int height) {
    if (window_ == nullptr) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void Window::Show() {
    if (window_ != nullptr) SDL_ShowWindow(window_);
}

void Window::Raise() {
    if (window_ == nullptr) return;
    if (IsMinimized()) {
        SDL_RestoreWindow(window_);
    } else {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
}

bool Window::IsMinimized() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::ClientSize(int& width, int& height) const {
    width = input_.width;
    height = input_.height;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
}

void Window::SetClientSize(int width, int height) {
    if (window_ == nullptr) return;
    SDL_SetWindowSize(window_, width, height);
    KeepOnScreen(window_);
}

void Window::SetFullScreen(bool fullScreen) {
    if (window_ == nullptr) return;
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
}

void Window::CaptureMouse() {
    input_.captured = true;
    if (window_ != nullptr) SDL_CaptureMouse(SDL_TRUE);
}

void Window::ReleaseMouse() {
    input_.captured = false;
    if (window_ != nullptr) SDL_CaptureMouse(SDL_FALSE);
}

void Window::SetClientCursorHidden(bool hidden) {
    cursorHidden_ = hidden;
    ApplyCursorVisibility();
}

void Window::Absorb(const SDL_Event& event) {
    std::vector<Message> messages;
    TranslateEvent(event, input_, messages);
    g_pending.insert(g_pending.end(), messages.begin(), messages.end());
}

void Window::PollInstance() {
    if (instance_ != nullptr && instance_->PollRaiseRequest()) Raise();
}

bool Window::Fill(int timeoutMs) {
    PollInstance();
    SDL_Event event;
    while (g_pending.empty() && SDL_PollEvent(&event)) Absorb(event);
    if (g_pending.empty() && timeoutMs > 0 && SDL_WaitEventTimeout(&event, timeoutMs)) {
        Absorb(event);
    }
    return !g_pending.empty();
}

namespace {

bool TakePosted() {
    std::lock_guard<std::mutex> lock(g_postedLock);
    if (g_posted.empty()) return false;
    g_pending.push_back(g_posted.front());
    g_posted.pop_front();
    return true;
}

bool TakeQuit(Message& out) {
    if (!g_quitPosted.exchange(false)) return false;
    out = Message{msg::Quit, uintptr_t(g_quitCode.load()), 0};
    return true;
}

bool TakePending(Message& out) {
    if (g_pending.empty()) return false;
    out = g_pending.front();
    g_pending.pop_front();
    return true;
}

bool Take(Message& out, int timeoutMs) {
    if (TakePending(out)) return true;
    if (TakePosted()) return TakePending(out);
    Window* window = Window::Current();
    if (window != nullptr && window->Fill(timeoutMs) && TakePending(out)) return true;
    return TakeQuit(out);
}

}  // namespace

bool PeekMessage(Message& out) {
    return Take(out, 0);
}

bool WaitMessage(Message& out) {
    while (!Take(out, kWaitSliceMs)) {
        if (Window::Current() == nullptr) SDL_Delay(kWaitSliceMs);
    }
    return true;
}

intptr_t DispatchMessage(const Message& message) {
    Window* window = Window::Current();
    if (window == nullptr || window->Handler() == nullptr) return 0;
    return window->Handler()->HandleMessage(message);
}

bool PumpMessages() {
    Message message;
    while (PeekMessage(message)) {
        if (message.id == msg::Quit) return true;
        DispatchMessage(message);
    }
    return false;
}

void PostMessage(uint32_t id, uintptr_t wparam, intptr_t lparam) {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event{};
        event.type = PostedEventType();
        event.user.code = int32_t(id);
        event.user.data1 = reinterpret_cast<void*>(wparam);
        event.user.data2 = reinterpret_cast<void*>(lparam);
        if (SDL_PushEvent(&event) == 1) return;
    }
    std::lock_guard<std::mutex> lock(g_postedLock);
    g_posted.push_back(Message{id, wparam, lparam});
}

void PostQuitMessage(int exitCode) {
    g_quitCode = exitCode;
    g_quitPosted = true;
}

int ShowCursor(bool show) {
    g_showCount += show ? 1 : -1;
    ApplyCursorVisibility();
    return g_showCount;
}

void LockSystemKeys(bool locked) {
    g_systemKeysLocked = locked;
    ApplySystemKeysLock();
}

bool SystemKeysLocked() {
    return g_systemKeysLocked;
}

WaitCursor::WaitCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (wait_ == nullptr) return;
    previous_ = SDL_GetCursor();
    SDL_SetCursor(wait_);
}

WaitCursor::~WaitCursor() {
    Restore();
}

void WaitCursor::Restore() {
    if (wait_ == nullptr) return;
    // The video subsystem frees every cursor when it stops: only touch ours while it runs.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_GetCursor() == wait_) SDL_SetCursor(previous_);
        SDL_FreeCursor(wait_);
    }
    wait_ = nullptr;
    previous_ = nullptr;
}

void GetCursorPosition(int& x, int& y) {
    x = 0;
    y = 0;
    Window* window = Window::Current();
    if (window == nullptr || window->Handle() == nullptr) return;
    // Over the window its own motion events tell where the pointer is. The global state is only
    // refreshed by the input devices' raw events, which a pointer moved by another program (a
    // remote desktop, a test driver) never sends: a click would be looked up at an old point.
    if (SDL_GetMouseFocus() == window->Handle()) {
        SDL_GetMouseState(&x, &y);
        return;
    }
    int left = 0;
    int top = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window->Handle(), &left, &top);
    x -= left;
    y -= top;
}

void SetCursorPosition(int x, int y) {
    Window* window = Window::Current();
    if (window != nullptr && window->Handle() != nullptr) {
        SDL_WarpMouseInWindow(window->Handle(), x, y);
    }
}

bool WarpCursor(int x, int y) {
    Window* window = Window::Current();
    if (window == nullptr || window->Handle() == nullptr) return false;
    // These drivers ignore a warp, or only pretend it.
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* sinWarp : {"wayland", "dummy", "offscreen", "emscripten"}) {
        if (driver == nullptr || std::strcmp(driver, sinWarp) == 0) return false;
    }
    SDL_WarpMouseInWindow(window->Handle(), x, y);
    return true;
}

}  // namespace plat
