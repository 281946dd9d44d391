// A walking soldier's step round what lies in its way: a cell path round cells it may not enter,
// a slide along a box or round another soldier, and a crossing through a gate.
#include <cmath>

#include "base/Geometria.h"
#include "map/BuscadorCasillas.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

constexpr float kMismoPunto = 1e-6f;
// The walls' terrain type: a detour may lead along the walkway.
constexpr uint32_t kTerrenoMuralla = 0x80;
constexpr float kCuartoDeVuelta = 1.5707963f;
// The cell search runs until it reaches the goal or finds none.
constexpr uint32_t kSinTopePasos = 0xFFFFFFFFu;

TVector2D Unitario(const TVector2D& v) {
    const float modulo = v.Modulo();
    return modulo < kMismoPunto ? TVector2D{} : v.Escalar(1.0f / modulo);
}

// The vector turned a quarter turn to the side the test picks: (x, z) -> (-z, x) for a positive
// side, (z, -x) otherwise.
TVector2D GirarHaciaLado(const TVector2D& v, float lado) {
    return lado > 0.0f ? CrearVector2D(-v.z, v.x) : CrearVector2D(v.z, -v.x);
}

}  // namespace

void CMovimientoUnidad::EvitarBloqueo(TVector2D* punto) {
    if ((pUnidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0) {
        return;
    }
    const bool bloqueado = CasillaBloqueada(*punto);
    CTropa* tropa = DarTropa();
    CObstaculo* obstaculo = !bloqueado && tropa ? tropa->DarObstaculoEnPunto(*punto, 0.0f) : nullptr;
    if (!bloqueado && !obstaculo) {
        nFlags &= ~FLAG_MOVIMIENTO_DESVIADO;
        return;
    }
    nFlags |= FLAG_MOVIMIENTO_DESVIADO;
    if (bloqueado) {
        if (DesviarPorCasillas(DarMascaraCasillas(), DarMascaraTerrenos() | kTerrenoMuralla)) {
            const TVector2D posicion = pUnidad->DarPosicion2D();
            // A cell path's next point lies about a cell away: the offset is not normalised.
            *punto = posicion.Sumar(vPuntoObjetivo.Diferencia(posicion).Escalar(fVelocidad));
            *punto = PasoFueraDeBloqueo(posicion, *punto);
        } else {
            Parar();
        }
        return;
    }
    obstaculo->ActualizarDesdeUnidad();
    if (DebeRodearObstaculo(obstaculo, *punto)) {
        RodearObstaculo(punto, obstaculo);
    }
}

// A step off a cell path's diagonal leg, taken from off the cell's middle, can cut the blocked
// corner cell it passes, and a soldier that stands inside a wall finds no path out: the step
// slides along one axis instead, or waits.
TVector2D CMovimientoUnidad::PasoFueraDeBloqueo(const TVector2D& desde,
                                                const TVector2D& paso) const {
    if (!CasillaBloqueada(paso)) {
        return paso;
    }
    for (const TVector2D& eje : {CrearVector2D(paso.x, desde.z), CrearVector2D(desde.x, paso.z)}) {
        if (!CasillaBloqueada(eje)) {
            return eje;
        }
    }
    return desde;
}

// A cell the soldier may not step into: closed ground, or a wall's blocked cell for a soldier on
// no wall section that is not climbing.
bool CMovimientoUnidad::CasillaBloqueada(const TVector2D& punto) const {
    const uint32_t palabra = DarPalabraEn(punto);
    return (palabra & FLAG_NOPASABLE) != 0 ||
           (!pMuralla && !EstaEscalando() && (palabra & FLAG_MURALLA_IMPASABLE) != 0);
}

void CMovimientoUnidad::RodearCasillaBloqueada() {
    nFlags |= FLAG_MOVIMIENTO_DESVIADO;
    if (!DesviarPorCasillas(FLAG_NOPASABLE | FLAG_MURALLA_IMPASABLE, 0)) {
        Parar();
        return;
    }
    const TVector2D posicion = pUnidad->DarPosicion2D();
    const TVector2D punto =
        posicion.Sumar(vPuntoObjetivo.Diferencia(posicion).Escalar(fVelocidad));
    pUnidad->Colocar(punto.x, punto.z);
}

bool CMovimientoUnidad::DesviarPorCasillas(uint32_t mascaraCasillas, uint32_t mascaraTerrenos) {
    const CMapaLogico* mapa = pUnidad->DarMapa();
    if (!mapa) {
        return false;
    }
    CBuscadorCasillas buscador;
    (void)buscador.Init(mapa);
    CListaPuntos camino;
    if (!buscador.BuscarCamino(pUnidad->DarPosicion2D(), vPuntoObjetivo, &camino, mascaraCasillas,
                               mascaraTerrenos, 0, false, kSinTopePasos, nullptr) ||
        camino.DarNumElementos() < 2) {
        return false;
    }
    // The path's points go before the route, the soldier's own cell left out.
    TNodoLista<TVector2D>* antesDe = lPuntosRuta.DarCabeza();
    for (const TNodoLista<TVector2D>* nodo = camino.DarCabeza()->siguiente; nodo;
         nodo = nodo->siguiente) {
        if (!(antesDe ? lPuntosRuta.InsertarAntes(nodo->elemento, antesDe)
                      : lPuntosRuta.Anyadir(nodo->elemento))) {
            return false;
        }
    }
    SacarPrimerPunto();
    return true;
}

bool CMovimientoUnidad::DebeRodearObstaculo(const CObstaculo* obstaculo,
                                            const TVector2D& punto) const {
    const CTropa* tropa = DarTropa();
    if (!tropa || !tropa->DebeEsquivarObstaculo(obstaculo) ||
        tropa->PuntoEnVariosObstaculos(obstaculo, punto)) {
        return false;
    }
    const TVector2D lugar = tropa->DarPosicionValidaFormacion(pUnidad->DarFila(),
                                                              pUnidad->DarColumna());
    return !tropa->DarObstaculoEnPunto(lugar, 0.0f) && tropa->DarIdConstruccion() <= -1;
}

void CMovimientoUnidad::RodearObstaculo(TVector2D* punto, const CObstaculo* obstaculo) {
    if (obstaculo->tipo == OBSTACULO_CAJA) {
        RodearCaja(punto, obstaculo);
    } else {
        RodearCirculo(punto, obstaculo);
    }
    // The slide keeps the step's length.
    const CTropa* tropa = DarTropa();
    const float longitud = tropa ? tropa->DarVelocidad() : fVelocidad;
    const TVector2D posicion = pUnidad->DarPosicion2D();
    *punto = posicion.Sumar(Unitario(punto->Diferencia(posicion)).Escalar(longitud));
    // Lengthened to the step, a slide clamped at the map's edge could leave it again.
    pUnidad->DarMapa()->AjustarPunto(punto);
    PonerOrientacionUnidad(std::atan2(punto->z - posicion.z, punto->x - posicion.x));
}

void CMovimientoUnidad::RodearCaja(TVector2D* punto, const CObstaculo* obstaculo) {
    const CMundo* mundo = pUnidad->DarMundo();
    const CEnte* duenyo = mundo && obstaculo->TieneDuenyo()
                              ? mundo->DarTablaEntes().BuscarHandle(obstaculo->duenyo)
                              : nullptr;
    bool expulsado = false;
    TVector2D centro;
    TVector2D fuera = *punto;
    if (duenyo && duenyo->DarCodigoClase() == kCodigoClasePuerta) {
        CruzarEstructura(punto, static_cast<const CEstructura*>(duenyo));
        fuera = *punto;
    } else {
        // An owner's own push-out is its footprint's: the obstacle that follows it.
        centro = duenyo ? duenyo->DarPosicion2D() : obstaculo->centro;
        expulsado = obstaculo->Expulsar(&fuera, nullptr, 0.0f);
    }
    const TVector2D haciaCentro = centro.Diferencia(*punto);
    const TVector2D haciaObjetivo = vPuntoObjetivo.Diferencia(*punto);
    const CTropa* tropa = DarTropa();
    const bool quieta = tropa && tropa->DarControl().DarEstado() == ESTADO_QUIETO;
    if (!(haciaObjetivo.ProductoEscalar(haciaCentro) > 0.0f && expulsado) && !quieta) {
        return;
    }
    const float lado = haciaObjetivo.z * haciaCentro.x - haciaObjetivo.x * haciaCentro.z;
    const TVector2D direccion = Unitario(GirarHaciaLado(fuera.Diferencia(*punto), lado));
    *punto = punto->Sumar(direccion.Escalar(fVelocidad));
    pUnidad->DarMapa()->AjustarPunto(punto);
}

void CMovimientoUnidad::RodearCirculo(TVector2D* punto, const CObstaculo* obstaculo) {
    const TVector2D posicion = pUnidad->DarPosicion2D();
    const TVector2D haciaCentro = obstaculo->centro.Diferencia(posicion);
    const TVector2D haciaObjetivo = vPuntoObjetivo.Diferencia(posicion);
    const float lado = haciaObjetivo.z * haciaCentro.x - haciaObjetivo.x * haciaCentro.z;
    const TVector2D direccion = Unitario(GirarHaciaLado(haciaCentro, lado));
    *punto = posicion.Sumar(direccion.Escalar(fVelocidad));
    pUnidad->DarMapa()->AjustarPunto(punto);
    const CTropa* tropa = DarTropa();
    if (tropa && obstaculo->ContienePunto(*punto, 0.0f)) {
        *punto = tropa->DarPosicionValidaFormacion(pUnidad->DarFila(), pUnidad->DarColumna());
    }
}

// Straight through a gate: across its line to its crossing distance on the far side.
void CMovimientoUnidad::CruzarEstructura(TVector2D* punto, const CEstructura* estructura) const {
    const float angulo = estructura->DarAngulo();
    TVector2D direccion = CrearVector2D(std::cos(angulo), std::sin(angulo));
    const CMapaLogico* mapa = pUnidad->DarMapa();
    if (mapa && mapa->DarFortalezaEnPunto(pUnidad->DarPosicion2D())) {
        direccion = direccion.Escalar(-1.0f);
    }
    const TVector2D normal = direccion.Rotar(kCuartoDeVuelta);
    TVector2D cruce;
    if (IntersectarRectas2D(estructura->DarPosicion2D(), normal, *punto, direccion, &cruce)) {
        *punto = cruce.Sumar(direccion.Escalar(estructura->DarAnchoRodeoX()));
    }
}
