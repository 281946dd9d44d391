#include "combat/ComportamientoTropaEscala.h"

#include "defs/DefUnidad.h"
#include "troops/Tropa.h"

namespace {

float Distancia2(const CEnte* a, const CEnte* b) {
    const float dx = a->DarPosicion3D().x - b->DarPosicion3D().x;
    const float dz = a->DarPosicion3D().z - b->DarPosicion3D().z;
    return dx * dx + dz * dz;
}

}  // namespace

int CComportamientoTropaEscala::InitTropa(CTropa* nuevaTropa) {
    End();
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado != 0) {
        End();
    }
    return resultado;
}

// The reach of the defence is the troop's surround, twice as deep as it is wide.
void CComportamientoTropaEscala::Actualizar() {
    CComportamiento::Actualizar();
    CTropa* tropa = DarTropa();
    if (!tropa) {
        return;
    }
    if (CEnte* objetivo = ElegirObjetivoActual()) {
        if (const CTropa* otra = objetivo->ComoTropa()) {
            TrabarTripulacion(otra);
        }
        return;
    }
    if (EstaEnCombate()) {
        DejarDeAtacar(true);
        tropa->OrdenEscalas(true);
        return;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const float x = tipo ? tipo->radioRodeoX : 0.0f;
    const float y = tipo ? 2.0f * tipo->radioRodeoY : 0.0f;
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        const CTropa* atacante = BuscarTropa(DarAtacante(i));
        if (atacante && Distancia2(atacante, tropa) < x * x + y * y) {
            tropa->OrdenEscalas(false);
            PonerObjetivoActual(atacante->DarHandle(), true);
            return;
        }
    }
}
