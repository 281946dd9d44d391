#pragma once
// The script environment of a game: what a mission script reaches the world through. It binds
// the engine's built-ins, those for handles, waits and timers and those of the mission's
// objectives and every other game family to the functions the script declares through one
// registration table, lets its handles of game objects find them in the world, clears the zones'
// entry and exit marks after each trigger pass, keeps the tactics a saved game re-created, hands
// troops to tactics, and saves its own small state after the base's.
#include <cstdint>
#include <vector>

#include "script/EntornoScript.h"
#include "script/MundoScriptJuego.h"
#include "script/TablaFuncionesScript.h"

class CEstrategia;
class CHandleTrgEstrategia;
class CHandleTrgObjetivo;
class CMundo;
class CObjetivo;
class CTactica;
class CTropa;

class CEntornoScriptJuego : public CEntornoScript {
public:
    CEntornoScriptJuego() = default;
    // End, then the loaded-tactic list is emptied.
    ~CEntornoScriptJuego() override;
    using CEntornoScript::Init;
    // The base Init (no handle, next number 0), then the world (may be null), bound, no loaded
    // tactic. Called by the mission load once the script has compiled. Returns the base's result.
    int Init(CMundo* nuevoMundo);
    // Deletes every registered handle that is not a strategy's, in list order, then the base
    // deletes the rest (the strategies'): an objective's handle always goes before the handle
    // of the strategy its objective lives in.
    void End() override;
    // Answers 0 and does nothing.
    int PrepararFunciones() override { return 0; }
    void AntesDeTriggers() override {}
    // The base's, then the entry and exit marks of every zone of the world are cleared, so the
    // zone tests see only the tick just simulated.
    void DespuesDeTriggers() override;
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

    // When the id names a troop of the world: it takes the defensive attitude, the troop manager
    // of its tactic's civilization's strategy lets it go when it holds it, and the tactic takes it
    // with the option as its data. Whether the tactic holds it then; false when the id names no
    // troop.
    bool PasarTropaATactica(int32_t idTropa, CTactica* tactica, int32_t opcion);
    // Each id that names a troop is prepared as above and collected in order; the tactic takes
    // them in one call with the option as their data. Returns the ids given.
    const std::vector<int32_t>& PasarTropasATactica(const std::vector<int32_t>& ids,
                                                    CTactica* tactica, int32_t opcion);
    // The first registered objective handle whose objective is that one, or null.
    CHandleTrgObjetivo* BuscarHandleObjetivo(const CObjetivo* objetivo) const;
    // The first registered strategy handle that holds that strategy, or null.
    CHandleTrgEstrategia* BuscarHandleEstrategia(const CEstrategia* estrategia) const;

    bool EstaVinculado() const { return vinculado; }
    CMundo* DarMundo() const { return mundoScript.DarMundo(); }
    int32_t DarNumTacticasCargadas() const { return numTacticasCargadas; }
    // Tactics that handles re-created while a saved game loaded, kept (not owned) so that
    // a later lookup by tag finds them; Init and End empty the list.
    void AnyadirTacticaCargada(CTactica* tactica);
    // The first loaded tactic whose tag equals the key, else null.
    CTactica* BuscarTacticaCargada(int32_t id) const;

private:
    void PonerMundo(CMundo* nuevo);
    // The troop of the id, made ready to join the tactic; null when the id names no troop.
    CTropa* PrepararTropaParaTactica(int32_t idTropa, const CTactica* tactica) const;

    bool vinculado = false;
    CMundoScriptJuego mundoScript;
    // Raised by AnyadirTacticaCargada and carried by saved games as read.
    int32_t numTacticasCargadas = 0;
    std::vector<CTactica*> tacticasCargadas;
};
