/*
 * Keeps a list of banner records and, when there is a visual world, a model id in each, which is
 * looked up again whenever the model is needed. Creating and removing change the list and the
 * visual world together, and the list also works without any models. Drawing sets the models'
 * visibility and passes the route line on, while the frame and tick updates act only for a
 * selected troop. The tick moves each banner's pair of clocks forward and the frame update plays
 * the animation in between. pResaltado points into the list, so removing a banner has to clear it.
 */
#include "movement/presentation/PendonTropa.h"

#include <cmath>
#include <vector>

#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IObjetos3D.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/IEscenarioVisual.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"

CPendonTropa::~CPendonTropa() {
    End();
}

// May be called again on a used object. The result of Registrar is discarded, so the banners work
// the same when the element is in no table.
int CPendonTropa::Init(IObjetos3D* tabla, CMundo* mundo, CTropa* tropa) {
    // Must run before pMundo changes, because the old models are destroyed through the world that
    // holds them.
    End();
    (void)Registrar(tabla, ELEMENTO_PENDONES);
    pMundo = mundo;
    pTropa = tropa;
    pResaltado = nullptr;
    return 0;
}

void CPendonTropa::End() {
    QuitarTodos();
    // The base class is named because this class's own Quitar, which takes a list node, hides the
    // inherited one.
    CElementoVisual::Quitar();
}

IEscenarioVisual* CPendonTropa::DarEscenario() const {
    return pMundo ? pMundo->DarEscenarioVisual() : nullptr;
}

IObjetoGrafico* CPendonTropa::DarModelo(const TPendon& pendon) const {
    IEscenarioVisual* escenario = DarEscenario();
    // Null stands both for no visual world and for a banner without a model, so callers test only
    // the pointer.
    return escenario && pendon.idModelo != -1 ? escenario->DarObjetoGrafico(pendon.idModelo)
                                              : nullptr;
}

int32_t CPendonTropa::CrearPendon(float x, float z, int32_t idMuralla) {
    float altura = 0.0f;
    // An id that the map does not know, or a map not yet initialised, falls back to the terrain
    // height; with no world the height stays 0. The banner keeps the id it was given in each case,
    // and QuitarEn matches on that id.
    const CMuralla* muralla = idMuralla != -1 && pMundo && pMundo->DarMapa().EstaInicializado()
                                  ? pMundo->DarMapa().DarMurallaPorId(idMuralla)
                                  : nullptr;
    if (muralla) {
        altura = muralla->alturaPaseo;
    } else if (pMundo) {
        altura = pMundo->DarAlturasTerreno().DarAltura(x, z);
    }
    return CrearPendonEn(CrearVector3(x, altura, z), idMuralla);
}

int32_t CPendonTropa::CrearPendonEn(const TVector3& punto, int32_t idMuralla) {
    TPendon pendon;
    pendon.posicion = punto;
    pendon.idMuralla = idMuralla;
    if (IEscenarioVisual* escenario = DarEscenario()) {
        pendon.idModelo = escenario->CrearObjetoGrafico(kCarpetaModelos, kModeloPendon);
    }
    // Mesh 0 agrees with the initial malla of the record. PonerMalla compares against that field,
    // so the two must start out equal.
    if (IObjetoGrafico* modelo = DarModelo(pendon)) {
        modelo->PonerTransformacion(TCuaternion{}, punto);
        modelo->PonerObjeto(0);
        modelo->PonerAnimacion(0, 0, true, 1.0f);
    }
    if (!lPendones.Anyadir(pendon)) {
        Quitar(nullptr);
    }
    return lPendones.DarNumElementos();
}

void CPendonTropa::Quitar(CLista<TPendon>::TNodo* nodo) {
    if (!nodo) {
        return;
    }
    IEscenarioVisual* escenario = DarEscenario();
    // The model goes before the node, since its id is stored in the node.
    if (escenario && nodo->elemento.idModelo != -1) {
        escenario->DestruirObjetoGrafico(nodo->elemento.idModelo);
    }
    // The highlight is the address of an element in this list and would dangle once the node is
    // removed.
    if (pResaltado == &nodo->elemento) {
        pResaltado = nullptr;
    }
    lPendones.QuitarNodo(nodo);
}

int32_t CPendonTropa::QuitarPrimero() {
    Quitar(lPendones.DarCabeza());
    return lPendones.DarNumElementos();
}

void CPendonTropa::QuitarEn(float x, float z, int32_t idMuralla) {
    for (CLista<TPendon>::TNodo* nodo = lPendones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TPendon& pendon = nodo->elemento;
        if (pendon.idMuralla == idMuralla && std::fabs(pendon.posicion.x - x) <= 1e-6f &&
            std::fabs(pendon.posicion.z - z) <= 1e-6f) {
            // The loop must stop here: the removed node can no longer supply siguiente.
            Quitar(nodo);
            return;
        }
    }
}

void CPendonTropa::QuitarTodos() {
    while (lPendones.DarCabeza()) {
        Quitar(lPendones.DarCabeza());
    }
    pResaltado = nullptr;
}

bool CPendonTropa::TropaSeleccionada() const {
    return pTropa && pTropa->EstaSeleccionada();
}

bool CPendonTropa::SeVen() const {
    const IModoJuego* modo = pMundo ? pMundo->DarModoJuego() : nullptr;
    const uint32_t depuracion = modo ? modo->DarFlagsDepuracion() : 0;
    // A troop without a civilisation does not count as the player's own, even if the world has no
    // local one either. The debug flag lifts only this ownership test; Shift and the checks on the
    // interface and the game mode still apply.
    const bool propia = pTropa && pTropa->DarCivilizacion() &&
                        pTropa->DarCivilizacion() == pMundo->DarCivilizacionLocal();
    if (!propia && !FlagDepuracion(depuracion, DEPURACION_VER_OCULTAS)) {
        return false;
    }
    const IInterfazJuego* interfaz = DarInterfazDe(pMundo);
    return interfaz && interfaz->ShiftPulsado() &&
           (interfaz->DarFlagsInterfaz() & INTERFAZ_BLOQUEADA) == 0 &&
           (modo->DarModo() & MODO_SIN_PENDONES) == 0;
}

void CPendonTropa::DibujarMundo(IRenderContext* /*contexto*/) {
    if (!lPendones.DarCabeza()) {
        return;
    }
    // Visibility is written to the models on each draw, also when it is false, because a model
    // shown earlier would otherwise stay on screen.
    const bool visibles = SeVen();
    for (const CLista<TPendon>::TNodo* nodo = lPendones.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (IObjetoGrafico* modelo = DarModelo(nodo->elemento)) {
            modelo->PonerVisible(visibles);
        }
    }
    IEscenarioVisual* escenario = DarEscenario();
    if (!visibles || !escenario) {
        return;
    }
    // A closed route is drawn through the banners alone. An open one starts at the troop's drawn
    // position, so with two banners the line gets three points, or two when the troop has no body
    // to ask.
    const bool cerrada = pTropa->DarCerebro() && pTropa->DarCerebro()->TieneRutaCerrada();
    std::vector<TVector3> puntos;
    if (!cerrada && pTropa->DarCuerpoDepuracion()) {
        puntos.push_back(pTropa->DarCuerpoDepuracion()->DarPosicionDibujo());
    }
    for (const CLista<TPendon>::TNodo* nodo = lPendones.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        puntos.push_back(nodo->elemento.posicion);
    }
    escenario->DibujarLineaRuta(puntos.data(), static_cast<int32_t>(puntos.size()), cerrada,
                                !TropaSeleccionada());
}

void CPendonTropa::PonerMalla(TPendon* pendon, int32_t malla) const {
    // ActualizarFrame calls this for each banner on each frame; without this exit the animation
    // would start again every time and never be seen to move.
    if (pendon->malla == malla) {
        return;
    }
    pendon->malla = malla;
    if (IObjetoGrafico* modelo = DarModelo(*pendon)) {
        modelo->PonerObjeto(malla);
        modelo->PonerAnimacion(0, 0, true, 1.0f);
    }
}

void CPendonTropa::Avanzar(TPendon* pendon, int32_t milisegundos) const {
    if (IObjetoGrafico* modelo = DarModelo(*pendon)) {
        modelo->ActualizarAnimacion(static_cast<uint32_t>(milisegundos));
    }
    pendon->tiempoAlcanzado += milisegundos;
}

// Compares squared distances and so needs no root: an offset of 18 and 24 pixels gives 324 + 576 =
// 900, exactly 30 squared, and still counts as near. A missing context or a point that cannot be
// projected counts as not near.
bool CPendonTropa::CercaDe(const TPendon& pendon, float x, float y,
                           IRenderContext* contexto) {
    TPuntoPantalla pantalla;
    if (!contexto || !contexto->ProyectarPunto(pendon.posicion, &pantalla)) {
        return false;
    }
    const float dx = pantalla.x - x;
    const float dy = pantalla.y - y;
    return dx * dx + dy * dy <= kRadioPendon * kRadioPendon;
}

// Tests only the banner chosen by the last ActualizarFrame, so the answer depends on that update
// having run.
bool CPendonTropa::EstaBajoPunto(float x, float y, IRenderContext* contexto) {
    return pResaltado && CercaDe(*pResaltado, x, y, contexto);
}

void CPendonTropa::ActualizarFrame(IRenderContext* contexto, float fraccion) {
    if (!TropaSeleccionada()) {
        return;
    }
    const IInterfazJuego* interfaz = DarInterfazDe(pMundo);
    const TPuntoRaton raton = interfaz ? interfaz->DarRaton() : TPuntoRaton{};
    pResaltado = nullptr;
    for (CLista<TPendon>::TNodo* nodo = lPendones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPendon* pendon = &nodo->elemento;
        // The first match in list order wins, so where banners overlap the oldest is highlighted,
        // not the nearest.
        if (!pResaltado && CercaDe(*pendon, static_cast<float>(raton.x),
                                   static_cast<float>(raton.y), contexto)) {
            pResaltado = pendon;
        }
        PonerMalla(pendon, pendon == pResaltado ? 1 : 0);
    }
    const int32_t paso = static_cast<int32_t>(fraccion * kMilisegundosTick);
    for (CLista<TPendon>::TNodo* nodo = lPendones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPendon* pendon = &nodo->elemento;
        if (pendon->tiempoAlcanzado != pendon->tiempoObjetivo) {
            // The target clock marks the end of the current tick, so the step leads to its start
            // plus the elapsed fraction. With target 132, reached 66 and fraction 0.5, paso is 33
            // and the step is 132 - 66 + 33 - 66 = 33, which leaves reached at 99.
            Avanzar(pendon, pendon->tiempoObjetivo - kMilisegundosTick + paso -
                                pendon->tiempoAlcanzado);
        }
    }
}

void CPendonTropa::ActualizarTick() {
    if (!TropaSeleccionada()) {
        return;
    }
    for (CLista<TPendon>::TNodo* nodo = lPendones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPendon* pendon = &nodo->elemento;
        if (pendon->tiempoAlcanzado < pendon->tiempoObjetivo) {
            // Plays what the frames left over, so the animation covers the whole tick at any frame
            // rate: from 99 to 132 it is 33 ms. The target then moves to 198.
            Avanzar(pendon, pendon->tiempoObjetivo - pendon->tiempoAlcanzado);
        }
        pendon->tiempoAlcanzado = pendon->tiempoObjetivo;
        pendon->tiempoObjetivo += kMilisegundosTick;
    }
}
