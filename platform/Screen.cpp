#include "platform/Screen.h"

#include <SDL.h>

namespace plat {

namespace {

bool DesktopSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

}  // namespace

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
