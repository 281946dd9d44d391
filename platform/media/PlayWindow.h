#pragma once
// The game window while a video plays in it: the window, input and quit events it takes from
// SDL's queue as Windows-style messages, and the frames it shows, scaled to fit with their
// aspect kept, on the window's current GL context. Everything else in the queue (the program's
// posted messages among it) stays there; a quit or a close it took is put back by GiveBack.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/media/GlImageDrawer.h"
#include "platform/media/Image.h"

namespace plat {

// Message numbers as Windows gives them, for the player's window procedure.
namespace playmsg {
constexpr uint32_t None = 0;  // an event the player takes and ignores
constexpr uint32_t Move = 0x0003;
constexpr uint32_t Size = 0x0005;  // wparam 0 restored, 1 minimised, 2 maximised
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t KeyDown = 0x0100;  // wparam the virtual key (27 Escape)
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uintptr_t SizeRestored = 0;
constexpr uintptr_t SizeMinimized = 1;
constexpr uintptr_t SizeMaximized = 2;
constexpr uintptr_t KeyEscape = 0x1B;
}  // namespace playmsg

struct PlayMessage {
    uint32_t id = playmsg::None;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

class PlayWindow {
public:
    explicit PlayWindow(SDL_Window* window) : window(window) {}
    ~PlayWindow();
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    // Takes the next window, input or quit event; false when none is waiting.
    bool NextMessage(PlayMessage& out);
    // Puts back, in order, the quit and close events taken, for the program to see.
    void GiveBack();

    void ShowNormal();
    bool IsMinimized() const;
    // Shows the frame fitted into the window with black bars, or a black window without one.
    // Without a GL context current on this window nothing is drawn.
    void Present(const Image* frame);
    // Frees the GL objects; needs the context the frames were drawn with.
    void Release();

private:
    PlayMessage Translate(const SDL_Event& event);
    bool CanDraw() const;

    SDL_Window* window;
    std::vector<SDL_Event> taken;  // quit and close events to give back
    GlImageDrawer drawer;
};

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle with the picture's aspect inside the area, centred.
Rectangle FitRectangle(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

}  // namespace plat
