/*
 * Sends a familiar troop to a nearby spot away from a given point, lets it wait there, then keeps
 * ordering it towards its master's troop until it can be taken off the map. Iniciar draws the spot
 * and gives the first move order; Actualizar tests arrival in step 0 and, in step 1, calls
 * VolverAlAmo when the wait has run out. Both share marcaTicks, the tick from which the wait
 * counts. The random draws come in a fixed order, which peers must repeat to stay in step.
 */
#include "combat/actions/AccionDeambular.h"

#include <cmath>

#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/FabricaAcciones.h"
#include "movement/MovimientoVolador.h"
#include "orders/Aleatorio.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Ticks the troop waits at its target before it turns back.
constexpr int32_t kEsperaObjetivo = 15;
// At the target when this close on both axes; a flyer lands within 1.5 of the master and
// vanishes into it within 0.1.
constexpr float kLlegada = 0.000001f;
// Squares of the distances 1.5 and 0.1, as d2 is compared without taking a root.
constexpr float kAterrizajeAmo2 = 2.25f;
constexpr float kLlegadaAmo2 = 0.0100000007f;
// Whole degrees, to radians.
constexpr float kDosPiDeambular = 6.283185f;
constexpr float kGradoEnVueltas = 0.0027777778f;

}  // namespace

CTropa* DarTropaAmo(const CTropa* familiar) {
    const CUnidad* primera = familiar->DarUnidad(0);
    CMundo* mundo = familiar->DarMundo();
    CEnte* amo = primera && mundo ? mundo->DarTablaEntes().BuscarHandle(primera->DarIdAmo())
                                  : nullptr;
    CUnidad* unidad = amo ? amo->ComoUnidad() : nullptr;
    return unidad ? unidad->DarTropa() : nullptr;
}

int CAccionDeambular::Iniciar(CTropa* tropa, const TVector2D& nuevoPunto) {
    End();
    if (IniciarEnTropa(tropa) != 0 || !tropa) {
        End();
        return 1;
    }
    punto = nuevoPunto;
    CUnidad* volador = tropa->DarUnidadAleatoria();
    marcaTicks = 0;
    const CUnidad* s = tropa->DarUnidadAleatoria();
    const TVector2D desde = s ? s->DarPosicion2D() : tropa->DarPosicion2D();
    const float radio = static_cast<float>(AleatorioEntero(5) + 5);
    const float grados = static_cast<float>(AleatorioEntero(60));
    // The direction from the point to the soldier, turned by the drawn degrees. With the point at
    // (0, 0), the soldier at (3, 0) and draws of 2 and 30, the radius is 7 and the target about
    // (9.06, 3.5).
    const float angulo = std::atan2(desde.z - punto.z, desde.x - punto.x) +
                         grados * kDosPiDeambular * kGradoEnVueltas;
    objetivo = CrearVector2D(desde.x + radio * std::cos(angulo), desde.z + radio * std::sin(angulo));
    nPaso = 0;
    nTipo = ACCION_DEAMBULAR;
    VolarHaciaObjetivo(volador);
    (void)tropa->DarControl().OrdenMover(objetivo, -1, false, 0, 0);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_VOLVIENDO_AMO);
    return 0;
}

bool CAccionDeambular::VolverAlAmo() {
    const CTropa* amo = DarTropaAmo(pTropa);
    if (!amo) {
        return false;
    }
    CUnidad* r = pTropa->DarUnidadAleatoria();
    (void)pTropa->DarControl().OrdenMover(amo->DarPosicion2D(), -1, false, 0, 0);
    // Restarts the wait, so the move order is renewed after another 16 ticks, at the master's new
    // position, and not on each tick.
    marcaTicks = nTicks;
    const float d2 =
        r ? r->DarPosicion2D().Diferencia(amo->DarPosicion2D()).ModuloCuadrado() : 0.0f;
    CMovimientoVolador* vuelo = r && r->EsVoladora() ? r->DarMovimientoVolador() : nullptr;
    if (pTropa->EsVoladora() && vuelo && d2 < kAterrizajeAmo2) {
        vuelo->PonerAterrizar(true);
    }
    // Without a soldier d2 is 0, so r must be tested too or the troop would vanish at once.
    if (r && d2 < kLlegadaAmo2) {
        SacarTropaDelMapa(pTropa);
        return false;
    }
    return true;
}

bool CAccionDeambular::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        (void)pTropa->DarUnidadAleatoria();
        const TVector2D aqui = pTropa->DarPosicion2D();
        if (nPaso == 0) {
            if (std::fabs(aqui.x - objetivo.x) < kLlegada && std::fabs(aqui.z - objetivo.z) < kLlegada) {
                nPaso = 1;
                marcaTicks = nTicks;
            }
            return false;
        }
        // Wide, so that a loaded stamp cannot overflow the difference.
        const int64_t espera = static_cast<int64_t>(nTicks) - marcaTicks;
        // A false from VolverAlAmo ends the action; while the wait lasts it is not called at all.
        return espera > kEsperaObjetivo && !VolverAlAmo();
    });
}

int CAccionDeambular::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &objetivo);
        SerializarCampoPunto(a, resultado, &punto);
        SerializarCampo32(a, resultado, &marcaTicks);
    });
}

int32_t CAccionDeambular::DarTipo() const { return ACCION_DEAMBULAR; }
