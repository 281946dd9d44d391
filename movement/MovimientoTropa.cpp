/*
 * Holds the state of a troop's walk and the basic operations on it: the route list, the node the
 * body is on, the next straight ahead, and the speeds, flags and masks that go with them. Init
 * sets the fields and creates the path object, and End frees the route and that object. The body
 * and the formation rows point into the same list, so emptying the route goes through
 * LiberarTramo, which takes those pointers back before a record is deleted. Parar brings the troop
 * to a halt with no route, ready for a new order. Speeds are written to the body and the rows
 * together, with one rule for straights and another for turns.
 */
#include "movement/MovimientoTropa.h"

#include <cmath>
#include <new>

#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Camino.h"
#include "map/Muralla.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"

namespace {

constexpr float kVelocidadInicial = 0.05f;
// Three degrees per update, so half a turn in place takes 60 updates.
constexpr float kGiroInicial = 3.141592f / 60.0f;
// The turn step a troop's turn radius is measured for (pi / 15 a tick).
constexpr float kGiroRadio = 0.2094395f;
constexpr float kToleranciaParada = 0.001f;
constexpr float kToleranciaGiro = 0.01f;
// A soldier's speed limit over its row's speed.
constexpr float kFactorFila = 1.1f;

}  // namespace

CMovimientoTropa::CMovimientoTropa() {
    (void)lTramos.Init();
    (void)lPuntosRodeo.Init();
}

CMovimientoTropa::~CMovimientoTropa() {
    // End returns at once when the movement is not started, so the two lists are emptied here in
    // either case.
    CMovimientoTropa::End();
    lTramos.Vaciar();
    lPuntosRodeo.Vaciar();
}

// A failure of the base does not cut the setup short: the fields are set and the path object is
// created all the same, and the base's code is returned at the end. Reiniciar runs before pTropa
// changes, so on a repeated Init the rows that let go of the old route are those of the former
// troop.
int CMovimientoTropa::Init(CTropa* tropa) {
    int resultado = CMovimiento::Init();
    if (resultado == 0) {
        resultado = Reiniciar();
    }
    pTropa = tropa;
    fVelocidad = kVelocidadInicial;
    fVelocidadGiro = kGiroInicial;
    nMurallaDestino = -1;
    nIdEstructura = -1;
    fFactorAvance = 0.5f;
    // Any value not above 0 makes DarRadioGiro use the formation's own width.
    fAnchoGiro = -1.0f;
    fValorEscolta = -1.0f;
    fAnguloGiro = -1.0f;
    fRecorrido = -1.0f;
    fLongitudTramo = -1.0f;
    nFlags = kFlagsMovimientoTropa;
    fOrientacionFinal = fAceleracion = fVelocidadMaxima = fVelocidadFija = 0.0f;
    fRadioObjetivo = fAlturaObjetivo = fCorreccion = 0.0f;
    vDestino = vReservado1 = vReservado2 = TVector2D();
    pTramoActual = pTramoSiguienteRecto = nullptr;
    contadores = TContadoresCamino();
    nAvances = nTickProgreso = nTickRodeo = bRodeando = 0;
    pUnionMuralla = nullptr;
    pMurallaAuxiliar = nullptr;
    // Null on a first Init; on a repeated one the old path object is replaced, not kept beside the
    // new one.
    delete pCamino;
    pCamino = new (std::nothrow) CCamino;
    if (!pCamino) {
        return 1;
    }
    // A troop without a world still gets its path object, only with no manager set.
    if (pTropa && pTropa->DarMundo()) {
        pCamino->PonerGestor(&pTropa->DarMundo()->DarGestorCaminos());
    }
    return resultado;
}

int CMovimientoTropa::Reiniciar() {
    // The records go with their nodes, and nothing keeps pointing into the route: a restart in
    // the middle of a walk (a new formation) must not leave them behind.
    VaciarRuta();
    lPuntosRodeo.Vaciar();
    // The other flags outlive a restart, apart from the section-taken mark, which VaciarRuta
    // clears through BuscarSiguienteRecto(nullptr).
    nFlags &= ~FLAG_MOVIMIENTO_GIRO_TERMINADO;
    return 0;
}

void CMovimientoTropa::End() {
    if (!EstaIniciado()) {
        return;
    }
    // Goes first, while pTropa still leads to the rows whose pointers into the route must be
    // cleared.
    VaciarRuta();
    lPuntosRodeo.Vaciar();
    if (pCamino) {
        pCamino->Invalidar();
        delete pCamino;
        pCamino = nullptr;
    }
    CMovimiento::End();
}

// --- the base's operations ---

void CMovimientoTropa::PonerVelocidad(float velocidad) {
    // Only this entry is closed while the speed is fixed; ForzarVelocidad and RestaurarVelocidad
    // write fVelocidad directly.
    if ((nFlags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) == 0) {
        fVelocidad = velocidad;
    }
}

void CMovimientoTropa::PonerReposoUnidades() {
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (unidad->DarVida() > 0 && unidad->DarCuerpo()) {
            unidad->DarCuerpo()->PonerReposo();
        }
    }
}

void CMovimientoTropa::Parar() {
    // The soldiers' own movements are stopped only for a ground troop in formation; for the others
    // just the troop's route ends below.
    if (pTropa && (pTropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !pTropa->EsVoladora()) {
        for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            CUnidad* unidad = it.DarElemento();
            CMovimientoUnidad* movimiento = unidad->DarMovimiento();
            if (unidad->DarVida() <= 0 || !movimiento ||
                movimiento->DarEstado() == MOVIMIENTO_PARADO) {
                continue;
            }
            movimiento->Parar();
            const TDefUnidad* definicion = unidad->DarDefUnidad();
            // Soldiers whose type carries FLAG_PREPARA_ARMA keep their present pose; the rest,
            // including one without a definition, go to the resting pose.
            if (!(definicion && (definicion->flags & FLAG_PREPARA_ARMA) != 0) &&
                unidad->DarCuerpo()) {
                unidad->DarCuerpo()->PonerReposo();
            }
        }
    }
    for (int32_t f = 0; pTropa && f < pTropa->DarNumFilas(); f++) {
        pTropa->DarFila(f)->PonerNodoTramo(nullptr);
    }
    nFlags &= ~FLAG_MOVIMIENTO_CAMINO_PLANIFICADO;
    vDestino = TVector2D();
    vPuntoObjetivo = TVector2D();
    pTramoActual = nullptr;
    nMurallaDestino = -1;
    BuscarSiguienteRecto(nullptr);
    VaciarRuta();
    // This flag and the planning flag below belong to the starting set of Init; a stop brings both
    // back, whatever the last order left.
    nFlags |= FLAG_MOVIMIENTO_ORIENTAR_RUTA;
    // Forced, so the soldiers' waits are cleared even when the braking flag is off; their
    // accelerations stay, as the first argument is false.
    RestaurarVelocidadesUnidades(false, true);
    if (CEmisorSonidos* emisor = pTropa ? pTropa->DarEmisor() : nullptr) {
        emisor->Parar();
    }
    nFlags |= FLAG_MOVIMIENTO_PLANIFICAR;
    nEstado = MOVIMIENTO_PARADO;
}

// The old section loses the troop's id before the new one gets it, so setting the same section
// twice does not list the troop twice. Null only leaves the old section.
void CMovimientoTropa::PonerMuralla(CMuralla* muralla) {
    const int32_t id = pTropa ? pTropa->DarHandle() : -1;
    if (pMuralla) {
        pMuralla->QuitarOcupante(id);
    }
    // Out of memory the troop is only missing from the section's list of occupants.
    if (muralla) {
        (void)muralla->AnyadirOcupante(id);
    }
    CMovimiento::PonerMuralla(muralla);
}

void CMovimientoTropa::ActualizarGiro() {
    float d = fOrientacionObjetivo - pTropa->DarAngulo();
    // Brought into the half turn on either side, so the troop turns the shorter way round.
    NormalizarAnguloPi(&d);
    float angulo = pTropa->DarAngulo() + (d > 0.0f ? fVelocidadGiro : -fVelocidadGiro);
    // Snaps to the target when the step would reach it, pass it or leave less than 0.01 rad. With
    // the starting step of about 0.0524, a remaining 0.06 would leave 0.0076 and ends the turn
    // now, while 0.07 would leave 0.0176 and takes an ordinary step. Without this the heading
    // could swing back and forth round the target.
    if (d == 0.0f || (d > 0.0f && d - fVelocidadGiro < kToleranciaGiro) ||
        (d < 0.0f && d + fVelocidadGiro > -kToleranciaGiro)) {
        angulo = fOrientacionObjetivo;
        nEstado = MOVIMIENTO_PARADO;
    }
    pTropa->PonerOrientacion(angulo, true);
}

void CMovimientoTropa::Girar(float orientacion) {
    nEstado = MOVIMIENTO_GIRANDO;
    fOrientacionObjetivo = orientacion;
    bRodeando = 0;
    // The planner's result is dropped: the turn goes on whether or not a leg was found.
    if (lTramos.DarNumElementos() > 0) {
        (void)PlanificarTramo();
    }
}

// --- masks, speeds and headings ---

void CMovimientoTropa::ActualizarMascaraCasillas() {
    const TDefUnidad* tipo = pTropa ? pTropa->DarDefUnidad() : nullptr;
    // Without a troop or a type no cell flag blocks.
    nMascaraCasillas = tipo ? tipo->flagsNoPasables : 0;
}

void CMovimientoTropa::ActualizarMascaraTerrenos() {
    const TDefUnidad* tipo = pTropa ? pTropa->DarDefUnidad() : nullptr;
    nMascaraTerrenos = (tipo ? tipo->mascaraTerreno : 0) | kMascaraTerrenoTropa;
}

void CMovimientoTropa::PonerOrientacionFinal(float orientacion) {
    // The flag is what marks the heading as requested, since 0 is itself a valid heading.
    nFlags |= FLAG_MOVIMIENTO_ORIENTACION_FINAL;
    fOrientacionFinal = orientacion;
}

void CMovimientoTropa::ForzarVelocidad(bool fijar, float velocidad) {
    const bool fija = (nFlags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0;
    // Nothing changes when the same speed is forced again or when a speed that is not fixed is
    // released.
    if ((fijar && fija && velocidad == fVelocidadFija) || (!fijar && !fija)) {
        return;
    }
    fVelocidadFija = fijar ? velocidad : 0.0f;
    // Flag and fixed speed must be settled before the loop, because DarVelocidadArco reads both:
    // on a release it has to start from the troop's own speed again.
    nFlags = fijar ? nFlags | FLAG_MOVIMIENTO_VELOCIDAD_FIJA
                   : nFlags & ~FLAG_MOVIMIENTO_VELOCIDAD_FIJA;
    const bool conMaquina = pTropa->DarIdMaquina() != -1;
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        const TTramoRuta* tramo = fila->DarNodoTramo() ? fila->DarNodoTramo()->elemento : nullptr;
        // Only rows on a straight or a turn are touched; a row without a section, or on another
        // kind, keeps its speed and its soldiers' limit.
        if (!tramo || (tramo->nTipo != TRAMO_RECTO && tramo->nTipo != TRAMO_GIRO)) {
            continue;
        }
        const float libre = tramo->nTipo == TRAMO_RECTO ? pTropa->DarVelocidad()
                                                        : DarVelocidadArco();
        fila->PonerVelocidad(fijar ? velocidad : libre);
        // Must follow PonerVelocidad, as the limit is taken from the row's current speed. At a row
        // speed of 0.05 the soldiers may reach 0.055, or 0.22 in a troop with a machine.
        LimitarVelocidadFila(f, conMaquina ? kFactorFila * 4.0f : kFactorFila);
    }
    const TTramoRuta* actual = pTramoActual ? pTramoActual->elemento : nullptr;
    if (actual && actual->nTipo == TRAMO_RECTO) {
        fVelocidad = fijar ? velocidad : pTropa->DarVelocidad();
    } else if (actual && actual->nTipo == TRAMO_GIRO) {
        fVelocidad = fijar ? velocidad : DarVelocidadArco();
    }
}

void CMovimientoTropa::LimitarVelocidadFila(int32_t fila, float factor) {
    pTropa->PonerVelocidadFila(fila, pTropa->DarFila(fila)->DarVelocidad() * factor);
}

// Works out the speeds afresh from the section under the body and under each row. A missing node
// counts as a straight, and on turns a fixed speed is scaled by the width like a free one. The
// soldiers' limits are not renewed here.
void CMovimientoTropa::RestaurarVelocidad() {
    const float libre = (nFlags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0 ? fVelocidadFija
                                                                       : pTropa->DarVelocidad();
    auto regla = [&](const TNodoTramo* nodo) {
        return nodo && nodo->elemento->nTipo == TRAMO_GIRO ? DarVelocidadArco() : libre;
    };
    fVelocidad = regla(pTramoActual);
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        fila->PonerVelocidad(regla(fila->DarNodoTramo()));
    }
}

// Works on half the formation's width. A width of 1.0 or less gives 1.5 times the speed; 1.4 gives
// a half width of 0.7 and so 0.8 times; from 2.0 on the factor stays at its floor of 0.5.
float CMovimientoTropa::DarVelocidadArco() const {
    const float v = (nFlags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0 ? fVelocidadFija
                                                                   : pTropa->DarVelocidad();
    const float w = pTropa->DarAnchoFormacion() * 0.5f;
    return w > 0.5f ? v * std::fmax(1.0f - (w - 0.5f), 0.5f) : v * 1.5f;
}

// Speed over turn step is the radius of the circle walked at that rate; half the width is added so
// that the inner flank still has that radius. At speed 0.05 and width 2 this is about 0.239 + 1 =
// 1.239. The troop's own speed is used even while another is forced.
float CMovimientoTropa::DarRadioGiro() const {
    const float ancho = fAnchoGiro > 0.0f ? fAnchoGiro : pTropa->DarAnchoFormacion();
    return pTropa->DarVelocidad() / kGiroRadio + ancho * 0.5f;
}

// Gives 0 when no living soldier has a movement.
float CMovimientoTropa::DarVelocidadMaximaUnidades() const {
    float maxima = 0.0f;
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        const CUnidad* unidad = it.DarElemento();
        if (unidad->DarVida() > 0 && unidad->DarMovimiento()) {
            maxima = std::fmax(maxima, unidad->DarMovimiento()->DarVelocidad());
        }
    }
    return maxima;
}

void CMovimientoTropa::RestaurarVelocidadesUnidades(bool resetAceleracion, bool forzar) {
    if ((nFlags & FLAG_MOVIMIENTO_FRENANDO) == 0 && !forzar) {
        return;
    }
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        // An acceleration of 0 means the soldier is on no ramp, so there is nothing to undo;
        // flying soldiers are left alone too.
        if (unidad->EsVoladora() || !movimiento || movimiento->DarAceleracion() == 0.0f) {
            continue;
        }
        movimiento->PonerEspera(0);
        if (resetAceleracion) {
            movimiento->PonerAceleracion(0.0f);
            // Twice the troop's speed lets soldiers who fell behind while braking catch up with
            // their slots.
            movimiento->PonerVelocidad(pTropa->DarVelocidad() * 2.0f);
        }
    }
    nFlags &= ~FLAG_MOVIMIENTO_FRENANDO;
}

// --- route queries ---

void CMovimientoTropa::Reanudar() {
    // Walking resumes only with a found leg and a section to walk on. Otherwise the state is left
    // as it is and just the sound is stopped.
    if ((nFlags & FLAG_MOVIMIENTO_TRAMO_ENCONTRADO) != 0 && pTramoActual) {
        nEstado = MOVIMIENTO_AVANZANDO;
    } else if (CEmisorSonidos* emisor = pTropa->DarEmisor()) {
        emisor->Parar();
    }
}

void CMovimientoTropa::AsignarTramoFilas() {
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        // On a wall joint the rows keep the nodes they have, since each may be on a joint of its
        // own. Without a current section every row loses its node.
        if (!pTramoActual || !pTramoActual->elemento->pUnion) {
            fila->PonerNodoTramo(pTramoActual);
        }
        fila->PonerTerminada(false);
        PrepararTramoFila(f);
    }
}

int CMovimientoTropa::ContarTramosPendientes() const {
    int n = 0;
    for (const TNodoTramo* nodo = lTramos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        n += nodo->elemento->nTipo == TRAMO_PARADA ? 1 : 0;
    }
    return n;
}

// Counts waypoints from the head of the list, whereas DarParada starts at the second node. For
// waypoint A, a straight, waypoint B, index 0 gives A here and B there. The result for a missing
// waypoint is also a possible point, so check the index against ContarTramosPendientes.
TVector2D CMovimientoTropa::DarPuntoParada(int n) const {
    for (const TNodoTramo* nodo = lTramos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The type test comes first so that n only counts down on waypoints.
        if (nodo->elemento->nTipo == TRAMO_PARADA && n-- == 0) {
            return nodo->elemento->vInicio;
        }
    }
    return TVector2D();
}

const TTramoRuta* CMovimientoTropa::DarParada(int n) const {
    const TNodoTramo* cabeza = lTramos.DarCabeza();
    for (const TNodoTramo* nodo = cabeza ? cabeza->siguiente : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento->nTipo == TRAMO_PARADA && n-- == 0) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

bool CMovimientoTropa::HayParadaEn(const TVector2D& punto) const {
    for (const TNodoTramo* nodo = lTramos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->nTipo == TRAMO_PARADA &&
            MismoPunto(nodo->elemento->vInicio, punto, kToleranciaParada)) {
            return true;
        }
    }
    return false;
}

void CMovimientoTropa::DarPuntoActual(TVector2D* punto) const {
    *punto = lTramos.DarCabeza() ? lTramos.DarCabeza()->elemento->vFin : pTropa->DarPosicion2D();
}

bool CMovimientoTropa::EsTramoActualRecto() const {
    return pTramoActual && pTramoActual->elemento->nTipo == TRAMO_RECTO;
}

bool CMovimientoTropa::HayFilaEnCurva() const {
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        const TNodoTramo* nodo = pTropa->DarFila(f)->DarNodoTramo();
        if (nodo && nodo->elemento->nTipo == TRAMO_GIRO) {
            return true;
        }
    }
    return false;
}

TNodoTramo* CMovimientoTropa::DarTramoCurvo(int n) const {
    for (TNodoTramo* nodo = lTramos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->nTipo == TRAMO_GIRO && n-- == 0) {
            return nodo;
        }
    }
    return nullptr;
}

// The distance covered is measured in a straight line from the section's start, so a sideways
// offset counts as well: on a section from (0, 0) to (10, 0), a troop at (3, 4) has covered 5 of
// 10.
void CMovimientoTropa::RecalcularTramoRecto() {
    if (!EsTramoActualRecto()) {
        return;
    }
    const TTramoRuta& tramo = *pTramoActual->elemento;
    fLongitudTramo = tramo.vFin.Diferencia(tramo.vInicio).Modulo();
    fRecorrido = pTropa->DarPosicion2D().Diferencia(tramo.vInicio).Modulo();
}

// A machine makes the troop large whatever its width. The answer selects the variant of the
// passability class in DarClase.
bool CMovimientoTropa::EsGrande() const {
    return pTropa->DarIdMaquina() != -1 || pTropa->DarAnchoFormacion() > 2.0f;
}

TClaseMovimiento CMovimientoTropa::DarClase(bool peticion) const {
    TClaseMovimiento clase;
    // Path requests block the impassable wall cells and leave the wall terrain to the planners.
    clase.mascaraCasilla = peticion ? nMascaraCasillas | 0x8000u : nMascaraCasillas;
    clase.mascaraTerreno = peticion ? nMascaraTerrenos & ~(1u << MURALLA) : nMascaraTerrenos;
    clase.variante = EsGrande() ? 1 : 0;
    return clase;
}

bool CMovimientoTropa::EsPuntoAccesible(const TVector2D& punto) const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    if (!mapa) {
        return false;
    }
    // The bounds test must come before the terrain is read by cell. On wall terrain the type's
    // wall formation alone decides; the passability test below is not reached.
    if (mapa->ContienePunto(punto) &&
        mapa->DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) == MURALLA) {
        return pTropa->DarDefUnidad() && pTropa->DarDefUnidad()->DarFormacionMuralla();
    }
    const TClaseMovimiento clase = DarClase(false);
    return mapa->EsPuntoTransitable(punto, clase.mascaraCasilla, clase.mascaraTerreno,
                                    clase.variante != 0);
}

// Judged by the type's standard formation, not by how many soldiers are left.
bool CMovimientoTropa::EsFormacionMultiple() const {
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    return tipo && tipo->formacionEstandar && tipo->formacionEstandar->maximoUnidades > 1;
}

void CMovimientoTropa::PararSiAvanza() {
    if (nEstado == MOVIMIENTO_AVANZANDO) {
        Parar();
    }
}

// Without a troop the point is left untouched, so the caller should give it a value first.
void CMovimientoTropa::DarCentroFormacion(TVector2D* punto) const {
    const CFilaFormacion* fila = pTropa ? pTropa->DarFila(0) : nullptr;
    if (fila && fila->DarNumPosiciones() > 0) {
        *punto = fila->DarPosiciones()[0];
    } else if (pTropa) {
        *punto = pTropa->DarPosicion2D();
    }
}

bool CMovimientoTropa::EstaEnPuerta() const {
    return pMuralla && pMuralla->tipo == MURALLA_PUERTA;
}

// --- sections ---

TTramoRuta* CMovimientoTropa::CrearTramo(int32_t tipo, const TVector2D& inicio,
                                         const TVector2D& fin) {
    // Null when out of memory; otherwise the record belongs to the caller until it is put in a
    // list.
    TTramoRuta* tramo = new (std::nothrow) TTramoRuta;
    if (tramo) {
        tramo->nTipo = tipo;
        tramo->vInicio = inicio;
        tramo->vFin = fin;
    }
    return tramo;
}

TTramoRuta* CMovimientoTropa::CrearRecto(const TVector2D& a, const TVector2D& b) {
    // Coinciding ends have no direction to normalise, so they become a point record, without
    // direction or angle.
    if (MismoPunto(a, b, 1e-6f)) {
        return CrearTramo(TRAMO_PUNTO, b, b);
    }
    TTramoRuta* tramo = CrearTramo(TRAMO_RECTO, a, b);
    if (tramo) {
        tramo->vDireccion = Unitario(b.Diferencia(a));
        // Measured from the x axis towards z: a section along +z has pi / 2.
        tramo->fAngulo = std::atan2(tramo->vDireccion.z, tramo->vDireccion.x);
    }
    return tramo;
}

// Deletes the record but leaves its list node in place; the caller must remove that node, as
// VaciarLista does, because its element is dangling from here on.
void CMovimientoTropa::LiberarTramo(TTramoRuta* tramo) {
    if (pTramoSiguienteRecto && pTramoSiguienteRecto->elemento == tramo) {
        pTramoSiguienteRecto = nullptr;
    }
    if (pTramoActual && pTramoActual->elemento == tramo) {
        pTramoActual = nullptr;
    }
    for (int32_t f = 0; pTropa && f < pTropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        if (fila->DarNodoTramo() && fila->DarNodoTramo()->elemento == tramo) {
            fila->PonerNodoTramo(nullptr);
        }
    }
    delete tramo;
}

void CMovimientoTropa::VaciarLista(CListaTramos* lista) {
    while (TNodoTramo* nodo = lista->DarCabeza()) {
        // The references into the route go before its node does.
        if (lista == &lTramos) {
            LiberarTramo(nodo->elemento);
        } else {
            // Sections in a list other than the route are deleted directly, without looking for
            // references to them.
            delete nodo->elemento;
        }
        lista->QuitarNodo(nodo);
    }
}

void CMovimientoTropa::VaciarRuta() {
    VaciarLista(&lTramos);
    pTramoActual = nullptr;
    BuscarSiguienteRecto(nullptr);
}

// The search begins after the given node, which is never its own result. Null also clears the
// section-taken mark, and every call resets the advance factor and counter.
void CMovimientoTropa::BuscarSiguienteRecto(TNodoTramo* nodo) {
    pTramoSiguienteRecto = nullptr;
    if (!nodo) {
        nFlags &= ~FLAG_MOVIMIENTO_TRAMO_TOMADO;
    }
    for (TNodoTramo* n = nodo ? nodo->siguiente : nullptr; n; n = n->siguiente) {
        // Tested before the type, so a straight along a wall joint ends the search too: a turn
        // followed by such a straight leaves no next straight.
        if (n->elemento->nTipo == TRAMO_PARADA || n->elemento->pUnion) {
            break;
        }
        if (n->elemento->nTipo == TRAMO_RECTO) {
            pTramoSiguienteRecto = n;
            break;
        }
    }
    fFactorAvance = 0.5f;
    nAvances = 0;
}
