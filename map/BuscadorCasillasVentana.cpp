/*
 * Searches the cells of a window of the map with A*, from one map point to another, and writes the
 * way found as a list of points. Empezar checks both ends, tries the straight line, then clears
 * the closed matrix and opens the start node; Paso closes one node and opens its neighbours until
 * it reports found or failed. BuscarCamino just runs the two in a loop. Nodes live in the pool and
 * are linked by parent, so the way must be rebuilt before Vaciar releases them. The window has to
 * be set before Empezar, which sizes the closed matrix by it.
 */
#include "map/BuscadorCasillasVentana.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kTamBloqueBusqueda = 4096;

bool Iguales(const TCasilla& a, const TCasilla& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void CBuscadorCasillasVentana::Init(const CMapaLogico* nuevoMapa) {
    End();
    mapa = nuevoMapa;
    PonerVentana(0, 0, mapa->DarAncho(), mapa->DarAlto());
    inicializado = true;
}

void CBuscadorCasillasVentana::End() {
    Vaciar();
    cerradas.Liberar();
    mapa = nullptr;
    inicializado = false;
}

// Negative sizes become 0, which leaves a window no cell passes. The window is not clipped to the
// map here; EnVentana tests the map's bounds as well.
void CBuscadorCasillasVentana::PonerVentana(int x0, int z0, int ancho, int alto) {
    ventanaX0 = x0;
    ventanaZ0 = z0;
    ventanaAncho = std::max(ancho, 0);
    ventanaAlto = std::max(alto, 0);
}

void CBuscadorCasillasVentana::Vaciar() {
    abiertos.Vaciar();
    cerrados.Vaciar();
    pool.Liberar();
}

bool CBuscadorCasillasVentana::BuscarCamino(const TVector2D& inicio, const TVector2D& meta,
                                            CListaPuntos* lista, uint32_t mascaraCasilla,
                                            uint32_t mascaraTerreno, uint8_t palabra,
                                            int nodos, int coste,
                                            TEstadisticasVentana* estadisticas) {
    TEstadoVentana estado =
        Empezar(inicio, meta, lista, mascaraCasilla, mascaraTerreno, palabra, nodos, coste);
    while (estado == VENTANA_BUSCANDO) {
        estado = Paso();
    }
    if (estadisticas) {
        *estadisticas = estadisticasBusqueda;
    }
    return estado == VENTANA_ENCONTRADO;
}

TEstadoVentana CBuscadorCasillasVentana::Empezar(const TVector2D& inicio, const TVector2D& meta,
                                                 CListaPuntos* lista, uint32_t mascaraCasilla,
                                                 uint32_t mascaraTerreno, uint8_t palabra,
                                                 int nodos, int coste) {
    // A stepwise search may have been left halfway, so its nodes go first. The statistics restart
    // too, and an early failure reports zeros.
    Vaciar();
    estadisticasBusqueda = TEstadisticasVentana();
    if (!inicializado || !CasillaDePunto(inicio, &casillaInicio) ||
        !CasillaDePunto(meta, &casillaMeta)) {
        return VENTANA_FALLIDO;
    }
    puntoInicio = inicio;
    puntoMeta = meta;
    // Only the pointer is kept, so the list must live until the search ends. It is written on
    // success alone; a failed search leaves its contents as they were.
    salida = lista;
    clase = TClaseMovimiento{mascaraCasilla, mascaraTerreno, palabra};
    limiteNodos = nodos;
    // In whole steps: a limit beyond the map's reach counts as none.
    limiteCoste = coste >= 0 && coste < (1 << 22) ? coste * kCostePasoRecto : -1;
    if (!mapa->EsCasillaTransitable(casillaMeta.x, casillaMeta.y, clase)) {
        return VENTANA_FALLIDO;
    }
    // A free line needs no nodes: Reconstruir with null gives just the start and the goal, and
    // neither the matrix nor the pool is set up.
    if (mapa->TrazarLinea(inicio, meta, clase, nullptr, false)) {
        Reconstruir(nullptr);
        return VENTANA_ENCONTRADO;
    }
    palabraInicio = mapa->ContieneCasilla(casillaInicio.x, casillaInicio.y)
                        ? mapa->DarPalabra(casillaInicio.x, casillaInicio.y, palabra != 0)
                        : 0;
    if (cerradas.Init(ventanaAlto, ventanaAncho) != 0 ||
        pool.Init(kTamBloqueBusqueda, true) != 0) {
        return VENTANA_FALLIDO;
    }
    if (ventanaAlto > 0 && ventanaAncho > 0) {
        std::memset(cerradas.DarElementos(), 0, static_cast<size_t>(ventanaAlto) * ventanaAncho);
    }
    TNodoVentana* nodo = CrearNodo(nullptr, casillaInicio, 0);
    if (!nodo || !abiertos.Anyadir(nodo)) {
        return Terminar(VENTANA_FALLIDO);
    }
    return VENTANA_BUSCANDO;
}

bool CBuscadorCasillasVentana::EnVentana(const TCasilla& c) const {
    return c.x >= ventanaX0 && c.x < ventanaX0 + ventanaAncho && c.y >= ventanaZ0 &&
           c.y < ventanaZ0 + ventanaAlto && mapa->ContieneCasilla(c.x, c.y);
}

bool CBuscadorCasillasVentana::Cerrada(const TCasilla& c) const {
    return cerradas[c.y - ventanaZ0][c.x - ventanaX0] != 0;
}

// Passable, or blocked exactly as the start cell is: a search may leave the blocked ground it
// starts on.
bool CBuscadorCasillasVentana::Pisable(const TCasilla& c) const {
    if (!EnVentana(c)) {
        return false;
    }
    if (mapa->EsCasillaTransitable(c.x, c.y, clase)) {
        return true;
    }
    // The word is read with the same variant choice as palabraInicio, so like is compared with
    // like. Only the blocking bits and the terrain type must agree; other bits may differ.
    const uint32_t palabra = mapa->DarPalabra(c.x, c.y, clase.variante != 0);
    const uint32_t bloqueo = clase.mascaraCasilla | FLAG_NOPASABLE;
    return (palabra & bloqueo) == (palabraInicio & bloqueo) &&
           DarTipoTerreno(palabra) == DarTipoTerreno(palabraInicio);
}

bool CBuscadorCasillasVentana::PuedePasar(const TCasilla& desde, const TCasilla& hacia) const {
    if (!Pisable(hacia)) {
        return false;
    }
    // A diagonal needs one of its two corner cells open.
    return desde.x == hacia.x || desde.y == hacia.y || Pisable(TCasilla{hacia.x, desde.y}) ||
           Pisable(TCasilla{desde.x, hacia.y});
}

// The start node has no parent: it names its own cell as the parent's and costs only the step
// given, 0. For the others the cost adds up along the chain. The estimate uses the same weights as
// the steps: a goal 5 columns and 2 rows away gives 5 x 256 + 2 x 106 = 1492, just what two
// diagonal and three straight steps cost.
TNodoVentana* CBuscadorCasillasVentana::CrearNodo(TNodoVentana* padre, const TCasilla& casilla,
                                                  int32_t paso) {
    void* memoria = pool.Reservar(sizeof(TNodoVentana));
    if (!memoria) {
        return nullptr;
    }
    auto* nodo = new (memoria) TNodoVentana;
    nodo->padre = padre;
    nodo->padreCasilla = padre ? padre->casilla : casilla;
    nodo->casilla = casilla;
    nodo->celda = &mapa->DarCasilla(casilla.x, casilla.y);
    nodo->coste = (padre ? padre->coste : 0) + paso;
    nodo->estimacion = static_cast<int32_t>(DistanciaPasos(casilla, casillaMeta));
    nodo->total = nodo->coste + nodo->estimacion;
    return nodo;
}

// Callers must stop at the first result other than VENTANA_BUSCANDO: the open list is empty by
// then, so one more call reports failure and sets the open count to 0.
TEstadoVentana CBuscadorCasillasVentana::Paso() {
    if (abiertos.DarNumElementos() == 0) {
        return Terminar(VENTANA_FALLIDO);
    }
    TNodoVentana* actual = abiertos.DarCabeza()->elemento;
    abiertos.QuitarNodo(abiertos.DarCabeza());
    // A cell can be open several times, once for each neighbour that reached it. Whichever node
    // comes out first closes it; the later ones are dropped here and do not count towards the node
    // limit.
    if (Cerrada(actual->casilla)) {
        return VENTANA_BUSCANDO;
    }
    cerradas[actual->casilla.y - ventanaZ0][actual->casilla.x - ventanaX0] = 1;
    cerrados.Anyadir(actual);
    estadisticasBusqueda.cerrados++;
    if (Iguales(actual->casilla, casillaMeta)) {
        Reconstruir(actual);
        return Terminar(VENTANA_ENCONTRADO);
    }
    // Tested after the goal, so a goal closed as the very last node allowed still counts as found.
    // A limit of 0 or less means none.
    if (limiteNodos > 0 && estadisticasBusqueda.cerrados >= limiteNodos) {
        return Terminar(VENTANA_FALLIDO);
    }
    for (const TCasilla& d : kVecinos8) {
        const TCasilla n{actual->casilla.x + d.x, actual->casilla.y + d.y};
        const int32_t paso = d.x != 0 && d.y != 0 ? kCostePasoDiagonal : kCostePasoRecto;
        // EnVentana has to come before Cerrada, which indexes the matrix without a check of its
        // own. A step may use up the cost limit exactly: with 512, two straight steps pass, but a
        // second diagonal one (724) does not.
        if (!EnVentana(n) || Cerrada(n) || !PuedePasar(actual->casilla, n) ||
            (limiteCoste >= 0 && actual->coste + paso > limiteCoste)) {
            continue;
        }
        TNodoVentana* nodo = CrearNodo(actual, n, paso);
        if (!nodo) {
            continue;
        }
        // One step from the goal the estimate equals the cost of that step, so the goal's total is
        // the same as its parent's. It goes to the front for the next Paso to close, and the
        // remaining neighbours are not needed.
        if (Iguales(n, casillaMeta)) {
            abiertos.InsertarAntes(nodo, abiertos.DarCabeza());
            break;
        }
        InsertarAbierto(nodo);
    }
    return VENTANA_BUSCANDO;
}

// The new node stops before the first entry whose total is not lower, so among equal totals the
// newest comes first, unless PasaDeLargo sends it on past a sibling.
void CBuscadorCasillasVentana::InsertarAbierto(TNodoVentana* nodo) {
    auto* antes = abiertos.DarCabeza();
    while (antes &&
           (antes->elemento->total < nodo->total || PasaDeLargo(nodo, antes->elemento))) {
        antes = antes->siguiente;
    }
    abiertos.InsertarAntes(nodo, antes);
}

// Between siblings, the step that matches the goal's heading from their parent
// goes first: a diagonal one when the goal lies roughly diagonally, a straight one otherwise.
bool CBuscadorCasillasVentana::PasaDeLargo(const TNodoVentana* nuevo,
                                           const TNodoVentana* abierto) const {
    if (abierto->padre != nuevo->padre) {
        return false;
    }
    // Only the new node's step is judged, not the sibling's. With the goal 6 columns and 3 rows
    // from the parent, 3 x 2 >= 6 makes it diagonal, so a straight step moves on and a diagonal
    // one stays. With 6 and 2 it is the other way round.
    const int dx = std::abs(casillaMeta.x - nuevo->padreCasilla.x);
    const int dz = std::abs(casillaMeta.y - nuevo->padreCasilla.y);
    const bool metaDiagonal = std::min(dx, dz) * 2 >= std::max(dx, dz);
    const bool pasoRecto =
        nuevo->casilla.x == nuevo->padreCasilla.x || nuevo->casilla.y == nuevo->padreCasilla.y;
    return metaDiagonal == pasoRecto;
}

TEstadoVentana CBuscadorCasillasVentana::Terminar(TEstadoVentana estado) {
    // The count must be taken before Vaciar empties the list.
    estadisticasBusqueda.abiertos = abiertos.DarNumElementos();
    Vaciar();
    return estado;
}

// The exact start, the centres of the cells between (none for a free straight line), the exact
// goal; then shortened where the map's line walks allow.
void CBuscadorCasillasVentana::Reconstruir(const TNodoVentana* ultimo) {
    if (!salida) {
        return;
    }
    salida->Init();
    salida->Anyadir(puntoMeta);
    // Starts at the parent of the goal node, because the exact goal point stands in for that
    // cell's centre, and stops before the node without a parent, which is the start. Walking
    // backwards and inserting at the front leaves the list in walking order.
    for (const TNodoVentana* nodo = ultimo ? ultimo->padre : nullptr; nodo && nodo->padre;
         nodo = nodo->padre) {
        salida->InsertarAntes(CentroCasilla(nodo->casilla), salida->DarCabeza());
    }
    salida->InsertarAntes(puntoInicio, salida->DarCabeza());
    // Each pass removes at most one point, so it repeats until a pass removes none.
    while (AtajarPuntos(salida, mapa, clase, false)) {
    }
}
