/*
 * Divides a rectangle of the map into square sectors and keeps, for each, its link bytes per
 * variant and the bridges that cross to a neighbour. Init builds this from the map in a fixed
 * order: bridge cells are closed, the links are computed over the ground alone, the cells are
 * opened again and the bridges are recorded as separate crossings. Loading fills the same state
 * from an archive and takes the map from the loading context. The grid owns its crossing lists and
 * frees them before the table goes, while the map is only borrowed.
 */
#include "ai/analysis/RejillaSectores.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Vector2D.h"
#include "defs/DefEstructura.h"
#include "map/BusquedaCamino.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "world/ContextoSerializacion.h"
#include "world/IPantallaCarga.h"
#include "world/Mundo.h"

namespace {

// A heading within this of 0, pi or 2 pi lays a bridge along x.
constexpr float kToleranciaEjeX = 0.1f;
// Bytes a saved sector takes at least: its links and the presence byte of its crossings.
constexpr int64_t kBytesMinimosSector = kNumVariantesEnlace + 1;
// Four 32-bit values per crossing: dx, dy, x and y, as SerializarPuentes writes them.
constexpr int64_t kBytesCruce = 16;

// The full turn is tested besides 0 because a heading just short of it is also along x: 6.25 is
// about 0.03 away from it. A heading of 1.57 is far from all three and counts as along y.
bool EsRumboEjeX(float rumbo) {
    NormalizarAngulo2Pi(&rumbo);
    return std::fabs(rumbo) < kToleranciaEjeX || std::fabs(rumbo - 3.141592f) < kToleranciaEjeX ||
           std::fabs(rumbo - 6.283185f) < kToleranciaEjeX;
}

// -1 when the cell at that offset inside its sector is nearer the sector's near side than its
// far side, else +1.
int32_t LadoCercano(int desplazamiento, int paso) {
    // With a step of 8, offsets 0 to 3 give -1 and 4 to 7 give +1, so the middle belongs to the
    // far side.
    return desplazamiento < paso - desplazamiento ? -1 : 1;
}

TVector2D PuntoDeCasilla(const TCasilla& casilla) {
    return CrearVector2D(static_cast<float>(casilla.x), static_cast<float>(casilla.y));
}

}  // namespace

// --- building ---

int CRejillaSectores::Init(int nuevoPaso, const TCasilla& desde, const TCasilla& hasta,
                           CMapaLogico* nuevoMapa) {
    // Frees the lists of an earlier grid before its sizes are overwritten.
    End();
    if (!nuevoMapa || !nuevoMapa->EstaInicializado() || nuevoPaso < 1) {
        return 1;
    }
    mapa = nuevoMapa;
    celdaMin = desde;
    celdaMax = hasta;
    // The corners are fitted to the map before the sector counts are derived from them.
    mapa->AjustarCasilla(&celdaMin);
    mapa->AjustarCasilla(&celdaMax);
    // The bridge mark belongs to the mask only while the links are built; the last step of Init
    // takes it out again, so later checks with this mask ignore it.
    mascaraCasillas = kMascaraCasillasRejilla | kMarcaPuenteRejilla;
    mascaraTerrenos = kMascaraTerrenosRejilla;
    palabra = 1;
    PonerPaso(nuevoPaso);
    // Both corners are inclusive and a partial sector counts as a whole one: cells 0 to 99 with a
    // step of 8 give (99 + 8) / 8 = 13 columns, and 0 to 95 give 12.
    columnas = std::max(0, (celdaMax.x - celdaMin.x + paso) / paso);
    filas = std::max(0, (celdaMax.y - celdaMin.y + paso) / paso);
    // Without its table the grid cannot answer for any sector: it stays not initialised.
    if (PrepararSectores() != 0) {
        End();
        return 1;
    }
    // These four calls depend on their order. The marks must be in the map before the links are
    // computed and out of it afterwards, since the map is shared with the rest of the world; the
    // crossings need the sector table that is already prepared.
    MarcarPuentes(true);
    CalcularEnlaces(kTodasLasVariantes);
    MarcarPuentes(false);
    RegistrarPuentes();
    inicializada = true;
    mascaraCasillas = kMascaraCasillasRejilla;
    return 0;
}

void CRejillaSectores::End() {
    // The sectors hold raw pointers to their crossing lists, so these are deleted while the table
    // can still be walked.
    VaciarSectores();
    sectores.Liberar();
    inicializada = false;
    columnas = filas = 0;
}

int CRejillaSectores::PrepararSectores() {
    // Initialising the table anew would lose the pointers to the old crossing lists.
    VaciarSectores();
    if (sectores.Init(columnas, filas) != 0) {
        return 1;
    }
    for (int c = 0; c < columnas; c++) {
        for (int f = 0; f < filas; f++) {
            // A null list means a sector without crossings; AnyadirCruce, the saving and the
            // freeing all rely on it.
            Sector(c, f) = TSectorRejilla{{0, 0, 0, 0}, nullptr};
        }
    }
    return 0;
}

void CRejillaSectores::VaciarSectores() {
    if (!sectores.EsValida()) {
        return;
    }
    // The table is indexed column first, so its rows are the grid's columns. Its own sizes bound
    // the walk, which keeps it right whatever columnas and filas hold at the time.
    for (int c = 0; c < sectores.DarFilas(); c++) {
        for (int f = 0; f < sectores.DarColumnas(); f++) {
            delete sectores[c][f].puentes;
            sectores[c][f].puentes = nullptr;
        }
    }
}

// The map's bridges and the scaffolds that build one, each with the definition whose cells the
// bridge takes.
template <class TVisitar>
void CRejillaSectores::RecorrerPuentes(TVisitar visitar) const {
    CVectorDinamico<CEstructura*>& estructuras = mapa->DarEstructuras();
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        const TDefEstructura* definicion = estructuras[i]->DarDefEstructura();
        if (definicion && (definicion->flags & FLAG_CONSTRUIBLE_ESTRUCTURA) != 0) {
            visitar(*estructuras[i], *definicion);
        }
    }
    CVectorDinamico<CEstructura*>& andamios = mapa->DarAndamios();
    for (int i = 0; i < andamios.DarNumElementos(); i++) {
        // The cast holds only as long as the map's scaffold list contains nothing but CAndamio
        // objects.
        const auto* andamio = static_cast<const CAndamio*>(andamios[i]);
        // A scaffold is visited with the definition of the bridge it is building, so the bridge's
        // cells are handled before it is finished.
        if (andamio->ConstruyePuente() && andamio->DarObjetivoEstructura()) {
            visitar(*andamio, *andamio->DarObjetivoEstructura());
        }
    }
}

// The bridges' own cells are closed while the links are built, so that only the ground links
// two banks. They are the cells the structure stamps: u the row and v the column offset of its
// cell grid, turned by its heading about its placement.
void CRejillaSectores::MarcarPuentes(bool marcar) {
    RecorrerPuentes([&](const CEstructura& puente, const TDefEstructura& definicion) {
        if (!definicion.casillas.EsValida()) {
            return;
        }
        const int numFilas = definicion.casillas.DarFilas();
        const int numColumnas = definicion.casillas.DarColumnas();
        const float c = std::cos(puente.DarAngulo());
        const float s = std::sin(puente.DarAngulo());
        const TVector3& colocacion = puente.DarColocacion();
        for (int i = 0; i < numFilas; i++) {
            for (int j = 0; j < numColumnas; j++) {
                // Offsets are taken from the middle of the cell grid by integer division: 5 rows
                // give -2 to 2, 4 rows give -2 to 1.
                const auto u = static_cast<float>(i - numFilas / 2);
                const auto v = static_cast<float>(j - numColumnas / 2);
                // At heading 0 this is x = v + placement and z = u + placement; at a quarter turn
                // x becomes placement - u and z becomes placement + v.
                const int32_t x = TruncarCoordenada(v * c + colocacion.x - u * s);
                const int32_t z = TruncarCoordenada(u * c + v * s + colocacion.z);
                if (!definicion.casillas[i][j] || !mapa->ContieneCasilla(x, z)) {
                    continue;
                }
                // Only the bridge bit of this word changes. Marking and clearing visit the same
                // cells as long as the structures do not change in between.
                uint32_t& palabraExtra = mapa->DarCasilla(x, z).palabra[1];
                palabraExtra = marcar ? palabraExtra | kMarcaPuenteRejilla
                                      : palabraExtra & ~kMarcaPuenteRejilla;
            }
        }
    });
}

void CRejillaSectores::RegistrarPuentes() {
    RecorrerPuentes(
        [&](const CEstructura& puente, const TDefEstructura&) { RegistrarCruce(puente); });
}

void CRejillaSectores::RegistrarCruce(const CEstructura& puente) {
    // A crossing is stored in the bridge's own sector, pointing over the nearer border, and again
    // in that neighbour, pointing back. With a step of 8 from cell 0, a bridge along x at (18, 5)
    // has offset 2 in column 2, so sector (2, 0) gets dx -1 and sector (1, 0) gets dx +1, both
    // with the bridge's cell.
    const TVector3& colocacion = puente.DarColocacion();
    const int32_t x = TruncarCoordenada(colocacion.x);
    const int32_t y = TruncarCoordenada(colocacion.z);
    const int dx = x - celdaMin.x;
    const int dy = y - celdaMin.y;
    // Integer division rounds towards zero, so without this test a bridge at -3 would be taken
    // into sector 0.
    if (dx < 0 || dy < 0) {
        return;
    }
    TCrucePuente cruce{0, 0, x, y};
    if (EsRumboEjeX(puente.DarAngulo())) {
        cruce.dx = LadoCercano(dx % paso, paso);
    } else {
        cruce.dy = LadoCercano(dy % paso, paso);
    }
    const int columna = dx / paso;
    const int fila = dy / paso;
    if (!TieneSector(columna, fila) || AnyadirCruce(columna, fila, cruce) != 0) {
        return;
    }
    // At the edge of the grid there may be no neighbour; the bridge is then known to its own
    // sector alone.
    if (TieneSector(columna + cruce.dx, fila + cruce.dy)) {
        const TCrucePuente vuelta{-cruce.dx, -cruce.dy, x, y};
        // Out of memory loses only this side of the crossing.
        (void)AnyadirCruce(columna + cruce.dx, fila + cruce.dy, vuelta);
    }
}

int CRejillaSectores::AnyadirCruce(int columna, int fila, const TCrucePuente& cruce) {
    TSectorRejilla& sector = Sector(columna, fila);
    // The list is made with the first crossing, so sectors without bridges cost only a null
    // pointer.
    if (!sector.puentes) {
        sector.puentes = new (std::nothrow) CListaCrucesPuente;
        if (!sector.puentes) {
            return 1;
        }
    }
    return sector.puentes->Anyadir(cruce) ? 0 : 1;
}

// --- links ---

void CRejillaSectores::CalcularEnlaces(int variantes) { CalcularEnlacesDesde(variantes, 0); }

void CRejillaSectores::CalcularEnlacesDesde(int variantes, int primeraColumna) {
    if (!mapa || !sectores.EsValida()) {
        return;
    }
    // One search object serves the whole pass and is set up once for the map instead of once per
    // sector.
    CBusquedaCamino busqueda;
    if (busqueda.Init(mapa) != 0) {
        return;
    }
    // Columns before the first one keep the links they have; a negative start counts as 0.
    for (int c = std::max(0, primeraColumna); c < columnas; c++) {
        for (int f = 0; f < filas; f++) {
            // The lambda gives EnlazarSector direct access to the link bytes of the sector it
            // names, and the mask drops variant bits the grid does not know.
            EnlazarSector(*mapa, variantes & kTodasLasVariantes, c, f, &busqueda, true,
                          [&](int columna, int fila) { return Sector(columna, fila).enlaces; });
        }
    }
}

// --- points ---

bool CRejillaSectores::AjustarACasillaTransitable(TVector2D* punto) const {
    // The search moves a local cell, so the caller's point is untouched when the answer is false.
    // On success it takes the whole coordinates of the cell found, even if it already stood on
    // passable ground.
    TCasilla casilla;
    if (!punto || !mapa || !CasillaDePunto(*punto, &casilla) ||
        !BuscarCasillaCruz(*mapa, &casilla, mascaraTerrenos)) {
        return false;
    }
    *punto = PuntoDeCasilla(casilla);
    return true;
}

void CRejillaSectores::LlevarACentroSector(TVector2D* punto, uint32_t casillas,
                                           uint32_t terrenos) const {
    if (!punto || !mapa || paso < 1) {
        return;
    }
    const auto indice = [&](float valor, int minimo) {
        return static_cast<int>((valor - static_cast<float>(minimo)) / pasoFloat);
    };
    // With a step of 8, a half step of 4 and the grid starting at 0, x = 19.5 falls in sector 2
    // and goes to 2 * 8 + 0 + 4 = 20.
    const int x = indice(punto->x, celdaMin.x) * paso + celdaMin.x + medioPaso;
    const int y = indice(punto->z, celdaMin.y) * paso + celdaMin.y + medioPaso;
    *punto = PuntoDeCasilla(TCasilla{x, y});
    // A centre outside the grid is still written to the point, but no passable cell is looked for
    // around it.
    if (x < celdaMin.x || y < celdaMin.y || x > celdaMax.x || y > celdaMax.y) {
        return;
    }
    auto probar = [&](int cx, int cy) {
        if (!mapa->EsCasillaTransitable(cx, cy, casillas, terrenos, palabra != 0)) {
            return false;
        }
        *punto = PuntoDeCasilla(TCasilla{cx, cy});
        return true;
    };
    if (probar(x, y)) {
        return;
    }
    // The search widens one cell at a time along the two axes through the centre, trying +x, -x,
    // +y and -y in that order; diagonal cells are not tried. The longer side of the map bounds it.
    // If nothing passes, the point stays on the blocked centre, and the caller gets no sign of it.
    const int lado = std::max(mapa->DarAncho(), mapa->DarAlto());
    for (int k = 1; k <= lado; k++) {
        if (probar(x + k, y) || probar(x - k, y) || probar(x, y + k) || probar(x, y - k)) {
            return;
        }
    }
}

// --- queries ---

bool CRejillaSectores::TieneSector(int columna, int fila) const {
    return sectores.EsValida() && columna >= 0 && fila >= 0 && columna < columnas &&
           fila < filas;
}

const TSectorRejilla* CRejillaSectores::DarSector(int columna, int fila) const {
    return TieneSector(columna, fila) ? &sectores[columna][fila] : nullptr;
}

uint8_t CRejillaSectores::DarEnlaces(int columna, int fila, int variante) const {
    // An unknown sector or variant answers 0, the same as a sector without links, so the caller
    // need not check the range first.
    const TSectorRejilla* sector = DarSector(columna, fila);
    return sector && variante >= 0 && variante < kNumVariantesEnlace ? sector->enlaces[variante]
                                                                     : 0;
}

const CListaCrucesPuente* CRejillaSectores::DarPuentes(int columna, int fila) const {
    const TSectorRejilla* sector = DarSector(columna, fila);
    return sector ? sector->puentes : nullptr;
}

// --- save and load ---

int CRejillaSectores::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // The old table must go before the header overwrites the sizes and step it was built with.
        End();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarCabecera(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarTabla(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (cargando) {
        // A damaged archive leaves an empty, uninitialised grid and not a half-read one; End also
        // frees the crossing lists read so far.
        if (resultado != 0) {
            End();
            return resultado;
        }
        // The archive holds no map. Without a world in the context the pointer is null, and the
        // link building and the point adjustments then do nothing.
        CMundo* mundo = contexto ? contexto->DarMundo() : nullptr;
        mapa = mundo ? &mundo->DarMapa() : nullptr;
        inicializada = true;
    }
    return resultado;
}

int CRejillaSectores::SerializarCabecera(CArchivo* archivo) {
    int resultado = 0;
    // Reading and writing share this code, so the order of the fields is the saved format: moving
    // one makes existing saves unreadable.
    for (int32_t* campo : {&celdaMin.x, &celdaMin.y, &celdaMax.x, &celdaMax.y, &paso, &medioPaso}) {
        SerializarSiOk32(archivo, nullptr, &resultado, campo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&pasoFloat});
    if (resultado == 0 && archivo->SerializarBool(&pasoPar) != 0) {
        resultado = 1;
    }
    // The list is of void pointers because the sizes and the masks differ in type; each must be 32
    // bits wide.
    for (void* campo : std::initializer_list<void*>{&columnas, &filas, &mascaraCasillas,
                                                    &mascaraTerrenos}) {
        SerializarSiOk32(archivo, nullptr, &resultado, campo);
    }
    // The byte goes through an int because that is what the archive call takes; when writing, the
    // value comes back unchanged.
    int palabraLeida = palabra;
    if (resultado == 0 && archivo->SerializarByteEntero(&palabraLeida) != 0) {
        resultado = 1;
    }
    palabra = static_cast<uint8_t>(palabraLeida);
    // A step below one cell would divide by zero in every point query.
    return resultado != 0 || paso < 1 ? 1 : 0;
}

int CRejillaSectores::SerializarTabla(CArchivo* archivo) {
    // The sizes are written a second time in front of the table, which lets loading check them
    // against the header before it allocates anything.
    int32_t dimensiones[2] = {columnas, filas};
    for (int32_t& dimension : dimensiones) {
        if (archivo->SerializarEntero32(&dimension) != 0) {
            return 1;
        }
    }
    if (!archivo->Escribiendo()) {
        // The table must be the grid's own, and its sectors must fit in what is left.
        const int64_t total = static_cast<int64_t>(dimensiones[0]) * dimensiones[1];
        const int64_t restantes = archivo->DarBytesRestantes();
        // Compared by division: two large dimensions times the sector size overflow.
        if (dimensiones[0] != columnas || dimensiones[1] != filas || columnas < 0 || filas < 0 ||
            (restantes >= 0 && total > restantes / kBytesMinimosSector) ||
            PrepararSectores() != 0) {
            return 1;
        }
    }
    for (int c = 0; c < columnas; c++) {
        for (int f = 0; f < filas; f++) {
            if (SerializarSector(archivo, &Sector(c, f)) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

int CRejillaSectores::SerializarSector(CArchivo* archivo, TSectorRejilla* sector) {
    // When writing, this says whether a list follows. When loading, the sector is freshly prepared
    // with a null list and the value read replaces it.
    bool conPuentes = sector->puentes != nullptr;
    if (SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarBytes(sector->enlaces, 1, kNumVariantesEnlace) != 0 ||
        archivo->SerializarBool(&conPuentes) != 0) {
        return 1;
    }
    if (conPuentes && SerializarPuentes(archivo, sector) != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}

int CRejillaSectores::SerializarPuentes(CArchivo* archivo, TSectorRejilla* sector) {
    if (SaltarBloqueArchivo(archivo) != 0) {
        return 1;
    }
    int32_t cuenta = sector->puentes ? sector->puentes->DarNumElementos() : 0;
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The count is checked at 16 bytes per crossing before anything is allocated, so a damaged
        // one cannot ask for a huge list.
        if (!CuentaLegible(archivo, cuenta, kBytesCruce)) {
            return 1;
        }
        // The list belongs to the sector from the start, so if a later read fails, the End in
        // Serializar frees it with the rest.
        sector->puentes = new (std::nothrow) CListaCrucesPuente;
        if (!sector->puentes) {
            return 1;
        }
        // Loading first appends blank crossings, so that the loop below can fill them in place and
        // serve both directions with one field order.
        for (int32_t i = 0; i < cuenta; i++) {
            TCrucePuente cruce;
            if (!sector->puentes->Anyadir(cruce)) {
                return 1;
            }
        }
    }
    for (auto* nodo = sector->puentes->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TCrucePuente& cruce = nodo->elemento;
        for (int32_t* campo : {&cruce.dx, &cruce.dy, &cruce.x, &cruce.y}) {
            if (archivo->SerializarEntero32(campo) != 0) {
                return 1;
            }
        }
    }
    return SaltarBloqueArchivo(archivo);
}
