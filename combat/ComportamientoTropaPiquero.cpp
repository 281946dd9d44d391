/*
 * Adds a look along the wall to the base attack step and hands the opponent choice to the
 * close-combat helpers. After the base step, a troop without a target counts nEsperaRevision down;
 * at zero it searches the tejados list of its fortress and orders any attack through the troop's
 * control. The counter is serialized with the base state, so the wait is part of what is saved.
 */
#include "combat/ComportamientoTropaPiquero.h"

#include "combat/ComportamientoTropaTipos.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"

namespace {

// Squared reach of the look along the wall.
constexpr float kAlcanceRevision2 = 100.0f;

// The fortress of the wall section the troop stands on; null on the ground.
const CFortaleza* FortalezaBajo(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    return muralla ? muralla->fortaleza : nullptr;
}

}  // namespace

int CComportamientoTropaPiquero::InitTropa(CTropa* nuevaTropa) {
    End();
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado == 0) {
        // A failed init leaves the wait untouched.
        nEsperaRevision = kEsperaRevision;
    }
    return resultado;
}

void CComportamientoTropaPiquero::Actualizar() {
    CComportamientoTropa::Actualizar();
    // Having a target pauses the count without rewinding it: with 12 ticks left, 12 idle ticks are
    // still due once the target is gone.
    if (!DarTropa() || TieneObjetivo()) {
        return;
    }
    if (nEsperaRevision > 0) {
        nEsperaRevision--;
        return;
    }
    BuscarEstructuraEnMuralla();
    nEsperaRevision = kEsperaRevision;
}

CEstructura* CComportamientoTropaPiquero::BuscarEstructuraEnMuralla() {
    CTropa* tropa = DarTropa();
    const CFortaleza* fortaleza = tropa ? FortalezaBajo(tropa) : nullptr;
    if (!fortaleza) {
        return nullptr;
    }
    CEstructura* cercana = nullptr;
    float mejor = kAlcanceRevision2;
    for (int i = 0; i < fortaleza->tejados.DarNumElementos(); ++i) {
        CEstructura* miembro = fortaleza->tejados[i];
        const float d2 = miembro->DarPosicion2D().Diferencia(tropa->DarPosicion2D()).ModuloCuadrado();
        // A structure at exactly 10 (squared 100) is taken only while none is chosen; later equals
        // leave the first in place.
        if (d2 < mejor || (!cercana && d2 == mejor)) {
            cercana = miembro;
            mejor = d2;
        }
    }
    // Hostility is judged after the choice, so a structure at 4 that is not hostile hides a
    // hostile one at 6, and nothing is attacked.
    if (!cercana || !cercana->EsHostilPara(tropa->DarCivilizacion())) {
        return nullptr;
    }
    tropa->DarControl().AtacarPorId(cercana->DarHandle(), false);
    return cercana;
}

int CComportamientoTropaPiquero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto, &nEsperaRevision);
}

void CComportamientoTropaPiquero::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                     int32_t /*valor*/, bool soloExterior,
                                                     CUnidad** rival, float* distancia2) {
    BuscarRivalCuerpoACuerpoEnTropa(*this, unidad, idTropa, soloExterior, true, rival,
                                    distancia2);
}

void CComportamientoTropaPiquero::BuscarRival(CUnidad* unidad, int32_t /*valor*/,
                                              bool soloExterior, CUnidad** rival,
                                              float* distancia2) {
    BuscarRivalCuerpoACuerpo(*this, unidad, soloExterior, rival, distancia2);
}
