/*
 * Cuts the logic map into a quadtree of connected regions for one movement class, links
 * neighbouring regions and saves or loads the result. A build lists the bridges, gates and bridge
 * sites, closes their cells, splits the map recursively, links leaves over plain ground, opens the
 * cells again and adds the links that run through those structures. The flood fills share one mark
 * matrix and one stack, which exist only during the build, and the map's cells are overwritten
 * meanwhile and put back at the end. Lookups walk down from the root to a leaf. A save writes
 * links as cells, so a load reads the whole tree first and turns the cells back into leaf pointers
 * afterwards.
 */
#include "map/PlanificadorRegiones.h"

#include <algorithm>
#include <cstdlib>

#include "base/Archivo.h"
#include "map/EstructurasMapa.h"
#include "structures/Estructura.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A node with a side of 16 is halved into 8 and 8; one of 15 by 15 stays whole if its passable
// cells are connected.
constexpr int kLadoMaximoHoja = 15;
// Rellenar drops further cells once the stack holds this many, so it cannot write past the end.
constexpr int kCapacidadPila = 20480;
constexpr int kPasoVecinos = 32;
constexpr uint8_t kVisitada = 1;
// Far deeper than any map's quadtree; a save that nests further is damaged.
constexpr int kProfundidadMaxima = 40;

// The two cell words a build writes over the structures' cells: first closed, then open.
constexpr uint32_t kPalabraCerrada = FLAG_NOPASABLE | (BLOQUEADO << kBitTerreno);
constexpr uint32_t kPalabraAbierta = FLAG_PLANO | (NORMAL << kBitTerreno);

// Puts y in the high 16 bits and x in the low 16: cell (5, 3) gives 3 * 65536 + 5 = 196613. The
// mask keeps the sign bits of a negative x out of y's half.
int32_t EmpaquetarCasilla(const TCasilla& casilla) {
    return static_cast<int32_t>((static_cast<uint32_t>(casilla.y) << 16) |
                                (static_cast<uint32_t>(casilla.x) & 0xFFFF));
}

// The narrowing to 16 bits gives x its sign back: a low half of 0xFFFF reads as -1. Coordinates
// that need more than 16 signed bits do not survive the round trip.
TCasilla DesempaquetarCasilla(int32_t valor) {
    return TCasilla{static_cast<int16_t>(valor & 0xFFFF), valor >> 16};
}

// Compares distances without a root, which keeps their order; the products are taken in 64 bits.
int64_t DistanciaCuadrado(const TCasilla& a, int cx, int cy) {
    int64_t dx = a.x - cx;
    int64_t dy = a.y - cy;
    return dx * dx + dy * dy;
}

// An empty list growing by the planner's step: with no block to allocate it cannot fail.
template <class T>
void IniciarVacia(CVectorDinamico<T>* lista) {
    (void)lista->Init(0, kPasoVecinos);
}

}  // namespace

// The shorter side is walked diagonally and the rest straight: for dx = 5 and dy = 2, three
// straight steps and two diagonal ones cost 600 + 565.6854 = 1165.6854.
float DistanciaOctil(const TCasilla& a, const TCasilla& b) {
    int dx = std::abs(a.x - b.x);
    int dy = std::abs(a.y - b.y);
    int menor = std::min(dx, dy);
    return 200.0f * static_cast<float>(std::max(dx, dy) - menor) +
           282.8427f * static_cast<float>(menor);
}

CPlanificadorRegiones::CPlanificadorRegiones()
    : estructuras(DarEstructurasMapaBasicas()) {}

// A virtual call from a destructor runs this class's End, not an override, so a derived class must
// release its own resources in its own destructor.
CPlanificadorRegiones::~CPlanificadorRegiones() { End(); }

// May run repeatedly, as the root is null after the first call. The map pointer, the structure
// answers, the counts and the search id keep their values.
void CPlanificadorRegiones::End() {
    LiberarNodo(raiz);
    raiz = nullptr;
    tieneClase = false;
    clase = TClaseMovimiento();
    matriz.Liberar();
    gruposListos = false;
    inicializado = 0;
}

// Null brings back the basic answers. The destructor does not delete the object handed over, so it
// has to outlive its use here.
void CPlanificadorRegiones::PonerEstructuras(CEstructurasMapa* nuevas) {
    estructuras = nuevas ? nuevas : DarEstructurasMapaBasicas();
}

// The tree owns its nodes and each node owns its region. The neighbour lists only point at leaves,
// so they are not followed here.
void CPlanificadorRegiones::LiberarNodo(TNodoRegion* nodo) {
    if (!nodo) {
        return;
    }
    for (TNodoRegion* hijo : nodo->hijos) {
        LiberarNodo(hijo);
    }
    delete nodo->region;
    delete nodo;
}

void CPlanificadorRegiones::NuevaMarcaVisita() {
    if (marcaVisita >= 1 && marcaVisita < INT32_MAX) {
        marcaVisita++;
        return;
    }
    marcaVisita = 1;
    LimpiarMarcas(raiz);
}

void CPlanificadorRegiones::LimpiarMarcas(TNodoRegion* nodo) {
    if (!nodo) {
        return;
    }
    // NuevaMarcaVisita sets the counter to 1 or more, so after it a node cleared to 0 counts as
    // unmarked.
    nodo->marcaVisita = 0;
    for (TNodoRegion* hijo : nodo->hijos) {
        LimpiarMarcas(hijo);
    }
}

int CPlanificadorRegiones::Construir(CMapaLogico* nuevoMapa, uint32_t nuevaMascaraCasilla,
                                     uint32_t nuevaMascaraTerreno, uint8_t nuevaVariante) {
    // Frees an earlier tree, so that one planner can be built again for another map or class.
    End();
    // Set before anything can fail; the failure paths go through End, which sets it back to 0.
    inicializado = 1;
    mascaraCasilla = nuevaMascaraCasilla;
    mascaraTerreno = nuevaMascaraTerreno;
    variante = nuevaVariante;
    mapa = nuevoMapa;
    if (matriz.Init(mapa->DarAncho(), mapa->DarAlto()) != 0) {
        End();
        return 1;
    }
    pila = new TCasilla[kCapacidadPila];
    numRegiones = numNodos = numEnlaces = 0;
    // Keeps the masks as they were asked for. mascaraCasilla gains the gate flag below and is put
    // back from this copy at the end.
    clase = TClaseMovimiento{mascaraCasilla, mascaraTerreno, variante};
    tieneClase = true;
    jugador = -1;
    casillaInicio = TCasilla();
    marcaVisita = 1;
    siguienteSerie = 0;
    faltoMemoria = false;

    // Must run before any cell is overwritten, because it records the words that are restored
    // later.
    ReunirEstructurasPaso();
    // Gates stay shut while the regions are cut, so that the two sides of a gate meet only
    // through the gate's own links.
    mascaraCasilla |= FLAG_PUERTA;
    MarcarCasillasEstructuras(kPalabraCerrada);
    // y0 is the upper, exclusive bound and y1 the lower one, so the root runs from y =
    // mapa->DarAlto() down to 0.
    raiz = ConstruirNodo(0, mapa->DarAlto(), mapa->DarAncho(), 0);
    // Needs the finished tree: a neighbour is found by searching from the root, and it may have
    // been created after the leaf being linked.
    EnlazarTodas(raiz);
    MarcarCasillasEstructuras(kPalabraAbierta);
    // The second linking runs when the class's own mask lacks at least one of the two flags. It
    // must read clase, since mascaraCasilla already has the gate flag added. A class with only
    // FLAG_PUERTA still gets structure links, one with both flags gets none.
    if ((clase.mascaraCasilla & (FLAG_PUERTA | FLAG_ESTRUCTURA)) !=
        (FLAG_PUERTA | FLAG_ESTRUCTURA)) {
        EnlazarEstructuras(raiz);
    }
    matriz.Liberar();
    delete[] pila;
    pila = nullptr;
    RestaurarCasillasEstructuras();
    mascaraCasilla = clase.mascaraCasilla;
    // Regions missing links would route troops wrongly: no planner rather than a broken one.
    if (faltoMemoria) {
        // Comes after the cells are restored, so a failed build also puts the map's words back.
        End();
        return 1;
    }
    return 0;
}

// Lists finished bridges and gates, then the scaffolds that will become bridges. A scaffold is
// listed as the structure itself, with a temporary bridge beside it that lives until the cells are
// restored.
void CPlanificadorRegiones::ReunirEstructurasPaso() {
    faltoMemoria |= estructurasPaso.Init(kPasoVecinos, kPasoVecinos) != 0;
    auto listar = [&](CEstructura* estructura, CEstructura* puente) {
        const TVector3& posicion = estructura->DarPosicion3D();
        TCasilla casilla{static_cast<int>(posicion.x), static_cast<int>(posicion.z)};
        TCasillaLogica original{};
        // A structure off the map keeps an empty word here; marking and restoring make the same
        // test and skip it.
        if (mapa->ContieneCasilla(casilla.x, casilla.y)) {
            original = mapa->DarCasilla(casilla.x, casilla.y);
        }
        if (estructurasPaso.Insertar(TEstructuraPaso{estructura, puente, casilla, original}, -1) !=
            0) {
            // Without a list entry RestaurarCasillasEstructuras would never reach the temporary
            // bridge, so it is let go at once.
            faltoMemoria = true;
            if (puente) {
                estructuras->DestruirPuenteTemporal(puente);
            }
        }
    };
    auto& todas = mapa->DarEstructuras();
    for (int i = 0; i < todas.DarNumElementos(); i++) {
        int32_t paso = estructuras->DarTipoPaso(todas[i]);
        if (paso == PASO_PUENTE || paso == PASO_PUERTA) {
            listar(todas[i], nullptr);
        }
    }
    auto& andamios = mapa->DarAndamios();
    for (int i = 0; i < andamios.DarNumElementos(); i++) {
        if (estructuras->ConstruyePuente(andamios[i])) {
            listar(andamios[i], estructuras->CrearPuenteTemporal(andamios[i]));
        }
    }
}

void CPlanificadorRegiones::MarcarCasillasEstructuras(uint32_t palabra) {
    for (int i = 0; i < estructurasPaso.DarNumElementos(); i++) {
        const TCasilla& casilla = estructurasPaso[i].casilla;
        if (mapa->ContieneCasilla(casilla.x, casilla.y)) {
            // PonerCasilla takes y before x, unlike ContieneCasilla and DarCasilla. Both words of
            // the cell are replaced.
            mapa->PonerCasilla(casilla.y, casilla.x, TCasillaLogica{{palabra, palabra}});
        }
    }
}

// Puts back the cells in reverse order, so that a cell listed twice ends as it first was; then
// lets the temporary bridges go.
void CPlanificadorRegiones::RestaurarCasillasEstructuras() {
    for (int i = estructurasPaso.DarNumElementos() - 1; i >= 0; i--) {
        const TEstructuraPaso& paso = estructurasPaso[i];
        if (mapa->ContieneCasilla(paso.casilla.x, paso.casilla.y)) {
            mapa->PonerCasilla(paso.casilla.y, paso.casilla.x, paso.original);
        }
        if (paso.puenteTemporal) {
            estructuras->DestruirPuenteTemporal(paso.puenteTemporal);
        }
    }
    estructurasPaso.End();
}

// The answer changes in the course of a build, as Construir alters both the mask and the
// structures' cells between its steps.
bool CPlanificadorRegiones::EsTransitable(int x, int y) const {
    return mapa->EsCasillaTransitable(x, y, mascaraCasilla, mascaraTerreno, variante != 0);
}

// A parent takes its serial number before its children. Halving stops at the latest at a single
// cell, which is either blocked or one connected patch.
TNodoRegion* CPlanificadorRegiones::ConstruirNodo(int x0, int y0, int x1, int y1) {
    TNodoRegion* nodo = new TNodoRegion;
    nodo->x0 = x0;
    nodo->y0 = y0;
    nodo->x1 = x1;
    nodo->y1 = y1;
    nodo->serie = siguienteSerie++;
    bool conRegion = false;
    if (DebeDividirse(nodo, &conRegion)) {
        // Both sides are halved together. Children 0 and 1 take the upper y half, 2 and 3 the
        // lower. An odd side splits unevenly, 31 into 15 and 16, and a side of 1 gives an empty
        // half, which becomes a leaf without a region.
        int cx = (x0 + x1) / 2;
        int cy = (y0 + y1) / 2;
        nodo->hijos[0] = ConstruirNodo(x0, y0, cx, cy);
        nodo->hijos[1] = ConstruirNodo(cx, y0, x1, cy);
        nodo->hijos[2] = ConstruirNodo(x0, cy, cx, y1);
        nodo->hijos[3] = ConstruirNodo(cx, cy, x1, y1);
    } else if (conRegion) {
        CrearRegion(nodo);
    }
    return nodo;
}

// A new region, tagged with the last listed structure standing in the leaf or right beside it.
void CPlanificadorRegiones::CrearRegion(TNodoRegion* hoja) {
    TRegion* region = new TRegion;
    IniciarVacia(&region->vecinos);
    IniciarVacia(&region->vecinosEstructura);
    for (int i = 0; i < estructurasPaso.DarNumElementos(); i++) {
        const TCasilla& c = estructurasPaso[i].casilla;
        // x1 is already the column beside the leaf: with x in [10, 15), structures at x from 9 to
        // 15 count. Diagonal corners count here, though they do not make links.
        if (hoja->x0 - 1 <= c.x && c.x <= hoja->x1 && hoja->y1 - 1 <= c.y && c.y <= hoja->y0) {
            region->estructura = estructurasPaso[i].estructura->DarHandle();
            region->casillaEstructura = c;
        }
    }
    hoja->region = region;
}

// Has three outcomes: true to split, false with conRegion set for one connected patch, and false
// without it when no cell is passable. In the second case it has also set the node's
// representative cell.
bool CPlanificadorRegiones::DebeDividirse(TNodoRegion* nodo, bool* conRegion) {
    *conRegion = false;
    // Tested first, so the fill below runs only on small rectangles.
    if (std::abs(nodo->x1 - nodo->x0) > kLadoMaximoHoja ||
        std::abs(nodo->y1 - nodo->y0) > kLadoMaximoHoja) {
        return true;
    }
    LimpiarMatriz(nodo->x0, nodo->y0, nodo->x1, nodo->y1);
    TCasilla primera{-1, -1};
    for (int y = nodo->y1; y < nodo->y0 && primera.x < 0; y++) {
        for (int x = nodo->x0; x < nodo->x1; x++) {
            if (EsTransitable(x, y)) {
                primera = TCasilla{x, y};
                break;
            }
        }
    }
    if (primera.x < 0) {
        return false;
    }
    // Marks the cells just outside as visited, columns 9 and 15 for x in [10, 15), so the fill
    // cannot leave the leaf and join two patches by a way round.
    MarcarMarco(nodo->x0 - 1, nodo->y0 + 1, nodo->x1 + 1, nodo->y1 - 1);
    nodo->representante = Rellenar(primera, *nodo, true);
    for (int y = nodo->y1; y < nodo->y0; y++) {
        for (int x = nodo->x0; x < nodo->x1; x++) {
            // A passable cell the fill did not reach belongs to a second patch, so the leaf has to
            // be cut further.
            if (matriz[x][y] != kVisitada && EsTransitable(x, y)) {
                return true;
            }
        }
    }
    *conRegion = true;
    return false;
}

// Clears the marks of the cells x in [x0, x1), y in [y1, y0) that lie in the map.
void CPlanificadorRegiones::LimpiarMatriz(int x0, int y0, int x1, int y1) {
    for (int x = std::max(x0, 0); x < std::min(x1, mapa->DarAncho()); x++) {
        for (int y = std::max(y1, 0); y < std::min(y0, mapa->DarAlto()); y++) {
            matriz[x][y] = 0;
        }
    }
}

// Marks the frame of cells x in [x0, x1), y in [y1, y0): its first and last rows and columns.
void CPlanificadorRegiones::MarcarMarco(int x0, int y0, int x1, int y1) {
    auto marcar = [&](int x, int y) {
        // For a leaf on the map's border part of the frame lies outside the matrix.
        if (mapa->ContieneCasilla(x, y)) {
            matriz[x][y] = kVisitada;
        }
    };
    for (int x = x0; x < x1; x++) {
        marcar(x, y0 - 1);
        marcar(x, y1);
    }
    for (int y = y1; y < y0; y++) {
        marcar(x0, y);
        marcar(x1 - 1, y);
    }
}

// A depth-first fill with its own stack. Cells are marked when taken off, not when pushed, so one
// cell may wait on the stack several times; that costs room but does not change the result.
TCasilla CPlanificadorRegiones::Rellenar(const TCasilla& desde, const TNodoRegion& zona,
                                         bool elegirRepresentante) {
    int tope = 0;
    pila[tope++] = desde;
    int cx = (zona.x0 + zona.x1) / 2;
    int cy = (zona.y0 + zona.y1) / 2;
    TCasilla representante = desde;
    bool primera = true;
    while (tope > 0) {
        TCasilla c = pila[--tope];
        // The comparison is strict, so among equally near cells the first one taken off the stack
        // stays.
        if (elegirRepresentante &&
            (primera || DistanciaCuadrado(c, cx, cy) < DistanciaCuadrado(representante, cx, cy))) {
            representante = c;
        }
        primera = false;
        matriz[c.x][c.y] = kVisitada;
        // When linking, this marks a ring cell as reached without spreading from it, so ring cells
        // are reached only directly from inside the leaf.
        if (!zona.Contiene(c.x, c.y)) {
            continue;
        }
        const TCasilla vecinas[4] = {
            {c.x, c.y + 1}, {c.x, c.y - 1}, {c.x + 1, c.y}, {c.x - 1, c.y}};
        for (const TCasilla& v : vecinas) {
            // Passability is asked before the matrix is indexed: neighbours may lie off the map,
            // and the fill relies on that test refusing them.
            if (tope < kCapacidadPila && EsTransitable(v.x, v.y) && matriz[v.x][v.y] != kVisitada) {
                pila[tope++] = v;
            }
        }
    }
    return representante;
}

// numNodos counts inner nodes and empty leaves too. numEnlaces adds up each region's own list, so
// two regions linked both ways count as two; structure links are not included.
void CPlanificadorRegiones::EnlazarTodas(TNodoRegion* nodo) {
    numNodos++;
    if (!nodo->EsHoja()) {
        for (TNodoRegion* hijo : nodo->hijos) {
            EnlazarTodas(hijo);
        }
        return;
    }
    if (nodo->region) {
        numRegiones++;
        EnlazarVecinos(nodo, false);
        numEnlaces += nodo->region->vecinos.DarNumElementos();
    }
}

void CPlanificadorRegiones::EnlazarEstructuras(TNodoRegion* nodo) {
    if (!nodo->EsHoja()) {
        for (TNodoRegion* hijo : nodo->hijos) {
            EnlazarEstructuras(hijo);
        }
        return;
    }
    // Only regions tagged by CrearRegion get a second fill, now with the structures' cells open.
    if (nodo->region && nodo->region->estructura != -1) {
        EnlazarVecinos(nodo, true);
    }
}

// Fills the leaf from its representative cell and links the leaves of the ring cells the fill
// reaches. Ring corners are left out: only leaves sharing a stretch of edge are linked.
void CPlanificadorRegiones::EnlazarVecinos(TNodoRegion* hoja, bool porEstructura) {
    // Marks left by earlier fills would pass for reached cells, so the leaf and its ring are
    // cleared first. For x in [10, 15) the ring columns are 9 and 15 and the frame lies at 8 and
    // 16.
    LimpiarMatriz(hoja->x0 - 1, hoja->y0 + 1, hoja->x1 + 1, hoja->y1 - 1);
    MarcarMarco(hoja->x0 - 2, hoja->y0 + 2, hoja->x1 + 2, hoja->y1 - 2);
    if (EsTransitable(hoja->representante.x, hoja->representante.y)) {
        Rellenar(hoja->representante, *hoja, false);
    }
    for (int x = hoja->x0; x < hoja->x1; x++) {
        // y0 is exclusive, so this is the row just above the leaf; the row below is y1 - 1, and
        // the columns beside it are x0 - 1 and x1.
        EnlazarCasillaAnillo(hoja, x, hoja->y0, porEstructura);
    }
    for (int x = hoja->x0; x < hoja->x1; x++) {
        EnlazarCasillaAnillo(hoja, x, hoja->y1 - 1, porEstructura);
    }
    for (int y = hoja->y1; y < hoja->y0; y++) {
        EnlazarCasillaAnillo(hoja, hoja->x0 - 1, y, porEstructura);
    }
    for (int y = hoja->y1; y < hoja->y0; y++) {
        EnlazarCasillaAnillo(hoja, hoja->x1, y, porEstructura);
    }
}

void CPlanificadorRegiones::EnlazarCasillaAnillo(TNodoRegion* hoja, int x, int y,
                                                 bool porEstructura) {
    if (!mapa->ContieneCasilla(x, y) || matriz[x][y] != kVisitada) {
        return;
    }
    TNodoRegion* otra = BuscarHoja(raiz, x, y);
    // Blocked ground, or a structure's cell that was closed during the cut, can lie in a leaf
    // without a region, which cannot be linked.
    if (!otra || !otra->region) {
        return;
    }
    auto contiene = [otra](const CVectorDinamico<TNodoRegion*>& lista) {
        for (int i = 0; i < lista.DarNumElementos(); i++) {
            if (lista[i] == otra) {
                return true;
            }
        }
        return false;
    };
    TRegion* region = hoja->region;
    // Several ring cells often fall in the same leaf, which is linked once. In the structure pass
    // a leaf already reached over plain ground is skipped too, so vecinosEstructura holds only
    // those that need the structure.
    if (!contiene(region->vecinos) && !(porEstructura && contiene(region->vecinosEstructura))) {
        CVectorDinamico<TNodoRegion*>& lista =
            porEstructura ? region->vecinosEstructura : region->vecinos;
        // Failures accumulate, and Construir looks at the flag once at the end.
        faltoMemoria |= lista.Insertar(otra, -1) != 0;
    }
}

// Relies on half-open rectangles: siblings made by a build do not overlap, so the first child that
// contains the cell is the only one.
TNodoRegion* CPlanificadorRegiones::BuscarHoja(TNodoRegion* nodo, int x, int y) {
    if (!nodo || !nodo->Contiene(x, y)) {
        return nullptr;
    }
    while (!nodo->EsHoja()) {
        TNodoRegion* siguiente = nullptr;
        for (TNodoRegion* hijo : nodo->hijos) {
            if (hijo && hijo->Contiene(x, y)) {
                siguiente = hijo;
                break;
            }
        }
        // The children of a built node cover it completely. Those of a loaded node are checked
        // against the map, not against their parent, so a gap is possible.
        if (!siguiente) {
            return nullptr;
        }
        nodo = siguiente;
    }
    return nodo;
}

TNodoRegion* CPlanificadorRegiones::DarRegion(int x, int y) const {
    if (!mapa || !mapa->ContieneCasilla(x, y)) {
        return nullptr;
    }
    return BuscarHoja(raiz, x, y);
}

TNodoRegion* CPlanificadorRegiones::DarRegionPunto(const TVector2D& punto) const {
    // The point's z is the map's y, and fractions are cut off: 12.9 falls in cell 12.
    return DarRegion(static_cast<int>(punto.x), static_cast<int>(punto.z));
}

// Looks in the first region's list only, so the answer holds for the step from region to otra and
// not by itself for the way back.
bool CPlanificadorRegiones::EsEnlaceEstructura(const TNodoRegion* region,
                                               const TNodoRegion* otra) const {
    if (!region || !region->region || region->region->estructura == -1) {
        return false;
    }
    const CVectorDinamico<TNodoRegion*>& lista = region->region->vecinosEstructura;
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        if (lista[i] == otra) {
            return true;
        }
    }
    return false;
}

// --- save and load ---

int CPlanificadorRegiones::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    bool escribiendo = archivo->Escribiendo();
    if (!escribiendo) {
        End();
        CMundo* mundo = contexto->DarMundo();
        if (!mundo) {
            return 1;
        }
        // Set before any node is read, because each node's rectangle is checked against this map.
        mapa = &mundo->DarMapa();
        siguienteSerie = 0;
        IniciarVacia(&pendientes);
    }
    char inicial = static_cast<char>(inicializado);
    bool hayRaiz = raiz != nullptr;
    // The same calls write and read, so their order is the save format. The chains stop at the
    // first failure and reduce it to 1.
    int resultado = archivo->SerializarByte(&inicial) || archivo->SerializarBool(&hayRaiz);
    if (resultado == 0 && hayRaiz) {
        resultado = SerializarNodo(archivo, &raiz, 0);
    }
    char var = static_cast<char>(variante);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&numRegiones) ||
                    archivo->SerializarEntero32(&numNodos) ||
                    archivo->SerializarEntero32(&numEnlaces) ||
                    archivo->SerializarEntero32(&idBusqueda) ||
                    archivo->SerializarEntero32(&mascaraCasilla) ||
                    archivo->SerializarEntero32(&mascaraTerreno) || archivo->SerializarByte(&var);
    }
    // The class key is stored as three 32-bit values, as path objects store it.
    int32_t varClase = clase.variante;
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&tieneClase);
    }
    if (resultado == 0 && tieneClase) {
        resultado = archivo->SerializarEntero32(&clase.mascaraCasilla) ||
                    archivo->SerializarEntero32(&clase.mascaraTerreno) ||
                    archivo->SerializarEntero32(&varClase);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&marcaVisita);
    }
    if (escribiendo) {
        return resultado;
    }
    inicializado = static_cast<uint8_t>(inicial);
    variante = static_cast<uint8_t>(var);
    clase.variante = static_cast<uint8_t>(varClase);
    if (resultado == 0) {
        // Runs only after the complete tree has been read, since a link may name a leaf that comes
        // later in the save.
        resultado = ResolverEnlacesPendientes();
    }
    pendientes.End();
    // These belong to a single search and are not in the save, so a loaded planner starts without
    // them.
    excluidas = penalizadas = nullptr;
    influencia = nullptr;
    jugador = -1;
    casillaInicio = TCasilla();
    // Nothing half read stays behind a failed load.
    if (resultado != 0) {
        End();
    }
    return resultado;
}

int CPlanificadorRegiones::SerializarNodo(CArchivo* archivo, TNodoRegion** nodo, int profundidad) {
    // The root has depth 0, so level 40 is the last one accepted, in writing as well as in
    // loading.
    if (profundidad > kProfundidadMaxima) {
        return 1;
    }
    // The new node hangs in the tree before its fields are read, so End also frees it when the
    // load fails halfway.
    if (!archivo->Escribiendo()) {
        *nodo = new TNodoRegion;
        (*nodo)->serie = siguienteSerie++;
    }
    TNodoRegion* n = *nodo;
    bool hayRegion = n->region != nullptr;
    int resultado = archivo->SerializarEntero32(&n->marcaVisita) ||
                    archivo->SerializarEntero32(&n->x0) || archivo->SerializarEntero32(&n->y0) ||
                    archivo->SerializarEntero32(&n->x1) || archivo->SerializarEntero32(&n->y1) ||
                    archivo->SerializarEntero32(&n->representante.x) ||
                    archivo->SerializarEntero32(&n->representante.y) ||
                    archivo->SerializarBool(&hayRegion);
    // Checked before the region and the children are read, so a bad rectangle ends the load early.
    if (resultado == 0 && !archivo->Escribiendo() && !NodoDentroDelMapa(*n)) {
        resultado = 1;
    }
    if (resultado == 0 && hayRegion) {
        resultado = SerializarRegion(archivo, n);
    }
    int32_t numHijos = 4;
    if (resultado == 0 && archivo->SerializarEntero32(&numHijos) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && numHijos != 4) {
        resultado = 1;
    }
    // EsHoja looks at hijos[0] alone, so a node with only some children would pass for a leaf or
    // lead a walk to a null child.
    int presentes = 0;
    for (int i = 0; i < 4 && resultado == 0; i++) {
        bool hayHijo = n->hijos[i] != nullptr;
        resultado = archivo->SerializarBool(&hayHijo);
        if (resultado == 0 && hayHijo) {
            presentes++;
            resultado = SerializarNodo(archivo, &n->hijos[i], profundidad + 1);
        }
    }
    // A node has four children or none.
    return resultado == 0 && presentes != 0 && presentes != 4 ? 1 : resultado;
}

int CPlanificadorRegiones::SerializarRegion(CArchivo* archivo, TNodoRegion* nodo) {
    if (!archivo->Escribiendo()) {
        nodo->region = new TRegion;
        IniciarVacia(&nodo->region->vecinos);
        IniciarVacia(&nodo->region->vecinosEstructura);
    }
    TRegion* region = nodo->region;
    // The costs, parent and state of a search are not saved; a loaded region has their initial
    // values.
    int resultado = archivo->SerializarEntero32(&region->idBusqueda) ||
                    archivo->SerializarEntero32(&region->estructura) ||
                    archivo->SerializarEntero32(&region->casillaEstructura.x) ||
                    archivo->SerializarEntero32(&region->casillaEstructura.y);
    if (resultado == 0) {
        resultado = SerializarVecinos(archivo, region, true);
    }
    if (resultado == 0) {
        resultado = SerializarVecinos(archivo, region, false);
    }
    return resultado;
}

// A count, then each neighbour as its packed representative cell. Loading keeps the cells until
// every leaf exists.
int CPlanificadorRegiones::SerializarVecinos(CArchivo* archivo, TRegion* region,
                                             bool porEstructura) {
    CVectorDinamico<TNodoRegion*>& lista =
        porEstructura ? region->vecinosEstructura : region->vecinos;
    int32_t cuenta = lista.DarNumElementos();
    int resultado = 0;
    // On loading the count is checked before the loop runs on it; each entry is then one 32-bit
    // value.
    if (!SerializarCuenta(archivo, &resultado, &cuenta) ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 4))) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        int32_t celda = archivo->Escribiendo() ? EmpaquetarCasilla(lista[i]->representante) : 0;
        if (archivo->SerializarEntero32(&celda) != 0) {
            return 1;
        }
        // The region pointer stays valid while it waits, as regions are allocated one by one and
        // do not move.
        if (!archivo->Escribiendo() &&
            pendientes.Insertar(TEnlacePendiente{region, celda, porEstructura}, -1) != 0) {
            return 1;
        }
    }
    return 0;
}

// A node read from a save covers cells of the map only (an empty stretch at most on its edge);
// its representative cell, which searches measure from, lies in the map.
bool CPlanificadorRegiones::NodoDentroDelMapa(const TNodoRegion& nodo) const {
    // The bounds may be equal because halving a side of 1 gives an empty child, which a valid save
    // contains.
    bool rectangulo = 0 <= nodo.x0 && nodo.x0 <= nodo.x1 && nodo.x1 <= mapa->DarAncho() &&
                      0 <= nodo.y1 && nodo.y1 <= nodo.y0 && nodo.y0 <= mapa->DarAlto();
    return rectangulo && mapa->ContieneCasilla(nodo.representante.x, nodo.representante.y);
}

// Every neighbour reference must name a leaf with a region.
int CPlanificadorRegiones::ResolverEnlacesPendientes() {
    for (int i = 0; i < pendientes.DarNumElementos(); i++) {
        const TEnlacePendiente& p = pendientes[i];
        TCasilla celda = DesempaquetarCasilla(p.celdaEmpaquetada);
        // The saved cell is the neighbour's representative, which lies inside that neighbour, so
        // the search ends at the leaf that was linked.
        TNodoRegion* hoja = BuscarHoja(raiz, celda.x, celda.y);
        if (!hoja || !hoja->region) {
            return 1;
        }
        CVectorDinamico<TNodoRegion*>& lista =
            p.porEstructura ? p.region->vecinosEstructura : p.region->vecinos;
        if (lista.Insertar(hoja, -1) != 0) {
            return 1;
        }
    }
    return 0;
}
