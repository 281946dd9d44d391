#pragma once
// The decision of a ranged troop of a fighting group: a shot from where it stands first, along
// a free line of fire (ElegirBlancoConTiro); only without one the combat positioning looks for
// a better cell or target. It works over the group's enemy slots, which the positioning reads
// as its candidates.
#include <cstdint>

#include "ai/analysis/PosicionamientoCombate.h"

struct THuecoEnemigo;

class CPosicionamientoCombateDistancia : public CPosicionamientoCombate {
public:
    // As the base; the troop's present attack target is kept (-1 when it fails).
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, CBatallon* nuevoBatallon,
                           int32_t idTropa) override;
    // POSICIONAMIENTO_ATAQUE, and no move, when the line-of-fire choice answers true (the
    // record's tick is then set to the world's); otherwise the base decision over the slots as
    // candidates, each slot's list getting the ids its candidate gained. POSICIONAMIENTO_NADA
    // without a troop or a member record.
    int Actualizar(THuecoEnemigo* huecos, int32_t numHuecos, CAreaCeldas* area, uint8_t opciones,
                   TReservaPosicion* reserva);

    // The troop's attack target at Init, -1 none.
    int32_t DarObjetivoActual() const { return objetivoActual; }

private:
    int32_t objetivoActual = -1;
};
