/*
 * Marches a troop to a point and then removes its soldiers from the world. Iniciar gives the first
 * move order; each tick then checks for arrival and, while the troop stands still short of it,
 * puts it in formation, sets it running and repeats the order. Arrival only moves nPaso to 1, and
 * the removal follows on the next tick. The point and the wall id are saved with the action
 * because the repeated orders need them.
 */
#include "combat/actions/AccionAbandonarMapa.h"

#include "base/Geometria.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/FabricaAcciones.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoUnidad.h"
#include "movement/MovimientoVolador.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Squared distances of arrival: the troop's point within 0.2, each soldier within 0.1 of its
// place.
constexpr float kLlegadaTropa2 = 0.040000003f;
constexpr float kLlegadaUnidad2 = 0.010000001f;
constexpr float kFactorVelocidadUnidades = 1.1f;

// Without a map everything counts as outside, so such a troop has arrived at once.
bool FueraDelMapa(const CMapaLogico* mapa, const TVector2D& punto) {
    return !mapa || !mapa->ContienePunto(punto);
}

// Marching soldiers on foot keep pace with their troop, a little faster to close up.
void AsignarVelocidad(CTropa* tropa) {
    if (!(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) || tropa->EsVoladora()) {
        return;
    }
    // A troop speed of 2 gives its soldiers about 2.2.
    const float velocidad = tropa->DarVelocidad() * kFactorVelocidadUnidades;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CMovimientoUnidad* movimiento = nodo->elemento->DarMovimiento()) {
            movimiento->PonerVelocidad(velocidad);
        }
    }
}

void Matar(CUnidad* unidad) {
    CComportamientoUnidad* comportamiento = unidad ? unidad->DarComportamiento() : nullptr;
    if (comportamiento) {
        comportamiento->RecibirDanyo(unidad->DarVidaMaxima(), 0, -1);
    }
}

}  // namespace

void SacarTropaDelMapa(CTropa* tropa) {
    Matar(tropa->DarUnidadEspecial(UNIDAD_CENTURION));
    Matar(tropa->DarUnidadEspecial(UNIDAD_MEDICO));
    while (auto* nodo = tropa->DarUnidades().DarCabeza()) {
        CUnidad* unidad = nodo->elemento;
        // The loop reads the head afresh each round and ends only because this call shortens the
        // list. It also comes before the destruction, so the troop does not go on listing a
        // destroyed soldier.
        tropa->QuitarUnidad(unidad);
        if (tropa->DarMundo()) {
            tropa->DarMundo()->DestruirUnidad(unidad);
        } else {
            delete unidad;
        }
    }
}

int CAccionAbandonarMapa::Iniciar(CTropa* tropa, const TVector2D& nuevoPunto) {
    End();
    // IniciarEnTropa accepts a null troop, hence the second test.
    if (IniciarEnTropa(tropa) != 0 || !tropa) {
        End();
        return 1;
    }
    const CMapaLogico* mapa = tropa->DarMapa();
    const CMuralla* muralla = mapa ? mapa->DarMurallaEnPunto(nuevoPunto, false) : nullptr;
    // -1 stands for a point on no wall section.
    idMuralla = muralla ? muralla->id : -1;
    punto = nuevoPunto;
    (void)tropa->DarControl().OrdenMover(punto, idMuralla, false, 0, 0);
    nTipo = ACCION_ABANDONAR_MAPA;
    nPaso = 0;
    VolarHaciaObjetivo(tropa->DarUnidadAleatoria());
    return 0;
}

void VolarHaciaObjetivo(CUnidad* unidad) {
    CMovimientoVolador* volador = unidad ? unidad->DarMovimientoVolador() : nullptr;
    if (volador) {
        volador->PonerFlags(volador->DarFlags() | FLAG_VOLADOR_HACIA_OBJETIVO);
    }
}

// Both answers start from the troop's own point and each soldier can only turn them false. A troop
// 0.15 from the point is near enough (0.0225 against 0.04), but a soldier 0.15 from its place is
// not (0.0225 against 0.01). One soldier still on the map is enough to make the second answer
// false.
bool CAccionAbandonarMapa::HaLlegado() const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    bool enPuesto = DistanciaPlano2(pTropa->DarPosicion2D(), punto) < kLlegadaTropa2;
    bool fuera = FueraDelMapa(mapa, pTropa->DarPosicion2D());
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        const TVector2D aqui = unidad->DarPosicion2D();
        fuera = fuera && FueraDelMapa(mapa, aqui);
        // Soldiers with no life left are not waited for in the formation, though their position
        // still counts in the test for being off the map.
        if (unidad->DarVida() > 0) {
            const TVector2D puesto = pTropa->DarPosicionFormacion(
                unidad->DarFila(), unidad->DarColumna(), unidad->EsEspecial());
            enPuesto = enPuesto && DistanciaPlano2(aqui, puesto) < kLlegadaUnidad2;
        }
    }
    return enPuesto || fuera;
}

bool CAccionAbandonarMapa::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        if (nPaso == 1) {
            SacarTropaDelMapa(pTropa);
            return true;
        }
        if (HaLlegado()) {
            nPaso = 1;
        } else if (TropaQuieta(pTropa)) {
            // The flag has to be raised before AsignarVelocidad, which does nothing for a troop
            // that is not in formation.
            pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
            AsignarVelocidad(pTropa);
            pTropa->PonerCorrer(true);
            (void)pTropa->DarControl().OrdenMover(punto, idMuralla, false, 0, 0);
        }
        return false;
    });
}

int CAccionAbandonarMapa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &punto);
        SerializarCampo32(a, resultado, &idMuralla);
    });
}

int32_t CAccionAbandonarMapa::DarTipo() const { return ACCION_ABANDONAR_MAPA; }
