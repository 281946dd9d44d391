// Soldiers sent to their formation places: each tick of a march and a turn, and at once when the
// controller re-seats the troop.
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "map/TramoRuta.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A soldier counts as on its target within this on each axis.
constexpr float kEnPunto = 1e-6f;
// A walk this short that does not lead forward along the row is not run.
constexpr float kPasoCorto = 0.1f;
// Soldiers near their places while the troop re-seats walk at this speed.
constexpr float kVelocidadRecolocar = 0.15f;
// How far, in walking speeds, a soldier may be from its place and only slow down.
constexpr float kAlcanceRecolocar = 3.0f;
// Soldier state bits the placement step reads: the civilization mark applied, and shown.
constexpr uint32_t kUnidadMarcaAplicada = 0x40;
constexpr uint32_t kUnidadMarcaVisible = 0x80;

bool EnPunto(const CUnidad* unidad, const TVector2D& punto) {
    return MismoPunto(unidad->DarPosicion2D(), punto, kEnPunto);
}

// A soldier about its own work (an action of its own, a climb) is not sent anywhere.
bool EstaOcupadaUnidad(const CUnidad* unidad) {
    const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    return (unidad->DarFlags() & FLAG_UNIDAD_CON_ACCION) != 0 ||
           (movimiento && movimiento->EstaEscalando());
}

bool EsCarroGirando(const TDefUnidad* tipo, const CDefFormacion* formacion) {
    return tipo && formacion && tipo->base == NombreInterno("CARRO") &&
           (formacion->flags & (FLAG_GIRO_DER | FLAG_GIRO_IZQ)) != 0;
}

// Troops carried in the tower's places keep them; every other passenger forms up whole.
void MandarPasajerosAPuestos(const CTropa& tropa, bool girarCuerpos, bool desdeAtras) {
    const COcupacion* ocupacion = tropa.DarOcupacion();
    CMundo* mundo = tropa.DarMundo();
    if (!ocupacion || !mundo) {
        return;
    }
    for (const auto* nodo = ocupacion->DarOcupantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento->idTropa);
        CTropa* pasajera = ente ? ente->ComoTropa() : nullptr;
        if (pasajera && !pasajera->DarEnPlazas()) {
            (void)pasajera->MandarUnidadesAPuestos(girarCuerpos, desdeAtras, -1);
        }
    }
}

}  // namespace

bool CTropa::FilaDentroDeLimite(int32_t fila, bool desdeAtras, int32_t limiteFilas) const {
    if (limiteFilas == -1) {
        return true;
    }
    return desdeAtras ? fila >= numFilas - limiteFilas : fila < limiteFilas;
}

bool CTropa::MandarUnidadesAPuestos(bool girarCuerpos, bool desdeAtras, int32_t limiteFilas) {
    if ((flags & FLAG_TROPA_EN_FORMACION) == 0 || EsVoladora()) {
        return true;
    }
    bool colocadas = true;
    bool movida = false;
    bool sobrePuente = false;
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0 || !FilaDentroDeLimite(unidad->DarFila(), desdeAtras,
                                                          limiteFilas) ||
            EstaApartada(unidad)) {
            continue;
        }
        if (EstaOcupadaUnidad(unidad)) {
            colocadas = false;
            continue;
        }
        TVector2D destino;
        bool movido = false;
        DarPosicionValidaFormacion(&destino, unidad->DarFila(), unidad->DarColumna(),
                                   unidad->EsEspecial() && !unidad->EsMaquina(), &movido, nullptr);
        movida = movida || movido;
        int32_t idPuente = -1;
        if (unidad->EstaSobrePuente(&idPuente)) {
            idPuenteColocacion = idPuente;
            sobrePuente = true;
        }
        if (EnPunto(unidad, destino)) {
            GirarEnPuesto(unidad, girarCuerpos);
            continue;
        }
        MandarAPuesto(unidad, destino, girarCuerpos);
        colocadas = false;
    }
    MandarPasajerosAPuestos(*this, girarCuerpos, desdeAtras);
    if (!sobrePuente) {
        idPuenteColocacion = -1;
    }
    if (movida) {
        VolverFormacionEstandarPorObstaculo();
    }
    return colocadas;
}

void CTropa::MandarAPuesto(CUnidad* unidad, const TVector2D& destino, bool girarCuerpos) {
    const CComportamientoUnidad* suyo = unidad->DarComportamiento();
    const bool armaCargada =
        suyo && (suyo->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0;
    // A loaded shooter stows its weapon before it walks (only riders who shoot on the move keep
    // it): asking a loaded weapon to load would end at once and send the soldier nowhere, tick
    // after tick, so its troop would never arrive.
    if (AtacaADistancia() && idMaquina == -1 && armaCargada && !DisparaAlHuir()) {
        (void)unidad->Ordenar(OU_ARMA, kAccionSoldadoArma, destino, -1, 0.0f, 0);
        return;
    }
    if ((unidad->DarFlags() & kUnidadMarcaAplicada) != 0) {
        (void)unidad->Ordenar(OU_PLANTAR, kAccionSoldadoPlantar, destino, -1, 0.0f, 0);
        return;
    }
    if ((unidad->DarFlags() & kUnidadMarcaVisible) != 0) {
        (void)unidad->OrdenPostura(0);
        return;
    }
    const CMovimientoUnidad* suMovimiento = unidad->DarMovimiento();
    if (!unidad->EsVoladora() && suMovimiento && suMovimiento->DarEspera() > 0) {
        return;
    }
    const int32_t idMuralla = MurallaDePuesto(unidad);
    const int32_t fila = unidad->DarFila();
    if (fila < 0) {
        // Without a row: it walks there and takes the heading once the body stands at a point.
        const TNodoTramo* paso = movimiento ? movimiento->DarTramoActual() : nullptr;
        if (!paso || paso->elemento->nTipo == TRAMO_PUNTO) {
            (void)unidad->Ordenar(OU_IR_A, kAccionSoldadoIrA, destino, idMuralla, DarAngulo(), 0);
        } else {
            (void)unidad->Ordenar(OU_MOVER, kAccionSoldadoMover, destino, idMuralla, 0.0f, 1);
        }
        return;
    }
    const bool enMuralla = movimiento && movimiento->DarMuralla();
    if (girarCuerpos && !enMuralla && !EsCarroGirando(tipo, formacion)) {
        (void)unidad->Ordenar(OU_IR_A, kAccionSoldadoIrA, destino, idMuralla, DarAngulo(), 0);
        return;
    }
    // A soldier a short step from a place that does not lie ahead of it walks; any other runs.
    const TVector2D paso = destino.Diferencia(unidad->DarPosicion2D());
    const bool corto = movimiento && movimiento->DarEstado() == MOVIMIENTO_AVANZANDO &&
                       paso.Modulo() <= kPasoCorto &&
                       paso.ProductoEscalar(DarDireccionFila(fila)) <= 0.0f;
    (void)unidad->Ordenar(OU_MOVER, kAccionSoldadoMover, destino, idMuralla, 0.0f, corto ? 0 : 1);
}

void CTropa::GirarEnPuesto(CUnidad* unidad, bool girarCuerpos) {
    const CControlUnidad* suControl = unidad->DarControl();
    if (suControl && suControl->DarEstado() == ESTADO_CONTROL_QUIETO &&
        DifiereOrientacion(unidad->DarAngulo(), DarAngulo())) {
        (void)unidad->OrdenGirar(DarAngulo());
    }
    bool girando = false;
    bool derecha = false;
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    if (girarCuerpos && cuerpo && unidad->DarGiroFila(&girando, &derecha) && girando) {
        if (derecha) {
            cuerpo->GirarDerecha();
        } else {
            cuerpo->GirarIzquierda();
        }
    }
}

int32_t CTropa::MurallaDePuesto(const CUnidad* unidad) const {
    const CFilaFormacion* fila = DarFila(unidad->DarFila());
    const CSegmentoMuralla* segmento = fila ? fila->DarUnionMuralla() : nullptr;
    if (segmento && segmento->muralla) {
        return segmento->muralla->id;
    }
    const CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    return muralla ? muralla->id : -1;
}

bool CTropa::DisparaAlHuir() const {
    // The parthian shot lets such riders shoot on the move.
    return tipo && tipo->base == NombreInterno("CABALLERIA_PARTHA") &&
           TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO"));
}

void CTropa::VolverFormacionEstandarPorObstaculo() {
    if (movimiento) {
        movimiento->RestaurarVelocidad();
    }
    control.PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    if (movimiento) {
        movimiento->Reanudar();
    }
    control.Formar(false);
    flags |= FLAG_TROPA_FORMACION_ESTANDAR;
}

void CTropa::PonerMarca80(bool valor) {
    if (!valor) {
        flags &= ~FLAG_TROPA_RECOLOCAR;
        return;
    }
    flags |= FLAG_TROPA_RECOLOCAR;
    if (control.DarEstado() == ESTADO_QUIETO) {
        flags |= FLAG_TROPA_RECOLOCAR_QUIETA;
    }
}

void CTropa::RecolocarUnidades() {
    if (comportamiento && comportamiento->TieneObjetivo()) {
        return;
    }
    const float alcance = kAlcanceRecolocar * DarVelocidadAndar();
    bool movida = false;
    bool asentada = false;
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        TVector2D destino;
        bool movido = false;
        DarPosicionValidaFormacion(&destino, unidad->DarFila(), unidad->DarColumna(),
                                   unidad->EsEspecial(), &movido, nullptr);
        movida = movida || movido;
        if (enTorre == 0) {
            asentada = RecolocarUnidad(unidad, destino, alcance) || asentada;
        }
    }
    if (movida) {
        VolverFormacionEstandarPorObstaculo();
    }
    PonerMarca80(!asentada);
}

bool CTropa::RecolocarUnidad(CUnidad* unidad, const TVector2D& destino, float alcance) {
    CMovimiento* suMovimiento = unidad->DarMovimientoBase();
    if (!EnPunto(unidad, destino)) {
        const bool cerca = destino.Diferencia(unidad->DarPosicion2D()).Modulo() <= alcance;
        if (cerca || (suMovimiento && suMovimiento->DarEstado() != MOVIMIENTO_PARADO)) {
            if (suMovimiento) {
                suMovimiento->PonerVelocidad(kVelocidadRecolocar);
            }
        } else {
            (void)unidad->OrdenMoverGirando(destino, -1);
        }
        return false;
    }
    if (DifiereOrientacion(unidad->DarAngulo(), DarAngulo())) {
        (void)unidad->OrdenGirar(DarAngulo());
        return false;
    }
    if (CControlUnidad* suControl = unidad->DarControl()) {
        suControl->ElegirOrdenAutomatica();
    }
    return true;
}
