#pragma once
// The primary screen, and windows kept on the screen they start on.

struct SDL_Window;

namespace plat {

// Size used when no display can be asked (headless runs): a common desktop size, so that layouts
// computed from it stay sensible.
constexpr int kHeadlessScreenWidth = 1024;
constexpr int kHeadlessScreenHeight = 768;

// The size in pixels of the primary screen's desktop mode. Starts SDL's video subsystem for the
// question when it is not running (and stops it again); without a display it gives the headless
// size above.
void PrimaryScreenSize(int& width, int& height);

// Shrinks a window that is larger than the usable area of the display it is on (its frame
// included) and moves it wholly onto that area; a window that fits stays where it is.
void KeepOnScreen(SDL_Window* window);

}  // namespace plat
