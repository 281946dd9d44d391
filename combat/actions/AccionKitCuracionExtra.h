#pragma once
// "KIT_CURACION_EXTRA": a medic troop walks to a troop of its side and cures, one kind per
// tick, its blindness, then its poisoned soldiers, then its paralysed ones, paying the
// ability's cost for each. Not an ability action: the ability in progress is left alone.
#include <cstdint>

#include "combat/actions/Accion.h"

class CAccionKitCuracionExtra : public CAccion {
public:
    ~CAccionKitCuracionExtra() override;
    // 1 without a target, with something in the way, or when the target is near and has
    // nothing to cure. With a wait the troop sets out after it, else at once.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera);
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdObjetivo() const { return nIdObjetivo; }

private:
    bool Detener(CTropa* objetivo);
    bool PasoActual(CTropa* objetivo);
    // One kind cured; false when there was nothing to cure.
    bool Curar(CTropa* objetivo);
    void Pagar();

    int32_t nIdObjetivo = -1;
    int32_t nSinUso = -1;
    int32_t nTickOrden = 0;
    int32_t nTiempoEfecto = 0;
    int32_t nEsperaInicial = 0;
    bool bContado = false;
};

// Something of the troop to cure and nothing in the way.
bool PuedeCurarseKit(const CTropa* sanadora, const CTropa* tropa);
