#pragma once
// The script handles' view of a real world: civilizations are found in the world's civilization
// array by id (their index) and in its named-object table by the name the mission gave them; a
// civilization's strategy is its computer player's, whose brain keeps the objectives; tactics
// live in their handles and work for a strategy; both are saved with their handles. Zones are
// found by their id in the world's zone list.
#include <cstdint>

#include "script/MundoScript.h"

class CMundo;

class CMundoScriptJuego : public CMundoScript {
public:
    // Without a world every question finds nothing.
    void PonerMundo(CMundo* nuevo) { mundo = nuevo; }
    CMundo* DarMundo() const { return mundo; }

    int32_t DarIdCivilizacion(const CCivilizacion* civilizacion) override;
    CCivilizacion* BuscarCivilizacionPorId(int32_t id) override;
    CCivilizacion* BuscarCivilizacionPorNombre(const char* nombre) override;
    bool EstaViva(const CCivilizacion* civilizacion) override;
    CEstrategia* DarEstrategia(CCivilizacion* civilizacion) override;
    CCerebroIA* DarCerebro(CCivilizacion* civilizacion) override;
    void PonerEstrategia(CCivilizacion* civilizacion, CEstrategia* estrategia) override;

    CCivilizacion* DarCivilizacionEstrategia(const CEstrategia* estrategia) override;
    bool EstaIniciada(const CEstrategia* estrategia) override;
    int32_t DarTipoEstrategia(const CEstrategia* estrategia) override;
    int SerializarEstrategia(CEstrategia* estrategia, CArchivo* archivo,
                             CContextoSerializacion* contexto) override;
    CEstrategia* CrearEstrategiaPorTipo(int32_t tipo) override;
    void DestruirEstrategia(CEstrategia* estrategia) override;
    CObjetivo* BuscarObjetivo(CEstrategia* estrategia, int32_t id) override;
    void QuitarObjetivo(CEstrategia* estrategia, CObjetivo* objetivo) override;

    int32_t DarIdZona(const CZona* zona) override;
    CZona* BuscarZonaPorId(int32_t id) override;

    int32_t DarIdObjetivo(const CObjetivo* objetivo) override;
    const char* DarNombreCivilizacionObjetivo(const CObjetivo* objetivo) override;

    CCivilizacion* DarCivilizacionTactica(const CTactica* tactica) override;
    bool EstaActiva(const CTactica* tactica) override;
    int32_t DarTipoTactica(const CTactica* tactica) override;
    int SerializarTactica(CTactica* tactica, CArchivo* archivo,
                          CContextoSerializacion* contexto) override;
    CTactica* CrearTacticaPorTipo(int32_t tipo) override;
    // The loaded tactic works for the civilization again, and its strategy takes it.
    void TacticaCargada(CTactica* tactica, CCivilizacion* civilizacion) override;
    // The strategy of its civilization drops it; then it is deleted.
    void DestruirTactica(CTactica* tactica) override;
    void DevolverTropas(CTactica* tactica, CEstrategia* estrategia) override;

private:
    CMundo* mundo = nullptr;
};
