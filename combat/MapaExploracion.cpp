/*
 * Builds, ages, queries, draws and saves one civilization's grid of map blocks. Building scans the
 * map's cells once to set the flags; after that each refresh only touches the seen counters, which
 * the block queries and the debug drawing read. The visibility map has to be set after Init,
 * because Init clears it, and until then refreshes and enemy searches do nothing. Loading takes
 * the place of Init and restores the blocks instead of scanning the map. The map, the civilization
 * and the visibility map are borrowed and never freed here.
 */
#include "combat/MapaExploracion.h"

#include <algorithm>

#include "ai/analysis/BusquedasEnemigos.h"
#include "base/Archivo.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// The top byte is the opacity: 0x77 lets the ground show through the fill, 0xFF makes the outline
// solid.
constexpr uint32_t kColorVista = 0x770000FF;
constexpr uint32_t kColorMarcada = 0x77FFFF00;
constexpr uint32_t kColorSinExplorar = 0x77FF0000;
constexpr uint32_t kColorBorde = 0xFF000000;

TVector3 Suelo(int32_t x, int32_t z) {
    return CrearVector3(static_cast<float>(x), 0.0f, static_cast<float>(z));
}

// Seen is tested first, so a flagged block shows as flagged only once its counter has run out.
uint32_t ColorDe(const TCeldaExploracion& celda) {
    if (celda.nVisto > 0) {
        return kColorVista;
    }
    return celda.nFlags != 0 ? kColorMarcada : kColorSinExplorar;
}

// Whether the list holds the id.
bool Contiene(const CLista<int32_t>& lista, int32_t id) {
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Can be called again on a grid in use: End clears the old blocks first.
int CMapaExploracion::Init(CMapaLogico* mapa, CCivilizacion* civilizacion) {
    End();
    pMapa = mapa;
    pCivilizacion = civilizacion;
    pVisibilidad = nullptr;
    nFilas = nColumnas = nDivisiones = kDivisionesExploracion;
    // Integer division: a map 128 cells wide gives blocks of 12, which cover cells 0 to 119. A map
    // narrower than 10 cells gives size 0, and CeldaEnPunto then finds no block.
    nAnchoCelda = mapa ? mapa->DarAncho() / kDivisionesExploracion : 0;
    nAltoCelda = mapa ? mapa->DarAlto() / kDivisionesExploracion : 0;
    // Needs pMapa and both block sizes, so it comes after them.
    CrearCeldas();
    bIniciado = 1;
    return 0;
}

// Clearing bCeldas shuts off DarCelda, the refresh and the drawing. The pointers and block sizes
// keep their values until the next Init or load.
void CMapaExploracion::End() {
    for (auto& fila : celdas) {
        for (TCeldaExploracion& celda : fila) {
            celda = TCeldaExploracion{};
        }
    }
    bCeldas = 0;
    bIniciado = 0;
}

// With a null map every block spans 0 to 0, so the flag scan has no cells to visit and never
// touches pMapa.
void CMapaExploracion::CrearCeldas() {
    const int32_t ancho = pMapa ? pMapa->DarAncho() : 0;
    const int32_t alto = pMapa ? pMapa->DarAlto() : 0;
    for (int32_t i = 0; i < kDivisionesExploracion; i++) {
        for (int32_t j = 0; j < kDivisionesExploracion; j++) {
            TCeldaExploracion& celda = celdas[i][j];
            celda = TCeldaExploracion{};
            // With blocks of 12, row 3 starts at x = 36 and ends at nX1 = 48, which is already the
            // first cell of row 4.
            celda.nX0 = i * nAnchoCelda;
            celda.nZ0 = j * nAltoCelda;
            celda.nX1 = std::min(celda.nX0 + nAnchoCelda, ancho);
            celda.nZ1 = std::min(celda.nZ0 + nAltoCelda, alto);
            celda.nFila = i;
            celda.nColumna = j;
            // Has to follow the bounds, which the scan reads from the block.
            celda.nFlags = FlagsDeBloque(celda);
        }
    }
    bCeldas = 1;
}

// One matching cell is enough to flag the whole block, and a block can carry both flags. They
// record the map as it was when the grid was built.
int32_t CMapaExploracion::FlagsDeBloque(const TCeldaExploracion& celda) const {
    int32_t flags = 0;
    for (int32_t z = celda.nZ0; z < celda.nZ1; z++) {
        for (int32_t x = celda.nX0; x < celda.nX1; x++) {
            const uint32_t palabra = pMapa->DarPalabra(x, z, false);
            if ((palabra & FLAG_INTERIOR_FORTALEZA) != 0) {
                flags |= kCeldaExploracionInterior;
            }
            if (DarTipoTerreno(palabra) == MURALLA) {
                flags |= kCeldaExploracionMuralla;
            }
        }
    }
    return flags;
}

// The civilization's world comes first and the map's is the fallback; the result may be null, so
// callers must check it.
CMundo* CMapaExploracion::DarMundo() const {
    if (pCivilizacion && pCivilizacion->DarMundo()) {
        return pCivilizacion->DarMundo();
    }
    return pMapa ? pMapa->DarMundo() : nullptr;
}

// --- refresh ---

void CMapaExploracion::Actualizar() {
    if (!pVisibilidad || !bCeldas) {
        return;
    }
    const CMundo* mundo = DarMundo();
    const uint32_t depuracion = mundo ? mundo->DarPalabraDepuracion() : 0;
    for (auto& fila : celdas) {
        for (TCeldaExploracion& celda : fila) {
            // A block last visible on one refresh holds 60, drops to 59 on the next and reaches 0
            // on the 60th without sight; unless flagged, it then counts as unexplored again. Any
            // other value put in nVisto, such as a shorter wait for a block without a route, runs
            // down the same way.
            if (CentroVisible(celda, depuracion)) {
                celda.nVisto = kVistoExploracion;
            } else if (celda.nVisto > 0) {
                celda.nVisto--;
            }
        }
    }
}

// A centre the visibility map does not cover counts as seen, so no explorer is sent off the map.
bool CMapaExploracion::CentroVisible(const TCeldaExploracion& celda, uint32_t depuracion) const {
    // The debug switch that shows everything marks each block as seen, so explorers find no goal
    // while it is on.
    if (FlagDepuracion(depuracion, DEPURACION_VER_TODO)) {
        return true;
    }
    const TCentroCelda centro = CentroCelda(celda);
    if (centro.x < 0 || centro.z < 0 || centro.x >= pVisibilidad->DarAncho() ||
        centro.z >= pVisibilidad->DarAlto()) {
        return true;
    }
    // Only the bits under kCuentaCelda decide; whatever else the cell holds is masked out.
    return (pVisibilidad->DarCelda(centro.x, centro.z) & kCuentaCelda) != 0;
}

// --- blocks ---

TCeldaExploracion* CMapaExploracion::DarCelda(int32_t fila, int32_t columna) {
    // Shares the bounds checks of the const version. Casting const away is valid because this
    // object itself is not const.
    const auto* celda = static_cast<const CMapaExploracion*>(this)->DarCelda(fila, columna);
    return const_cast<TCeldaExploracion*>(celda);
}

const TCeldaExploracion* CMapaExploracion::DarCelda(int32_t fila, int32_t columna) const {
    if (!bCeldas || fila < 0 || columna < 0 || fila >= kDivisionesExploracion ||
        columna >= kDivisionesExploracion) {
        return nullptr;
    }
    return &celdas[fila][columna];
}

// Negative points are refused before the cast, which truncates toward zero and would put -0.5 in
// block 0. The far side is left to DarCelda: with blocks of 12, x = 125 gives row 10, which is
// null.
TCeldaExploracion* CMapaExploracion::CeldaEnPunto(const TVector2D& punto) {
    if (nAnchoCelda <= 0 || nAltoCelda <= 0 || punto.x < 0.0f || punto.z < 0.0f) {
        return nullptr;
    }
    return DarCelda(static_cast<int32_t>(punto.x) / nAnchoCelda,
                    static_cast<int32_t>(punto.z) / nAltoCelda);
}

// A block starting at 36 with size 12 has its centre at 42. The outer max is applied last, so even
// a map of no cells gives 0 and not -1.
TCentroCelda CMapaExploracion::CentroCelda(const TCeldaExploracion& celda) const {
    TCentroCelda centro;
    centro.x = celda.nX0 + nAnchoCelda / 2;
    centro.z = celda.nZ0 + nAltoCelda / 2;
    if (pMapa) {
        centro.x = std::max(0, std::min(centro.x, pMapa->DarAncho() - 1));
        centro.z = std::max(0, std::min(centro.z, pMapa->DarAlto() - 1));
    }
    return centro;
}

// Relies on DarCelda giving null past the edge, so a corner block can count 3 at most. The block
// itself, at offset 0, 0, is left out.
int32_t CMapaExploracion::ContarVecinasSinExplorar(const TCeldaExploracion& celda) const {
    int32_t cuenta = 0;
    for (int32_t di = -1; di <= 1; di++) {
        for (int32_t dj = -1; dj <= 1; dj++) {
            const TCeldaExploracion* vecina = DarCelda(celda.nFila + di, celda.nColumna + dj);
            if ((di != 0 || dj != 0) && vecina && vecina->EstaSinExplorar()) {
                cuenta++;
            }
        }
    }
    return cuenta;
}

// --- enemies in sight ---

void CMapaExploracion::BuscarTropasEnemigasVistas(const TVector2D& punto, CLista<int32_t>* lista,
                                                  float radio, bool mantener) const {
    // Returns before the list is emptied, so without a visibility map the caller's old entries
    // stay even when mantener is false.
    if (!pVisibilidad || !lista || !pMapa) {
        return;
    }
    if (!mantener) {
        lista->Init();
    }
    CListaEntes cercanas;
    pMapa->BuscarTropasEnRadio(punto, &cercanas, radio);
    for (const auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento->ComoTropa();
        if (!tropa || Contiene(*lista, tropa->DarHandle()) ||
            !EsEnemigaVista(tropa->DarCivilizacion(), tropa)) {
            continue;
        }
        // Measured again from the troop's own position, in squares to avoid a root. The limit is
        // exclusive: with a radius of 50, a troop 30 and 40 cells away gives 2500, which is not
        // below 2500, and is left out.
        const TVector2D d = tropa->DarPosicion2D().Diferencia(punto);
        if (d.x * d.x + d.z * d.z < radio * radio) {
            (void)lista->Anyadir(tropa->DarHandle());
        }
    }
}

// Without a civilization there are no enemies. A troop out of sight still counts when it is found
// to be attacking an ally.
bool CMapaExploracion::EsEnemigaVista(const CCivilizacion* otra, const CTropa* tropa) const {
    if (!otra || !pCivilizacion || otra->EsNeutral() ||
        CivilizacionesAliadas(otra, pCivilizacion)) {
        return false;
    }
    return tropa->EsVisiblePara(pCivilizacion->DarJugador()) ||
           EsObjetivoAtaqueAliado(tropa, pCivilizacion);
}

// --- debug ---

void CMapaExploracion::DibujarDepuracion(IRenderContext* contexto) const {
    if (!contexto || !bCeldas) {
        return;
    }
    for (const auto& fila : celdas) {
        for (const TCeldaExploracion& celda : fila) {
            // The corners run round the edge of the block, so each neighbouring pair is a side;
            // the modulo joins corner 3 back to corner 0.
            const TVector3 esquinas[4] = {Suelo(celda.nX0, celda.nZ0), Suelo(celda.nX0, celda.nZ1),
                                          Suelo(celda.nX1, celda.nZ1), Suelo(celda.nX1, celda.nZ0)};
            contexto->DibujarPoligono3D(4, esquinas, ColorDe(celda));
            for (int k = 0; k < 4; k++) {
                contexto->DibujarLinea3D(esquinas[k], esquinas[(k + 1) % 4], kColorBorde);
            }
        }
    }
}

// --- save ---

int CMapaExploracion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Reads and writes with the same calls, so the order of the steps is the save format and
    // cannot change without breaking old saves.
    if (!archivo || !contexto) {
        return 1;
    }
    if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarEntero32(&nFilas) != 0 ||
        archivo->SerializarEntero32(&nColumnas) != 0) {
        return 1;
    }
    // Every operation walks 10 x 10 blocks: a grid of other counts cannot be used.
    if (nFilas != kDivisionesExploracion || nColumnas != kDivisionesExploracion) {
        return 1;
    }
    // Must come before the blocks, whose bounds are checked against this map's size.
    if (!archivo->Escribiendo()) {
        CMundo* mundo = contexto->DarMundo();
        pMapa = mundo ? &mundo->DarMapa() : nullptr;
        pCivilizacion = contexto->DarCivilizacion();
        bIniciado = 1;
    }
    int resultado = SerializarCeldas(archivo);
    if (resultado == 0) {
        resultado = SerializarVisibilidad(archivo, contexto);
    }
    for (int32_t* campo : {&nDivisiones, &nAnchoCelda, &nAltoCelda}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CMapaExploracion::SerializarCeldas(CArchivo* archivo) {
    const int32_t ancho = pMapa ? pMapa->DarAncho() : 0;
    const int32_t alto = pMapa ? pMapa->DarAlto() : 0;
    for (auto& fila : celdas) {
        for (TCeldaExploracion& celda : fila) {
            // When saving, the mark is the same for every block, as bCeldas covers the whole grid.
            // When loading, a block marked absent is reset and the loop goes on.
            bool presente = bCeldas != 0;
            if (archivo->SerializarBool(&presente) != 0) {
                return 1;
            }
            if (!presente) {
                celda = TCeldaExploracion{};
                continue;
            }
            // The flags travel as one byte, enough for 0x2 and 0x4 together. Reading back through
            // uint8_t keeps a set top bit from turning into a negative number.
            char flags = static_cast<char>(celda.nFlags);
            if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarByte(&flags) != 0) {
                return 1;
            }
            celda.nFlags = static_cast<uint8_t>(flags);
            int resultado = 0;
            // The column is stored before the row; this list's order is the order in the archive.
            for (int32_t* campo : {&celda.nVisto, &celda.nX0, &celda.nZ0, &celda.nX1, &celda.nZ1,
                                   &celda.nColumna, &celda.nFila}) {
                SerializarSiOk32(archivo, nullptr, &resultado, campo);
            }
            if (resultado != 0 || SaltarBloqueArchivo(archivo) != 0) {
                return 1;
            }
            // A block outside the map would send the cell searches over cells that do not exist.
            if (celda.nX0 < 0 || celda.nZ0 < 0 || celda.nX0 > celda.nX1 || celda.nZ0 > celda.nZ1 ||
                celda.nX1 > ancho || celda.nZ1 > alto) {
                return 1;
            }
        }
    }
    // Reached only after every block has passed its checks; an early return leaves bCeldas as it
    // was.
    bCeldas = 1;
    return 0;
}

int CMapaExploracion::SerializarVisibilidad(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = pVisibilidad != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    // A grid without a visibility map is a valid save; once loaded it stands still until
    // PonerVisibilidad gives it one.
    if (!presente) {
        pVisibilidad = nullptr;
        return 0;
    }
    // The map is stored as its civilization's index, since a pointer means nothing in another run,
    // and the world turns the index back into a map on loading.
    int32_t indice = pVisibilidad ? pVisibilidad->DarIndiceCivilizacion() : -1;
    if (archivo->SerializarEntero32(&indice) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        CMundo* mundo = contexto->DarMundo();
        pVisibilidad = mundo ? mundo->DarMapaVisibilidad(indice) : nullptr;
    }
    // When saving, the pointer is known to be set here, so 1 means a load with no world or no map
    // for the index.
    return pVisibilidad ? 0 : 1;
}
