/*
 * Translates SDL keys to virtual-key codes and reports whether a code is held at the moment.
 * Events run from SDL to a code: a letter is taken from the keycode, other keys from the table of
 * places, and the keycode is tried again when the place is not listed. State queries run the other
 * way, from a code back to the SDL keys or mouse buttons that produce it. The table keeps left and
 * right modifiers apart; translation folds them into the plain code, while queries accept either
 * form. The injected flags are the one piece of changeable state here, and they can add held keys
 * to what SDL reports but never hide one.
 */
#include "platform/Keys.h"

#include <array>
#include <atomic>
#include <iterator>

namespace plat {

namespace {

// One physical key. A scancode has one entry, but a virtual key may have several: both Enter keys
// give VK_RETURN. The PC scan code needs its extended flag to tell keys apart, as 0x1C is the main
// Enter without it and the keypad Enter with it.
struct KeyPlace {
    SDL_Scancode scancode;
    uint32_t virtualKey;
    uint8_t scanCode;  // PC keyboard scan code (set 1), 0 when the key has none
    bool extended;     // sent with the 0xE0 prefix
};

// Keys by their place on the keyboard. Letters follow the layout first (see VirtualKeyFromSdl);
// their entries here serve layouts without Latin letters, the scan codes and the key state.
constexpr KeyPlace kPlaces[] = {
    {SDL_SCANCODE_A, VK_A, 0x1E, false},
    {SDL_SCANCODE_B, VK_B, 0x30, false},
    {SDL_SCANCODE_C, VK_C, 0x2E, false},
    {SDL_SCANCODE_D, VK_D, 0x20, false},
    {SDL_SCANCODE_E, VK_E, 0x12, false},
    {SDL_SCANCODE_F, VK_F, 0x21, false},
    {SDL_SCANCODE_G, VK_G, 0x22, false},
    {SDL_SCANCODE_H, VK_H, 0x23, false},
    {SDL_SCANCODE_I, VK_I, 0x17, false},
    {SDL_SCANCODE_J, VK_J, 0x24, false},
    {SDL_SCANCODE_K, VK_K, 0x25, false},
    {SDL_SCANCODE_L, VK_L, 0x26, false},
    {SDL_SCANCODE_M, VK_M, 0x32, false},
    {SDL_SCANCODE_N, VK_N, 0x31, false},
    {SDL_SCANCODE_O, VK_O, 0x18, false},
    {SDL_SCANCODE_P, VK_P, 0x19, false},
    {SDL_SCANCODE_Q, VK_Q, 0x10, false},
    {SDL_SCANCODE_R, VK_R, 0x13, false},
    {SDL_SCANCODE_S, VK_S, 0x1F, false},
    {SDL_SCANCODE_T, VK_T, 0x14, false},
    {SDL_SCANCODE_U, VK_U, 0x16, false},
    {SDL_SCANCODE_V, VK_V, 0x2F, false},
    {SDL_SCANCODE_W, VK_W, 0x11, false},
    {SDL_SCANCODE_X, VK_X, 0x2D, false},
    {SDL_SCANCODE_Y, VK_Y, 0x15, false},
    {SDL_SCANCODE_Z, VK_Z, 0x2C, false},
    {SDL_SCANCODE_1, VK_1, 0x02, false},
    {SDL_SCANCODE_2, VK_2, 0x03, false},
    {SDL_SCANCODE_3, VK_3, 0x04, false},
    {SDL_SCANCODE_4, VK_4, 0x05, false},
    {SDL_SCANCODE_5, VK_5, 0x06, false},
    {SDL_SCANCODE_6, VK_6, 0x07, false},
    {SDL_SCANCODE_7, VK_7, 0x08, false},
    {SDL_SCANCODE_8, VK_8, 0x09, false},
    {SDL_SCANCODE_9, VK_9, 0x0A, false},
    {SDL_SCANCODE_0, VK_0, 0x0B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F2, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F3, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F4, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F5, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F6, 0x40, false},
    {SDL_SCANCODE_F7, VK_F7, 0x41, false},
    {SDL_SCANCODE_F8, VK_F8, 0x42, false},
    {SDL_SCANCODE_F9, VK_F9, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, 0x44, false},
    {SDL_SCANCODE_F11, VK_F11, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_F13, VK_F13, 0x64, false},
    {SDL_SCANCODE_F14, VK_F14, 0x65, false},
    {SDL_SCANCODE_F15, VK_F15, 0x66, false},
    {SDL_SCANCODE_F16, VK_F16, 0x67, false},
    {SDL_SCANCODE_F17, VK_F17, 0x68, false},
    {SDL_SCANCODE_F18, VK_F18, 0x69, false},
    {SDL_SCANCODE_F19, VK_F19, 0x6A, false},
    {SDL_SCANCODE_F20, VK_F20, 0x6B, false},
    {SDL_SCANCODE_F21, VK_F21, 0x6C, false},
    {SDL_SCANCODE_F22, VK_F22, 0x6D, false},
    {SDL_SCANCODE_F23, VK_F23, 0x6E, false},
    {SDL_SCANCODE_F24, VK_F24, 0x76, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR, 0x7E, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_HELP, VK_HELP, 0x00, false},
    {SDL_SCANCODE_SELECT, VK_SELECT, 0x00, false},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE, 0x00, false},
    {SDL_SCANCODE_CLEAR, VK_CLEAR, 0x00, false},
    {SDL_SCANCODE_CANCEL, VK_CANCEL, 0x00, false},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Key messages carry the plain modifier codes, as Windows' do; the sided codes are for the state.
uint32_t PlainModifier(uint32_t virtualKey) {
    // VK_RCONTROL (0xA3) becomes VK_CONTROL (0x11), for example. Plain codes and keys without
    // sides pass through unchanged, so folding a code twice does no harm.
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

// Linear search by scancode. The pointer leads into the constant table, so it stays valid; it is
// null for SDL_SCANCODE_UNKNOWN and for any key not listed, which callers must check before use.
const KeyPlace* PlaceOf(SDL_Scancode scancode) {
    for (const KeyPlace& place : kPlaces) {
        if (place.scancode == scancode) return &place;
    }
    return nullptr;
}

uint32_t VirtualKeyAt(SDL_Scancode scancode) {
    const KeyPlace* place = PlaceOf(scancode);
    // 0 can stand for "no such place" because no entry in the table has virtual key 0.
    return place ? PlainModifier(place->virtualKey) : 0;
}

// Pairs a character keycode with its virtual key. Letters and digits are left out because they are
// computed from their ranges instead.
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

// Fallback by keycode alone. Letters are not handled here and would give 0, so the caller has to
// deal with them first.
uint32_t VirtualKeyOfKeycode(SDL_Keycode key) {
    // SDL builds the keycode of a key without a character from its scancode plus this mask bit.
    // SDLK_F1 is 0x4000003A; clearing the bit leaves 0x3A, SDL_SCANCODE_F1, which the table turns
    // into VK_F1.
    if (key & SDLK_SCANCODE_MASK) {
        return VirtualKeyAt(static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK));
    }
    if (key >= SDLK_0 && key <= SDLK_9) return VK_0 + static_cast<uint32_t>(key - SDLK_0);
    for (const KeyCharacter& character : kCharacters) {
        if (character.key == key) return character.virtualKey;
    }
    return 0;
}

// One flag per virtual key, indexed by the code itself and all false at start. Each flag is
// atomic, so one thread may inject while another queries, but the array as a whole is not updated
// in one step.
std::array<std::atomic<bool>, 256> g_injected{};

bool ScancodeHeld(uint32_t virtualKey) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // Letters are answered here and never reach the table below. On a French layout VK_A becomes
    // 'a', which SDL finds at SDL_SCANCODE_Q, matching the translation of events.
    if (virtualKey >= VK_A && virtualKey <= VK_Z) {
        // The layout decides which key gives the letter.
        const SDL_Keycode key = static_cast<SDL_Keycode>('a' + (virtualKey - VK_A));
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
        // A letter that no key gives comes back as SDL_SCANCODE_UNKNOWN and counts as not held.
        // The bounds are tested before the array is read.
        return scancode > SDL_SCANCODE_UNKNOWN && scancode < count && keys[scancode];
    }
    for (const KeyPlace& place : kPlaces) {
        // The first test finds a sided code or an ordinary key, the second a plain modifier:
        // VK_SHIFT matches both Shift entries, VK_LSHIFT just its own.
        const bool matches = place.virtualKey == virtualKey ||
                             PlainModifier(place.virtualKey) == virtualKey;
        // A matching key that is up does not end the search, since another may give the same code:
        // with the keypad Enter down, VK_RETURN first meets the main Enter, which is up.
        if (matches && place.scancode < count && keys[place.scancode]) return true;
    }
    return false;
}

// Tests one bit of SDL's button mask; a code that is not a mouse button gives false, so any
// virtual key may be passed.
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

// An injected side also holds the plain modifier, but not the reverse: injecting VK_LSHIFT makes
// VK_SHIFT held, while injecting VK_SHIFT leaves VK_LSHIFT up. Codes of 256 and above are turned
// away before the array is indexed.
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
    // This must come before the lookup by place. On a French layout the key at SDL_SCANCODE_Q
    // gives 'a' and must become VK_A; its place alone would make it VK_Q.
    if (key >= SDLK_a && key <= SDLK_z) return VK_A + static_cast<uint32_t>(key - SDLK_a);
    const uint32_t placed = VirtualKeyAt(scancode);
    if (placed != 0) return placed;
    // Keys without a known place (synthetic events) by their keycode.
    return VirtualKeyOfKeycode(key);
}

// Goes by place alone, so the layout has no effect, unlike the virtual key. Left and right Ctrl
// both give 0x1D and differ in the extended flag; an unlisted key gives code 0, not extended.
KeyScan ScanCodeFromSdl(SDL_Scancode scancode) {
    const KeyPlace* place = PlaceOf(scancode);
    return place ? KeyScan{place->scanCode, place->extended} : KeyScan{};
}

uint16_t AsyncKeyState(uint32_t virtualKey) {
    // The sources are tried in turn and the first that holds the key settles it, so an injected
    // key is answered without asking SDL.
    const bool held = InjectedHeld(virtualKey) || ButtonHeld(virtualKey) ||
                      ScancodeHeld(virtualKey);
    return held ? kKeyHeld : 0;
}

void InjectHeldKey(uint32_t virtualKey, bool held) {
    // The flag is stored under exactly the code given, and codes of 256 and above are ignored.
    // Releasing VK_SHIFT does not release an injected VK_LSHIFT, nor a key that is really down.
    if (virtualKey < g_injected.size()) g_injected[virtualKey] = held;
}

void ClearInjectedKeys() {
    // The flags are cleared one by one, so a query from another thread during the loop may still
    // see some of them set.
    for (std::atomic<bool>& key : g_injected) key = false;
}

}  // namespace plat
