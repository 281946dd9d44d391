#pragma once
// The network module: sessions and players of network games. Until it lands it starts no
// session, and the program is never launched by a network lobby.
#include <cstdint>

// Ends any previous state and starts the module; 0 on success.
[[nodiscard]] int32_t IniciarDirectPlay();
// Releases the module; safe when nothing was started.
void TerminarDirectPlay();
bool LanzadoPorLobby();
bool RedIniciada();
