/*
 * Builds SDL events by hand, so that tests can feed input to event handlers without a real device.
 * Each function zeroes the whole event and fills in only some fields; the rest, such as timestamps
 * and window ids, stay 0.
 */
#pragma once
// Synthetic SDL events for the tests of the window and its receivers.
#include <SDL.h>

#include <cstring>

namespace sdlevents {

inline SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = 0,
                     uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the array holds, so the zeroed last byte ends the text;
    // longer text is cut, even inside a UTF-8 character.
    strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// sdlButtons is a mask of held buttons, such as SDL_BUTTON_LMASK, not a button number.
inline SDL_Event Motion(int x, int y, uint32_t sdlButtons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = sdlButtons;
    return e;
}

inline SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint8_t clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event Wheel(int notches, int x, int y,
                       uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    // The direction is only recorded: notches keeps its sign even with SDL_MOUSEWHEEL_FLIPPED.
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

inline SDL_Event WindowEvent(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

}  // namespace sdlevents
