#include "platform/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

namespace {

bool DesktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

// One axis of a window: its size no larger than the area less the frame, its place inside it.
void Fit(int areaStart, int areaSize, int frameBefore, int frameAfter, int& place, int& size) {
    const int room = std::max(areaSize - frameBefore - frameAfter, 1);
    size = std::min(size, room);
    place = std::clamp(place, areaStart + frameBefore, areaStart + frameBefore + room - size);
}

}  // namespace

void KeepOnScreen(SDL_Window* window) {
    SDL_Rect area;
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) return;
    // Without a window manager there is no frame (SDL then reports an error and leaves zeros).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    int fitX = x, fitY = y, fitWidth = width, fitHeight = height;
    Fit(area.x, area.w, left, right, fitX, fitWidth);
    Fit(area.y, area.h, top, bottom, fitY, fitHeight);
    if (fitWidth != width || fitHeight != height) SDL_SetWindowSize(window, fitWidth, fitHeight);
    if (fitX != x || fitY != y) SDL_SetWindowPosition(window, fitX, fitY);
}

void PrimaryScreenSize(int& width, int& height) {
    width = kHeadlessScreenWidth;
    height = kHeadlessScreenHeight;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        DesktopSize(width, height);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    DesktopSize(width, height);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace plat
