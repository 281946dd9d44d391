/*
 * Runs A* over the cells of one region and an optional next one, then reduces the result to way
 * points. Buscar and BuscarAlcance differ in their goal and end test but share Explorar, which
 * takes the open node with the lowest f, relaxes its eight neighbours and has ConstruirCamino
 * write the turning cells. CeldasAPuntos then shortens that list and converts it to points. Init
 * must come first, and the movement class set by PonerMascaras governs both the search and the
 * shortening. Nodes are reused between searches and told apart by idBusqueda.
 */
#include "map/AEstrella.h"

#include <algorithm>
#include <cstdlib>

#include "map/PlanificadorRegiones.h"

namespace {

constexpr float kFInicial = 100000000.0f;
// Step costs, the diagonal one being 200 times the square root of 2. They are added to
// DistanciaOctil to form f, so both need the same scale.
constexpr float kPasoRecto = 200.0f;
constexpr float kPasoDiagonal = 282.84271f;
constexpr uint32_t kMascaraCasillaDefecto = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 |
                                            FLAG_FIN_ESCENARIO;
// One bit per terrain type, at the position given by the type's number.
constexpr uint32_t kMascaraTerrenoDefecto =
    (1u << AGUA_PROFUNDA) | (1u << MURALLA) | (1u << BLOQUEADO) | (1u << FIN_ESCENARIO);
constexpr int kNumNodos = kLadoVentanaAEstrella * kLadoVentanaAEstrella;

enum TEstadoNodo : uint8_t { NODO_NUEVO = 0, NODO_ABIERTO = 1, NODO_CERRADO = 2 };

// True for cells on one row, column or diagonal: (2,3) and (5,6) differ by 3 on both axes.
bool MismaLinea(const TCasilla& a, const TCasilla& b) {
    return a.x == b.x || a.y == b.y || std::abs(a.x - b.x) == std::abs(a.y - b.y);
}

// Inserts the cell after the entry, or at the front when there is none.
void InsertarTras(CListaCasillas* lista, CListaCasillas::TNodo* entrada, const TCasilla& casilla) {
    lista->InsertarAntes(casilla, entrada ? entrada->siguiente : lista->DarCabeza());
}

}  // namespace

// The map's straight cell walk: every cell before a step along the longer axis, the corner cell
// a line cuts before a step along the shorter one, and the end cell last.
bool LineaLibreCeldas(const CMapaLogico* mapa, const TCasilla& a, const TCasilla& b,
                      uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t variante) {
    auto libre = [&](const TCasilla& c) {
        return mapa->EsCasillaTransitable(c.x, c.y, mascaraCasilla, mascaraTerreno, variante != 0);
    };
    TCasilla c = a;
    bool despejada = true;
    // The callback's result tells the walk whether to go on. It has to end at the first blocked
    // cell, because a later free one would set despejada back to true.
    RecorrerCasillasRecta(&c, b, [&](const TCasilla& celda, bool) {
        despejada = libre(celda);
        return despejada;
    });
    return despejada && libre(b);
}

// A second call reuses the node array but still clears it and restores the default masks, so a
// class set with PonerMascaras must be set again afterwards.
int CBuscadorAEstrella::Init(CMapaLogico* nuevoMapa) {
    if (!nodos) {
        nodos = new (std::nothrow) TNodoAEstrella[kNumNodos];
        if (!nodos) {
            return 1;
        }
    }
    for (int i = 0; i < kNumNodos; i++) {
        nodos[i] = TNodoAEstrella();
    }
    for (int x = 0; x < kLadoVentanaAEstrella; x++) {
        // Each entry of filas is one x of the window: filas[x] starts at node x * 19 and is then
        // indexed by y, as DarNodo does.
        filas[x] = nodos + x * kLadoVentanaAEstrella;
    }
    mapa = nuevoMapa;
    idBusqueda = 0;
    mascaraCasilla = kMascaraCasillaDefecto;
    mascaraTerreno = kMascaraTerrenoDefecto;
    variante = 1;
    inicializado = 1;
    return 0;
}

// Explorar tests nodos before it touches filas, so after this a search returns false until Init
// makes the array anew. With the pointer null, the destructor's own call deletes nothing.
void CBuscadorAEstrella::LiberarNodos() {
    delete[] nodos;
    nodos = nullptr;
}

void CBuscadorAEstrella::PonerMascaras(uint32_t nuevaMascaraCasilla, uint32_t nuevaMascaraTerreno,
                                       uint8_t nuevaVariante) {
    mascaraCasilla = nuevaMascaraCasilla;
    mascaraTerreno = nuevaMascaraTerreno;
    variante = nuevaVariante;
}

bool CBuscadorAEstrella::Buscar(const TCasilla& inicio, const TCasilla& meta,
                                const TNodoRegion* ventana, const TNodoRegion* destino,
                                CListaCasillas* salida, TCuentasAEstrella* cuentas,
                                CListaCasillas::TNodo* entrada) {
    return Explorar(inicio, meta, ventana, destino, nullptr, salida, cuentas, entrada);
}

bool CBuscadorAEstrella::BuscarAlcance(const TCasilla& inicio, const TVector2D& objetivo,
                                       float alturaObjetivo, const TNodoRegion* ventana,
                                       float alcance, CListaCasillas* salida,
                                       TCuentasAEstrella* cuentas,
                                       CListaCasillas::TNodo* entrada) {
    TObjetivoAlcance datos{objetivo, alturaObjetivo, alcance};
    // The target's cell serves only the distance estimate here. With datos given, EsFin ignores
    // it, so it may be blocked or outside the window.
    return Explorar(inicio, CasillaDeMapa(objetivo), ventana, nullptr, &datos, salida, cuentas,
                    entrada);
}

bool CBuscadorAEstrella::Explorar(const TCasilla& inicio, const TCasilla& meta,
                                  const TNodoRegion* ventana, const TNodoRegion* destino,
                                  const TObjetivoAlcance* objetivo, CListaCasillas* salida,
                                  TCuentasAEstrella* cuentas, CListaCasillas::TNodo* entrada) {
    // A new id makes the nodes of earlier searches stale at once. Relajar resets each one when it
    // first touches it, which spares clearing all 361.
    idBusqueda = SiguienteIdBusqueda(idBusqueda);
    // The window begins two cells before the region's x0 and y1: with x0 at 10, it holds x from 8
    // to 26.
    origen = TCasilla{ventana->x0 - 2, ventana->y1 - 2};
    if (!entrada) {
        salida->Init();
    }
    TCuentasAEstrella cuenta;
    TNodoAEstrella* primero = nodos ? DarNodo(inicio.x, inicio.y) : nullptr;
    // A start outside the window or a missing node array fails here with zero counts. Without an
    // entry, the output list has already been emptied.
    if (!primero) {
        if (cuentas) {
            *cuentas = cuenta;
        }
        return false;
    }
    *primero = TNodoAEstrella();
    primero->idBusqueda = idBusqueda;
    primero->casilla = inicio;
    // The start is alone in the open list when it is taken, so this value decides nothing.
    primero->f = kFInicial;
    CLista<TNodoAEstrella*> abiertas;
    Abrir(primero, &abiertas);
    bool encontrado = false;
    while (CLista<TNodoAEstrella*>::TNodo* cabeza = abiertas.DarCabeza()) {
        TNodoAEstrella* e = cabeza->elemento;
        abiertas.QuitarNodo(cabeza);
        e->entradaAbierta = nullptr;
        cuenta.expandidas++;
        // The end is tested when a node is taken from the list, not when it is opened, so a
        // cheaper way found in between still counts. The start is tested too, and a search may end
        // without a step.
        if (EsFin(e, meta, destino, objetivo)) {
            cuenta.longitud = ConstruirCamino(e, salida, entrada);
            encontrado = true;
            break;
        }
        e->estado = NODO_CERRADO;
        int x = e->casilla.x;
        int y = e->casilla.y;
        const TCasilla rectos[4] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
        const TCasilla diagonales[4] = {
            {x + 1, y + 1}, {x + 1, y - 1}, {x - 1, y + 1}, {x - 1, y - 1}};
        for (const TCasilla& n : rectos) {
            Relajar(e, n.x, n.y, kPasoRecto, meta, ventana, destino, &abiertas);
        }
        for (const TCasilla& n : diagonales) {
            Relajar(e, n.x, n.y, kPasoDiagonal, meta, ventana, destino, &abiertas);
        }
    }
    if (cuentas) {
        *cuentas = cuenta;
    }
    return encontrado;
}

bool CBuscadorAEstrella::EsFin(const TNodoAEstrella* nodo, const TCasilla& meta,
                               const TNodoRegion* destino,
                               const TObjetivoAlcance* objetivo) const {
    const TCasilla& c = nodo->casilla;
    if (objetivo) {
        return CasillaAlcanzaObjetivo(c, mapa->DarAlturaTerrenoCasilla(c.x, c.y), objetivo->punto,
                                      objetivo->altura, objetivo->alcance);
    }
    return (destino && destino->Contiene(c.x, c.y)) || (c.x == meta.x && c.y == meta.y);
}

// The window node of the cell; null outside the window.
TNodoAEstrella* CBuscadorAEstrella::DarNodo(int x, int y) {
    int i = x - origen.x;
    int j = y - origen.y;
    if (i < 0 || j < 0 || i >= numColumnas || j >= numFilas) {
        return nullptr;
    }
    return &filas[i][j];
}

void CBuscadorAEstrella::Relajar(TNodoAEstrella* actual, int x, int y, float coste,
                                 const TCasilla& meta, const TNodoRegion* ventana,
                                 const TNodoRegion* destino, CLista<TNodoAEstrella*>* abiertas) {
    if (!ventana->Contiene(x, y) && !(destino && destino->Contiene(x, y))) {
        return;
    }
    if (!mapa->EsCasillaTransitable(x, y, mascaraCasilla, mascaraTerreno, variante != 0)) {
        return;
    }
    // The target region may reach beyond the window; its cells out there have no node and are
    // passed over.
    TNodoAEstrella* nodo = DarNodo(x, y);
    if (!nodo) {
        return;
    }
    // This must come before the other fields are read: the state, g and list entry of a stale node
    // belong to an earlier search.
    if (nodo->idBusqueda != idBusqueda) {
        *nodo = TNodoAEstrella();
        nodo->idBusqueda = idBusqueda;
        nodo->casilla = TCasilla{x, y};
    }
    // Stepping straight back is never cheaper; the g test below would refuse it too, since each
    // step costs more than 0.
    if (actual->padre == nodo) {
        return;
    }
    float g = actual->g + coste;
    // An equal cost keeps the first parent. A node at g 400 by two straight steps gives way to one
    // diagonal step at 282.84, and a closed node is opened again in the same way. The start has g
    // 0 and cannot be beaten, so the parent chain ends there.
    if (nodo->estado != NODO_NUEVO && !(nodo->g > g)) {
        return;
    }
    nodo->padre = actual;
    nodo->g = g;
    nodo->f = g + DistanciaOctil(nodo->casilla, meta);
    if (nodo->estado == NODO_ABIERTO) {
        // The list is ordered by f, so the node leaves its old place before it goes in with the
        // new value.
        abiertas->QuitarNodo(nodo->entradaAbierta);
    }
    Abrir(nodo, abiertas);
}

// Opens the node before the first open entry whose f is not smaller.
void CBuscadorAEstrella::Abrir(TNodoAEstrella* nodo, CLista<TNodoAEstrella*>* abiertas) {
    nodo->estado = NODO_ABIERTO;
    // On equal f the newest node goes first, so ties are expanded in reverse order of opening. The
    // entry is kept so that Relajar can remove the node without searching the list.
    nodo->entradaAbierta =
        InsertarPorF(abiertas, nodo, [](const TNodoAEstrella* n) { return n->f; });
}

// Writes the turning cells of the chain ending at the node, start included, in walking order;
// returns the chain's length in cells. A cell is left out only when the straight line from the
// last written cell to the one after it is clear: the apex of a detour may lie on a row, column
// or diagonal with its neighbours and still be all that keeps the way points off a rock.
int CBuscadorAEstrella::ConstruirCamino(const TNodoAEstrella* fin, CListaCasillas* salida,
                                        CListaCasillas::TNodo* entrada) const {
    // Each cell goes in at the same spot, so the walk from end to start comes out in walking
    // order. For (0,0), (1,0), (2,0), (3,1) on free ground it writes (3,1), (2,0) and (0,0),
    // leaves out (1,0) and returns 4.
    InsertarTras(salida, entrada, fin->casilla);
    TCasilla ultima = fin->casilla;
    int longitud = 1;
    for (const TNodoAEstrella* q = fin->padre; q; q = q->padre) {
        longitud++;
        const TNodoAEstrella* r = q->padre;
        // The start has no parent and is written without a line test.
        if (!r || !MismaLinea(r->casilla, ultima) ||
            !LineaLibreCeldas(mapa, ultima, r->casilla, mascaraCasilla, mascaraTerreno,
                              variante)) {
            InsertarTras(salida, entrada, q->casilla);
            ultima = q->casilla;
        }
    }
    // Start and end were one cell and the list was empty: the cell is added again, so a path in a
    // fresh list has at least two entries.
    if (salida->DarNumElementos() == 1) {
        salida->Anyadir(fin->casilla);
    }
    return longitud;
}

// One shortcut pass; returns how many cells it dropped.
int CBuscadorAEstrella::Atajar(CListaCasillas* celdas) const {
    int quitadas = 0;
    CListaCasillas::TNodo* a = celdas->DarCabeza();
    CListaCasillas::TNodo* c = a && a->siguiente ? a->siguiente->siguiente : nullptr;
    // While cells are dropped, a stays and c moves on. For A, B, C, D with A to C clear and A to D
    // blocked, B goes and the walk resumes from C. The first and last cells stay.
    while (c) {
        const TCasilla& ca = a->elemento;
        const TCasilla& cc = c->elemento;
        bool misma = ca.x == cc.x && ca.y == cc.y;
        if (misma || LineaLibreCeldas(mapa, ca, cc, mascaraCasilla, mascaraTerreno, variante)) {
            celdas->QuitarNodo(a->siguiente);
            quitadas++;
            c = c->siguiente;
        } else {
            // c->anterior is the middle cell that had to stay; it becomes the next starting point.
            a = c->anterior;
            c = a->siguiente ? a->siguiente->siguiente : nullptr;
        }
    }
    return quitadas;
}

void CBuscadorAEstrella::CeldasAPuntos(CListaCasillas* celdas, CListaPuntosCamino* salida) const {
    salida->Init();
    if (celdas->DarNumElementos() >= 3) {
        // A dropped cell can open a shortcut for a triple already passed, so passes repeat until
        // one drops nothing. Each pass before that shortens the list, so the loop ends.
        while (Atajar(celdas) > 0) {
        }
    }
    for (CListaCasillas::TNodo* n = celdas->DarCabeza(); n; n = n->siguiente) {
        // Cell (4, 7) becomes the point (4.5, 7.5).
        salida->Anyadir(CrearVector2D(static_cast<float>(n->elemento.x) + 0.5f,
                                      static_cast<float>(n->elemento.y) + 0.5f));
    }
}
