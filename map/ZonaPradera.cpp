/*
 * Keeps a rectangle of grass cells, the fire on it and its saved form. Each cell has a byte whose
 * bits tell which civilizations still count it as grass, while the terrain type in the logical map
 * tells whether grass really stands there. Entities for single cells are made on demand, when one
 * is asked for or fire arrives, or read from a save; the zone owns them and deletes those flagged
 * for removal. Init or a successful load must come first, since End leaves a zone that contains no
 * cell.
 */
#include "map/ZonaPradera.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "map/MapaLogico.h"
#include "world/ContextoSerializacion.h"
#include "world/IGestorEfectos.h"
#include "world/IPraderaVisual.h"
#include "world/Mundo.h"

namespace {

constexpr int kCapacidadEntes = 32;
constexpr int kPasoEntes = 32;
// The grass state whose damage record is the defence of the grass.
constexpr const char* kEstadoDefensaPradera = "NORMAL";
constexpr float kParametrosFuegoA[kParametrosFuegoPradera] = {0.09f, 0.8f, 2.0f, 1.0f, 1.0f, 1.0f};
constexpr float kParametrosFuegoB[kParametrosFuegoPradera] = {0.6f, 0.07f, 1.0f, 0.1f, 1.0f, 1.0f};

// The bit of civilization number n (1 to 8) in a cell byte; 0 for any other number.
uint8_t BitCivilizacion(int civilizacion) {
    // Number 1 gives 0x01, 3 gives 0x04 and 8 gives 0x80; the 0 for other numbers makes every mask
    // test with it fail.
    return civilizacion >= 1 && civilizacion <= kMaxCivilizacionesPradera
               ? static_cast<uint8_t>(1u << (civilizacion - 1))
               : 0;
}

// The rectangle's cells all have map coordinates an int can hold. Rows without columns (or
// columns without rows) hold no cell and are refused: their row table costs what a saved game
// does not pay for, so their save would not load again.
bool RectanguloValido(int filas, int columnas, int origenX, int origenZ) {
    // The sums are done in 64 bits so they cannot wrap: an origin of 2147483640 with 10 columns
    // gives 2147483650, past INT32_MAX, and is refused. A table of 0 by 0 passes, 0 by 5 does not.
    return filas >= 0 && columnas >= 0 && (filas == 0) == (columnas == 0) &&
           int64_t{origenX} + columnas <= INT32_MAX && int64_t{origenZ} + filas <= INT32_MAX;
}

// One cell's drawing state, in its saved order.
int SerializarEstadoCelda(CArchivo* archivo, TEstadoCeldaPradera* estado) {
    int valor = estado->estado;
    if (archivo->SerializarByteEntero(&valor) != 0 ||
        archivo->SerializarEntero(&estado->valores[0]) != 0 ||
        archivo->SerializarEntero(&estado->valores[1]) != 0 ||
        archivo->SerializarBytes(estado->primeros, 1, sizeof estado->primeros) != 0 ||
        archivo->SerializarBytes(estado->segundos, 1, sizeof estado->segundos) != 0) {
        return 1;
    }
    // The state byte travels through an int and is copied back only once every step has succeeded.
    estado->estado = static_cast<uint8_t>(valor);
    return 0;
}

}  // namespace

CZonaPradera::~CZonaPradera() {
    End();
}

int CZonaPradera::Init(CMundo* nuevoMundo, int filas, int columnas, int origenX, int origenZ,
                       const TDefUnidad* nuevaDefinicion) {
    // Whatever the zone held before is released first, so Init may be called again; when it fails,
    // the zone stays empty and uninitialized.
    End();
    if (!RectanguloValido(filas, columnas, origenX, origenZ) || celdas.Init(filas, columnas) != 0 ||
        entes.Init(kCapacidadEntes, kPasoEntes) != 0) {
        celdas.Liberar();
        return 1;
    }
    if (celdas.DarCapacidad() > 0) {
        // Zero means no grass for anybody; cells become grass later, through MarcarCasilla.
        std::memset(celdas.DarElementos(), 0, static_cast<size_t>(celdas.DarCapacidad()));
    }
    mundo = nuevoMundo;
    origen[0] = origenX;
    origen[1] = origenZ;
    definicion = nuevaDefinicion;
    // Entities made by CrearEnte start with this life; without a definition it is 0.
    vidaPradera = definicion ? definicion->vida : 0;
    indice = -1;
    efecto = 0;
    inicializada = true;
    LanzarEfectoFuego();
    return 0;
}

void CZonaPradera::End() {
    LiberarEntes();
    celdas.Liberar();
    inicializada = false;
}

// The list holds plain pointers, so the entities must be deleted before the list itself is let go.
void CZonaPradera::LiberarEntes() {
    for (int i = 0; i < entes.DarNumElementos(); i++) {
        delete entes[i];
    }
    entes.End();
}

void CZonaPradera::LanzarEfectoFuego() {
    // An efecto of 0 means no effect, which is also what remains without an effects manager or
    // when the launch yields 0.
    efecto = 0;
    if (!efectos) {
        return;
    }
    efecto = efectos->LanzarEfecto(kEfectoFuegoConHumoPradera, CrearVector3(-1.0f, -1.0f, -1.0f),
                                   0, 50);
    if (efecto != 0) {
        efectos->IniciarFuegoPradera(efecto, kParametrosFuegoA, kParametrosFuegoB);
        efectos->RegistrarEfecto(efecto);
        efectos->PonerOpcionEfecto(efecto, 1);
    }
}

int32_t CZonaPradera::DarEfecto() {
    // The effect can end on its own in the manager; a handle it no longer knows is dropped here,
    // so callers get 0 and not a stale number.
    if (efecto != 0 && (!efectos || !efectos->ExisteEfecto(efecto))) {
        efecto = 0;
    }
    return efecto;
}

// --- steps ---

void CZonaPradera::Actualizar() {
    int i = 0;
    // The count is read again on each turn, so entities appended while the pass runs are updated
    // in it too.
    while (i < entes.DarNumElementos()) {
        CEnteCasilla* ente = entes[i];
        ente->Actualizar();
        // This must come before the deletion below, as it reads the entity's position and seen
        // life.
        OlvidarCelda(ente);
        if ((ente->DarFlagsEstado() & FLAG_CASILLA_QUITAR) == 0) {
            i++;
            continue;
        }
        delete ente;
        const int ultimo = entes.DarNumElementos() - 1;
        // The last entity fills the gap and i stays put, so the moved one still gets its update:
        // removing A from A, B, C leaves C, B, and C is next. The order of the list is not kept.
        entes[i] = entes[ultimo];
        entes.QuitarEn(ultimo);
    }
}

void CZonaPradera::OlvidarCelda(const CEnteCasilla* ente) {
    if (!mundo || !ContieneCasilla(ente->DarX(), ente->DarZ())) {
        return;
    }
    uint8_t& celda = celdas[ente->DarZ() - origen[1]][ente->DarX() - origen[0]];
    const int numero = mundo->DarCivilizaciones().DarNumElementos();
    // Civilization 0 has no bit and is left out; with 4 civilizations in the list, 1 to 3 are
    // checked. The upper limit is there because the cell byte has no bits beyond it.
    for (int j = 1; j < numero && j <= kMaxCivilizacionesPradera; j++) {
        if (ente->DarVidaVista(j) == 0) {
            // Bits are only cleared here, never set again: from then on DarEnteCasilla gives this
            // civilization no entity for the cell.
            celda = static_cast<uint8_t>(celda & ~BitCivilizacion(j));
        }
    }
}

void CZonaPradera::ActualizarInterpolado(float a, float b) {
    for (int i = 0; i < entes.DarNumElementos(); i++) {
        entes[i]->ActualizarInterpolado(a, b);
    }
}

// --- cells and their entities ---

bool CZonaPradera::ContieneCasilla(int64_t x, int64_t z) const {
    // Subtracting in 64 bits keeps a large coordinate minus a negative origin from overflowing:
    // 2147483647 - (-10) would not fit an int.
    const int64_t columna = x - origen[0];
    const int64_t fila = z - origen[1];
    return inicializada && columna >= 0 && fila >= 0 && fila < celdas.DarFilas() &&
           columna < celdas.DarColumnas();
}

uint8_t CZonaPradera::DarCelda(int x, int z) const {
    // Outside the rectangle, or before Init, the answer is 0, the same as a cell without grass, so
    // callers need no range check of their own.
    return ContieneCasilla(x, z) ? celdas[z - origen[1]][x - origen[0]] : 0;
}

// Takes a row and column of the table, not map coordinates, and the row comes first; positions
// outside the table are ignored.
void CZonaPradera::MarcarCasilla(int fila, int columna) {
    if (fila >= 0 && columna >= 0 && fila < celdas.DarFilas() && columna < celdas.DarColumnas()) {
        celdas[fila][columna] = kCeldaPraderaIntacta;
    }
}

bool CZonaPradera::TieneMarcaCivilizacion(int x, int z, int civilizacion) const {
    return (DarCelda(x, z) & BitCivilizacion(civilizacion)) != 0;
}

// A linear search that returns the first match, so its cost grows with the number of live entities
// and not with the size of the zone.
CEnteCasilla* CZonaPradera::BuscarEnte(int x, int z) const {
    for (int i = 0; i < entes.DarNumElementos(); i++) {
        if (entes[i]->DarX() == x && entes[i]->DarZ() == z) {
            return entes[i];
        }
    }
    return nullptr;
}

// Does not look for an entity already on the cell; callers try BuscarEnte first, which keeps one
// per cell. The list takes ownership, and if it cannot grow the new entity is deleted and null
// returned.
CEnteCasilla* CZonaPradera::CrearEnte(int x, int z) {
    auto* ente = new (std::nothrow) CEnteCasilla;
    if (!ente) {
        return nullptr;
    }
    ente->Init(mundo, this, x, z, vidaPradera);
    if (entes.Insertar(ente, -1) != 0) {
        delete ente;
        return nullptr;
    }
    return ente;
}

const TDanyo* CZonaPradera::DarDefensa() const {
    // The lookup only moves the list's walk counter.
    TDanyoNombrado* estado =
        definicion ? const_cast<TDefUnidad*>(definicion)->BuscarDanyoEstado(kEstadoDefensaPradera)
                   : nullptr;
    return estado ? &estado->danyo : nullptr;
}

// May add to the list, unlike DarEnteCasillaEn, which only finds what is there. Null means that
// the civilization has no mark on the cell, or that memory ran out.
CEnteCasilla* CZonaPradera::DarEnteCasilla(int x, int z, int civilizacion) {
    if (!TieneMarcaCivilizacion(x, z, civilizacion)) {
        return nullptr;
    }
    CEnteCasilla* ente = BuscarEnte(x, z);
    return ente ? ente : CrearEnte(x, z);
}

CEnteCasilla* CZonaPradera::DarEnteCasillaEn(int x, int z, int civilizacion) const {
    return TieneMarcaCivilizacion(x, z, civilizacion) ? BuscarEnte(x, z) : nullptr;
}

// The offsets come as dz, then dx, the reverse of the x, z before them. The target is checked in
// 64 bits before the int sums, so a step over the edge of the int range is simply ignored.
void CZonaPradera::PropagarFuego(int x, int z, int dz, int dx, int32_t cantidad) {
    if (!ContieneCasilla(int64_t{x} + dx, int64_t{z} + dz)) {
        return;
    }
    const int destinoX = x + dx;
    const int destinoZ = z + dz;
    CEnteCasilla* ente = BuscarEnte(destinoX, destinoZ);
    // An existing entity takes the fire whatever its cell byte says, but a new one is made only on
    // an intact cell. Once OlvidarCelda has cleared a set bit the byte differs from that value, so
    // fire does not start there afresh.
    if (!ente && DarCelda(destinoX, destinoZ) == kCeldaPraderaIntacta) {
        ente = CrearEnte(destinoX, destinoZ);
    }
    if (ente) {
        ente->AnyadirFuego(cantidad);
    }
}

void CZonaPradera::PonerTerrenoCasilla(int x, int z, uint32_t tipo) {
    CMapaLogico* mapa = mundo ? &mundo->DarMapa() : nullptr;
    if (!mapa || !mapa->EstaInicializado() || !mapa->ContieneCasilla(x, z)) {
        return;
    }
    TCasillaLogica valor = mapa->DarCasilla(x, z);
    // Every word of the cell carries its own terrain type, so all of them are changed together.
    for (uint32_t& palabra : valor.palabra) {
        palabra = PonerTipoTerreno(palabra, tipo);
    }
    // PonerCasilla takes the row first, whereas DarCasilla above takes x first.
    mapa->PonerCasilla(z, x, valor);
}

// --- saved game ---

int CZonaPradera::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // A load replaces everything, so the old entities and cells go before the first field is
        // read.
        End();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // Set before the entities are passed, since the context is the only argument through which
    // they can reach this zone when loading.
    contexto->PonerZonaPradera(this);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero(&origen[0]) != 0 ||
                    archivo->SerializarEntero(&origen[1]) != 0 ||
                    archivo->SerializarEntero(&vidaPradera) != 0 ||
                    archivo->SerializarEntero(&indice) != 0;
    }
    if (resultado == 0) {
        resultado = SerializarEntes(archivo, contexto);
    }
    // The saver's slot is not const; the definition is only read through it.
    auto* slotDefinicion = const_cast<TDefUnidad*>(definicion);
    SerializarRefDefUnidad(archivo, contexto, &resultado, &slotDefinicion);
    definicion = slotDefinicion;
    if (resultado == 0) {
        resultado = SerializarTabla(archivo);
    }
    if (resultado == 0 && cargando) {
        inicializada = true;
        // The world has to be in place before SerializarEnPie, which writes the loaded terrain
        // through its map and would otherwise change nothing.
        mundo = contexto->DarMundo();
        LanzarEfectoFuego();
    }
    if (resultado == 0) {
        resultado = archivo->SerializarMarca() != 0 || SerializarCeldas(archivo) != 0 ||
                    archivo->SerializarMarca() != 0 || SerializarEnPie(archivo) != 0;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // A load that breaks off half way is emptied again, which also releases the entities read so
    // far.
    if (resultado != 0 && cargando) {
        End();
    }
    return resultado;
}

// A count, then per entity a presence byte and its own block. Loading makes the list again.
int CZonaPradera::SerializarEntes(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = entes.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        for (int i = 0; i < cuenta && resultado == 0; i++) {
            // Saving always writes true, yet loading accepts false as an empty place without a
            // block after it.
            bool presente = true;
            resultado = archivo->SerializarBool(&presente) != 0 ||
                        entes[i]->Serializar(archivo, contexto) != 0;
        }
        return resultado;
    }
    if (entes.Init(kCapacidadEntes, kPasoEntes) != 0) {
        return 1;
    }
    for (int i = 0; i < cuenta; i++) {
        bool presente = false;
        if (archivo->SerializarBool(&presente) != 0) {
            return 1;
        }
        if (!presente) {
            continue;
        }
        auto* ente = new (std::nothrow) CEnteCasilla;
        if (!ente || ente->Serializar(archivo, contexto) != 0 || entes.Insertar(ente, -1) != 0) {
            // This entity is not in the list yet, so it is deleted here; those already inserted
            // are released by the End call in Serializar.
            delete ente;
            return 1;
        }
    }
    return 0;
}

// Rows and columns, then every cell byte. A loaded size must fit the bytes left, so a damaged
// size cannot ask for a huge table.
int CZonaPradera::SerializarTabla(CArchivo* archivo) {
    int filas = celdas.DarFilas();
    int columnas = celdas.DarColumnas();
    if (archivo->SerializarEntero(&filas) != 0 || archivo->SerializarEntero(&columnas) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The check needs the origin, which Serializar has read before calling this.
        if (!RectanguloValido(filas, columnas, origen[0], origen[1]) ||
            !CuentaLegible(archivo, filas, columnas) ||
            celdas.Init(filas, columnas) != 0) {
            return 1;
        }
    }
    const int total = filas * columnas;
    return total > 0 ? archivo->SerializarBytes(celdas.DarElementos(), 1, total) : 0;
}

// The visual meadow's state of every cell that holds (believed) grass, row by row. Without a
// visual meadow an empty state is written and a read one dropped, so the form stays the same.
int CZonaPradera::SerializarCeldas(CArchivo* archivo) {
    const bool cargando = !archivo->Escribiendo();
    for (int fila = 0; fila < celdas.DarFilas(); fila++) {
        for (int columna = 0; columna < celdas.DarColumnas(); columna++) {
            // Cells without grass take no space in the save. The reader skips the same ones only
            // because SerializarTabla has already loaded the bytes, so the table must stay ahead
            // of these states.
            if (celdas[fila][columna] == 0) {
                continue;
            }
            const int x = origen[0] + columna;
            const int z = origen[1] + fila;
            TEstadoCeldaPradera estado;
            if (visual && !cargando) {
                visual->DarEstadoCelda(x, z, &estado);
            }
            if (SerializarEstadoCelda(archivo, &estado) != 0) {
                return 1;
            }
            if (visual && cargando) {
                visual->RestaurarEstadoCelda(x, z, estado);
            }
        }
    }
    return 0;
}

int CZonaPradera::SerializarEnPie(CArchivo* archivo) {
    const bool cargando = !archivo->Escribiendo();
    if (archivo->DarVersion() < kVersionPraderaEnPie) {
        // Saves before this version hold no standing marks, so the terrain is derived from the
        // cell bytes: intact cells become grass and all others normal ground.
        if (cargando) {
            AplicarTerreno([this](int fila, int columna) {
                return celdas[fila][columna] == kCeldaPraderaIntacta;
            });
        }
        return 0;
    }
    // The cell table's size was checked against the bytes left when it was read.
    std::vector<uint8_t> enPie = MarcasEnPie();
    if (!enPie.empty() &&
        archivo->SerializarBytes(enPie.data(), 1, static_cast<int>(enPie.size())) != 0) {
        return 1;
    }
    if (!cargando) {
        return 0;
    }
    // A mark is 0 or 1; anything else fails the load before any terrain has been changed.
    if (std::any_of(enPie.begin(), enPie.end(), [](uint8_t valor) { return valor > 1; })) {
        return 1;
    }
    const int columnas = celdas.DarColumnas();
    AplicarTerreno([&enPie, columnas](int fila, int columna) {
        // Row by row, as MarcasEnPie fills it: with 10 columns, row 2 and column 3 is mark 23.
        return enPie[static_cast<size_t>(fila) * columnas + columna] != 0;
    });
    return 0;
}

std::vector<uint8_t> CZonaPradera::MarcasEnPie() const {
    std::vector<uint8_t> enPie;
    enPie.reserve(static_cast<size_t>(celdas.DarFilas()) * celdas.DarColumnas());
    for (int fila = 0; fila < celdas.DarFilas(); fila++) {
        for (int columna = 0; columna < celdas.DarColumnas(); columna++) {
            enPie.push_back(EstaEnPie(origen[0] + columna, origen[1] + fila) ? 1 : 0);
        }
    }
    return enPie;
}

// Asks the map's terrain and not the cell byte, so it can differ from what civilizations still
// believe. Without a ready map, or outside it, nothing stands.
bool CZonaPradera::EstaEnPie(int x, int z) const {
    const CMapaLogico* mapa = mundo ? &mundo->DarMapa() : nullptr;
    return mapa && mapa->EstaInicializado() && mapa->ContieneCasilla(x, z) &&
           mapa->DarTerreno(x, z) == PRADERA;
}

// Calls enPie with table rows and columns and writes grass or normal ground for the whole
// rectangle, cells with a zero byte included; PonerTerrenoCasilla skips those outside the map.
template <class F>
void CZonaPradera::AplicarTerreno(F enPie) {
    for (int fila = 0; fila < celdas.DarFilas(); fila++) {
        for (int columna = 0; columna < celdas.DarColumnas(); columna++) {
            PonerTerrenoCasilla(origen[0] + columna, origen[1] + fila,
                                enPie(fila, columna) ? PRADERA : NORMAL);
        }
    }
}
