/*
 * Finds a path across a small window of map cells with A* and turns it into orders that lead a
 * troop round another. OrdenarRodearTropa sizes the window, marks the troop to avoid in a plan,
 * runs Buscar and issues a move, waypoints and a final turn. Buscar takes the cheapest open cell
 * from a sorted list, Relajar offers it each neighbour, and ConstruirCamino follows the parent
 * links back. An area must pass Init before Buscar can find anything, and each search marks the
 * cells it touches with its own number.
 */
#include "ai/analysis/AreaBusqueda.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/PlanMovimiento.h"
#include "base/GestorMemoria.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

// The diagonal cost is the straight cost times the square root of two, so costs stay proportional
// to distance walked.
constexpr float kCosteRecto = 200.0f;
constexpr float kCosteDiagonal = 282.8427f;
// The first move of a detour: the options of a move that keeps the troop's orders.
constexpr uint32_t kOpcionesMoverRodeo = 0x10;
// The centre of a path cell.
TVector2D CentroCelda(const TCelda& celda) {
    return CrearVector2D(float(celda.x) + 0.5f, float(celda.z) + 0.5f);
}

// The start's f: above any real estimate, so the first cell reached becomes the best.
constexpr float kFInicial = 100000000.0f;

enum : uint8_t {
    CELDA_NUEVA = 0,
    CELDA_ABIERTA = 1,
    CELDA_CERRADA = 2,
};

// Cost of the shortest way on open ground: the shorter difference is covered diagonally and the
// rest straight. Differences of 5 and 2 give 3 * 200 + 2 * 282.8427, about 1165.7. Obstacles can
// only make the real way longer.
float Estimacion(int32_t x, int32_t z, int32_t mx, int32_t mz) {
    const int32_t dx = std::abs(x - mx);
    const int32_t dz = std::abs(z - mz);
    const int32_t menor = std::min(dx, dz);
    return kCosteRecto * float(std::max(dx, dz) - menor) + kCosteDiagonal * float(menor);
}

// Before the first entry of equal or greater f: the latest of equals comes first.
void InsertarAbierta(CLista<TCeldaBusqueda*>* abiertas, TCeldaBusqueda* celda) {
    auto* nodo = abiertas->DarCabeza();
    while (nodo && nodo->elemento->f < celda->f) {
        nodo = nodo->siguiente;
    }
    // The cell remembers its list node so that Relajar can take it out again without searching the
    // list.
    celda->nodoAbierta = abiertas->InsertarAntes(celda, nodo);
    celda->estado = CELDA_ABIERTA;
}

// True on a shared row, column or diagonal: (2, 3) and (5, 6) differ by 3 on both axes, while (2,
// 3) and (5, 5) do not line up.
bool EnLinea(const TCeldaBusqueda* a, const TCeldaBusqueda* b) {
    const int32_t dx = a->x - b->x;
    const int32_t dz = a->z - b->z;
    return dx == 0 || dz == 0 || std::abs(dx) == std::abs(dz);
}

// One axis of the detour window; false when it needs more than the block.
bool EjeVentanaRodeo(int32_t a, int32_t b, int32_t tamMapa, int32_t* inicio, int32_t* tam) {
    // With a = 30 and b = 20, d is 10, so the window starts at 12 and is 26 long, covering cells
    // 12 to 37.
    const int32_t d = a - b;
    if (d >= 1) {
        *inicio = b - 8;
        *tam = std::max(d + 16, 20);
    } else if (d < 0) {
        *inicio = a - 8;
        *tam = std::max(16 - d, 20);
    } else {
        *inicio = a - 10;
        *tam = 20;
    }
    // Cells cut off below zero also come off the length, so the far end stays put: a start of -3
    // with 20 cells becomes 0 with 17.
    if (*inicio < 0) {
        *tam += *inicio;
        *inicio = 0;
    } else if (*inicio >= tamMapa) {
        *tam -= *inicio - tamMapa + 1;
        *inicio = tamMapa - 1;
    }
    // Tested after the clamp, so the map edge can make a wide window fit: a = 29 and b = 3 ask for
    // 42 cells from -5, which leaves 37.
    return *tam <= CAreaBusqueda::kLado;
}

}  // namespace

int CAreaBusqueda::Init(CMapaLogico* nuevoMapa) {
    End();
    LiberarBloques();
    const size_t bytes = sizeof(TCeldaBusqueda) * size_t(kLado * kLado);
    celdas = static_cast<TCeldaBusqueda*>(Reservar(bytes));
    filas = static_cast<TCeldaBusqueda**>(Reservar(sizeof(TCeldaBusqueda*) * size_t(kLado)));
    if (!celdas || !filas) {
        LiberarBloques();
        return 1;
    }
    propia = true;
    tamanyo = int32_t(bytes);
    numFilas = kLado;
    numColumnas = kLado;
    for (int32_t i = 0; i < kLado * kLado; i++) {
        // Reservar hands over raw memory, so every cell is constructed in place before a search
        // reads its sello.
        new (&celdas[i]) TCeldaBusqueda{};
    }
    // The first index is the offset in x and the second the offset in z, which is why Buscar
    // compares ancho with numFilas and fondo with numColumnas.
    for (int32_t r = 0; r < kLado; r++) {
        filas[r] = celdas + r * kLado;
    }
    // Fresh cells carry sello 0 and the first search becomes number 1, so none of them passes for
    // visited.
    busqueda = 0;
    mapa = nuevoMapa;
    activa = true;
    return 0;
}

void CAreaBusqueda::LiberarBloques() {
    if (propia) {
        Liberar(celdas);
        Liberar(filas);
    }
    celdas = nullptr;
    filas = nullptr;
    propia = false;
    tamanyo = 0;
    numFilas = 0;
    numColumnas = 0;
}

bool CAreaBusqueda::Buscar(const TCelda& inicio, const TCelda& meta, CPlanMovimiento* nuevoPlan,
                           const TClaseMovimiento& nuevaClase, CLista<TCelda>* camino,
                           bool parcial) {
    if (!camino) {
        return false;
    }
    camino->Vaciar();
    if (!activa || !celdas || !mapa || !nuevoPlan) {
        return false;
    }
    const TVentanaPlan ventana = nuevoPlan->DarRectangulo();
    // A window beyond the block would index outside it.
    if (ventana.ancho > numFilas || ventana.fondo > numColumnas || !ventana.Contiene(inicio)) {
        return false;
    }
    // The new number makes every cell left by earlier searches stale at once; Relajar resets such
    // a cell when it first meets it.
    busqueda++;
    destinoX = meta.x;
    destinoZ = meta.z;
    plan = nuevoPlan;
    clase = nuevaClase;
    // Celda subtracts this origin, so it has to be set before the first cell is looked up.
    origenX = ventana.x0;
    origenZ = ventana.z0;

    TCeldaBusqueda* primera = Celda(inicio.x, inicio.z);
    *primera = TCeldaBusqueda{0.0f, kFInicial, inicio.x, inicio.z, CELDA_NUEVA, nullptr,
                              busqueda, nullptr};
    CLista<TCeldaBusqueda*> abiertas;
    InsertarAbierta(&abiertas, primera);
    TCeldaBusqueda* mejor = primera;
    while (abiertas.DarNumElementos() > 0) {
        TCeldaBusqueda* cabeza = abiertas.DarCabeza()->elemento;
        abiertas.QuitarNodo(abiertas.DarCabeza());
        cabeza->nodoAbierta = nullptr;
        // f minus g is the estimate still to go. The strict comparison keeps the earlier cell on a
        // tie, and the start gives way to the first real estimate because of its huge f.
        if (cabeza->f - cabeza->g < mejor->f - mejor->g) {
            mejor = cabeza;
        }
        // The goal is tested when it leaves the list, not when first reached, so a cheaper way
        // found while it waits still replaces the first.
        if (cabeza->x == meta.x && cabeza->z == meta.z) {
            ConstruirCamino(cabeza, camino);
            return true;
        }
        cabeza->estado = CELDA_CERRADA;
        const int32_t x = cabeza->x;
        const int32_t z = cabeza->z;
        // Straight neighbours go before diagonal ones. As equal f values are inserted newest
        // first, the order of these calls helps decide between equally good paths.
        Relajar(cabeza, x, z + 1, kCosteRecto, &abiertas);
        Relajar(cabeza, x, z - 1, kCosteRecto, &abiertas);
        Relajar(cabeza, x + 1, z, kCosteRecto, &abiertas);
        Relajar(cabeza, x - 1, z, kCosteRecto, &abiertas);
        Relajar(cabeza, x + 1, z + 1, kCosteDiagonal, &abiertas);
        Relajar(cabeza, x + 1, z - 1, kCosteDiagonal, &abiertas);
        Relajar(cabeza, x - 1, z + 1, kCosteDiagonal, &abiertas);
        Relajar(cabeza, x - 1, z - 1, kCosteDiagonal, &abiertas);
    }
    if (parcial) {
        ConstruirCamino(mejor, camino);
    }
    return false;
}

void CAreaBusqueda::Relajar(TCeldaBusqueda* cabeza, int32_t x, int32_t z, float coste,
                            CLista<TCeldaBusqueda*>* abiertas) {
    const TCelda celda{x, z};
    // The plan's own window bounds the block too: a plan that accepts more is not trusted.
    const TVentanaPlan ventana = plan->DarRectangulo();
    if (!ventana.Contiene(celda) || !plan->AceptaCasilla(celda) ||
        !mapa->EsCasillaTransitable(x, z, clase)) {
        return;
    }
    TCeldaBusqueda* vecina = Celda(x, z);
    // A cell from an older search still holds that search's cost, state and node pointer, so it
    // must be wiped before anything below reads it.
    if (vecina->sello != busqueda) {
        *vecina = TCeldaBusqueda{};
        vecina->sello = busqueda;
        vecina->x = x;
        vecina->z = z;
    }
    if (vecina == cabeza->padre) {
        return;
    }
    const float g = cabeza->g + coste;
    // An equal cost keeps the parent already there. A closed cell is not exempt: a cheaper way
    // opens it again.
    if (vecina->estado != CELDA_NUEVA && !(vecina->g > g)) {
        return;
    }
    vecina->padre = cabeza;
    vecina->g = g;
    vecina->f = g + Estimacion(x, z, destinoX, destinoZ);
    // The list is sorted by f, which has just changed, so an open cell has to leave its old place
    // before it is inserted again.
    if (vecina->estado == CELDA_ABIERTA) {
        abiertas->QuitarNodo(vecina->nodoAbierta);
        vecina->nodoAbierta = nullptr;
    }
    InsertarAbierta(abiertas, vecina);
}

// Walks from the end to the start, inserting at the head so the list comes out in walking order.
// The way (0, 0), (1, 0), (2, 0), (3, 1) is stored as (0, 0), (2, 0), (3, 1).
void CAreaBusqueda::ConstruirCamino(const TCeldaBusqueda* fin, CLista<TCelda>* camino) const {
    camino->Vaciar();
    camino->InsertarAntes(TCelda{fin->x, fin->z}, camino->DarCabeza());
    const TCeldaBusqueda* ultima = fin;
    for (const TCeldaBusqueda* celda = fin->padre; celda; celda = celda->padre) {
        // The start always stays; a middle cell only where the way turns.
        if (celda->padre && EnLinea(celda->padre, ultima)) {
            continue;
        }
        camino->InsertarAntes(TCelda{celda->x, celda->z}, camino->DarCabeza());
        ultima = celda;
    }
    // A path whose end is its start gets that cell twice, so a built path has at least two
    // entries; OrdenarRodearTropa recognises this case by the two equal cells.
    if (camino->DarNumElementos() == 1) {
        camino->Anyadir(TCelda{fin->x, fin->z});
    }
}

bool CalcularVentanaRodeo(TVentanaPlan* ventana, const TVector2D& inicio, const TVector2D& meta,
                          const CMapaLogico& mapa) {
    if (!ventana) {
        return false;
    }
    // If the x axis does not fit, the z axis is not worked out, so the window is complete only
    // when the result is true.
    return EjeVentanaRodeo(int32_t(inicio.x), int32_t(meta.x), mapa.DarAncho(), &ventana->x0,
                           &ventana->ancho) &&
           EjeVentanaRodeo(int32_t(inicio.z), int32_t(meta.z), mapa.DarAlto(), &ventana->z0,
                           &ventana->fondo);
}

bool OrdenarRodearTropa(CTropa* tropa, const TVector2D& punto, float rumbo, const CTropa* evitar,
                        CMundo* mundo) {
    CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    if (!mapa || !evitar) {
        return false;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    TVentanaPlan ventana;
    if (!CalcularVentanaRodeo(&ventana, posicion, punto, *mapa)) {
        return false;
    }
    CPlanEvitarTropas plan;
    CAreaBusqueda area;
    if (plan.Init(mundo, nullptr, ventana) != 0 || area.Init(mapa) != 0) {
        return false;
    }
    plan.AnyadirTropa(evitar->DarHandle());
    static_cast<void>(plan.Reconstruir());
    TClaseMovimiento clase;
    static_cast<void>(DarClaseMovimientoTropa(tropa, &clase));
    // Walls are closed in both masks of this local class, for this search alone, whatever
    // DarClaseMovimientoTropa filled in.
    clase.mascaraCasilla |= FLAG_MURALLA_IMPASABLE;
    clase.mascaraTerreno &= ~(1u << MURALLA);
    CLista<TCelda> camino;
    const TCelda inicio{int32_t(posicion.x), int32_t(posicion.z)};
    const TCelda meta{int32_t(punto.x), int32_t(punto.z)};
    // Buscar also answers false when it leaves a partial path, so a way that stops short of the
    // goal gives no orders.
    if (!area.Buscar(inicio, meta, &plan, clase, &camino, true) ||
        camino.DarNumElementos() < 2 ||
        (camino.DarNumElementos() == 2 &&
         camino.DarCabeza()->elemento == camino.DarCola()->elemento)) {
        return false;
    }
    // The attack ends only once a usable path exists; every earlier exit leaves the troop's orders
    // alone.
    tropa->DarControl().TerminarAtaque(true);
    const auto* segunda = camino.DarCabeza()->siguiente;
    static_cast<void>(tropa->Mover(CentroCelda(segunda->elemento), kOpcionesMoverRodeo, -1));
    // Stops before the last cell, because the last leg goes to the exact point instead of a cell
    // centre. For cells A, B, C, D the orders are a move to B, then waypoints at C and at punto.
    for (const auto* nodo = segunda->siguiente; nodo && nodo->siguiente; nodo = nodo->siguiente) {
        static_cast<void>(tropa->IrA(CentroCelda(nodo->elemento), -1));
    }
    if (camino.DarNumElementos() > 2) {
        static_cast<void>(tropa->IrA(punto, -1));
    }
    // The turn needs a point to look at, so one is placed a unit from the destination along the
    // heading: a rumbo of 0 gives x + 1.
    const TVector2D encarar =
        punto.Sumar(CrearVector2D(std::cos(rumbo), std::sin(rumbo)));
    tropa->DarControl().EncolarOrden(CrearOrdenEncararIA(encarar));
    return true;
}
