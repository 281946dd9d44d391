#pragma once
// Pikemen: the close-combat opponent choice, and an idle troop on a wall looks every 31 ticks for a
// hostile structure of its fortress within 10 to attack.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CEstructura;

class CComportamientoTropaPiquero : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 12;
    // Idle ticks between two looks along the wall.
    static constexpr int32_t kEsperaRevision = 30;

    CComportamientoTropaPiquero() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;

    // On a wall section: the member structure of its fortress nearest the troop within 10 (the
    // first of equals) is attacked through the troop's orders when it is hostile. The structure
    // attacked, or null.
    CEstructura* BuscarEstructuraEnMuralla();
    int32_t DarEsperaRevision() const { return nEsperaRevision; }

private:
    int32_t nEsperaRevision = 0;
};
