#pragma once
// The special-keys lock: while it is on, the key combinations that would take the player out of
// the game (task switching, the start menu) never reach the program's event queue. It is a
// filter chained in front of any the program installed, so it needs no window of its own.
#include <cstdint>

// Installs the filter; a second call while it is on does nothing.
void ProtegeTeclasEspeciales();
// Removes the filter; nothing when it is not on.
void DesprotegeTeclasEspeciales();
bool TeclasEspecialesProtegidas();

// Whether the lock swallows a key event, a pure function of the virtual key and the Alt and
// Control keys held with it (key down and key up alike): Alt+Tab, Alt+Esc, Ctrl+Esc and the two
// Windows keys and the Applications key.
bool HookTeclasEspeciales(uint32_t teclaVirtual, bool alt, bool control);
