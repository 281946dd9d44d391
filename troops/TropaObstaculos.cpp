// The troop's nearby map obstacles: the ones its soldiers' places are checked against.
#include "combat/ComportamientoTropa.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/ControlOrdenes.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Obstacles farther than this from the reference point are dropped from the nearby list.
constexpr float kDistanciaObstaculoCercano2 = 100.0f;
// Troops this near a machine hear of its obstacle.
constexpr float kRadioAvisoMaquina = 10.0f;
// A troop with its sign bit set does not make room for a machine.
constexpr uint32_t kFlagTropaSigno = 0x80000000u;
// A soldier with a ladder placed stands aside.
constexpr uint32_t kFlagUnidadEscalaPuesta = 0x400;

}  // namespace

// Rebuilds the list from nothing on each call, so ids added in between by ApartarseDeMaquina stay
// only if the map search finds them again. The list holds ids and not pointers, which is why each
// query below looks the obstacle up again and skips those that no longer resolve. Without a map
// the list is left empty.
void CTropa::ActualizarObstaculosCercanos() {
    obstaculosCercanos.Vaciar();
    if (!DarMapa()) {
        return;
    }
    DarMapa()->BuscarObstaculosCerca(DarPosicion2D(), &obstaculosCercanos);
    const CUnidad* maquina = DarUnidadEspecial(UNIDAD_MAQUINA);
    // With no machine this is -1. The obstacle of the troop's own machine is dropped below, so the
    // troop's places are not checked against it.
    const int32_t idPropio = maquina ? maquina->DarIdObstaculo() : -1;
    CLista<int32_t>::TNodo* nodo = obstaculosCercanos.DarCabeza();
    while (nodo) {
        // The next node is read first because QuitarNodo may take the current one out of the list.
        CLista<int32_t>::TNodo* siguiente = nodo->siguiente;
        CObstaculo* obstaculo = DarMundo() ? DarMundo()->BuscarObstaculo(nodo->elemento) : nullptr;
        if (obstaculo) {
            // The refresh comes before the distance test, so the test uses the refreshed centre.
            obstaculo->ActualizarDesdeUnidad();
        }
        // The null test must stay first, since the last test reads the centre. Distances are
        // squared and run to the centre, not the edge: a centre 10 away gives 100 and stays, one
        // 11 away gives 121 and goes.
        if (!obstaculo || nodo->elemento == idPropio ||
            obstaculo->centro.Diferencia(DarPosicion2D()).ModuloCuadrado() >
                kDistanciaObstaculoCercano2) {
            obstaculosCercanos.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Answers only when exactly one nearby obstacle holds the point. A null result therefore means
// none or several, and the caller cannot tell which.
CObstaculo* CTropa::DarObstaculoEnPunto(const TVector2D& punto, float radio) const {
    CObstaculo* encontrado = nullptr;
    for (const auto* nodo = obstaculosCercanos.DarCabeza(); nodo && DarMundo();
         nodo = nodo->siguiente) {
        CObstaculo* obstaculo = DarMundo()->BuscarObstaculo(nodo->elemento);
        if (obstaculo && obstaculo->ContienePunto(punto, radio)) {
            // A point held by two obstacles has no one obstacle to be pushed out of.
            if (encontrado) {
                return nullptr;
            }
            encontrado = obstaculo;
        }
    }
    return encontrado;
}

// Counts the obstacles holding the point apart from the given one, so a point inside the given one
// and one other gives 1 and false. The walk stops at two, as more would not change the answer.
bool CTropa::PuntoEnVariosObstaculos(const CObstaculo* obstaculo, const TVector2D& punto) const {
    int32_t cuenta = 0;
    for (const auto* nodo = obstaculosCercanos.DarCabeza(); nodo && DarMundo() && cuenta < 2;
         nodo = nodo->siguiente) {
        const CObstaculo* otro = DarMundo()->BuscarObstaculo(nodo->elemento);
        if (otro && otro != obstaculo && otro->ContienePunto(punto, 0.0f)) {
            cuenta++;
        }
    }
    return cuenta >= 2;
}

// Both exceptions may be null, in which case they exclude nothing.
bool CTropa::HayOtroObstaculoEn(const TVector2D& punto, const CObstaculo* uno,
                                const CObstaculo* otro) const {
    for (const auto* nodo = obstaculosCercanos.DarCabeza(); nodo && DarMundo();
         nodo = nodo->siguiente) {
        const CObstaculo* obstaculo = DarMundo()->BuscarObstaculo(nodo->elemento);
        if (obstaculo && obstaculo != uno && obstaculo != otro &&
            obstaculo->ContienePunto(punto, 0.0f)) {
            return true;
        }
    }
    return false;
}

// Works through the exemptions in order: first the troop's own state, then its current target,
// then who owns the obstacle. The obstacle itself must not be null.
bool CTropa::ObstaculoBloquea(const CObstaculo* obstaculo) const {
    if (EsVoladora() || EstaOcupada() || idMaquina != -1 || TieneObjetivo()) {
        return false;
    }
    const CEnte* objetivo =
        comportamiento && DarMundo()
            ? DarMundo()->DarTablaEntes().BuscarHandle(comportamiento->DarIdObjetivoActual())
            : nullptr;
    if (objetivo && objetivo->DarTipo() == TIPO_EA) {
        return false;
    }
    const CEnte* duenyo = obstaculo->TieneDuenyo() && DarMundo()
                              ? DarMundo()->DarTablaEntes().BuscarHandle(obstaculo->duenyo)
                              : nullptr;
    const CUnidad* unidad = duenyo && duenyo->DarTipo() == TIPO_UNIDAD
                                ? static_cast<const CUnidad*>(duenyo)
                                : nullptr;
    // An obstacle without an owner, or whose owner is not found or is not a soldier, blocks like
    // any fixed one.
    if (!unidad) {
        return true;
    }
    const TDefUnidad* suya = unidad->DarDefUnidad();
    // Three owners never block: a soldier of this same troop, one with a ladder placed, and, while
    // this troop runs, one whose definition carries the ramming flag.
    if (unidad->DarTropa() == this || (unidad->DarFlags() & kFlagUnidadEscalaPuesta) != 0 ||
        (EstaCorriendo() && suya && (suya->flags & FLAG_PUEDE_EMBESTIR) != 0)) {
        return false;
    }
    // Soldiers on a wall and soldiers on the ground do not stand in each other's way.
    const bool enMuralla = movimiento && movimiento->DarMuralla();
    return unidad->EstaEnMuralla() == enMuralla;
}

// Boxes and owned obstacles are left to Expulsar first. If it fails, or for the rest, the point is
// set on the circle around the centre: with centre (10, 10), radius 3 and point (11, 10), it ends
// at (13, 10).
void CTropa::EmpujarFueraDeObstaculo(const CObstaculo* obstaculo, TVector2D* punto) const {
    if (obstaculo->tipo == OBSTACULO_CAJA || obstaculo->TieneDuenyo()) {
        if (obstaculo->Expulsar(punto, nullptr, 0.0f)) {
            return;
        }
    }
    const TVector2D desde = punto->Diferencia(obstaculo->centro);
    const float modulo = desde.Modulo();
    // A point on the centre has no direction, and dividing by its length would fail, so it is sent
    // out along x.
    const TVector2D direccion =
        modulo < 1e-6f ? CrearVector2D(1.0f, 0.0f) : desde.Escalar(1.0f / modulo);
    *punto = obstaculo->centro.Sumar(direccion.Escalar(obstaculo->radio));
}

CObstaculo* CTropa::DarObstaculoMaquina() const {
    const CUnidad* maquina = DarUnidadEspecial(UNIDAD_MAQUINA);
    return maquina && DarMundo() ? DarMundo()->BuscarObstaculo(maquina->DarIdObstaculo())
                                 : nullptr;
}

void CTropa::QuitarObstaculoMaquina() {
    const CObstaculo* obstaculo = DarObstaculoMaquina();
    if (obstaculo) {
        // A found obstacle implies a world, because DarObstaculoMaquina returns null without one.
        DarMundo()->QuitarObstaculo(obstaculo->id);
    }
}

// Tells nearby troops of this troop's machine. Nothing is sent without a machine definition or a
// map, or while the behaviour has a target.
void CTropa::AvisarMaquina() {
    const CUnidad* maquina = DarUnidadEspecial(UNIDAD_MAQUINA);
    const TDefUnidad* def = maquina ? maquina->DarDefUnidad() : nullptr;
    if (!def || !DarMapa() || (comportamiento && comportamiento->TieneObjetivo())) {
        return;
    }
    const float rx = 2.0f * def->radioRodeoX;
    const float rz = 2.0f * def->radioRodeoY;
    const CObstaculo* obstaculo = DarObstaculoMaquina();
    CListaEntes cercanas;
    DarMapa()->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, kRadioAvisoMaquina);
    for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        // The limit is the squared diagonal of the doubled radii: radii 1.5 and 2 give 3 and 4, so
        // 9 + 16 = 25 and only troops closer than 5 are told.
        if (!otra || otra == this || otra->DarContenedorObjetivo() ||
            otra->DarPosicion2D().Diferencia(DarPosicion2D()).ModuloCuadrado() >=
                rx * rx + rz * rz) {
            continue;
        }
        // The obstacle may be null here; the other troop then skips the list step but can still be
        // marked.
        otra->ApartarseDeMaquina(obstaculo);
    }
}

// Does two separate things: marks the troop if it is free and marching on foot, and adds the
// obstacle to its nearby list whatever its state.
void CTropa::ApartarseDeMaquina(const CObstaculo* obstaculo) {
    const bool libre = idMaquina == -1 && !(comportamiento && comportamiento->TieneObjetivo());
    const bool marchaAPie = (flags & FLAG_TROPA_EN_FORMACION) != 0 &&
                            (flags & kFlagTropaSigno) == 0 && !EsVoladora();
    for (auto* nodo = unidades.DarCabeza(); nodo && libre && marchaAPie; nodo = nodo->siguiente) {
        const CControlUnidad* suControl = nodo->elemento->DarControl();
        // One soldier with a quiet control is enough to mark the whole troop.
        if (suControl && suControl->DarEstado() == ESTADO_CONTROL_QUIETO) {
            PonerMarca80(true);
        }
    }
    // The id must not enter twice: DarObstaculoEnPunto would take the repeat for a second obstacle
    // and return null, and PuntoEnVariosObstaculos would count it twice.
    if (obstaculo && !obstaculosCercanos.Buscar(obstaculo->id)) {
        (void)obstaculosCercanos.Anyadir(obstaculo->id);
    }
}
