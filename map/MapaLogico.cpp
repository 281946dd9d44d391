/*
 * Builds and releases the map's cell grid and sector table, completes the cell words after
 * loading, and keeps the lists of what stands in which sector. Init reserves rows, terrain bytes,
 * sectors and lists, and End releases the grid, the sectors and the owned structures and
 * fortresses. Once the cells are stored, DerivarPalabraExtra fills word 1 from the neighbours'
 * word 0, and MarcarConstruibles then reads both words. The registration calls turn a point or
 * cell into a sector and hand it, with a member pointer naming the list, to shared helpers that
 * add, remove or move a handle or id.
 */
#include "map/MapaLogico.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/GestorMemoria.h"
#include "map/Fortaleza.h"
#include "map/Obstaculo.h"
#include "structures/Estructura.h"
#include "world/ITerrenoVisual.h"
#include "world/Mundo.h"

namespace {

constexpr int kCapacidadLista = 32;
constexpr int kPasoLista = 32;
// Largest grid the map accepts: its cell words must stay addressable by int.
constexpr int64_t kMaxCasillas = 0x7FFFFFF;

// The terrain a cell takes from one neighbour, as the extra-word pass raises it.
uint32_t ElevarTerreno(uint32_t tipo, uint32_t vecino) {
    // A NORMAL cell takes the first neighbour type other than NORMAL and MURALLA, and later
    // neighbours are judged against that new type. NORMAL beside ORILLA and then AGUA_PROFUNDA
    // ends as AGUA_PROFUNDA, but beside ARENA first it stays ARENA, which no rule below raises.
    if (tipo == NORMAL) {
        return vecino != NORMAL && vecino != MURALLA ? vecino : tipo;
    }
    bool orillaOBosque = tipo == ORILLA || tipo == BOSQUE_LIGERO || tipo == BOSQUE_CERRADO;
    if (orillaOBosque && vecino == AGUA_PROFUNDA) {
        return AGUA_PROFUNDA;
    }
    // Dense forest found here can still become deep water through a later neighbour, while deep
    // water matches no rule and stays.
    if ((tipo == ORILLA || tipo == BOSQUE_LIGERO) && vecino == BOSQUE_CERRADO) {
        return BOSQUE_CERRADO;
    }
    return tipo;
}

// The cell's slope class raised to a steeper one of the neighbour.
uint32_t ElevarPendiente(uint32_t palabra, uint32_t vecino) {
    // The lowest slope flag set in the word decides. A word with none of the three tested, or with
    // just FLAG_PENDIENTE3, leaves nueva at 0 and comes back unchanged, as does one whose
    // neighbour is not steeper.
    uint32_t actual = 0;
    uint32_t nueva = 0;
    if (palabra & FLAG_PLANO) {
        actual = FLAG_PLANO;
        nueva = (vecino & FLAG_PENDIENTE3)   ? FLAG_PENDIENTE3
                : (vecino & FLAG_PENDIENTE2) ? FLAG_PENDIENTE2
                                             : vecino & FLAG_PENDIENTE1;
    } else if (palabra & FLAG_PENDIENTE1) {
        actual = FLAG_PENDIENTE1;
        nueva = (vecino & FLAG_PENDIENTE3) ? FLAG_PENDIENTE3 : vecino & FLAG_PENDIENTE2;
    } else if (palabra & FLAG_PENDIENTE2) {
        actual = FLAG_PENDIENTE2;
        nueva = vecino & FLAG_PENDIENTE3;
    }
    // The old class is cleared as the new one is set, so a cell does not end up with both: 0x10
    // beside a neighbour with 0x40 becomes 0x40.
    return nueva ? (palabra & ~actual) | nueva : palabra;
}

// What keeps a structure from being built on a cell or next to it.
constexpr uint32_t kFlagsNoConstruible = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 |
                                         FLAG_ESTRUCTURA | FLAG_PUENTE | FLAG_NO_ASALTABLE |
                                         0x20000 | FLAG_ESTRUCTURA_PLANA;
// Deep water to blocked ground.
constexpr uint32_t kTerrenosNoConstruibles = 0x1FC;

bool PalabraConstruible(uint32_t palabra) {
    // The type is the word's top five bits, so the shift stays within 0 to 31. 0x1FC has bits 2 to
    // 8 set, which refuses AGUA_PROFUNDA through BLOQUEADO and lets NORMAL, ARENA and NIEVE pass.
    return (kTerrenosNoConstruibles & (1u << DarTipoTerreno(palabra))) == 0 &&
           (palabra & kFlagsNoConstruible) == 0;
}

}  // namespace

// The obstacle list has no kind code, because it holds obstacle ids and not entity handles.
CVectorDinamico<int32_t>* TSectorMapa::DarLista(int tipoLista) {
    switch (tipoLista) {
    case LISTA_UNIDADES:
        return &unidades;
    case LISTA_TROPAS:
        return &tropas;
    case LISTA_ESTRUCTURAS:
        return &estructuras;
    case LISTA_CRITTERS:
        return &critters;
    default:
        return nullptr;
    }
}

CMapaLogico::~CMapaLogico() {
    // Runs in the destructor body, while the member lists still exist, since a structure being
    // deleted takes itself off them.
    End();
}

// --- creation and release ---

int CMapaLogico::Init(CMundo* nuevoMundo, int nuevoAncho, int nuevoAlto) {
    // The old map goes before the arguments are checked, so a refused size also leaves the map
    // released.
    End();
    // The product is taken in 64 bits: 65536 x 65536 would overflow an int before it could be
    // compared.
    if (nuevoAncho <= 0 || nuevoAlto <= 0 ||
        static_cast<int64_t>(nuevoAncho) * nuevoAlto > kMaxCasillas) {
        return 1;
    }
    // From here a failure releases through End like a finished map.
    inicializado = 1;
    mundo = nuevoMundo;
    // The size is set before the rows are reserved because LiberarCeldas uses alto to know how
    // many row pointers to release.
    ancho = nuevoAncho;
    alto = nuevoAlto;
    terrenoVisual = nullptr;
    terrenos = static_cast<uint8_t*>(Reservar(static_cast<size_t>(ancho) * alto));
    filas = static_cast<TCasillaLogica**>(Reservar(sizeof(TCasillaLogica*) * alto));
    if (!terrenos || !filas) {
        End();
        return 1;
    }
    // Zero is NORMAL, so the terrain bytes agree from the start with the zero words the cells are
    // given below.
    std::memset(terrenos, 0, static_cast<size_t>(ancho) * alto);
    // Rows must start null: if reserving row 5 fails, End still walks all alto pointers, including
    // those not yet filled.
    std::memset(filas, 0, sizeof(TCasillaLogica*) * alto);
    for (int y = 0; y < alto; y++) {
        filas[y] = static_cast<TCasillaLogica*>(Reservar(sizeof(TCasillaLogica) * ancho));
        if (!filas[y]) {
            End();
            return 1;
        }
        // The row is raw memory, so the cells are constructed in place rather than assigned.
        std::uninitialized_fill_n(filas[y], ancho, TCasillaLogica());
    }
    // Rounded up so that a partial sector covers the remainder: 25 cells give (25 + 9) / 10 = 3
    // sectors, the last one half used.
    sectoresAncho = (ancho + kLadoSector - 1) / kLadoSector;
    sectoresAlto = (alto + kLadoSector - 1) / kLadoSector;
    int error = CrearSectores(sectoresAlto, sectoresAncho);
    if (error == 0) {
        error = IniciarListasMapa();
    }
    if (error != 0) {
        End();
        return error;
    }
    PonerRectanguloDepuracion(0, 0, 0, 0);
    modoDepuracion = 0;
    return 0;
}

// Leaves the table either empty or fully constructed. When a reservation fails it frees both
// blocks itself, because DestruirSectores skips a table not marked as built. When a list fails to
// initialise, the table stays built and the caller's End destroys it.
int CMapaLogico::CrearSectores(int numFilas, int numColumnas) {
    DestruirSectores();
    size_t numSectores = static_cast<size_t>(numFilas) * numColumnas;
    sectores.bloque = static_cast<TSectorMapa*>(Reservar(sizeof(TSectorMapa) * numSectores));
    sectores.punteroFilas = static_cast<TSectorMapa**>(Reservar(sizeof(TSectorMapa*) * numFilas));
    if (!sectores.bloque || !sectores.punteroFilas) {
        Liberar(sectores.bloque);
        Liberar(sectores.punteroFilas);
        sectores = TTablaSectores{};
        return 1;
    }
    for (size_t i = 0; i < numSectores; i++) {
        // The sectors live in a raw block, so they are constructed here by placement and
        // DestruirSectores has to call their destructors by hand.
        new (&sectores.bloque[i]) TSectorMapa();
    }
    sectores.filas = numFilas;
    sectores.columnas = numColumnas;
    sectores.tamBytes = static_cast<int>(numSectores * sizeof(TSectorMapa));
    for (int fila = 0; fila < numFilas; fila++) {
        sectores.punteroFilas[fila] = sectores.bloque + static_cast<size_t>(fila) * numColumnas;
    }
    // Set once all the sectors are constructed, since from here DestruirSectores will run a
    // destructor on every one of them.
    sectores.construida = true;
    int error = 0;
    for (size_t i = 0; i < numSectores && error == 0; i++) {
        TSectorMapa& sector = sectores.bloque[i];
        // The bitwise or runs all five Init calls even when one fails and gives non-zero if any
        // did; the loop then stops at that sector.
        error = sector.unidades.Init(kCapacidadLista, kPasoLista) |
                sector.critters.Init(kCapacidadLista, kPasoLista) |
                sector.tropas.Init(kCapacidadLista, kPasoLista) |
                sector.obstaculos.Init(kCapacidadLista, kPasoLista) |
                sector.estructuras.Init(kCapacidadLista, kPasoLista);
    }
    return error;
}

void CMapaLogico::DestruirSectores() {
    if (!sectores.construida) {
        return;
    }
    size_t numSectores = static_cast<size_t>(sectores.filas) * sectores.columnas;
    for (size_t i = 0; i < numSectores; i++) {
        sectores.bloque[i].~TSectorMapa();
    }
    Liberar(sectores.bloque);
    Liberar(sectores.punteroFilas);
    // Resetting the table also clears construida, so a second call does nothing and DarSector
    // returns null.
    sectores = TTablaSectores{};
}

// End leaves the five typed lists alone, so this is where a new Init of the map starts them again.
int CMapaLogico::IniciarListasMapa() {
    CVectorDinamico<CEstructura*>* tipadas[] = {&puentes, &pueblos, &torresDefensa, &andamios,
                                                 &barracones};
    int error = fortalezas.Init(kCapacidadLista, kPasoLista);
    for (CVectorDinamico<CEstructura*>* lista : tipadas) {
        error |= lista->Init(kCapacidadLista, kPasoLista);
    }
    if (error != 0) {
        return error;
    }
    error = estructuras.Init(kCapacidadLista, kPasoLista);
    if (error != 0) {
        return error;
    }
    return sectoresConsulta.Init(kCapacidadLista, kPasoLista);
}

void CMapaLogico::End() {
    if (!inicializado) {
        return;
    }
    // Structures go first, while the sectors and the grid size still exist, because taking a
    // structure off the map looks up the sector under its position.
    LiberarEstructuras();
    LiberarFortalezas();
    LiberarCeldas();
    DestruirSectores();
    sectoresConsulta.End();
    inicializado = 0;
}

void CMapaLogico::LiberarEstructuras() {
    // A structure's release takes it off the map's lists; taking it off first guarantees that
    // the loop ends whatever the structure does.
    while (estructuras.DarNumElementos() > 0) {
        CEstructura* estructura = estructuras[0];
        estructuras.QuitarEn(0);
        delete estructura;
    }
    estructuras.End();
}

void CMapaLogico::LiberarFortalezas() {
    // A ladder may lean on another fortress's section: every ladder and tower record goes
    // before any section frees its accesses. Each fortress then releases the rest with itself.
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        fortalezas[i]->LiberarAsaltos();
    }
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        delete fortalezas[i];
    }
    fortalezas.End();
}

void CMapaLogico::LiberarCeldas() {
    if (filas) {
        for (int y = 0; y < alto; y++) {
            Liberar(filas[y]);
        }
    }
    Liberar(filas);
    Liberar(terrenos);
    filas = nullptr;
    terrenos = nullptr;
    // A map without cells has no size: the passes over its cells then have nothing to visit.
    ancho = 0;
    alto = 0;
}

// --- cells ---

void CMapaLogico::PonerCasilla(int fila, int columna, const TCasillaLogica& valor) {
    filas[fila][columna] = valor;
    // Row-major copy of word 0's terrain: with ancho 100, row 2 and column 5 give index 205.
    // Changing word 0 through DarCasilla does not update this byte.
    terrenos[fila * ancho + columna] = static_cast<uint8_t>(DarTipoTerreno(valor.palabra[0]));
}

namespace {

float AjustarCoordenada(float valor, int limite) {
    // A coordinate that is no number goes where a negative one does: into the map's first cell.
    if (!(valor >= 0.0f)) {
        return 0.0f;
    }
    // With a limit of 100, 99.7 is kept as it is, while 100.0 and above become 99.0, the start of
    // the last cell.
    return valor >= static_cast<float>(limite) ? static_cast<float>(limite - 1) : valor;
}

}  // namespace

void CMapaLogico::AjustarPunto(TVector2D* punto) const {
    punto->x = AjustarCoordenada(punto->x, ancho);
    punto->z = AjustarCoordenada(punto->z, alto);
}

// Clamps x and z through the 2D version and keeps the height y.
void CMapaLogico::AjustarPunto3D(TVector3* punto) const {
    TVector2D plano = CrearVector2D(punto->x, punto->z);
    AjustarPunto(&plano);
    punto->x = plano.x;
    punto->z = plano.z;
}

// Changes the caller's cell and also returns a copy. The map must have cells: with a size of 0 the
// upper bound would be -1, below the lower one, which std::clamp does not allow.
TCasilla CMapaLogico::AjustarCasilla(TCasilla* casilla) const {
    casilla->x = std::clamp(casilla->x, 0, ancho - 1);
    casilla->y = std::clamp(casilla->y, 0, alto - 1);
    return *casilla;
}

void CMapaLogico::MarcarVisibilidadTerreno(bool visible) {
    if (!terrenoVisual) {
        return;
    }
    // A visual terrain smaller than the grid is only touched where it has cells.
    int columnas = std::min(ancho, terrenoVisual->DarColumnas());
    int numFilas = std::min(alto, terrenoVisual->DarFilas());
    for (int y = 0; y < numFilas; y++) {
        for (int x = 0; x < columnas; x++) {
            terrenoVisual->PonerCeldaVisible(x, y, visible);
        }
    }
    terrenoVisual->MarcarCambiado();
}

IEscenarioVisual* CMapaLogico::DarEscenarioVisual() const {
    return mundo ? mundo->DarEscenarioVisual() : nullptr;
}

// --- the passes after loading ---

void CMapaLogico::DerivarPalabraExtra() {
    // The pass reads word 0 and writes word 1, so raised values do not spread from cell to cell
    // and the order of the cells does not matter. PRADERA cells keep the word 1 they were stored
    // with.
    for (int y = 0; y < alto; y++) {
        for (int x = 0; x < ancho; x++) {
            if (DarTipoTerreno(filas[y][x].palabra[0]) != PRADERA) {
                filas[y][x].palabra[1] = DerivarPalabraCasilla(x, y);
            }
        }
    }
}

// Word 1 of a cell: its word 0 with the terrain and slope raised from the 3 x 3 block around it.
uint32_t CMapaLogico::DerivarPalabraCasilla(int x, int y) const {
    uint32_t palabra = filas[y][x].palabra[0];
    uint32_t tipo = DarTipoTerreno(palabra);
    // The block is clipped to the grid, so a corner cell looks at three neighbours. Rows run from
    // low to high y, and where neighbours compete for a NORMAL cell the first one met counts.
    for (int ny = std::max(0, y - 1); ny <= std::min(alto - 1, y + 1); ny++) {
        for (int nx = std::max(0, x - 1); nx <= std::min(ancho - 1, x + 1); nx++) {
            if (nx == x && ny == y) {
                continue;
            }
            uint32_t vecino = filas[ny][nx].palabra[0];
            tipo = ElevarTerreno(tipo, DarTipoTerreno(vecino));
            palabra = ElevarPendiente(palabra, vecino);
        }
    }
    // No neighbour raises a cell to NORMAL or MURALLA, so either type here is the cell's own and
    // its terrain bits are already right.
    return tipo != NORMAL && tipo != MURALLA ? PonerTipoTerreno(palabra, tipo) : palabra;
}

// Needs word 1 already derived, because EsConstruible tests it on the cell and its neighbours.
// Marking while scanning is harmless to later cells: FLAG_CONSTRUIBLE is not among the refusing
// flags. The pass sets the flag but does not clear an earlier one.
void CMapaLogico::MarcarConstruibles() {
    for (int y = 0; y < alto; y++) {
        for (int x = 0; x < ancho; x++) {
            if (EsConstruible(x, y)) {
                filas[y][x].palabra[0] |= FLAG_CONSTRUIBLE;
            }
        }
    }
}

bool CMapaLogico::EsConstruible(int x, int y) const {
    const TCasillaLogica& casilla = filas[y][x];
    // Word 1 brings in the terrain around: a NORMAL cell whose one differing neighbour is deep
    // water has AGUA_PROFUNDA there and is refused.
    if (!PalabraConstruible(casilla.palabra[0]) || !PalabraConstruible(casilla.palabra[1])) {
        return false;
    }
    for (int ny = y - 1; ny <= y + 1; ny++) {
        for (int nx = x - 1; nx <= x + 1; nx++) {
            // Neighbours beyond the border are skipped, so a cell on the map's edge can still be
            // buildable.
            if ((nx == x && ny == y) || !ContieneCasilla(nx, ny)) {
                continue;
            }
            uint32_t vecino = filas[ny][nx].palabra[1];
            // Walls are tested here because the derivation does not pass MURALLA on to the cells
            // beside them. Reading the neighbour's word 1 makes steep slopes reach two cells: with
            // FLAG_PENDIENTE2 at (12, 10) and a flat NORMAL cell at (11, 10), that cell's word 1
            // is steep and (10, 10) is refused.
            if (DarTipoTerreno(vecino) == MURALLA || (vecino & kFlagsNoConstruible) != 0) {
                return false;
            }
        }
    }
    return true;
}

// --- step and ground ---

void CMapaLogico::Actualizar() {
    // The count is read again on each turn, so a structure appended during a tick is itself ticked
    // in the same step.
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        estructuras[i]->Actualizar();
    }
    ActualizarEscalas();
}

bool CMapaLogico::IntersectarRayoSuelo(const TVector3& origen, const TVector3& direccion,
                                       TVector3* punto) const {
    // A ray parallel to the ground gives no hit, even from a point on it, and would otherwise
    // divide by zero.
    if (direccion.y == 0.0f) {
        return false;
    }
    // Solves origen.y + t * direccion.y = 0: from height 10 with direction y -2, t is 5. With
    // direction y 2, t is -5 and the plane lies behind the ray. The direction need not be a unit
    // vector, and the out point is written on a hit alone.
    float t = -origen.y / direccion.y;
    if (t < 0.0f) {
        return false;
    }
    TVector3 corte = CrearVector3(origen.x + direccion.x * t, 0.0f, origen.z + direccion.z * t);
    if (!ContienePunto(CrearVector2D(corte.x, corte.z))) {
        return false;
    }
    *punto = corte;
    return true;
}

// --- sectors ---

TSectorMapa* CMapaLogico::DarSector(int sx, int sy) const {
    // As unsigned, a negative index becomes a huge one, so a single comparison per axis refuses
    // both ends.
    if (!sectores.construida ||
        static_cast<unsigned>(sx) >= static_cast<unsigned>(sectores.columnas) ||
        static_cast<unsigned>(sy) >= static_cast<unsigned>(sectores.filas)) {
        return nullptr;
    }
    return &sectores.punteroFilas[sy][sx];
}

// The map check matters beside a partial last sector: on a map 25 cells wide, column 27 would fall
// in sector column 2 but is off the map, so the result is null.
TSectorMapa* CMapaLogico::SectorDeCasilla(int x, int y) const {
    return ContieneCasilla(x, y) ? DarSector(x / kLadoSector, y / kLadoSector) : nullptr;
}

TSectorMapa* CMapaLogico::SectorDePunto(const TVector2D& punto) const {
    if (!ContienePunto(punto)) {
        return nullptr;
    }
    // ContienePunto has already refused negatives, non-numbers and values past the edge, so
    // truncating gives a cell of the grid.
    return SectorDeCasilla(static_cast<int>(punto.x), static_cast<int>(punto.z));
}

// Skips the map test that SectorDePunto makes, so a point slightly off the map may still have a
// sector; the Mover calls use these two overloads.
TSectorMapa* CMapaLogico::SectorSinComprobar(const TVector2D& punto) const {
    TCasilla casilla;
    return CasillaDePunto(punto, &casilla) ? SectorSinComprobar(casilla) : nullptr;
}

TSectorMapa* CMapaLogico::SectorSinComprobar(const TCasilla& casilla) const {
    // Division toward zero: cells -9 to -1 fall in sector 0, further ones in none.
    return DarSector(casilla.x / kLadoSector, casilla.y / kLadoSector);
}

// Compares sector indices without asking whether the sectors exist, so two points off the map can
// share one. A point too far out to have a cell gives false, even against itself.
bool CMapaLogico::MismoSector(const TVector2D& a, const TVector2D& b) const {
    TCasilla ca;
    TCasilla cb;
    if (!CasillaDePunto(a, &ca) || !CasillaDePunto(b, &cb)) {
        return false;
    }
    return ca.x / kLadoSector == cb.x / kLadoSector && ca.y / kLadoSector == cb.y / kLadoSector;
}

void CMapaLogico::AnyadirAListaSector(TSectorMapa* sector, TListaDeSector lista, int32_t valor) {
    // Registration reports nothing: out of memory the entity stays unlisted, and the queries
    // miss it as they miss one standing off the map.
    if (sector) {
        (void)(sector->*lista).Insertar(valor, -1);
    }
}

// Removes the first occurrence by putting the last value in its place, so the list's order is not
// kept: taking 7 out of 4, 7, 9, 12 leaves 4, 12, 9. A value not found changes nothing.
void CMapaLogico::QuitarDeListaSector(TSectorMapa* sector, TListaDeSector lista, int32_t valor) {
    if (!sector) {
        return;
    }
    CVectorDinamico<int32_t>& valores = sector->*lista;
    int ultimo = valores.DarNumElementos() - 1;
    for (int i = 0; i <= ultimo; i++) {
        if (valores[i] == valor) {
            valores[i] = valores[ultimo];
            valores.QuitarEn(ultimo);
            return;
        }
    }
}

void CMapaLogico::MoverEntreSectores(TSectorMapa* antes, TSectorMapa* despues,
                                     TListaDeSector lista, int32_t valor) {
    // Covers most small steps and also two null sectors. Past it, a null antes makes the move a
    // plain addition and a null despues a plain removal; the value is added whether or not it was
    // found in the old list.
    if (antes == despues) {
        return;
    }
    QuitarDeListaSector(antes, lista, valor);
    AnyadirAListaSector(despues, lista, valor);
}

namespace {

// Cell of a point for the registrations that check the cell: a point with no cell gives one
// outside every map.
TCasilla CasillaRegistro(const TVector2D& punto) {
    TCasilla casilla;
    // Cell (-1, -1) fails ContieneCasilla, so the sector is null and the add and remove helpers do
    // nothing.
    return CasillaDePunto(punto, &casilla) ? casilla : TCasilla{-1, -1};
}

}  // namespace

void CMapaLogico::AnyadirCritterASector(int32_t handle, const TVector2D& punto) {
    AnyadirCritterACasilla(handle, CasillaRegistro(punto));
}

void CMapaLogico::AnyadirCritterACasilla(int32_t handle, const TCasilla& casilla) {
    AnyadirAListaSector(SectorDeCasilla(casilla.x, casilla.y), &TSectorMapa::critters, handle);
}

void CMapaLogico::QuitarCritterDeSector(int32_t handle, const TVector2D& punto) {
    QuitarCritterDeCasilla(handle, CasillaRegistro(punto));
}

void CMapaLogico::QuitarCritterDeCasilla(int32_t handle, const TCasilla& casilla) {
    QuitarDeListaSector(SectorDeCasilla(casilla.x, casilla.y), &TSectorMapa::critters, handle);
}

// antes must fall in the sector the handle is listed in; otherwise the old entry stays and the
// handle ends up in two lists.
void CMapaLogico::MoverCritterDeSector(int32_t handle, const TVector2D& antes,
                                       const TVector2D& despues) {
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::critters, handle);
}

void CMapaLogico::MoverCritterDeCasilla(int32_t handle, const TCasilla& antes,
                                        const TCasilla& despues) {
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::critters, handle);
}

// The point is truncated before the map check, so x = -0.5 counts as column 0 and the unit is
// listed.
void CMapaLogico::AnyadirUnidadASector(int32_t handle, const TVector2D& punto) {
    AnyadirUnidadACasilla(handle, CasillaRegistro(punto));
}

void CMapaLogico::AnyadirUnidadACasilla(int32_t handle, const TCasilla& casilla) {
    AnyadirAListaSector(SectorDeCasilla(casilla.x, casilla.y), &TSectorMapa::unidades, handle);
}

void CMapaLogico::QuitarUnidadDeSector(int32_t handle, const TVector2D& punto) {
    QuitarUnidadDeCasilla(handle, CasillaRegistro(punto));
}

void CMapaLogico::QuitarUnidadDeCasilla(int32_t handle, const TCasilla& casilla) {
    QuitarDeListaSector(SectorDeCasilla(casilla.x, casilla.y), &TSectorMapa::unidades, handle);
}

void CMapaLogico::MoverUnidadDeSector(int32_t handle, const TVector2D& antes,
                                      const TVector2D& despues) {
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::unidades, handle);
}

void CMapaLogico::MoverUnidadDeCasilla(int32_t handle, const TCasilla& antes,
                                       const TCasilla& despues) {
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::unidades, handle);
}

// Troops check the point itself and not its truncated cell, so a troop at x = -0.5 is not listed.
void CMapaLogico::AnyadirTropaASector(int32_t handle, const TVector2D& punto) {
    AnyadirAListaSector(SectorDePunto(punto), &TSectorMapa::tropas, handle);
}

void CMapaLogico::QuitarTropaDeSector(int32_t handle, const TVector2D& punto) {
    QuitarDeListaSector(SectorDePunto(punto), &TSectorMapa::tropas, handle);
}

void CMapaLogico::MoverTropaDeSector(int32_t handle, const TVector2D& antes,
                                     const TVector2D& despues) {
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::tropas, handle);
}

// Filed under the obstacle's centre alone, by its id; the removals look it up by a point in the
// same sector.
void CMapaLogico::AnyadirObstaculoASector(const CObstaculo* obstaculo) {
    AnyadirAListaSector(SectorDePunto(obstaculo->centro), &TSectorMapa::obstaculos, obstaculo->id);
}

void CMapaLogico::MoverObstaculo(int32_t id, const TVector2D& antes, const TVector2D& despues) {
    CObstaculo* obstaculo = mundo ? mundo->BuscarObstaculo(id) : nullptr;
    if (!obstaculo) {
        return;
    }
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::obstaculos, id);
    // Updated even when the sector stays the same, because DesregistrarObstaculo finds the list
    // through centro.
    obstaculo->centro = despues;
}

void CMapaLogico::QuitarObstaculoDeSector(int32_t id, const TVector2D& punto) {
    QuitarDeListaSector(SectorDePunto(punto), &TSectorMapa::obstaculos, id);
}

void CMapaLogico::DesregistrarObstaculo(int32_t id) {
    CObstaculo* obstaculo = mundo ? mundo->BuscarObstaculo(id) : nullptr;
    if (obstaculo) {
        QuitarObstaculoDeSector(id, obstaculo->centro);
    }
}

// A structure is listed in the one sector under its position, whatever its shape covers, so a
// search by footprint has to look at neighbouring sectors too.
void CMapaLogico::AnyadirEstructuraASector(const CEstructura* estructura) {
    AnyadirAListaSector(SectorDePunto(estructura->DarPosicion2D()), &TSectorMapa::estructuras,
                        estructura->DarHandle());
}

void CMapaLogico::QuitarEstructuraDeSector(int32_t handle, const TVector2D& punto) {
    QuitarDeListaSector(SectorDePunto(punto), &TSectorMapa::estructuras, handle);
}

// Moves the sector entry and nothing else: unlike MoverObstaculo, it does not touch the position
// held by the structure itself.
void CMapaLogico::MoverEstructuraDeSector(int32_t handle, const TVector2D& antes,
                                          const TVector2D& despues) {
    MoverEntreSectores(SectorSinComprobar(antes), SectorSinComprobar(despues),
                       &TSectorMapa::estructuras, handle);
}
