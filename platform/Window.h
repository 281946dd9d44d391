#pragma once
// The program's window and its message queue over SDL2. SDL events become the Windows-style
// messages (numbers, key codes and packed parameters) that the game's input code understands, so
// the receivers above this layer keep one meaning for every parameter.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace plat {

class SingleInstance;

// Message numbers, with their Windows values so that stored or compared numbers keep meaning.
namespace msg {
constexpr uint32_t Size = 0x0005;
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t DisplayChange = 0x007E;  // wparam bits per pixel, lparam the packed size
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t CaptureChanged = 0x0215;
// The program's own message.
constexpr uint32_t Private = 0xC7B1;
}  // namespace msg

// Size types of msg::Size.
constexpr uint32_t kSizeRestored = 0;
constexpr uint32_t kSizeMinimized = 1;
constexpr uint32_t kSizeMaximized = 2;
constexpr uint32_t kSizeMaxHide = 4;

// Button-state word of the mouse messages (and the low word of the wheel message).
constexpr uint32_t kButtonLeft = 0x01;
constexpr uint32_t kButtonRight = 0x02;
constexpr uint32_t kKeyShift = 0x04;
constexpr uint32_t kKeyControl = 0x08;
constexpr uint32_t kButtonMiddle = 0x10;

// One notch of the mouse wheel.
constexpr int kWheelDelta = 120;

// Key data word of key and character messages.
constexpr uint32_t kKeyDataExtended = 1u << 24;
constexpr uint32_t kKeyDataAltDown = 1u << 29;
constexpr uint32_t kKeyDataWasDown = 1u << 30;
constexpr uint32_t kKeyDataReleased = 1u << 31;

struct Message {
    uint32_t id = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

// A client position packed as x in the low 16 bits and y in the high 16 bits, both signed.
uint32_t PackPoint(int x, int y);
int PointX(intptr_t packed);
int PointY(intptr_t packed);

// What the translation remembers between events: held mouse buttons, keyboard modifiers, the
// last pointer position, the client size and the capture.
struct InputState {
    uint32_t buttons = 0;  // kButtonLeft | kButtonRight | kButtonMiddle
    uint16_t modifiers = 0;  // SDL_Keymod
    int mouseX = 0;
    int mouseY = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool captured = false;
};

// Turns one SDL event into the window messages it means (none, one or several) and updates the
// state. It reads neither the display nor SDL's state, so tests feed it synthetic events.
void TranslateEvent(const SDL_Event& event, InputState& state, std::vector<Message>& out);

// The SDL event type that carries posted messages (registered on first use).
uint32_t PostedEventType();

// Receives the messages that DispatchMessage hands to a window: the window procedure.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual intptr_t HandleMessage(const Message& message) = 0;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window, hidden, OpenGL-capable (except on SDL's headless "dummy" driver, which
    // has no GL). Only one window may exist. 0 on success.
    [[nodiscard]] int Create(const char* title, int width, int height);
    void Destroy();
    bool IsCreated() const { return window_ != nullptr; }
    SDL_Window* Handle() const { return window_; }

    void SetHandler(MessageHandler* handler) { handler_ = handler; }
    MessageHandler* Handler() const { return handler_; }

    // The window's icon from 32-bit ARGB pixels, row by row.
    void SetIcon(const uint32_t* pixels, int width, int height);
    void Show();
    void Raise();  // restores a minimised window, otherwise brings it forward
    bool IsMinimized() const;
    void ClientSize(int& width, int& height) const;
    void SetClientSize(int width, int height);
    void SetFullScreen(bool fullScreen);

    // The mouse capture: the window keeps the pointer's events while a button is dragged outside.
    void CaptureMouse();
    void ReleaseMouse();

    // Hides the system arrow over the client area (the game draws its own cursor).
    void SetClientCursorHidden(bool hidden);
    bool ClientCursorHidden() const { return cursorHidden_; }

    // The first copy of the program watches this for raise requests of later copies, until the
    // window is destroyed.
    void WatchInstance(SingleInstance* instance) { instance_ = instance; }

    // The window that DispatchMessage and the cursor functions address (null when none).
    static Window* Current();

    // Used by the message queue: turns waiting SDL events into pending messages, waiting up to
    // timeoutMs (0: not at all) when none is there; true when a message is pending.
    bool Fill(int timeoutMs);

private:
    void Absorb(const SDL_Event& event);
    void PollInstance();

    SDL_Window* window_ = nullptr;
    MessageHandler* handler_ = nullptr;
    SingleInstance* instance_ = nullptr;
    InputState input_;
    std::deque<Message> pending_;
    bool cursorHidden_ = false;
};

// The message queue of the program's one thread, in the spirit of Win32's.
bool PeekMessage(Message& out);  // takes the next message when one is there; never blocks
bool WaitMessage(Message& out);  // blocks until a message is there and takes it
intptr_t DispatchMessage(const Message& message);  // to the current window's handler
// Dispatches every waiting message; true when the quit message came (it is not dispatched).
bool PumpMessages();
// Posts a message behind the pending ones; callable from any thread.
void PostMessage(uint32_t id, uintptr_t wparam, intptr_t lparam);
void PostQuitMessage(int exitCode);

// Show count of the system cursor: visible while the count is 0 or more. Returns the new count.
int ShowCursor(bool show);

// Keeps the system key combinations (Alt+Tab, the Windows key) from the desktop while the
// window has the focus: the keyboard hook of the sound library switches it.
void LockSystemKeys(bool locked);
bool SystemKeysLocked();

// Shows the system's busy cursor while it lives (or until Restore) and then puts back the
// cursor it replaced.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Restore();

private:
    SDL_Cursor* previous_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
};

// Pointer position in client coordinates of the current window.
void GetCursorPosition(int& x, int& y);
void SetCursorPosition(int x, int y);
// Moves the pointer to a client point of the current window; false when it cannot be moved
// there (no window, or a display that does not let programs move the pointer), in which case a
// drag has to go on from the motion it gets.
bool WarpCursor(int x, int y);

}  // namespace plat
