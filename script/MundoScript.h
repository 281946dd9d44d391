#pragma once
// What the script's handles of game objects need of the world: civilizations, the computer
// players' strategies with their objectives, tactics and zones. The game's script environment
// answers for its world; without a world (the script engine on its own) nothing is found and
// nothing is done.
#include <cstdint>

class CArchivo;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CEstrategia;
class CObjetivo;
class CTactica;
class CZona;

class CMundoScript {
public:
    virtual ~CMundoScript() = default;

    // Civilizations: saved by id; objective handles find theirs by the name the mission gave it.
    virtual int32_t DarIdCivilizacion(const CCivilizacion*) { return -1; }
    virtual CCivilizacion* BuscarCivilizacionPorId(int32_t) { return nullptr; }
    virtual CCivilizacion* BuscarCivilizacionPorNombre(const char*) { return nullptr; }
    virtual bool EstaViva(const CCivilizacion*) { return false; }
    // The civilization's CPU strategy, or null.
    virtual CEstrategia* DarEstrategia(CCivilizacion*) { return nullptr; }
    // The CPU brain of the civilization's strategy, or null.
    virtual CCerebroIA* DarCerebro(CCivilizacion*) { return nullptr; }
    // The civilization takes the strategy (null: none).
    virtual void PonerEstrategia(CCivilizacion*, CEstrategia*) {}

    // Strategies.
    virtual CCivilizacion* DarCivilizacionEstrategia(const CEstrategia*) { return nullptr; }
    virtual bool EstaIniciada(const CEstrategia*) { return false; }
    virtual int32_t DarTipoEstrategia(const CEstrategia*) { return -1; }
    virtual int SerializarEstrategia(CEstrategia*, CArchivo*, CContextoSerializacion*) {
        return 1;
    }
    // An empty strategy of that type for loading, or null.
    virtual CEstrategia* CrearEstrategiaPorTipo(int32_t) { return nullptr; }
    virtual void DestruirEstrategia(CEstrategia*) {}
    // The objective of that id in the strategy brain's objective table, or null.
    virtual CObjetivo* BuscarObjetivo(CEstrategia*, int32_t) { return nullptr; }
    // The strategy lets the objective go and deletes it.
    virtual void QuitarObjetivo(CEstrategia*, CObjetivo*) {}

    // Objectives.
    virtual int32_t DarIdObjetivo(const CObjetivo*) { return -1; }
    // The name of the objective's civilization, or null.
    virtual const char* DarNombreCivilizacionObjetivo(const CObjetivo*) { return nullptr; }

    // Tactics.
    virtual CCivilizacion* DarCivilizacionTactica(const CTactica*) { return nullptr; }
    virtual bool EstaActiva(const CTactica*) { return false; }
    virtual int32_t DarTipoTactica(const CTactica*) { return -1; }
    virtual int SerializarTactica(CTactica*, CArchivo*, CContextoSerializacion*) { return 1; }
    // An empty tactic of that type for loading, or null.
    virtual CTactica* CrearTacticaPorTipo(int32_t) { return nullptr; }
    virtual void DestruirTactica(CTactica*) {}
    // The tactic's troops go back to the strategy brain's troop manager as free troops.
    virtual void DevolverTropas(CTactica*, CEstrategia*) {}
    // A tactic re-created from a saved game (bound to the brain of its civilization while it
    // loaded): the strategy of its civilization takes it.
    virtual void TacticaCargada(CTactica*, CCivilizacion*) {}

    // Zones, saved by id.
    virtual int32_t DarIdZona(const CZona*) { return -1; }
    virtual CZona* BuscarZonaPorId(int32_t) { return nullptr; }
};
