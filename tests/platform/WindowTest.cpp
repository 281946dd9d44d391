/*
 * Tests how SDL events become window messages and how those travel through the queue. The
 * translation tests feed built events to TranslateEvent with an InputState, which carries held
 * buttons, size and capture from one event to the next, and compare the message id and its two
 * packed parameters. The WindowQueue tests open a window on SDL's dummy driver and go through the
 * posting, peeking and dispatching functions, with the fixture itself as the handler that records
 * what was dispatched.
 */
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SdlEvents.h"

namespace {

using plat::Message;
namespace msg = plat::msg;

using namespace sdlevents;

// The fixed pointer position (7, 9) is what the wheel cases expect as 0x00090007: y in the high
// word, x in the low one.
SDL_Event Wheel(int notches, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
    return sdlevents::Wheel(notches, 7, 9, direction);
}

// One event may give no message, one or several, in order. Passing the same state again makes
// later events see the effect of earlier ones.
std::vector<Message> Translate(const SDL_Event& event, plat::InputState& state) {
    std::vector<Message> out;
    plat::TranslateEvent(event, state, out);
    return out;
}

// A new state for each call, so no button or size from another case leaks in.
std::vector<Message> Translate(const SDL_Event& event) {
    plat::InputState state;
    return Translate(event, state);
}

struct Expected {
    uint32_t id;
    uintptr_t wparam;
    intptr_t lparam;
};

// One event on a fresh state and the messages it must give; an empty list means the event has to
// be dropped.
struct Case {
    const char* name;
    SDL_Event event;
    std::vector<Expected> messages;
};

void ExpectMessages(const std::vector<Message>& got, const std::vector<Expected>& want,
                    const char* name) {
    // A wrong count ends the helper here, before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].id, want[i].id) << name << " #" << i;
        EXPECT_EQ(got[i].wparam, want[i].wparam) << name << " #" << i;
        EXPECT_EQ(got[i].lparam, want[i].lparam) << name << " #" << i;
    }
}

TEST(WindowTranslation, EventsBecomeWindowMessages) {
    // A key's lparam has the repeat count in the low word and the scan code from bit 16. Bit 24
    // marks an extended key (left arrow: 0x014B0001), bit 29 a held Alt (Alt+F4: 0x203E0001), bit
    // 30 a key that was already down and bit 31 a release. So a repeat adds 0x40000000 and a
    // release 0xC0000000. F10 is a system key without Alt, so its bit 29 stays clear.
    const uint32_t kPressA = 0x001E0001;  // repeat 1, scan code 0x1E
    // Text becomes UTF-16 units: U+1F600 splits into 0xD83D and 0xDE00, and a broken UTF-8 byte
    // gives 0xFFFD without swallowing the character after it. Points and sizes are packed as two
    // 16-bit halves: x = -5, y = 3 gives 0x0003FFFB, and 800 x 600 gives 0x02580320. A wheel notch
    // is 120 in the high word of wparam, so one notch back is -120, or 0xFF88, and a flipped wheel
    // reverses the sign. Only a click count of 2 makes a double click; the third is an ordinary
    // press.
    const std::vector<Case> cases = {
        {"key A down", Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), {{msg::KeyDown, 'A', kPressA}}},
        {"key A repeat", Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1),
         {{msg::KeyDown, 'A', kPressA | 0x40000000}}},
        {"key A up", Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A),
         {{msg::KeyUp, 'A', kPressA | 0xC0000000}}},
        {"left arrow is extended", Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT),
         {{msg::KeyDown, 0x25, 0x014B0001}}},
        {"escape also gives its character", Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE),
         {{msg::KeyDown, 0x1B, 0x00010001}, {msg::Char, 0x1B, 0x00010001}}},
        {"enter also gives its character", Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN),
         {{msg::KeyDown, 0x0D, 0x001C0001}, {msg::Char, 0x0D, 0x001C0001}}},
        {"backspace also gives its character",
         Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
         {{msg::KeyDown, 0x08, 0x000E0001}, {msg::Char, 0x08, 0x000E0001}}},
        {"ctrl+V gives control character 22",
         Key(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL),
         {{msg::KeyDown, 'V', 0x002F0001}, {msg::Char, 22, 0x002F0001}}},
        {"alt+F4 is a system key", Key(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT),
         {{msg::SysKeyDown, 0x73, 0x203E0001}}},
        {"F10 is a system key", Key(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10),
         {{msg::SysKeyDown, 0x79, 0x00440001}}},
        {"text", Text("ab"), {{msg::Char, 'a', 1}, {msg::Char, 'b', 1}}},
        {"latin text", Text("\xC3\xB1"), {{msg::Char, 0xF1, 1}}},
        {"non-BMP character as two units", Text("\xF0\x9F\x98\x80"),
         {{msg::Char, 0xD83D, 1}, {msg::Char, 0xDE00, 1}}},
        {"malformed text", Text("\xC3x"), {{msg::Char, 0xFFFD, 1}, {msg::Char, 'x', 1}}},
        {"move with left held", Motion(10, 20, SDL_BUTTON_LMASK),
         {{msg::MouseMove, plat::kButtonLeft, 0x0014000A}}},
        {"move with right and middle held", Motion(1, 2, SDL_BUTTON_RMASK | SDL_BUTTON_MMASK),
         {{msg::MouseMove, plat::kButtonRight | plat::kButtonMiddle, 0x00020001}}},
        {"move left of the window", Motion(-5, 3, 0), {{msg::MouseMove, 0, 0x0003FFFB}}},
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4),
         {{msg::LButtonDown, plat::kButtonLeft, 0x00040003}}},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4),
         {{msg::LButtonUp, 0, 0x00040003}}},
        {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
         {{msg::RButtonDown, plat::kButtonRight, 0x00060005}}},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6),
         {{msg::RButtonUp, 0, 0x00060005}}},
        {"middle down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 7, 8),
         {{msg::MButtonDown, plat::kButtonMiddle, 0x00080007}}},
        {"middle up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 7, 8),
         {{msg::MButtonUp, 0, 0x00080007}}},
        {"left double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 2),
         {{msg::LButtonDblClk, plat::kButtonLeft, 0x00010001}}},
        {"right double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1, 2),
         {{msg::RButtonDblClk, plat::kButtonRight, 0x00010001}}},
        {"middle double click", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1, 2),
         {{msg::MButtonDblClk, plat::kButtonMiddle, 0x00010001}}},
        {"third click is a press again", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 3),
         {{msg::LButtonDown, plat::kButtonLeft, 0x00010001}}},
        {"side buttons are not ours", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), {}},
        {"wheel forward", Wheel(1), {{msg::MouseWheel, 120u << 16, 0x00090007}}},
        {"wheel back", Wheel(-1), {{msg::MouseWheel, 0xFF880000u, 0x00090007}}},
        {"wheel two notches", Wheel(2), {{msg::MouseWheel, 240u << 16, 0x00090007}}},
        {"flipped wheel", Wheel(1, SDL_MOUSEWHEEL_FLIPPED),
         {{msg::MouseWheel, 0xFF880000u, 0x00090007}}},
        {"sideways wheel only", Wheel(0), {}},
        {"activate", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{msg::ActivateApp, 1, 0}}},
        {"deactivate", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{msg::ActivateApp, 0, 0}}},
        {"size", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600),
         {{msg::Size, plat::kSizeRestored, 0x02580320}}},
        {"minimise", WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
         {{msg::Size, plat::kSizeMinimized, 0}}},
        {"paint", WindowEvent(SDL_WINDOWEVENT_EXPOSED), {{msg::Paint, 0, 0}}},
        {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{msg::Close, 0, 0}}},
        {"quit request of the system", SDL_Event{SDL_QUIT}, {{msg::Quit, 0, 0}}},
    };
    for (const Case& c : cases) ExpectMessages(Translate(c.event), c.messages, c.name);
}

// All events go through one state, so the word adds up: Shift, then right, then left gives all
// three. The state then loses Shift and gains Control.
TEST(WindowTranslation, ButtonWordCarriesHeldButtonsAndModifiers) {
    plat::InputState state;
    Translate(Key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), state);
    Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0), state);
    auto left = Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), state);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].wparam, plat::kButtonLeft | plat::kButtonRight | plat::kKeyShift);

    Translate(Key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0), state);
    Translate(Key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), state);
    auto up = Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0), state);
    ASSERT_EQ(up.size(), 1u);
    // A release reports the buttons still held after it, so the right button is already missing
    // from its own message.
    EXPECT_EQ(up[0].wparam, plat::kButtonLeft | plat::kKeyControl);

    auto wheel = Translate(Wheel(1), state);
    ASSERT_EQ(wheel.size(), 1u);
    // The wheel shares wparam between the notch amount in the high word and the same button word
    // in the low one.
    EXPECT_EQ(wheel[0].wparam, (120u << 16) | plat::kButtonLeft | plat::kKeyControl);
}

TEST(WindowTranslation, SizeTypesFollowTheWindowState) {
    plat::InputState state;
    Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), state);
    // The maximise event brings no size, so the message repeats the last one known, 640 x 480
    // (0x01E00280). A later resize stays of the maximised type until the window is restored.
    auto maximised = Translate(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), state);
    ExpectMessages(maximised, {{msg::Size, plat::kSizeMaximized, 0x01E00280}}, "maximised");
    auto grown = Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768), state);
    ExpectMessages(grown, {{msg::Size, plat::kSizeMaximized, 0x03000400}}, "grown");
    auto restored = Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED), state);
    ExpectMessages(restored, {{msg::Size, plat::kSizeRestored, 0x03000400}}, "restored");
}

TEST(WindowTranslation, LosingTheFocusEndsACapture) {
    plat::InputState state;
    state.captured = true;
    auto lost = Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), state);
    // The order counts: the handler learns that the capture is gone before it learns of the
    // deactivation.
    ExpectMessages(lost, {{msg::CaptureChanged, 0, 0}, {msg::ActivateApp, 0, 0}}, "lost");
    EXPECT_FALSE(state.captured);
}

TEST(WindowTranslation, PackedPointsKeepTheirSign) {
    // The values cover both ends of the 16-bit range. For -32768 the negated y is 32768, which
    // does not fit and wraps back to -32768, hence the cast in the check below.
    for (int value : {0, 1, -1, 32767, -32768, 1600}) {
        const uint32_t packed = plat::PackPoint(value, -value);
        EXPECT_EQ(plat::PointX(packed), value);
        EXPECT_EQ(plat::PointY(packed), int16_t(-value));
    }
}

TEST(WindowTranslation, PostedEventsCarryTheirMessage) {
    SDL_Event e{};
    e.type = plat::PostedEventType();
    e.user.code = int32_t(msg::Private);
    // The pointer fields carry plain integers and are never followed. The -6 shows that lparam
    // keeps its sign on the way.
    e.user.data1 = reinterpret_cast<void*>(uintptr_t(5));
    e.user.data2 = reinterpret_cast<void*>(intptr_t(-6));
    ExpectMessages(Translate(e), {{msg::Private, 5, -6}}, "private");
}

// A window on SDL's headless driver: the queue, posting and dispatching.
class WindowQueue : public ::testing::Test, public plat::MessageHandler {
protected:
    void SetUp() override {
        // SDL chooses its driver when video starts, so the variable is set before the window is
        // created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(window_.Create("Varnholt", 320, 200), 0) << SDL_GetError();
        window_.SetHandler(this);
        // Creating the window may queue messages of its own; they are thrown away so that each
        // test starts from an empty queue.
        Drain();
    }
    // One test destroys the window itself, so Destroy has to bear a second call.
    void TearDown() override { window_.Destroy(); }

    // Only dispatched messages arrive here, so what Drain or a test merely peeks at is not
    // recorded.
    intptr_t HandleMessage(const Message& message) override {
        handled_.push_back(message);
        return 0;
    }

    void Drain() {
        Message m;
        // PeekMessage removes the message it returns, which is why this loop ends.
        while (plat::PeekMessage(m)) {
        }
    }

    plat::Window window_;
    std::vector<Message> handled_;
};

TEST_F(WindowQueue, OnlyOneWindowAtATime) {
    plat::Window second;
    // Create answers 0 for success and 1 here, and the refused attempt leaves the first window
    // current.
    EXPECT_EQ(second.Create("Varnholt", 10, 10), 1);
    EXPECT_EQ(plat::Window::Current(), &window_);
    EXPECT_NE(window_.Handle(), nullptr);
}

// The headless driver cannot move a pointer, and says so; without a window nothing can.
TEST_F(WindowQueue, APointerTheDisplayCannotMoveIsReportedUnmoved) {
    EXPECT_FALSE(plat::WarpCursor(10, 10));
    window_.Destroy();
    EXPECT_FALSE(plat::WarpCursor(10, 10));
}

TEST_F(WindowQueue, PostedMessagesComeInOrderAndQuitComesLast) {
    // The quit is posted first on purpose: it is held back until the queue is empty, then
    // delivered once with its exit code 3 in wparam.
    plat::PostQuitMessage(3);
    plat::PostMessage(msg::Private, 1, 2);
    plat::PostMessage(msg::Private, 3, 4);
    Message m;
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.id, msg::Private);
    EXPECT_EQ(m.wparam, 1u);
    plat::DispatchMessage(m);
    ASSERT_TRUE(plat::WaitMessage(m));
    EXPECT_EQ(m.wparam, 3u);
    plat::DispatchMessage(m);
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.id, msg::Quit);
    EXPECT_EQ(m.wparam, 3u);
    EXPECT_FALSE(plat::PeekMessage(m));
    // The quit was taken but not dispatched, so the handler saw just the two private messages.
    ASSERT_EQ(handled_.size(), 2u);
    EXPECT_EQ(handled_[1].lparam, 4);
}

TEST_F(WindowQueue, SdlEventsAreTranslatedInTheQueue) {
    SDL_Event e = Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // The event is addressed to the fixture's window by its SDL id, as a real key press would be.
    e.key.windowID = SDL_GetWindowID(window_.Handle());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Message m;
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.id, msg::KeyDown);
    // One SDL event gave two messages; the second waits in the queue for the next peek.
    ASSERT_TRUE(plat::PeekMessage(m));
    EXPECT_EQ(m.id, msg::Char);
    EXPECT_EQ(m.wparam, 0x1Bu);
}

TEST_F(WindowQueue, ShowCountFollowsShowCursor) {
    // The count's starting value is not assumed. From 0, showing gives 1, so start is 0; hiding
    // twice gives 0 and -1, and showing again returns to 0, which leaves the count as it was
    // found.
    const int start = plat::ShowCursor(true) - 1;
    EXPECT_EQ(plat::ShowCursor(false), start);
    EXPECT_EQ(plat::ShowCursor(false), start - 1);
    EXPECT_EQ(plat::ShowCursor(true), start);
}

}  // namespace
