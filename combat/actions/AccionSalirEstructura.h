#pragma once
// A troop held by a village comes out: it stands on the structure's exit point facing away, waits
// until every soldier stands on its place, and is then placed round the structure's rally point
// of its civilization, where it holds position. It cannot be interrupted.
#include <cstdint>

#include "combat/actions/Accion.h"

class CEstructura;

class CAccionSalirEstructura : public CAccion {
public:
    ~CAccionSalirEstructura() override { CAccionSalirEstructura::End(); }

    // The troop put at the exit point in its standard formation; a centurion frees the village.
    // 0; 1 (the action ended again) when the base start fails.
    [[nodiscard]] int Iniciar(CTropa* tropa, CEstructura* estructura);
    bool HaTerminado() const override { return false; }
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdEstructura() const { return nIdEstructura; }
    // Once the troop is sent to the rally point, every rally point of the structure goes back to
    // its exit point: a village gives them up as its holder leaves, but only after the holder
    // has been sent to its own. Kept with the action's flags, so a saved exit keeps it.
    void ReiniciarReunionAlColocar() { nFlags |= kFlagReiniciarReunion; }

private:
    // A bit of the action's flags that the base leaves free.
    static constexpr int32_t kFlagReiniciarReunion = 0x4;

    bool UnidadesEnPuesto() const;
    // The troop is out: selected in place of its structure, released and sent to the rally
    // point, where it is to hold.
    void Colocar(CEstructura* estructura);
    void EnviarAReunion(CEstructura* estructura);

    int32_t nIdEstructura = -1;
};
