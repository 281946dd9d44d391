#pragma once
// "KIT_CURACION_EXTRA": a medic troop walks to a troop of its side and cures, one kind per
// tick, its blindness, then its poisoned soldiers, then its paralysed ones, paying the
// ability's cost for each.
#include <cstdint>

#include "combat/actions/AccionCuracion.h"

class CAccionKitCuracionExtra : public CAccionCuracion {
public:
    CAccionKitCuracionExtra() : CAccionCuracion(1, 3) {}
    // 1 without a target, with something in the way, or when the target is near and has
    // nothing to cure. With a wait the troop sets out after it, else at once.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera);
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

protected:
    const char* DarNombre() const override;
    bool PuedeAtender(const CTropa* objetivo) const override;
    bool PasoActual(CTropa* objetivo) override;

private:
    // One kind cured; false when there was nothing to cure.
    bool Curar(CTropa* objetivo);
    void Pagar();

    int32_t nSinUso = -1;
    int32_t nTiempoEfecto = 0;
};

// Something of the troop to cure and nothing in the way.
bool PuedeCurarseKit(const CTropa* sanadora, const CTropa* tropa);
