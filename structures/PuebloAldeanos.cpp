// The villagers: one for each share of the population over the routes of the village
// definition, each walking its route order by order and gone at its end. They draw from the
// game's generator in the tick step only, so every peer makes the same villagers.
#include <algorithm>
#include <new>

#include "combat/ControlUnidad.h"
#include "defs/DefPueblo.h"
#include "movement/Movimiento.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The item at the index of a list; null past its end.
template <class T>
T Enesimo(const CLista<T>& lista, int32_t indice) {
    // A negative index skips the loop and leaves the head selected, so the return tests the index
    // as well: index -1 gives T{}, just as index 5 does in a list of 3.
    const typename CLista<T>::TNodo* nodo = lista.DarCabeza();
    for (int32_t i = 0; nodo && i < indice; i++) {
        nodo = nodo->siguiente;
    }
    return nodo && indice >= 0 ? nodo->elemento : T{};
}

// A draw below the count, held to its last value.
int32_t Elegir(int32_t cuenta) { return std::min(AleatorioEntero(cuenta), cuenta - 1); }

// Ready for its next order: it has a control with no action under way and its movement, if it has
// one, is stopped. A critter without a control never counts as still.
bool EstaQuieto(const CCritter* critter) {
    const CMovimiento* movimiento = critter->DarMovimientoBase();
    return critter->DarControl() && !critter->DarControl()->DarAccion() &&
           (!movimiento || movimiento->DarEstado() == MOVIMIENTO_PARADO);
}

}  // namespace

// Both the trigger that clears the villagers and the stop on making new ones, so the two
// conditions can't drift apart.
bool CPueblo::NoPuedeTenerAldeanos() const { return EstaIncendiada() || DarVida() < 1; }

void CPueblo::ActualizarAldeanos() {
    if (NoPuedeTenerAldeanos() && aldeanos.DarNumElementos() > 0) {
        LiberarAldeanos();
    }
    int32_t rutas = 0;
    for (const auto* n = defPueblo ? defPueblo->grupos.DarCabeza() : nullptr; n; n = n->siguiente) {
        rutas += n->elemento->rutas.DarNumElementos();
    }
    // With 30 of 40 inhabitants and 6 routes the village wants 180 / 40 = 4 villagers; if 3 walk
    // already, one is made. The product is taken in 64 bits so it can't overflow, and the floor of
    // 1 keeps the division defined. A negative result removes nobody: surplus villagers finish
    // their routes.
    const int32_t faltan = static_cast<int32_t>(static_cast<int64_t>(DarHabitantes()) * rutas /
                                                std::max(DarMaxHabitantes(), 1)) -
                           aldeanos.DarNumElementos();
    for (int32_t i = 0; i < faltan && !NoPuedeTenerAldeanos(); i++) {
        CrearAldeano();
    }
    AvanzarAldeanos();
}

// Compares the route index alone, so a villager on route 2 of one group takes index 2 for the
// other groups too.
bool CPueblo::RutaLibre(int32_t ruta) const {
    for (const auto* n = aldeanos.DarCabeza(); n; n = n->siguiente) {
        if (n->elemento->ruta == ruta) {
            return false;
        }
    }
    return true;
}

void CPueblo::CrearAldeano() {
    const int32_t numGrupos = defPueblo->grupos.DarNumElementos();
    if (numGrupos == 0) {
        return;
    }
    // The draws come in a fixed order, group, individual, then route. Changing the order or adding
    // a draw shifts the sequence for whatever draws next.
    const int32_t grupo = Elegir(numGrupos);
    const TGrupoIndividuos* definicion = Enesimo(defPueblo->grupos, grupo);
    const int32_t numIndividuos = definicion->individuos.DarNumElementos();
    if (numIndividuos == 0) {
        return;
    }
    const int32_t individuo = Elegir(numIndividuos);
    int32_t libres = 0;
    for (int32_t r = 0; r < definicion->rutas.DarNumElementos(); r++) {
        libres += RutaLibre(r) ? 1 : 0;
    }
    if (libres == 0) {
        return;
    }
    int32_t ruta = -1;
    // Walks to the free route with the drawn rank. With routes 0 to 3, route 1 taken and a draw of
    // 1, route 0 lowers it to 0, route 1 is passed over and route 2 lowers it to -1, so ruta ends
    // at 2.
    for (int32_t elegida = Elegir(libres); elegida >= 0;) {
        elegida -= RutaLibre(++ruta) ? 1 : 0;
    }
    auto* critter = new (std::nothrow) CCritter;
    auto* aldeano = new (std::nothrow) TAldeano{critter, grupo, individuo, ruta, 0};
    // The list takes ownership only when the last test passes; any earlier failure deletes both
    // objects, and deleting a null one does nothing.
    if (!critter || !aldeano ||
        critter->Init(Enesimo(definicion->individuos, individuo), DarPosicion3D(), DarAngulo(),
                      DarMundo()) != 0 ||
        !aldeanos.Anyadir(aldeano)) {
        delete critter;
        delete aldeano;
        return;
    }
    if (const TOrdenTropa* primera = DarOrden(grupo, ruta, 0)) {
        DarOrdenAldeano(critter, *primera);
    }
}

// Null when the definition, group, route or index is missing. AvanzarAldeanos takes null as the
// end of the route.
const TOrdenTropa* CPueblo::DarOrden(int32_t grupo, int32_t ruta, int32_t indice) const {
    const TGrupoIndividuos* definicion = defPueblo ? Enesimo(defPueblo->grupos, grupo) : nullptr;
    const CRutaIndividuos* ordenes = definicion ? Enesimo(definicion->rutas, ruta) : nullptr;
    return ordenes ? Enesimo(*ordenes, indice) : nullptr;
}

void CPueblo::DarOrdenAldeano(CCritter* critter, const TOrdenTropa& orden) const {
    // Works on a copy because the definition's order is shared by every villager given that route.
    // Its point is relative to the village: with the village at (100, 50) and angle 0, (3, -2)
    // becomes (103, 48).
    TOrdenTropa mundo = orden;
    const TVector2D punto = DarPosicion2D().Sumar(CrearVector2D(orden.x, orden.z).Rotar(DarAngulo()));
    mundo.x = punto.x;
    mundo.z = punto.z;
    if (critter->DarControl()) {
        (void)critter->DarControl()->EjecutarOrden(mundo);
    }
}

// Frees the critter, its entry and then the node, so a caller walking the list must have read the
// next node first.
void CPueblo::BorrarAldeano(typename CLista<TAldeano*>::TNodo* nodo) {
    delete nodo->elemento->critter;
    delete nodo->elemento;
    aldeanos.QuitarNodo(nodo);
}

void CPueblo::AvanzarAldeanos() {
    CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    const CMapaVisibilidad* vision = local ? mundo->DarMapaVisibilidad(local->DarIndice()) : nullptr;
    const bool verTodo = Depuracion(DEPURACION_VER_TODO);
    const bool verOcultas = Depuracion(DEPURACION_TERRENO_DESCUBIERTO);
    auto* nodo = aldeanos.DarCabeza();
    while (nodo) {
        auto* siguiente = nodo->siguiente;
        TAldeano* aldeano = nodo->elemento;
        if (EstaQuieto(aldeano->critter)) {
            // The index moves on only once the villager is still, and a missing next order removes
            // it before it is updated again.
            const TOrdenTropa* orden = DarOrden(aldeano->grupo, aldeano->ruta, aldeano->orden + 1);
            if (!orden) {
                BorrarAldeano(nodo);
                nodo = siguiente;
                continue;
            }
            aldeano->orden++;
            DarOrdenAldeano(aldeano->critter, *orden);
            if (orden->codigo == OT_MOVER && aldeano->critter->DarCuerpo()) {
                aldeano->critter->DarCuerpo()->Andar(true, true, true);
            }
        }
        aldeano->critter->Actualizar();
        aldeano->critter->ActualizarVisibilidad(vision, verTodo, verOcultas);
        nodo = siguiente;
    }
}
