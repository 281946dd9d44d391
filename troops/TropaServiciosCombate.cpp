// What the attack behaviours ask of the troop: the ladder troop's stance order and whether an
// ability of the troop may be used now.
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "troops/Tropa.h"

namespace {

// The stance action that lays or lifts the ladders.
constexpr int32_t kAccionEscalas = 13;

}  // namespace

void CTropa::OrdenEscalas(bool subir) {
    if (!control.AceptaOrdenes()) {
        return;
    }
    TOrdenTropa orden = CControlTropa::Registro(OT_POSTURA, DarPosicion2D(), 0);
    orden.tipoAccion = kAccionEscalas;
    orden.bandera = subir ? 1 : 0;
    control.EncolarOrden(orden);
}

// The ability is among the troop's own and its minimum mana is there; the target is not looked
// at until the abilities land.
bool CTropa::PuedeUsarHabilidadPorNombre(const char* nombre, int32_t /*idObjetivo*/) const {
    const TDefHabilidad* definicion = BuscarDefHabilidad(nombre);
    if (!definicion || !TieneHabilidad(definicion)) {
        return false;
    }
    return mana >= definicion->minimoMana.Calcular(BaseMana(definicion->minimoMana.origen));
}
