#pragma once
// What the game's script environment asks of the game being played before a script may read the
// keyboard: a key held on one machine would split lock-step peers, and a replay must not depend on
// the keys of the machine that plays it back. The shell's game mode plugs it in; headless runs
// plug in nothing, and scripts never read keys there.

class CPartidaScript {
public:
    virtual ~CPartidaScript() = default;
    // A single-player game that is not playing back a recorded sequence.
    virtual bool EsUnJugadorSinReproduccion() const = 0;
};

// The service from now on; null for none. It must outlive its use.
void PonerPartidaScript(CPartidaScript* partida);
CPartidaScript* DarPartidaScript();
