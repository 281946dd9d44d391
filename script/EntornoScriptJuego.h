#pragma once
// The script environment of a game: what a mission script reaches the world through. It binds
// the engine's built-ins, those for handles, waits and timers and those of the mission's
// objectives to the functions the script declares, lets its handles of game objects find them
// in the world, and saves its own small state after the base's. The game's further built-in
// families, the loaded-tactic list and the zones' marks join it as those parts of the world land.
#include <cstdint>

#include "script/EntornoScript.h"
#include "script/MundoScriptJuego.h"
#include "script/TablaFuncionesScript.h"

class CMundo;

class CEntornoScriptJuego : public CEntornoScript {
public:
    using CEntornoScript::Init;
    // The base Init (no handle, next number 0), then the world (may be null), bound, no loaded
    // tactic. Called by the mission load once the script has compiled. Returns the base's result.
    int Init(CMundo* nuevoMundo);
    // The engine's five built-ins, then every row of the registration table that has a handler
    // (names the script does not declare are skipped). Returns 0.
    int RegistrarFunciones() override;
    // Group step; the base's record; the loaded-tactic count (4 raw bytes); group step. Loading
    // takes the world from the context first, so that the handles it re-creates reach it, and
    // marks the environment bound. 1 for a missing archive or context, else 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Only in a single-player game that is not playing back a recording, as the game answers;
    // never without a game (headless).
    bool PuedeLeerTeclado() const override;

    // Runs a family's free-function built-in on this environment: what the registration table
    // binds for such a row.
    template <TFuncionJuego funcion>
    int LlamarFuncion(CValorScript* resultado, CValorScript* argumentos, int cuenta) {
        return funcion(*this, resultado, argumentos, cuenta);
    }

    // Built-ins for the mission's objectives list. They
    // reach the list through the game mode and do nothing without one.
    int AgregarObjetivoMision(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int EliminarObjetivoMision(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int IndicarObjetivoCumplido(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int IndicarObjetivoFracasado(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int IndicarObjetivoPendiente(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int ObjetivosMisionCambiados(CValorScript* resultado, CValorScript* argumentos, int cuenta);
    int HayObjetivosPendientes(CValorScript* resultado, CValorScript* argumentos, int cuenta);

    bool EstaVinculado() const { return vinculado; }
    CMundo* DarMundo() const { return mundoScript.DarMundo(); }
    int32_t DarNumTacticasCargadas() const { return numTacticasCargadas; }

private:
    void PonerMundo(CMundo* nuevo);

    bool vinculado = false;
    CMundoScriptJuego mundoScript;
    int32_t numTacticasCargadas = 0;
};
