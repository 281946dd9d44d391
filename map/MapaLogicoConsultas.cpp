// The questions the rest of the game asks of the logic map: passability of a cell, straight walks
// over the cells, and what stands near a point, found through the sector lists.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "base/Geometria.h"
#include "map/BuscadorRutaMuralla.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Whether the entity's class is the one the list files. A saved game's lists are plain handles,
// so one may name an entity of another class: it is skipped, never taken for the list's kind.
bool EsClaseDeLista(const CEnte* ente, int tipoLista) {
    // The code is compared with the list's kind before a caller casts the entity, so every
    // static_cast to a structure, troop or unit after this test relies on its answer.
    int codigo = ente->DarCodigoClase();
    switch (tipoLista) {
    case LISTA_ESTRUCTURAS:
        // Structures take a whole range of class codes, 0 up to the maximum, where a troop has a
        // single one.
        return codigo >= 0 && codigo <= kCodigoClaseEstructuraMaximo;
    case LISTA_TROPAS:
        return codigo == kCodigoClaseTropa;
    case LISTA_UNIDADES:
    // Unit and critter lists accept both class codes, so this test does not tell a unit from a
    // critter; a search of either list can give both.
    case LISTA_CRITTERS:
        return codigo == kCodigoClaseUnidad || codigo == kCodigoClaseCritter;
    default:
        return false;
    }
}

// The column goes in the high 16 bits and the row in the low 16: column 3, row 5 packs as 3 *
// 65536 + 5 = 196613. The row is masked so that a negative one cannot spill into the column's
// bits.
int32_t EmpaquetarSector(int columna, int fila) {
    return static_cast<int32_t>((static_cast<uint32_t>(columna) << 16) |
                                (static_cast<uint32_t>(fila) & 0xFFFF));
}

int ColumnaSector(int32_t empaquetado) {
    // The shift is done unsigned so that a column of 32768 or more comes back positive. Negative
    // values do not survive the trip (-1 returns as 65535), so only sectors that exist should be
    // packed if they are to be unpacked again.
    return static_cast<int>(static_cast<uint32_t>(empaquetado) >> 16);
}

int FilaSector(int32_t empaquetado) {
    return static_cast<int>(empaquetado & 0xFFFF);
}

// An entity whose position gives no cell is in no cell; the && also keeps propia from being read
// in that case.
bool PosicionEnCasilla(const CEnte* ente, const TCasilla& casilla) {
    TCasilla propia;
    return CasillaDePunto(ente->DarPosicion2D(), &propia) && propia.x == casilla.x &&
           propia.y == casilla.y;
}

// Squared, so callers must compare it with a squared radius; this spares a square root per entity.
float DistanciaCuadrado(const CEnte* ente, const TVector2D& centro) {
    return ente->DarPosicion2D().Diferencia(centro).ModuloCuadrado();
}

// Unlinks every entity of the list that fails the test, keeping the order of the rest.
template <class TPrueba>
void FiltrarLista(CListaEntes* lista, TPrueba prueba) {
    CListaEntes::TNodo* nodo = lista->DarCabeza();
    while (nodo) {
        // The next node is taken before the test, because after QuitarNodo the current node can no
        // longer be relied on to lead anywhere.
        CListaEntes::TNodo* siguiente = nodo->siguiente;
        if (!prueba(nodo->elemento)) {
            lista->QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

}  // namespace

// --- transitability and line walks ---

bool CMapaLogico::EsCasillaTransitable(int x, int y, uint32_t mascaraCasilla,
                                       uint32_t mascaraTerreno, bool palabraExtra) const {
    // The bounds check comes first because the word is read for map cells only; a cell off the map
    // is never passable.
    if (!ContieneCasilla(x, y)) {
        return false;
    }
    uint32_t palabra = DarPalabra(x, y, palabraExtra);
    // FLAG_NOPASABLE is added to whatever the caller asks for, so even a zero mask is stopped by
    // it.
    if (palabra & (mascaraCasilla | FLAG_NOPASABLE)) {
        return false;
    }
    // The terrain mask holds one bit per terrain type, and a set bit forbids that type: a mask of
    // 8 (bit 3) refuses type 3 and lets the others through.
    return (mascaraTerreno & (1u << DarTipoTerreno(palabra))) == 0;
}

bool CMapaLogico::EsPuntoTransitable(const TVector2D& punto, uint32_t mascaraCasilla,
                                     uint32_t mascaraTerreno, bool palabraExtra) const {
    TCasilla casilla;
    return CasillaDePunto(punto, &casilla) &&
           EsCasillaTransitable(casilla.x, casilla.y, mascaraCasilla, mascaraTerreno,
                                palabraExtra);
}

// A blocked cell that a walk leaving a blocked area may still cross: blocked by nothing but
// what blocks its start cell. A cell off the map reads as the empty word, so a walk that starts
// off the map can enter it.
bool CMapaLogico::RelajadaAcepta(int x, int y, uint32_t palabraInicio, uint32_t mascaraCasilla,
                                 uint32_t mascaraTerreno, bool palabraExtra) const {
    uint32_t palabra = ContieneCasilla(x, y) ? DarPalabra(x, y, palabraExtra) : 0;
    // The masked flags must match the start's exactly, not merely overlap. With start flags 6, a
    // cell with 6 is crossable, but one with 2 or 4 is refused. FLAG_NOPASABLE counts here only if
    // the caller's mask includes it, unlike in EsCasillaTransitable.
    uint32_t flags = palabra & mascaraCasilla;
    if (flags != 0 && flags != (palabraInicio & mascaraCasilla)) {
        return false;
    }
    // At most one bit is left, the cell's own terrain if the mask forbids it. It is accepted when
    // it is zero or when the start stands on that same forbidden terrain.
    uint32_t terreno = mascaraTerreno & (1u << DarTipoTerreno(palabra));
    return terreno == 0 || terreno == (mascaraTerreno & (1u << DarTipoTerreno(palabraInicio)));
}

// Returns true only if the walk gets into its final cell. When both ends convert to cells, salida
// gets the whole-number coordinates of the last cell reached, not its centre, whether or not the
// walk succeeded. If an end gives no cell, salida gets the start point unchanged. permitirSalir is
// a by-value copy that the walk switches off as it goes.
bool CMapaLogico::TrazarLinea(const TVector2D& inicio, const TVector2D& fin,
                              uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                              bool palabraExtra, TVector2D* salida, bool permitirSalir) const {
    TCasilla c;
    TCasilla destino;
    if (!CasillaDePunto(inicio, &c) || !CasillaDePunto(fin, &destino)) {
        if (salida) {
            *salida = inicio;
        }
        return false;
    }
    // A start off the map counts as the empty word, the same reading RelajadaAcepta gives to cells
    // off the map, and DarPalabra is not called for it.
    uint32_t palabraInicio = ContienePunto(inicio) ? DarPalabra(c.x, c.y, palabraExtra) : 0;
    // Entering a cell: passable, or crossable while still leaving the start's blocked area. The
    // first passable cell ends the leaving.
    auto entrar = [&](const TCasilla& casilla) {
        if (EsCasillaTransitable(casilla.x, casilla.y, mascaraCasilla, mascaraTerreno,
                                 palabraExtra)) {
            permitirSalir = false;
            return true;
        }
        return permitirSalir && RelajadaAcepta(casilla.x, casilla.y, palabraInicio,
                                               mascaraCasilla, mascaraTerreno, palabraExtra);
    };
    // Begins as the start cell, so a walk refused at its first step reports the start cell in
    // salida.
    TCasilla ultima = c;
    bool ok = true;
    // The corner cells a walk cuts are checked, but never become the last cell reached.
    RecorrerCasillasRecta(&c, destino, [&](const TCasilla& casilla, bool esquina) {
        // Corner cells go through the same test, so a blocked corner stops the walk, and a
        // passable corner already ends the leaving of the blocked area.
        ok = entrar(casilla);
        if (ok && !esquina) {
            ultima = casilla;
        }
        return ok;
    });
    // The walk was given c by address; the cell it holds afterwards is tested here and becomes the
    // last one reached only if it can be entered. After a refused step the && skips this test, so
    // ultima stays at the last good cell.
    if (ok && entrar(c)) {
        ultima = c;
    } else {
        ok = false;
    }
    if (salida) {
        *salida = CrearVector2D(static_cast<float>(ultima.x), static_cast<float>(ultima.y));
    }
    return ok;
}

// Searches square rings outward from the point's cell and gives the centre of the first forest
// cell found. Distance is counted in rings, not in a straight line: a cell 3 across and 3 down
// (4.24 away) is found before one 4 across (4 away). If nothing is found, or casillas is negative,
// it returns false and leaves bosque untouched.
bool CMapaLogico::BuscarBosqueCercano(const TVector2D& punto, int32_t casillas,
                                      TVector2D* bosque) const {
    // floor rather than a plain cast, because a cast rounds towards zero: -0.5 must fall in cell
    // -1, not in cell 0.
    const int cx = static_cast<int>(std::floor(punto.x));
    const int cz = static_cast<int>(std::floor(punto.z));
    auto esBosque = [&](int x, int z) {
        // Rings near the edge reach past the map, so the terrain is read only after this check.
        if (!ContieneCasilla(x, z)) {
            return false;
        }
        const uint8_t terreno = DarTerreno(x, z);
        return terreno == BOSQUE_LIGERO || terreno == BOSQUE_CERRADO;
    };
    for (int anillo = 0; anillo <= casillas; anillo++) {
        for (int z = cz - anillo; z <= cz + anillo; z++) {
            for (int x = cx - anillo; x <= cx + anillo; x++) {
                // Only the rim of the square is tested, since the inner cells were covered by the
                // smaller rings. Ring 0 is the centre cell alone.
                const bool borde = std::abs(x - cx) == anillo || std::abs(z - cz) == anillo;
                if (borde && esBosque(x, z)) {
                    *bosque = CrearVector2D(static_cast<float>(x) + 0.5f,
                                            static_cast<float>(z) + 0.5f);
                    return true;
                }
            }
        }
    }
    return false;
}

// --- square-of-sectors queries ---

int CMapaLogico::SectoresDeRadio(float radio) {
    // Turns a radius into a count of sectors on each side of the central one, rounding up: 0 gives
    // 0, 10 gives 1, 25 gives 3. Any positive radius, however small, therefore takes in the
    // neighbouring sectors.
    float techo = std::ceil(radio * 0.1f);
    // A radius that is no number, or one so far below zero that no count holds it, takes in no
    // sector (a negative count gives an empty block). Beyond the largest table any block covers
    // everything; keep the count an int.
    if (!(techo >= -1.0f)) {
        return -1;
    }
    return techo > 1e6f ? 1000000 : static_cast<int>(techo);
}

void CMapaLogico::VaciarSectoresConsulta() {
    // Removing from the end down keeps the remaining indices valid.
    for (int n = sectoresConsulta.DarNumElementos(); n > 0; n--) {
        sectoresConsulta.QuitarEn(n - 1);
    }
}

// Fills the shared list sectoresConsulta with the square of sectors around the cell, 2n + 1 on a
// side and cut at the table's edges. Each call replaces the previous query's sectors, so a caller
// must finish with the list before starting another query. On false the contents must not be used:
// they may be the previous query's or only part of the new one.
bool CMapaLogico::LlenarSectoresCuadrado(const TCasilla& casilla, float radio) {
    if (!ContieneCasilla(casilla.x, casilla.y) ||
        !DarSector(casilla.x / kLadoSector, casilla.y / kLadoSector)) {
        return false;
    }
    int sx = casilla.x / kLadoSector;
    int sy = casilla.y / kLadoSector;
    // No count above the table's longer side can add a sector, so this cap keeps a huge radius
    // from looping over a million empty positions.
    int n = std::min(SectoresDeRadio(radio), std::max(sectores.columnas, sectores.filas));
    VaciarSectoresConsulta();
    for (int i = -n; i <= n; i++) {
        for (int j = -n; j <= n; j++) {
            // Positions outside the table give no sector and are skipped, so every packed value
            // can be unpacked and used without a null check. A corner sector with n = 1 yields 4
            // sectors rather than 9.
            if (DarSector(sx + i, sy + j) &&
                sectoresConsulta.Insertar(EmpaquetarSector(sx + i, sy + j), -1) != 0) {
                return false;
            }
        }
    }
    return true;
}

CEnte* CMapaLogico::ResolverHandle(int32_t handle) const {
    // Without a world no handle can be resolved, and the searches then find no entities.
    return mundo ? mundo->DarTablaEntes().BuscarHandle(handle) : nullptr;
}

// Only structures are filtered by civilisation. The entity must already have passed EsClaseDeLista
// for the structure list, because it is cast here without a check.
bool CMapaLogico::PasaFiltroCivilizacion(const CEnte* ente, int tipoLista,
                                         int civilizacion) const {
    if (tipoLista != LISTA_ESTRUCTURAS) {
        return true;
    }
    // The structure lists hold structures only.
    const auto* estructura = static_cast<const CEstructura*>(ente);
    // The seen mark is one bit of the view flags: a structure in sight now carries it too.
    if (civilizacion >= 0 && (estructura->DarEstadoVista(civilizacion) & kEstructuraVista) == 0) {
        return false;
    }
    // A structure with no seen life left is dropped unless it is of the kind that stays after
    // being destroyed.
    return estructura->PermaneceAlDestruir() || estructura->DarVidaVista(civilizacion) > 0;
}

// Adds to the list without clearing it, so results from several sectors build up; clearing is up
// to the caller. Nothing here checks whether an entity is already in the list.
void CMapaLogico::AnyadirEntesDeLista(const CVectorDinamico<int32_t>& handles, int tipoLista,
                                      int civilizacion, CListaEntes* lista) const {
    for (int i = 0; i < handles.DarNumElementos(); i++) {
        CEnte* ente = ResolverHandle(handles[i]);
        // The order matters: the handle may resolve to nothing, and the civilisation filter casts
        // the entity on the strength of the class test.
        if (ente && EsClaseDeLista(ente, tipoLista) &&
            PasaFiltroCivilizacion(ente, tipoLista, civilizacion)) {
            lista->Anyadir(ente);
        }
    }
}

// The radius only chooses sectors. Everything filed in them is returned, so entities well beyond
// radio can appear, and callers that need an exact cell or distance must filter the result. The
// list is cleared first, so a cell off the map gives an empty list.
void CMapaLogico::BuscarEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista,
                                       int tipoLista, int civilizacion, float radio) {
    lista->Init();
    if (!LlenarSectoresCuadrado(casilla, radio)) {
        return;
    }
    for (int i = 0; i < sectoresConsulta.DarNumElementos(); i++) {
        int32_t empaquetado = sectoresConsulta[i];
        TSectorMapa* sector = DarSector(ColumnaSector(empaquetado), FilaSector(empaquetado));
        CVectorDinamico<int32_t>* handles = sector->DarLista(tipoLista);
        // DarLista may give no list for the requested kind, in which case the sector adds nothing.
        if (handles) {
            AnyadirEntesDeLista(*handles, tipoLista, civilizacion, lista);
        }
    }
}

void CMapaLogico::BuscarEnRadio(const TVector2D& punto, CListaEntes* lista, int tipoLista,
                                int civilizacion, float radio) {
    // Starts off the map so that, if the point gives no cell and this value is left alone, the
    // cell search finds no sector and returns an empty list.
    TCasilla casilla{-1, -1};
    CasillaDePunto(punto, &casilla);
    BuscarEnRadioCasilla(casilla, lista, tipoLista, civilizacion, radio);
}

void CMapaLogico::BuscarUnidadesEnRadio(const TVector2D& punto, CListaEntes* lista,
                                        float radio) {
    // The civilisation is unused for units, as PasaFiltroCivilizacion lets every non-structure
    // through.
    BuscarEnRadio(punto, lista, LISTA_UNIDADES, -1, radio);
}

void CMapaLogico::BuscarUnidadesEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista,
                                               float radio) {
    BuscarEnRadioCasilla(casilla, lista, LISTA_UNIDADES, -1, radio);
}

void CMapaLogico::BuscarCrittersCerca(const TVector2D& punto, CListaEntes* lista) {
    // A radius of 10 means the point's own sector and its direct neighbours, not a circle of 10.
    BuscarEnRadio(punto, lista, LISTA_CRITTERS, -1, 10.0f);
}

void CMapaLogico::BuscarEstructurasEnRadio(const TVector2D& punto, CListaEntes* lista,
                                           int civilizacion, float radio) {
    BuscarEnRadio(punto, lista, LISTA_ESTRUCTURAS, civilizacion, radio);
}

void CMapaLogico::BuscarEstructurasEnSectoresCasilla(const TCasilla& casilla,
                                                     CListaEntes* lista, int civilizacion,
                                                     float radio) {
    BuscarEnRadioCasilla(casilla, lista, LISTA_ESTRUCTURAS, civilizacion, radio);
}

void CMapaLogico::BuscarTropasEnRadio(const TVector2D& punto, CListaEntes* lista, float radio) {
    BuscarEnRadio(punto, lista, LISTA_TROPAS, -1, radio);
}

void CMapaLogico::BuscarTropasEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista,
                                             float radio) {
    BuscarEnRadioCasilla(casilla, lista, LISTA_TROPAS, -1, radio);
}

// Differs from BuscarEstructurasEnSectoresCasilla in three ways: it accepts only structures whose
// type is TIPO_EA, it goes through the sectors row by row, and it leaves sectoresConsulta alone,
// which lets it be const.
void CMapaLogico::BuscarEstructurasEnRadioCasilla(const TCasilla& casilla, CListaEntes* lista,
                                                  int civilizacion, float radio) const {
    lista->Init();
    // Only the sector is checked: cells -9 to -1 count as sector 0.
    int sx = casilla.x / kLadoSector;
    int sy = casilla.y / kLadoSector;
    if (!DarSector(sx, sy)) {
        return;
    }
    int n = std::min(SectoresDeRadio(radio), std::max(sectores.columnas, sectores.filas));
    // The limits are clamped to the table, so DarSector inside the loop always has a valid
    // position. A count of -1 makes the loop empty: for sy = 4 it would run from 5 to 3.
    for (int fila = std::max(0, sy - n); fila <= std::min(sectores.filas - 1, sy + n); fila++) {
        for (int columna = std::max(0, sx - n);
             columna <= std::min(sectores.columnas - 1, sx + n); columna++) {
            const CVectorDinamico<int32_t>& handles = DarSector(columna, fila)->estructuras;
            for (int i = 0; i < handles.DarNumElementos(); i++) {
                CEnte* ente = ResolverHandle(handles[i]);
                if (ente && ente->DarTipo() == TIPO_EA &&
                    EsClaseDeLista(ente, LISTA_ESTRUCTURAS) &&
                    PasaFiltroCivilizacion(ente, LISTA_ESTRUCTURAS, civilizacion)) {
                    lista->Anyadir(ente);
                }
            }
        }
    }
}

// Adds the entities of every sector the rectangle touches, including those outside the rectangle
// itself. Unlike the radius searches it does not clear the list, so the caller must start with an
// empty one unless it wants to add to earlier results.
void CMapaLogico::BuscarEnRectangulo(const TVector2D& p1, const TVector2D& p2, int tipoLista,
                                     int civilizacion, CListaEntes* lista) const {
    // The corners must be on the map and in order, p1 the lower one on both axes. The assert
    // disappears when NDEBUG is defined; swapped corners can then give an empty loop and no
    // results.
    assert(ContienePunto(p1) && ContienePunto(p2) && p1.x <= p2.x && p1.z <= p2.z);
    TCasilla c1;
    TCasilla c2;
    if (!CasillaDePunto(p1, &c1) || !CasillaDePunto(p2, &c2)) {
        return;
    }
    for (int fila = c1.y / kLadoSector; fila <= c2.y / kLadoSector; fila++) {
        for (int columna = c1.x / kLadoSector; columna <= c2.x / kLadoSector; columna++) {
            TSectorMapa* sector = DarSector(columna, fila);
            CVectorDinamico<int32_t>* handles = sector ? sector->DarLista(tipoLista) : nullptr;
            if (handles) {
                AnyadirEntesDeLista(*handles, tipoLista, civilizacion, lista);
            }
        }
    }
}

// --- exact-cell and exact-distance queries ---

void CMapaLogico::BuscarUnidadesBajoCasilla(const TCasilla& casilla, CListaEntes* lista) {
    // The search takes in the neighbouring sectors too, so a unit filed in the sector next door is
    // still considered; the filter then keeps those whose own cell matches.
    BuscarUnidadesEnRadioCasilla(casilla, lista, 10.0f);
    FiltrarLista(lista, [&](CEnte* ente) {
        const auto* unidad = static_cast<const CUnidad*>(ente);
        // Compares the cell the unit itself reports, whereas the structure and troop versions work
        // the cell out from the position.
        return unidad->DarCasillaX() == casilla.x && unidad->DarCasillaY() == casilla.y;
    });
}

void CMapaLogico::BuscarUnidadesBajoPunto(const TVector2D& punto, CListaEntes* lista) {
    TCasilla casilla{-1, -1};
    CasillaDePunto(punto, &casilla);
    BuscarUnidadesBajoCasilla(casilla, lista);
}

void CMapaLogico::BuscarEstructurasBajoPunto(const TVector2D& punto, CListaEntes* lista,
                                             int civilizacion) {
    // The wide search must run first, since it clears and fills the list that the filter below
    // then cuts down to the exact cell.
    BuscarEstructurasEnRadio(punto, lista, civilizacion, 10.0f);
    TCasilla casilla{-1, -1};
    CasillaDePunto(punto, &casilla);
    FiltrarLista(lista, [&](CEnte* ente) { return PosicionEnCasilla(ente, casilla); });
}

void CMapaLogico::BuscarEstructurasBajoCasilla(const TCasilla& casilla, CListaEntes* lista,
                                               int civilizacion) {
    // The cell's whole-number coordinates serve as the point, and BuscarEstructurasBajoPunto turns
    // them back into a cell.
    BuscarEstructurasBajoPunto(
        CrearVector2D(static_cast<float>(casilla.x), static_cast<float>(casilla.y)), lista,
        civilizacion);
}

CEstructura* CMapaLogico::DarEstructuraBajoPunto(const TVector2D& punto, int civilizacion) {
    CListaEntes encontradas;
    BuscarEstructurasBajoPunto(punto, &encontradas, civilizacion);
    CListaEntes::TNodo* primera = encontradas.DarCabeza();
    // If several structures share the cell, the one at the head of the list is returned; if there
    // are none, the result is null.
    return primera ? static_cast<CEstructura*>(primera->elemento) : nullptr;
}

CEstructura* CMapaLogico::DarEstructuraBajoCasilla(const TCasilla& casilla, int civilizacion) {
    return DarEstructuraBajoPunto(
        CrearVector2D(static_cast<float>(casilla.x), static_cast<float>(casilla.y)),
        civilizacion);
}

void CMapaLogico::BuscarTropasEnCasilla(const TCasilla& casilla, CListaEntes* lista) {
    // A radius of 0 searches only the sector that holds the cell, so a troop is found only if it
    // is filed in that sector.
    BuscarTropasEnRadioCasilla(casilla, lista, 0.0f);
    FiltrarLista(lista, [&](CEnte* ente) { return PosicionEnCasilla(ente, casilla); });
}

void CMapaLogico::BuscarMaquinasYEstructurasEnCirculo(const TVector2D& punto,
                                                      CListaEntes* lista, int civilizacion,
                                                      float radio) {
    // Only the point's cell is passed on, so the circle is measured from the cell's coordinates
    // and not from the exact point.
    TCasilla casilla{-1, -1};
    CasillaDePunto(punto, &casilla);
    BuscarMaquinasYEstructurasEnCirculoCasilla(casilla, lista, civilizacion, radio);
}

// Unlike the plain radius searches, this one checks the real distance of each entity. The sectors
// only narrow down the candidates, and the comparison is strict, so an entity exactly at radio is
// left out and a radius of 0 finds nothing.
void CMapaLogico::BuscarMaquinasYEstructurasEnCirculoCasilla(const TCasilla& casilla,
                                                             CListaEntes* lista,
                                                             int civilizacion, float radio) {
    lista->Init();
    if (!LlenarSectoresCuadrado(casilla, radio)) {
        return;
    }
    TVector2D centro = CrearVector2D(static_cast<float>(casilla.x), static_cast<float>(casilla.y));
    float radio2 = radio * radio;
    for (int i = 0; i < sectoresConsulta.DarNumElementos(); i++) {
        int32_t empaquetado = sectoresConsulta[i];
        TSectorMapa* sector = DarSector(ColumnaSector(empaquetado), FilaSector(empaquetado));
        for (int t = 0; t < sector->tropas.DarNumElementos(); t++) {
            CEnte* ente = ResolverHandle(sector->tropas[t]);
            // Only troops with a machine count; an id of -1 means the troop has none. The class
            // test must come before the cast that reads the id.
            if (ente && ente->DarTipo() == TIPO_TROPA && EsClaseDeLista(ente, LISTA_TROPAS) &&
                static_cast<CTropa*>(ente)->DarIdMaquina() != -1 &&
                DistanciaCuadrado(ente, centro) < radio2) {
                lista->Anyadir(ente);
            }
        }
        for (int e = 0; e < sector->estructuras.DarNumElementos(); e++) {
            CEnte* ente = ResolverHandle(sector->estructuras[e]);
            // Structures are judged by their seen life alone. Neither the seen mark nor
            // PermaneceAlDestruir is consulted, so the outcome can differ from
            // PasaFiltroCivilizacion.
            if (ente && EsClaseDeLista(ente, LISTA_ESTRUCTURAS) &&
                static_cast<CEstructura*>(ente)->DarVidaVista(civilizacion) > 0 &&
                DistanciaCuadrado(ente, centro) < radio2) {
                lista->Anyadir(ente);
            }
        }
    }
}

void CMapaLogico::BuscarObstaculosCerca(const TVector2D& punto, CListaIds* lista) {
    lista->Init();
    // A point without a sector ends the search here, before its coordinates are cast to sector
    // numbers.
    TSectorMapa* propio = SectorDePunto(punto);
    if (!propio) {
        return;
    }
    int sx = static_cast<int>(punto.x) / kLadoSector;
    int sy = static_cast<int>(punto.z) / kLadoSector;
    // The own sector first, then the left column, the right column, above and below.
    static constexpr int kVecinos[9][2] = {{0, 0},  {-1, -1}, {-1, 0}, {-1, 1}, {1, -1},
                                           {1, 0},  {1, 1},   {0, -1}, {0, 1}};
    VaciarSectoresConsulta();
    // The own sector leads so that its obstacles come first in the scan. Neighbours off the table
    // are skipped, and if an insertion fails the caller gets an empty list.
    for (const auto& vecino : kVecinos) {
        if (DarSector(sx + vecino[0], sy + vecino[1]) &&
            sectoresConsulta.Insertar(EmpaquetarSector(sx + vecino[0], sy + vecino[1]), -1) !=
                0) {
            return;
        }
    }
    for (int i = 0; i < sectoresConsulta.DarNumElementos(); i++) {
        int32_t empaquetado = sectoresConsulta[i];
        const CVectorDinamico<int32_t>& ids =
            DarSector(ColumnaSector(empaquetado), FilaSector(empaquetado))->obstaculos;
        for (int j = 0; j < ids.DarNumElementos(); j++) {
            lista->Anyadir(ids[j]);
        }
    }
}

CObstaculo* CMapaLogico::BuscarObstaculoEnPunto(const TVector2D& punto) {
    if (!mundo) {
        return nullptr;
    }
    CListaIds ids;
    BuscarObstaculosCerca(punto, &ids);
    // Obstacles are tried in list order and the first that contains the point wins. Ids the world
    // no longer knows are skipped.
    for (CListaIds::TNodo* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CObstaculo* obstaculo = mundo->BuscarObstaculo(nodo->elemento);
        if (obstaculo && obstaculo->ContienePunto(punto, 0.0f)) {
            return obstaculo;
        }
    }
    return nullptr;
}

// Tests the point against the troop's formation as a rotated rectangle. The entity must be a
// troop, since the cast is unchecked.
bool CMapaLogico::TropaCubrePunto(CEnte* ente, const TVector2D& punto, float anchoExtra,
                                  float fondoExtra) const {
    const auto* tropa = static_cast<const CTropa*>(ente);
    // The formation's depth lies along its local x axis and its width along z. A depth of 6 with
    // anchoExtra 2 gives corners at x = -4 and 4 before turning.
    float mitadX = (tropa->DarFondoFormacion() + anchoExtra) * 0.5f;
    float mitadZ = (tropa->DarAnchoFormacion() + fondoExtra) * 0.5f;
    TVector2D posicion = tropa->DarPosicion2D();
    TVector2D esquinas[4] = {CrearVector2D(-mitadX, -mitadZ), CrearVector2D(mitadX, -mitadZ),
                             CrearVector2D(mitadX, mitadZ), CrearVector2D(-mitadX, mitadZ)};
    for (TVector2D& esquina : esquinas) {
        // Each corner is turned first and moved afterwards, so the rectangle spins around the
        // troop's own position; the other order would swing it around the map's origin.
        esquina = esquina.Rotar(tropa->DarAngulo()).Sumar(posicion);
    }
    return PuntoEnPoligono2D(esquinas, 4, punto.x, punto.z);
}

// Measures the way along the wall from the troop to the point and accepts it if it is no longer
// than half the formation's depth. The buscador must have been initialised with the map whenever
// destino is not null.
bool CMapaLogico::TropaAlcanzaPorMuralla(CEnte* ente, const TVector2D& punto,
                                         CMuralla* destino,
                                         CBuscadorRutaMuralla* buscador) const {
    TVector2D anterior = ente->DarPosicion2D();
    CMuralla* origen = destino ? DarMurallaEnPunto(anterior, false) : nullptr;
    CListaPasosMuralla ruta;
    // Fails if either end is not on a wall or no route joins them. On the same section no search
    // is made, the route stays empty and only the straight distance counts.
    if (!origen || (origen != destino && !buscador->Buscar(origen, destino, punto, &ruta))) {
        return false;
    }
    float largo = 0.0f;
    for (CListaPasosMuralla::TNodo* nodo = ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Adds up the legs from the troop through each step and then to the point. From (0, 0) by
        // way of (3, 4) to (3, 10) is 5 + 6 = 11, which a depth of 22 just reaches.
        largo += nodo->elemento.punto.Diferencia(anterior).Modulo();
        anterior = nodo->elemento.punto;
    }
    largo += punto.Diferencia(anterior).Modulo();
    return largo <= static_cast<const CTropa*>(ente)->DarFondoFormacion() * 0.5f;
}

void CMapaLogico::BuscarTropasQueCubrenPunto(const TVector2D& punto, CListaEntes* lista,
                                             float anchoExtra, float fondoExtra,
                                             int casillasAncho, int casillasAlto,
                                             int idMuralla) {
    lista->Init();
    // On a wall, troops are reached along the wall routes from their section to the point's.
    CMuralla* murallaPunto = idMuralla != -1 ? DarMurallaEnPunto(punto, false) : nullptr;
    CBuscadorRutaMuralla buscador;
    if (murallaPunto) {
        buscador.Init(this);
    }
    // One sample point per sector that the block of cells touches.
    CVectorDinamico<int32_t> sectoresVistos;
    CVectorDinamico<TVector2D> muestras;
    for (int i = 0; i <= casillasAncho; i++) {
        for (int j = 0; j <= casillasAlto; j++) {
            // With both sizes 0 only the point itself is sampled. Samples off the map are dropped
            // below, before their sector is worked out.
            TVector2D q = CrearVector2D(punto.x - static_cast<float>(i + casillasAncho / 2),
                                        punto.z - static_cast<float>(j + casillasAlto / 2));
            if (!ContienePunto(q)) {
                continue;
            }
            // Used only as a key to recognise a sector already sampled; it is never unpacked.
            int32_t empaquetado = EmpaquetarSector(static_cast<int>(q.x) / kLadoSector,
                                                   static_cast<int>(q.z) / kLadoSector);
            bool visto = false;
            for (int k = 0; k < sectoresVistos.DarNumElementos() && !visto; k++) {
                visto = sectoresVistos[k] == empaquetado;
            }
            // A failed insertion ends the query with the list still empty, since troops are added
            // only after all the samples are gathered.
            if (!visto && (sectoresVistos.Insertar(empaquetado, -1) != 0 ||
                           muestras.Insertar(q, -1) != 0)) {
                return;
            }
        }
    }
    CListaEntes cercanas;
    for (int m = 0; m < muestras.DarNumElementos(); m++) {
        // Each search clears cercanas before filling it, so one list can serve every sample.
        BuscarTropasEnRadio(muestras[m], &cercanas, 10.0f);
        for (CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            CEnte* tropa = nodo->elemento;
            TCasilla casilla;
            // The cell must be on the map before its terrain is read. Away from walls, troops
            // standing on wall terrain are left out even if their rectangle would cover the point.
            bool enMuralla = CasillaDePunto(tropa->DarPosicion2D(), &casilla) &&
                             ContieneCasilla(casilla.x, casilla.y) &&
                             DarTerreno(casilla.x, casilla.y) == MURALLA;
            bool cubre = idMuralla == -1
                             ? !enMuralla && TropaCubrePunto(tropa, punto, anchoExtra, fondoExtra)
                             : TropaAlcanzaPorMuralla(tropa, punto, murallaPunto, &buscador);
            if (cubre) {
                lista->Anyadir(tropa);
            }
        }
    }
}
