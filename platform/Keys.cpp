#include "platform/Keys.h"

#include <array>
#include <atomic>
#include <iterator>

namespace plat {

namespace {

struct KeyPlace {
    SDL_Scancode scancode;
    uint32_t virtualKey;
};

// Keys by their place on the keyboard. Letters are absent: they follow the layout.
constexpr KeyPlace kPlaces[] = {
    {SDL_SCANCODE_1, VK_1},
    {SDL_SCANCODE_2, VK_2},
    {SDL_SCANCODE_3, VK_3},
    {SDL_SCANCODE_4, VK_4},
    {SDL_SCANCODE_5, VK_5},
    {SDL_SCANCODE_6, VK_6},
    {SDL_SCANCODE_7, VK_7},
    {SDL_SCANCODE_8, VK_8},
    {SDL_SCANCODE_9, VK_9},
    {SDL_SCANCODE_0, VK_0},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},
    {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_F13, VK_F13},
    {SDL_SCANCODE_F14, VK_F14},
    {SDL_SCANCODE_F15, VK_F15},
    {SDL_SCANCODE_F16, VK_F16},
    {SDL_SCANCODE_F17, VK_F17},
    {SDL_SCANCODE_F18, VK_F18},
    {SDL_SCANCODE_F19, VK_F19},
    {SDL_SCANCODE_F20, VK_F20},
    {SDL_SCANCODE_F21, VK_F21},
    {SDL_SCANCODE_F22, VK_F22},
    {SDL_SCANCODE_F23, VK_F23},
    {SDL_SCANCODE_F24, VK_F24},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_CANCEL, VK_CANCEL},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
    {SDL_SCANCODE_LALT, VK_LMENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
    {SDL_SCANCODE_RALT, VK_RMENU},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// Key messages carry the plain modifier codes, as Windows' do; the sided codes are for the state.
uint32_t PlainModifier(uint32_t virtualKey) {
    switch (virtualKey) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return virtualKey;
    }
}

uint32_t VirtualKeyAt(SDL_Scancode scancode) {
    for (const KeyPlace& place : kPlaces) {
        if (place.scancode == scancode) return place.virtualKey;
    }
    return 0;
}

struct KeyCharacter {
    SDL_Keycode key;
    uint32_t virtualKey;
};

// Keys whose keycode is a character, for events that carry no scancode.
constexpr KeyCharacter kCharacters[] = {
    {SDLK_RETURN, VK_RETURN},      {SDLK_ESCAPE, VK_ESCAPE},      {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},            {SDLK_SPACE, VK_SPACE},        {SDLK_DELETE, VK_DELETE},
    {SDLK_MINUS, VK_OEM_MINUS},    {SDLK_EQUALS, VK_OEM_PLUS},    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_BACKSLASH, VK_OEM_5},    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_QUOTE, VK_OEM_7},        {SDLK_BACKQUOTE, VK_OEM_3},    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_PERIOD, VK_OEM_PERIOD},  {SDLK_SLASH, VK_OEM_2},
};

uint32_t VirtualKeyOfKeycode(SDL_Keycode key) {
    if (key & SDLK_SCANCODE_MASK) {
        return PlainModifier(VirtualKeyAt(static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK)));
    }
    if (key >= SDLK_0 && key <= SDLK_9) return VK_0 + static_cast<uint32_t>(key - SDLK_0);
    for (const KeyCharacter& character : kCharacters) {
        if (character.key == key) return character.virtualKey;
    }
    return 0;
}

bool IsLetterScancode(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
}

std::array<std::atomic<bool>, 256> g_injected{};

bool ScancodeHeld(uint32_t virtualKey) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (virtualKey >= VK_A && virtualKey <= VK_Z) {
        // The layout decides which key gives the letter.
        const SDL_Keycode key = static_cast<SDL_Keycode>('a' + (virtualKey - VK_A));
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
        return scancode > SDL_SCANCODE_UNKNOWN && scancode < count && keys[scancode];
    }
    for (const KeyPlace& place : kPlaces) {
        const bool matches = place.virtualKey == virtualKey ||
                             PlainModifier(place.virtualKey) == virtualKey;
        if (matches && place.scancode < count && keys[place.scancode]) return true;
    }
    return false;
}

bool ButtonHeld(uint32_t virtualKey) {
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
        case VK_LBUTTON:
            return buttons & SDL_BUTTON_LMASK;
        case VK_RBUTTON:
            return buttons & SDL_BUTTON_RMASK;
        case VK_MBUTTON:
            return buttons & SDL_BUTTON_MMASK;
        case VK_XBUTTON1:
            return buttons & SDL_BUTTON_X1MASK;
        case VK_XBUTTON2:
            return buttons & SDL_BUTTON_X2MASK;
        default:
            return false;
    }
}

bool InjectedHeld(uint32_t virtualKey) {
    if (virtualKey >= g_injected.size()) return false;
    if (g_injected[virtualKey]) return true;
    switch (virtualKey) {
        case VK_SHIFT:
            return g_injected[VK_LSHIFT] || g_injected[VK_RSHIFT];
        case VK_CONTROL:
            return g_injected[VK_LCONTROL] || g_injected[VK_RCONTROL];
        case VK_MENU:
            return g_injected[VK_LMENU] || g_injected[VK_RMENU];
        default:
            return false;
    }
}

}  // namespace

uint32_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return VK_A + static_cast<uint32_t>(key - SDLK_a);
    const uint32_t placed = PlainModifier(VirtualKeyAt(scancode));
    if (placed != 0) return placed;
    // A letter key whose layout gives no Latin letter: keep the letter of its place.
    if (IsLetterScancode(scancode)) return VK_A + static_cast<uint32_t>(scancode - SDL_SCANCODE_A);
    // Keys without a known place (synthetic events) by their keycode.
    return VirtualKeyOfKeycode(key);
}

uint16_t AsyncKeyState(uint32_t virtualKey) {
    const bool held = InjectedHeld(virtualKey) || ButtonHeld(virtualKey) ||
                      ScancodeHeld(virtualKey);
    return held ? kKeyHeld : 0;
}

void InjectHeldKey(uint32_t virtualKey, bool held) {
    if (virtualKey < g_injected.size()) g_injected[virtualKey] = held;
}

void ClearInjectedKeys() {
    for (std::atomic<bool>& key : g_injected) key = false;
}

}  // namespace plat
