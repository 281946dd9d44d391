#pragma once
// The keyboard and mouse state behind the virtual-key codes of platform/KeyCodes.h. SDL keys are
// translated to those codes here, in one place.
#include <SDL.h>

#include <cstdint>

#include "platform/KeyCodes.h"

namespace plat {

// Bit of AsyncKeyState while the key or button is held.
constexpr uint16_t kKeyHeld = 0x8000;

// The virtual key of an SDL key: letters follow the layout (the keycode), every other key its
// place on the keyboard (the scancode). 0 when the key has no virtual key.
uint32_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// The PC keyboard scan code of a key, as key messages carry it (bits 16 to 24 of their key data).
struct KeyScan {
    uint8_t code = 0;  // set 1 scan code, 0 when the key has none
    bool extended = false;  // sent with the 0xE0 prefix (the right-hand Ctrl and Alt, arrows, ...)
};
KeyScan ScanCodeFromSdl(SDL_Scancode scancode);

// The state of a virtual key or mouse button at the moment of the call: kKeyHeld while held, else
// 0. Reads SDL's keyboard and mouse state (as current as the last event pump), plus the keys that
// tests injected. The plain modifier codes (VK_SHIFT, VK_CONTROL, VK_MENU) are held when either
// side is.
uint16_t AsyncKeyState(uint32_t virtualKey);

// Test hook: marks a virtual key as held (or no longer) on top of the real state.
void InjectHeldKey(uint32_t virtualKey, bool held);
// Test hook: forgets every injected key.
void ClearInjectedKeys();

}  // namespace plat
