#pragma once
// Parthian cavalry: with its shooting ability active it shoots while it rides, keeps its re-order
// countdown in the base's reserved word and drops the ability when a target comes close.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaPartha : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 7;
    // Ticks an ordered attack out of reach waits before the move is ordered again.
    static constexpr int32_t kEsperaReorden = 20;

    CComportamientoTropaPartha() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    // With the ability active, shooting on the move instead of the whole attack step.
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;

protected:
    // The troop's "DISPARO_PARTHO" ability: whether it is active, and its end.
    virtual bool DisparoParthoActivo() const;
    virtual void TerminarDisparoPartho();

private:
    // One tick of the ability: it ends when the target troop comes within 3; otherwise a riding
    // troop, or one ordered to attack, shoots.
    void ActualizarDisparoPartho();
    void PasoDisparoPartho();
    // The ordered attack: shoot in reach, else ride at the target again every 21 ticks.
    void PasoAtaqueOrdenado();
    // Riding on its own: the target within 12 (or in reach) is shot at; failing that, the nearest
    // troop of another civilization within 12.
    void PasoAtaqueLibre();
    // The nearest troop of any other civilization closer than 12; each better one found clears
    // the current target.
    CTropa* BuscarTropaCercana();
};
