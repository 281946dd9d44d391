/*
 * Lays square sectors over a map and keeps in each a signed strength: sources that a build adds
 * push it up, enemies that it subtracts pull it down. Init sizes and clears the table; the links
 * between neighbouring sectors must then be built or loaded, because a spread leaves its first
 * sector only along them. The influence builds turn troops into sources and spread them one by
 * one, fading with distance. Boundaries, extremes, cell lists and sector paths are read afterwards
 * from the values, marks and links. A stamp and the options of the last build decide whether a
 * repeated build is skipped, and saving keeps them together with the table and the boundaries.
 */
#include "ai/analysis/RejillaSectores2.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/CaminoSectores.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "map/BusquedaCamino.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// sqrt(2) - 1 in single precision.
constexpr float kExponenteDiagonal = 0.41421354f;
// Room of the boundary array, and the step it grows by.
constexpr int kPasoBordes = 32;
// Room of a spread's queue at first.
constexpr size_t kColaInicial = 128;
// Bytes a saved sector takes: its link bytes, its marks and its value.
constexpr int64_t kBytesSector = kNumVariantesEnlace + 1 + 4;
// A saved boundary sector is its column and its row, four bytes each.
constexpr int64_t kBytesBorde = 8;

// Sectors of paso cells needed to cover the cells from desde to hasta; none when hasta < desde.
int32_t Sectores(int32_t desde, int32_t hasta, int32_t paso) {
    // Counted in 64 bits, so that corners far apart cannot overflow. Cells 0 to 24 with a step of
    // 10 are 25 cells, and (25 + 9) / 10 gives 3 sectors, the last one only partly covered.
    const int64_t celdas = int64_t{hasta} - desde + 1;
    return celdas > 0 ? static_cast<int32_t>((celdas + paso - 1) / paso) : 0;
}

// The world of the context's AI brain goes before the context's own world, which is asked only
// when there is no brain. Null without a context.
CMundo* MundoDelContexto(const CContextoSerializacion* contexto) {
    if (!contexto) {
        return nullptr;
    }
    return contexto->DarCerebroIA() ? contexto->DarCerebroIA()->DarMundo() : contexto->DarMundo();
}

}  // namespace

// What a diagonal step costs on top of a straight one. With a decay of 0.5 the factor is about
// 0.75, so a diagonal neighbour receives 0.5 * 0.75, about 0.375 of the value, which is 0.5 raised
// to sqrt(2), the length of the diagonal.
float FactorDiagonal(float decaimiento) { return Potencia(decaimiento, kExponenteDiagonal); }

// --- set-up ---

int CRejillaSectores2::Init(int32_t nuevoPaso, float nuevoDecaimiento, float nuevoUmbral,
                            const TCasilla& desde, const TCasilla& hasta,
                            const CMapaLogico* nuevoMapa, const CAlturasTerreno* nuevasAlturas,
                            CCivilizacion* nuevaCivilizacion, CMemoriaIA* nuevaMemoria,
                            CCerebroIA* nuevoCerebro) {
    // The previous use ends, but its sector table stays to be reused.
    bordes.End();
    // Cleared before the first check, so that a failed set-up leaves the grid unusable instead of
    // half replaced.
    inicializada = false;
    if (!nuevoMapa || nuevoPaso < 1) {
        End();
        return 1;
    }
    mapa = nuevoMapa;
    alturas = nuevasAlturas;
    civilizacion = nuevaCivilizacion;
    memoria = nuevaMemoria;
    cerebro = nuevoCerebro;
    celdaMin = desde;
    celdaMax = hasta;
    // The corners are clamped before the sizes are worked out from them; otherwise the table would
    // cover cells outside the map.
    mapa->AjustarCasilla(&celdaMin);
    mapa->AjustarCasilla(&celdaMax);
    mascaraCasillas = kMascaraCasillasRejilla;
    mascaraTerrenos = kMascaraTerrenosRejilla;
    palabra = 1;
    // Must come before the two counts below, which divide by paso.
    PonerPaso(nuevoPaso);
    columnas = Sectores(celdaMin.x, celdaMax.x, paso);
    filas = Sectores(celdaMin.y, celdaMax.y, paso);
    decaimiento = nuevoDecaimiento;
    decaimientoDiagonal = FactorDiagonal(nuevoDecaimiento);
    umbral = nuevoUmbral;
    if (sectores.Init(columnas, filas) != 0 || bordes.Init(kPasoBordes, kPasoBordes) != 0) {
        End();
        return 1;
    }
    // A reused table still holds the sectors of the previous use, so links, marks and values are
    // all reset here.
    for (int32_t c = 0; c < columnas; c++) {
        std::fill_n(sectores[c], filas, TSectorRejilla2{});
    }
    // The two stamps start out different, so the first influence build runs whatever its options
    // are.
    selloConstruido = -1;
    sello = 0;
    opcionesConstruidas = 0;
    inicializada = true;
    return 0;
}

// May be called on a grid that was never set up. With the sizes at zero, the walks over the
// sectors do nothing afterwards; the pointers to map, brain and memory are left as they were.
void CRejillaSectores2::End() {
    sectores.Liberar();
    bordes.End();
    columnas = filas = 0;
    inicializada = false;
}

// --- connections ---

void CRejillaSectores2::ConstruirEnlaces(int clases) {
    if (!mapa || !inicializada) {
        return;
    }
    // One search object serves the whole grid instead of being set up again for each sector. If it
    // cannot be set up, the links stay as they were.
    CBusquedaCamino busqueda;
    if (busqueda.Init(mapa) != 0) {
        return;
    }
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            // Bits outside the known variants are dropped. The callback hands out the link bytes
            // of whichever sector is asked for, because linking one sector also concerns its
            // neighbours.
            EnlazarSector(*mapa, clases & kTodasLasVariantes, c, f, &busqueda, false,
                          [&](int32_t columna, int32_t fila) {
                              return Sector(columna, fila).enlaces;
                          });
        }
    }
}

// Rebuilds the links around one cell, in all variants, without walking the whole grid. Cells
// before the first corner are turned away before the division: with a step of 10, an offset of -3
// would be truncated to 0 and pass for the first sector.
void CRejillaSectores2::ConstruirEnlacesEnPunto(const TCasilla& casilla) {
    if (!mapa || !inicializada || casilla.x < celdaMin.x || casilla.y < celdaMin.y) {
        return;
    }
    const int32_t columna = (casilla.x - celdaMin.x) / paso;
    const int32_t fila = (casilla.y - celdaMin.y) / paso;
    CBusquedaCamino busqueda;
    if (!TieneSector(columna, fila) || busqueda.Init(mapa) != 0) {
        return;
    }
    // Each sector links forwards (column + 1, row + 1 and both diagonals towards column + 1):
    // the sector's own links and those of the sectors before it reach all eight neighbours.
    for (int32_t c = std::max(columna - 1, 0); c <= columna; c++) {
        // For the sector (4, 7) the two loops take columns 3 and 4 and rows 6 to 8, six sectors in
        // all. For (0, 0) they are cut to column 0 and at most rows 0 and 1.
        for (int32_t f = std::max(fila - 1, 0); f <= std::min(fila + 1, filas - 1); f++) {
            EnlazarSector(*mapa, kTodasLasVariantes, c, f, &busqueda, false,
                          [&](int32_t enColumna, int32_t enFila) {
                              return Sector(enColumna, enFila).enlaces;
                          });
        }
    }
}

// Tests the ground directly and does not read the stored links, so it also works before these are
// built. It sets up a search of its own on each call.
bool CRejillaSectores2::HayPaso(const TCelda& desde, const TCelda& hacia, int clase) const {
    if (!mapa || clase < 0 || clase >= kNumVariantesEnlace) {
        return false;
    }
    CBusquedaCamino busqueda;
    return busqueda.Init(mapa) == 0 && HayPasoEntre(*mapa, desde, hacia, clase, &busqueda);
}

// Works on a copy, so the point changes only when a cell is found. The z of a TCelda carries the y
// of the map's cell.
bool CRejillaSectores2::BuscarCasillaLibre(TCelda* punto, uint32_t terrenos) const {
    if (!punto || !mapa) {
        return false;
    }
    TCasilla casilla{punto->x, punto->z};
    if (!BuscarCasillaCruz(*mapa, &casilla, terrenos)) {
        return false;
    }
    *punto = TCelda{casilla.x, casilla.y};
    return true;
}

// Takes the cell mask from the grid but the terrain mask from the caller, so that one grid can
// answer for troops with different terrain limits. False without a map.
bool CRejillaSectores2::EsTransitable(int32_t x, int32_t y, uint32_t terrenos) const {
    return mapa && mapa->EsCasillaTransitable(x, y, mascaraCasillas, terrenos, palabra != 0);
}

// --- spreads ---

int CRejillaSectores2::Propagar(const TCelda& desde, float inicio, float nuevoDecaimiento,
                                float diagonal, float nuevoUmbral, int clase,
                                TAccionPropagar accion, CListaSectores* frentes) {
    // Spreads to the four sides and the four corners. The order of both tables is the order in
    // which neighbours join the queue, and thus decides which path reaches a sector first;
    // reordering them can change the resulting values.
    static constexpr TVecino kLaterales[] = {{0, 1, ENLACE_FILA_MAS},
                                             {1, 0, ENLACE_COLUMNA_MAS},
                                             {-1, 0, ENLACE_COLUMNA_MENOS},
                                             {0, -1, ENLACE_FILA_MENOS}};
    static constexpr TVecino kDiagonales[] = {{1, 1, ENLACE_COLUMNA_MAS_FILA_MAS},
                                              {1, -1, ENLACE_COLUMNA_MAS_FILA_MENOS},
                                              {-1, -1, ENLACE_COLUMNA_MENOS_FILA_MENOS},
                                              {-1, 1, ENLACE_COLUMNA_MENOS_FILA_MAS}};
    return PropagarVecinos(desde, inicio,
                           {nuevoDecaimiento, diagonal, nuevoUmbral, clase, accion}, kLaterales,
                           kDiagonales, frentes);
}

// Spreads through the sides only, so a corner sector is reached by two side steps: from 100 with a
// decay of 0.5 it receives 25, if the links and the threshold let it through. The diagonal factor
// of 1 has no effect, since the list of diagonals is empty.
int CRejillaSectores2::Propagar4(const TCelda& desde, float inicio, float nuevoDecaimiento,
                                 float nuevoUmbral, int clase, TAccionPropagar accion,
                                 CListaSectores* frentes) {
    static constexpr TVecino kLaterales[] = {{0, 1, ENLACE_FILA_MAS},
                                             {0, -1, ENLACE_FILA_MENOS},
                                             {1, 0, ENLACE_COLUMNA_MAS},
                                             {-1, 0, ENLACE_COLUMNA_MENOS}};
    return PropagarVecinos(desde, inicio, {nuevoDecaimiento, 1.0f, nuevoUmbral, clase, accion},
                           kLaterales, {}, frentes);
}

// The walk behind both spreads, breadth first from the starting sector. With a start of 100, a
// decay of 0.5 and a threshold of 20, the first sector changes by 100, its sides by 50 and the
// sides of those by 25; the next step would be 12.5, so the spread ends there.
int CRejillaSectores2::PropagarVecinos(const TCelda& desde, float inicio,
                                       const TParametrosPropagar& parametros,
                                       std::span<const TVecino> laterales,
                                       std::span<const TVecino> diagonales,
                                       CListaSectores* frentes) {
    // A source that does not exceed the threshold, lies outside the table or names an unknown
    // class spreads nothing, and that is no error. The negated comparison also turns away a start
    // that is not a number.
    if (!inicializada || !(inicio > parametros.umbral) || !TieneSector(desde.x, desde.z) ||
        parametros.clase < 0 || parametros.clase >= kNumVariantesEnlace) {
        return 0;
    }
    struct TEntrada {
        TCelda sector;
        float valor;
    };
    // First in, first out: a sector keeps the value of the first path that reaches it.
    std::vector<TEntrada> cola;
    cola.reserve(std::min(kColaInicial, static_cast<size_t>(columnas) * filas));
    // One flag per sector, at column * filas + row. It is set when a sector joins the queue, not
    // when it is taken out, so a sector is queued at most once and a spread changes its value at
    // most once.
    std::vector<uint8_t> visitados(static_cast<size_t>(columnas) * filas, 0);
    auto visitar = [&](const TCelda& sector, float valor) {
        visitados[static_cast<size_t>(sector.x) * filas + sector.z] = 1;
        cola.push_back({sector, valor});
    };
    // A neighbour joins only if the sector's own link bit for the class is set. The table's limits
    // are tested before the visited flag is read, since an index outside them would miss the
    // array.
    auto encolar = [&](const TSectorRejilla2& sector, const TCelda& celda,
                       std::span<const TVecino> vecinos, float valor) {
        for (const TVecino& vecino : vecinos) {
            const TCelda otro{celda.x + vecino.dc, celda.z + vecino.df};
            if ((sector.enlaces[parametros.clase] & vecino.bit) != 0 &&
                TieneSector(otro.x, otro.z) &&
                !visitados[static_cast<size_t>(otro.x) * filas + otro.z]) {
                visitar(otro, valor);
            }
        }
    };
    visitar(desde, inicio);
    for (size_t i = 0; i < cola.size(); i++) {
        // A copy is needed: encolar appends to the queue, which may move its storage and leave a
        // reference dangling. Entries are not removed; the index simply walks on until no new ones
        // have come.
        const TEntrada entrada = cola[i];
        TSectorRejilla2& sector = Sector(entrada.sector.x, entrada.sector.z);
        // Values pile up from one spread to the next, so +50 from one source and -30 from another
        // leave 20 in a sector.
        sector.valor = parametros.accion == PROPAGAR_SUMAR ? sector.valor + entrada.valor
                                                           : sector.valor - entrada.valor;
        float valor = entrada.valor * parametros.decaimiento;
        if (valor > parametros.umbral) {
            encolar(sector, entrada.sector, laterales, valor);
        }
        if (!diagonales.empty()) {
            // The diagonal value builds on the side value: with 100, a decay of 0.5 and a factor
            // of 0.75, sides receive 50 and corners 37.5. Sides are queued first, so they come
            // before the corners of the same sector.
            valor *= parametros.diagonal;
            if (valor > parametros.umbral) {
                encolar(sector, entrada.sector, diagonales, valor);
            }
        }
        // When there are diagonals, valor is now the diagonal value. With 37.5 and a threshold of
        // 40 the sector counts as front, although its sides were still queued with 50.
        if (valor > parametros.umbral) {
            sector.marcas &= static_cast<uint8_t>(~MARCA_SECTOR_FRENTE);
            continue;
        }
        // The mark tells how the last spread to reach this sector ended in it: a later spread that
        // passes on with enough value clears it again.
        sector.marcas |= MARCA_SECTOR_FRENTE;
        // If the list cannot take the sector, the walk stops at once; the values changed up to
        // here stay changed.
        if (frentes && frentes->Insertar(entrada.sector, -1) != 0) {
            return 1;
        }
    }
    return 0;
}

// --- values ---

void CRejillaSectores2::Reiniciar() {
    // The links are kept, so a new build can spread straight away. The boundary and front marks go
    // together with the values.
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            Sector(c, f).valor = 0.0f;
            Sector(c, f).marcas = 0;
        }
    }
}

// Overwrites the values of one sign with a fixed one. Sectors at exactly zero belong to neither
// sign and stay, as do the marks.
void CRejillaSectores2::PonerValor(bool positivos, float valor) {
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            float& actual = Sector(c, f).valor;
            if (positivos ? actual > 0.0f : actual < 0.0f) {
                actual = valor;
            }
        }
    }
}

// The list receives the centre cells of the sectors, in map cells and not in columns and rows. It
// is emptied first, and sectors at zero are left out for both signs. On a 1 it may hold only part
// of the sectors.
int CRejillaSectores2::ListaSectores(bool positivos, CListaCeldas* lista) const {
    if (!lista) {
        return 1;
    }
    lista->Vaciar();
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            const float valor = Sector(c, f).valor;
            if (!(positivos ? valor > 0.0f : valor < 0.0f)) {
                continue;
            }
            const TCasilla centro = DarCentroSector(c, f);
            if (!lista->Anyadir(TCelda{centro.x, centro.y})) {
                return 1;
            }
        }
    }
    return 0;
}

// Lists the passable cells of the positive sectors that do not carry the boundary mark. The marks
// are those of the last boundary search, so that search has to come first if the boundary is to be
// left out. Without a map the list is empty and the result is 0.
int CRejillaSectores2::CasillasPositivas(CListaCeldas* lista) const {
    if (!lista) {
        return 1;
    }
    lista->Vaciar();
    if (!mapa) {
        return 0;
    }
    // The bit of closed wood is taken out of the mask, so this terrain does not keep a cell off
    // the list.
    const uint32_t terrenos = mascaraTerrenos & ~(1u << BOSQUE_CERRADO);
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            const TSectorRejilla2& sector = Sector(c, f);
            if (!(sector.valor > 0.0f) || (sector.marcas & MARCA_SECTOR_BORDE) != 0) {
                continue;
            }
            // Only the sector's cells inside the map can be passable: a sector larger than
            // the map is walked over the map alone.
            const int64_t x0 = celdaMin.x + int64_t{c} * paso;
            // The product is taken in 64 bits, because a large step times a column may not fit in
            // 32.
            const int64_t y0 = celdaMin.y + int64_t{f} * paso;
            // The end is exclusive and cut to the map, not to the grid's last corner. A grid over
            // cells 0 to 24 with a step of 10 has a last sector from 20 to 29, and its cells 25 to
            // 29 are walked too where the map has them.
            const auto x1 = static_cast<int32_t>(std::min<int64_t>(x0 + paso, mapa->DarAncho()));
            const auto y1 = static_cast<int32_t>(std::min<int64_t>(y0 + paso, mapa->DarAlto()));
            for (auto y = static_cast<int32_t>(std::max<int64_t>(y0, 0)); y < y1; y++) {
                for (auto x = static_cast<int32_t>(std::max<int64_t>(x0, 0)); x < x1; x++) {
                    if (EsTransitable(x, y, terrenos) && !lista->Anyadir(TCelda{x, y})) {
                        return 1;
                    }
                }
            }
        }
    }
    return 0;
}

// The walk shared by both boundary searches. Each sector visited has its mark set or cleared, so
// marks from an earlier search do not linger. The tests passed in read values and links but not
// marks, so marking during the walk cannot influence them. The list is added to, not emptied: that
// is up to the caller.
template <class TEsBorde>
int CRejillaSectores2::MarcarBordes(CListaSectores* lista, TEsBorde esBorde) {
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            TSectorRejilla2& sector = Sector(c, f);
            if (!esBorde(c, f)) {
                sector.marcas &= static_cast<uint8_t>(~MARCA_SECTOR_BORDE);
                continue;
            }
            sector.marcas |= MARCA_SECTOR_BORDE;
            if (lista && lista->Insertar(TCelda{c, f}, -1) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

// The sign turns both searches into one test. With neighbours of 12 and -5, maximos picks the 12;
// without it the factor -1 turns them into -12 and 5, and the -5 is picked.
int CRejillaSectores2::BuscarBordes(CListaSectores* lista, bool maximos, bool diagonales) {
    const float signo = maximos ? 1.0f : -1.0f;
    return MarcarBordes(lista, [&](int32_t c, int32_t f) {
        return EsBorde(c, f, signo, diagonales);
    });
}

// The type of the third argument chooses the overload: a bool asks for the search by position with
// or without corners, an int for the search along the links of that class. Passing 1 in place of
// true therefore runs a different search. An unknown class returns 1 before a mark is touched.
int CRejillaSectores2::BuscarBordes(CListaSectores* lista, bool maximos, int clase) {
    if (clase < 0 || clase >= kNumVariantesEnlace) {
        return 1;
    }
    const float signo = maximos ? 1.0f : -1.0f;
    return MarcarBordes(lista, [&](int32_t c, int32_t f) {
        return EsBordeConectado(c, f, signo, clase);
    });
}

// A boundary only where the two sectors are linked in the class, so opposing sectors with no way
// between them do not count. It looks at the four sides alone, and a neighbour at zero is not an
// opponent.
bool CRejillaSectores2::EsBordeConectado(int32_t c, int32_t f, float signo, int clase) const {
    const TSectorRejilla2& sector = Sector(c, f);
    if (!(signo * sector.valor > 0.0f)) {
        return false;
    }
    static constexpr TVecino kLados[] = {{1, 0, ENLACE_COLUMNA_MAS},
                                         {0, -1, ENLACE_FILA_MENOS},
                                         {-1, 0, ENLACE_COLUMNA_MENOS},
                                         {0, 1, ENLACE_FILA_MAS}};
    return std::any_of(std::begin(kLados), std::end(kLados), [&](const TVecino& v) {
        return (sector.enlaces[clase] & v.bit) != 0 && TieneSector(c + v.dc, f + v.df) &&
               signo * Sector(c + v.dc, f + v.df).valor < 0.0f;
    });
}

// The comparisons passed in are strict, so among equal values the first one met wins, going row by
// row within a column and then on to the next column. An empty grid returns the starting value and
// leaves the cell untouched.
template <class TMejor>
float CRejillaSectores2::BuscarExtremo(float inicial, TMejor mejor, TCasilla* celda) const {
    float extremo = inicial;
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            const float valor = Sector(c, f).valor;
            // The first sector always counts, so that a grid holding nothing but the starting
            // value still names its cell.
            if (mejor(valor, extremo) || (c == 0 && f == 0)) {
                extremo = valor;
                if (celda) {
                    *celda = DarCentroSector(c, f);
                }
            }
        }
    }
    return extremo;
}

// Starts from the largest float, which is also the answer for an empty grid.
float CRejillaSectores2::DarMinimo(TCasilla* celda) const {
    return BuscarExtremo(FLT_MAX, std::less<float>(), celda);
}

// Starts from -FLT_MAX, the lowest float; FLT_MIN would not do, being the smallest positive normal
// one, above any negative value.
float CRejillaSectores2::DarMaximo(TCasilla* celda) const {
    return BuscarExtremo(-FLT_MAX, std::greater<float>(), celda);
}

// Judges by position alone and ignores the links, unlike EsBordeConectado. Sides outside the table
// are no opponents, so the rim of the grid is not a boundary by itself.
bool CRejillaSectores2::EsBorde(int32_t c, int32_t f, float signo, bool diagonales) const {
    if (!(signo * Sector(c, f).valor > 0.0f)) {
        return false;
    }
    static constexpr TCelda kLados[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    static constexpr TCelda kEsquinas[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    auto opuesto = [&](const TCelda& d) {
        return TieneSector(c + d.x, f + d.z) && signo * Sector(c + d.x, f + d.z).valor < 0.0f;
    };
    return std::any_of(std::begin(kLados), std::end(kLados), opuesto) ||
           (diagonales && std::any_of(std::begin(kEsquinas), std::end(kEsquinas), opuesto));
}

// --- queries ---

TSectorRejilla2* CRejillaSectores2::DarSector(int32_t columna, int32_t fila) {
    // The pointer holds only until the next Init, load or End, which may reuse or free the table.
    return TieneSector(columna, fila) ? &Sector(columna, fila) : nullptr;
}

const TSectorRejilla2* CRejillaSectores2::DarSector(int32_t columna, int32_t fila) const {
    return TieneSector(columna, fila) ? &Sector(columna, fila) : nullptr;
}

// --- sector paths ---

bool CRejillaSectores2::SectorDePunto(const TVector2D& punto, TCelda* sector) const {
    // Written as negated comparisons so that a coordinate that is not a number is refused before
    // it is converted to an integer. The upper limit is one past the last cell: with a last cell
    // of 24, 24.9 is inside and 25.0 is not.
    if (!inicializada || !(punto.x >= float(celdaMin.x)) || !(punto.z >= float(celdaMin.y)) ||
        !(punto.x < float(celdaMax.x + 1)) || !(punto.z < float(celdaMax.y + 1))) {
        return false;
    }
    *sector = TCelda{(int32_t(punto.x) - celdaMin.x) / paso,
                     (int32_t(punto.z) - celdaMin.y) / paso};
    return TieneSector(sector->x, sector->z);
}

// Finds the coarse way, sector by sector. The search itself sees the grid only through the links,
// values and centres handed to it. The list is emptied first, so a point outside the grid gives
// false and an empty list.
bool CRejillaSectores2::BuscarCaminoSectores(const TVector2D& desde, const TVector2D& hasta,
                                             CLista<TVector2D>* camino,
                                             const TClaseMovimiento& pasabilidad) const {
    if (!camino) {
        return false;
    }
    camino->Vaciar();
    TCelda inicio;
    TCelda meta;
    if (!SectorDePunto(desde, &inicio) || !SectorDePunto(hasta, &meta)) {
        return false;
    }
    // Only the terrain mask chooses the link variant; the cell mask and the movement variant come
    // into play later, when the legs are searched cell by cell.
    const int clase = DarVarianteMascaraTerrenos(pasabilidad.mascaraTerreno);
    TRejillaCamino rejilla;
    rejilla.columnas = columnas;
    rejilla.filas = filas;
    // These callbacks hold references to locals and to this grid, so rejilla must not outlive the
    // call.
    rejilla.enlaces = [&](int32_t c, int32_t f) { return Sector(c, f).enlaces[clase]; };
    rejilla.valor = [&](int32_t c, int32_t f) { return Sector(c, f).valor; };
    rejilla.centro = [&](int32_t c, int32_t f) { return DarCentroSector(c, f); };
    return BuscarCaminoEntreSectores(rejilla, inicio, meta, camino, nullptr);
}

// Searches the way between two points cell by cell and appends it to the path. When there is no
// way, the path is left as it was.
bool CRejillaSectores2::UnirTramo(const TVector2D& a, const TVector2D& b,
                                  const TClaseMovimiento& pasabilidad,
                                  CLista<TVector2D>* camino) const {
    CBusquedaCamino busqueda;
    CLista<TVector2D> tramo;
    if (busqueda.Init(mapa) != 0 ||
        !busqueda.BuscarCamino(a, b, &tramo, pasabilidad.mascaraCasilla,
                               pasabilidad.mascaraTerreno, pasabilidad.variante, UINT32_MAX,
                               nullptr, 0)) {
        return false;
    }
    // Each leg starts where the last one ended.
    for (auto* nodo = tramo.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Skips the first node of a leg unless the path is still empty, so that joints are not
        // doubled: A, p, B followed by B, q, C becomes A, p, B, q, C.
        if (nodo != tramo.DarCabeza() || camino->DarNumElementos() == 0) {
            camino->Anyadir(nodo->elemento);
        }
    }
    return true;
}

// Refines the coarse path: each of its points is moved to a passable cell and neighbouring points
// are joined by a cell-by-cell search. One leg that cannot be walked voids the whole path, so the
// caller never gets a partial one.
bool CRejillaSectores2::BuscarCaminoSectoresDetallado(const TVector2D& desde,
                                                      const TVector2D& hasta,
                                                      CLista<TVector2D>* camino,
                                                      const TClaseMovimiento& pasabilidad) const {
    CLista<TVector2D> sectoresCamino;
    if (!camino || !BuscarCaminoSectores(desde, hasta, &sectoresCamino, pasabilidad)) {
        if (camino) {
            camino->Vaciar();
        }
        return false;
    }
    camino->Vaciar();
    // Points into a node of sectoresCamino, which outlives the loop. A coarse path of a single
    // point has no leg and gives true with an empty list.
    const TVector2D* anterior = nullptr;
    for (auto* nodo = sectoresCamino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TCelda celda{int32_t(nodo->elemento.x), int32_t(nodo->elemento.z)};
        // Done before the leg is searched, so that the leg ending here and the next one starting
        // here share the moved point. When no passable cell is found, the point stays and the leg
        // search decides.
        if (BuscarCasillaLibre(&celda, pasabilidad.mascaraTerreno)) {
            nodo->elemento = CrearVector2D(float(celda.x), float(celda.z));
        }
        if (anterior && !UnirTramo(*anterior, nodo->elemento, pasabilidad, camino)) {
            camino->Vaciar();
            return false;
        }
        anterior = &nodo->elemento;
    }
    return true;
}

// --- influence builds ---

bool CRejillaSectores2::YaConstruida(int32_t opciones) {
    // More than a question: on a difference it records the new stamp and options as built, so a
    // caller that gets false has to go on and build. After a build at stamp 5, the same options at
    // stamp 5 give true, while stamp 6 or other options give false.
    if (sello == selloConstruido && opciones == opcionesConstruidas) {
        return true;
    }
    selloConstruido = sello;
    opcionesConstruidas = opciones;
    return false;
}

void CRejillaSectores2::AnyadirFuente(std::vector<TFuenteInfluencia>* fuentes,
                                      const TVector2D& punto, int32_t potencia, bool bosqueLibre,
                                      bool orillaLibre) const {
    // Truncation would bring a point just before the first cell into the first sector.
    if (punto.x < float(celdaMin.x) || punto.z < float(celdaMin.y)) {
        return;
    }
    TFuenteInfluencia nueva;
    // The offset is taken from the grid's first cell: with a first cell of 20 and a step of 10, a
    // point at 57.5 gives 3.75 and lands in column 3.
    nueva.columna = int32_t((punto.x - float(celdaMin.x)) / pasoFloat);
    nueva.fila = int32_t((punto.z - float(celdaMin.y)) / pasoFloat);
    nueva.potencia = potencia;
    nueva.bosqueLibre = bosqueLibre ? 1 : 0;
    nueva.orillaLibre = orillaLibre ? 1 : 0;
    // Points beyond the last column or row are dropped silently, like those before the first.
    if (TieneSector(nueva.columna, nueva.fila)) {
        SumarFuente(fuentes, nueva);
    }
}

// A live troop brings its own answer on closed wood but is never given a free shore; only
// remembered enemies can bring that.
void CRejillaSectores2::AnyadirTropa(std::vector<TFuenteInfluencia>* fuentes,
                                     const CTropa* tropa) const {
    AnyadirFuente(fuentes, tropa->DarPosicion2D(), PotenciaTropa(tropa),
                  PuedeEntrarBosqueCerrado(tropa), false);
}

// Uses the decay and threshold given to Init. The source's terrain flags choose the link variant
// it spreads over, so sources in the same sector can reach different sectors.
int CRejillaSectores2::PropagarFuentes(const std::vector<TFuenteInfluencia>& fuentes,
                                       TAccionPropagar accion) {
    for (const TFuenteInfluencia& fuente : fuentes) {
        if (Propagar(TCelda{fuente.columna, fuente.fila}, float(fuente.potencia), decaimiento,
                     decaimientoDiagonal, umbral, DarVarianteFuente(fuente), accion,
                     nullptr) != 0) {
            return 1;
        }
    }
    return 0;
}

// The common end of the builds for the own side: their sources are added, the remembered enemies
// subtracted, and the boundary is gathered from the finished values. It expects values that were
// reset beforehand. Without a memory nothing is subtracted.
int CRejillaSectores2::TerminarInfluencia(const std::vector<TFuenteInfluencia>& propias) {
    if (PropagarFuentes(propias, PROPAGAR_SUMAR) != 0) {
        return 1;
    }
    // Each remembered enemy on its own, in the memory's order: float sums follow their order.
    for (const TInfoTropaVista& vista : memoria ? memoria->DarTropasVistas()
                                                : std::vector<TInfoTropaVista>{}) {
        std::vector<TFuenteInfluencia> una;
        // A clear bit in the remembered mask means that the terrain is open to the troop.
        AnyadirFuente(&una, vista.posicion, DarPesoRecordado(vista),
                      (vista.mascaraTerrenos & (1u << BOSQUE_CERRADO)) == 0,
                      (vista.mascaraTerrenos & (1u << ORILLA)) == 0);
        if (PropagarFuentes(una, PROPAGAR_RESTAR) != 0) {
            return 1;
        }
    }
    // The boundary search only adds to its list, so the list must start empty.
    if (bordes.Init(kPasoBordes, kPasoBordes) != 0) {
        return 1;
    }
    // Keeps the negative sectors that touch a positive one, corners included: the enemy's side of
    // the line.
    return BuscarBordes(&bordes, false, true);
}

// The first callback picks the civilisations, the second receives their troops. Without a brain, a
// world or a civilisation neither is called, so the callbacks may use civilizacion without testing
// it.
template <class TCuenta, class TVisitar>
void CRejillaSectores2::RecorrerTropasCivilizaciones(TCuenta cuenta, TVisitar visitar) const {
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    for (int i = 0; mundo && civilizacion && i < mundo->DarCivilizaciones().DarNumElementos();
         i++) {
        CCivilizacion* otra = mundo->DarCivilizaciones()[i];
        for (auto* nodo = otra && cuenta(otra) ? otra->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            if (nodo->elemento) {
                visitar(nodo->elemento);
            }
        }
    }
}

int CRejillaSectores2::ConstruirInfluenciaTropas(bool propias, bool aliadas) {
    // The bits tell this build apart from the others, so that values left by a different kind of
    // build are not taken for its own.
    const int32_t opciones = (propias ? INFLUENCIA_PROPIAS | INFLUENCIA_TROPAS
                                      : INFLUENCIA_TROPAS) |
                             (aliadas ? INFLUENCIA_ALIADAS : 0);
    // The order matters: a grid that is not initialised must not record a build. When the build is
    // already there the values stay, which is why Reiniciar comes only after this test.
    if (!inicializada || YaConstruida(opciones)) {
        return 0;
    }
    Reiniciar();
    std::vector<TFuenteInfluencia> fuentes;
    RecorrerTropasCivilizaciones(
        [&](const CCivilizacion* otra) {
            return (propias && otra == civilizacion) ||
                   (aliadas && CivilizacionesAliadas(otra, civilizacion));
        },
        [&](const CTropa* tropa) {
            // A troop that is off the map has no sector to weigh on.
            if (!tropa->EstaFueraDelMapa()) {
                AnyadirTropa(&fuentes, tropa);
            }
        });
    return TerminarInfluencia(fuentes);
}

// Takes its troops from the objectives of the strategy instead of the civilisations' lists,
// optionally only from the marked objectives and without those whose ids are excluded. Without a
// brain or a strategy there are no sources, but the remembered enemies are still subtracted.
int CRejillaSectores2::ConstruirInfluenciaGrupos(bool soloActivos,
                                                 const std::vector<int32_t>* excluidos) {
    const int32_t opciones = (soloActivos ? INFLUENCIA_MARCADOS : INFLUENCIA_PROPIAS) |
                             (excluidos ? INFLUENCIA_EXCLUIDOS : 0);
    if (!inicializada || YaConstruida(opciones)) {
        return 0;
    }
    Reiniciar();
    std::vector<TFuenteInfluencia> fuentes;
    const CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    for (const CObjetivo* objetivo :
         estrategia ? estrategia->DarObjetivos() : std::vector<CObjetivo*>{}) {
        const bool excluido = excluidos && std::find(excluidos->begin(), excluidos->end(),
                                                     objetivo->DarId()) != excluidos->end();
        if (excluido || (soloActivos && !estrategia->EsObjetivoMarcado(objetivo))) {
            continue;
        }
        for (int32_t id : objetivo->DarTropas()) {
            // Objectives hold troops by id, so each is looked up in the world and skipped when no
            // living troop answers. The brain needs no test here, since without one there are no
            // objectives to walk.
            if (const CTropa* tropa = BuscarTropaViva(cerebro->DarMundo(), id)) {
                AnyadirTropa(&fuentes, tropa);
            }
        }
    }
    return TerminarInfluencia(fuentes);
}

// Only subtracts, so with a threshold of zero or more the values end at or below zero. It draws on
// the troops in the world rather than the memory, and no boundary is searched, as there is no
// positive side.
int CRejillaSectores2::ConstruirInfluenciaEnemiga(bool todos) {
    const int32_t opciones = INFLUENCIA_ENEMIGA | (todos ? INFLUENCIA_ENEMIGA_TODAS : 0);
    if (!inicializada || YaConstruida(opciones)) {
        return 0;
    }
    Reiniciar();
    std::vector<TFuenteInfluencia> fuentes;
    RecorrerTropasCivilizaciones(
        [&](const CCivilizacion* otra) { return SonCivilizacionesEnemigas(otra, civilizacion); },
        [&](const CTropa* tropa) {
            // Unless all are wanted, only troops visible to this civilisation's player count.
            if (todos || tropa->EsVisiblePara(civilizacion->DarJugador())) {
                AnyadirTropa(&fuentes, tropa);
            }
        });
    return PropagarFuentes(fuentes, PROPAGAR_RESTAR);
}

// --- save and load ---

int CRejillaSectores2::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    // Saving and loading run through the same steps in the same order, which fixes the layout of
    // the block. Each step runs only if the ones before it succeeded.
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        End();
        // Before the header is read, because checking the header needs the map.
        TomarContexto(contexto);
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarCabecera(archivo);
    }
    // Checked before the table is read, since its allocation and walks rely on these sizes.
    if (resultado == 0 && cargando && !CabeceraValida()) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarSectores(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarBordes(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // A loaded grid becomes usable only once everything has been read, and a failed load frees
    // what it had built. A failed save leaves the grid in use as it was.
    if (cargando) {
        if (resultado == 0) {
            inicializada = true;
        } else {
            End();
        }
    }
    return resultado;
}

// Pointers are not saved, so a load takes them from the context. Without a brain there is no
// memory and no civilisation either, though the map may still be there.
void CRejillaSectores2::TomarContexto(const CContextoSerializacion* contexto) {
    CMundo* mundo = MundoDelContexto(contexto);
    cerebro = contexto ? contexto->DarCerebroIA() : nullptr;
    mapa = mundo ? &mundo->DarMapa() : nullptr;
    alturas = mundo ? &mundo->DarAlturasTerreno() : nullptr;
    memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
}

int CRejillaSectores2::SerializarCabecera(CArchivo* archivo) {
    // The order of these calls is the saved layout. A failure does not stop the rest; the codes
    // are merged and returned as 1. The values are taken as read here, and CabeceraValida judges
    // them afterwards.
    int resultado = archivo->SerializarEntero(&selloConstruido);
    resultado |= archivo->SerializarEntero(&sello);
    resultado |= archivo->SerializarEntero(&opcionesConstruidas);
    resultado |= archivo->SerializarEntero(&celdaMin.x);
    resultado |= archivo->SerializarEntero(&celdaMin.y);
    resultado |= archivo->SerializarEntero(&celdaMax.x);
    resultado |= archivo->SerializarEntero(&celdaMax.y);
    resultado |= archivo->SerializarEntero(&paso);
    resultado |= SerializarFinito(archivo, &pasoFloat);
    resultado |= archivo->SerializarEntero(&medioPaso);
    resultado |= archivo->SerializarEntero(&columnas);
    resultado |= archivo->SerializarEntero(&filas);
    resultado |= archivo->SerializarBool(&pasoPar);
    resultado |= archivo->SerializarEntero32(&mascaraCasillas);
    resultado |= archivo->SerializarEntero32(&mascaraTerrenos);
    resultado |= archivo->SerializarByte(reinterpret_cast<char*>(&palabra));
    resultado |= SerializarFinito(archivo, &decaimiento);
    resultado |= SerializarFinito(archivo, &decaimientoDiagonal);
    resultado |= SerializarFinito(archivo, &umbral);
    return resultado != 0 ? 1 : 0;
}

bool CRejillaSectores2::CabeceraValida() const {
    // The sizes must be those Init gives for the corners, and the corners must lie in the map,
    // so that no walk over a sector's cells runs far beyond it.
    const bool esquinasEnMapa = !mapa || (mapa->ContieneCasilla(celdaMin.x, celdaMin.y) &&
                                          mapa->ContieneCasilla(celdaMax.x, celdaMax.y));
    // The test of paso comes first because Sectores divides by it. A step of 10 must come with a
    // half step of 5, an even flag of true and a float of exactly 10. Without a map the corners
    // cannot be checked and are accepted.
    return paso >= 1 && medioPaso == paso / 2 && pasoPar == (paso % 2 == 0) &&
           pasoFloat == static_cast<float>(paso) &&
           columnas == Sectores(celdaMin.x, celdaMax.x, paso) &&
           filas == Sectores(celdaMin.y, celdaMax.y, paso) && esquinasEnMapa;
}

int CRejillaSectores2::SerializarSectores(CArchivo* archivo) {
    // The block holds the table's size again beside the header's. It is read into copies so that a
    // mismatch shows instead of overwriting the grid's own sizes.
    int32_t columnasTabla = columnas;
    int32_t filasTabla = filas;
    if (archivo->SerializarEntero(&columnasTabla) != 0 ||
        archivo->SerializarEntero(&filasTabla) != 0) {
        return 1;
    }
    // With four variants a sector takes 4 + 1 + 4 = 9 bytes, so a column of 20 rows needs 180. The
    // block is checked for that many per column before memory is taken. At least one byte is asked
    // per column, so that a column without rows does not count as free.
    if (!archivo->Escribiendo()) {
        // The table must be the grid's, and its sectors must still be in the block.
        if (columnasTabla != columnas || filasTabla != filas || filasTabla < 0 ||
            !CuentaLegible(archivo, columnasTabla,
                           std::max<int64_t>(1, kBytesSector * filasTabla)) ||
            sectores.Init(columnas, filas) != 0) {
            return 1;
        }
    }
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            TSectorRejilla2& sector = Sector(c, f);
            int resultado = archivo->SerializarBytes(sector.enlaces, 1, kNumVariantesEnlace);
            resultado |= archivo->SerializarByte(reinterpret_cast<char*>(&sector.marcas));
            resultado |= SerializarFinito(archivo, &sector.valor);
            if (resultado != 0) {
                return 1;
            }
        }
    }
    return 0;
}

int CRejillaSectores2::SerializarBordes(CArchivo* archivo) {
    // When loading, this first value is replaced by the saved count.
    int32_t cuenta = bordes.DarNumElementos();
    if (archivo->SerializarEntero(&cuenta) != 0) {
        return 1;
    }
    // The count is checked against what the block still holds before the loop trusts it, and the
    // list is emptied to take the saved sectors.
    if (!archivo->Escribiendo() && (!CuentaLegible(archivo, cuenta, kBytesBorde) ||
                                    bordes.Init(kPasoBordes, kPasoBordes) != 0)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        TCelda borde = archivo->Escribiendo() ? bordes[i] : TCelda{};
        if (archivo->SerializarEntero(&borde.x) != 0 || archivo->SerializarEntero(&borde.z) != 0) {
            return 1;
        }
        // Loading puts the sectors back in their saved order; saving has only read them.
        if (!archivo->Escribiendo() && bordes.Insertar(borde, -1) != 0) {
            return 1;
        }
    }
    return 0;
}
