#include "map/MapaLogicoReducido.h"

#include "base/Archivo.h"
#include "base/Vector3.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "structures/Puente.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kMascaraFlagsBloque = 0x3FFFFFF;  // bits 0-25
constexpr uint32_t kMarcasPendiente12 = FLAG_PLANO | FLAG_PENDIENTE1 | FLAG_PENDIENTE2;
constexpr uint32_t kMarcasPendiente1 = FLAG_PLANO | FLAG_PENDIENTE1;
// Terrain types above this one have no colour: their words exceed 0x5FFFFFFF.
constexpr uint32_t kUltimoTipoConColor = FIN_ESCENARIO;
constexpr float kRadioPuente = 2.0f;
constexpr int64_t kDistanciaPuente2 = 3;
// The four cells of a block, from its corner: (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1).
constexpr int kDx[4] = {0, 1, 0, 1};
constexpr int kDz[4] = {0, 0, 1, 1};

// The terrain a block takes: the first type of this list that one of its cells has.
constexpr uint32_t kPrioridadTerreno[] = {BLOQUEADO,      FIN_ESCENARIO, MURALLA,
                                          AGUA_PROFUNDA,  BOSQUE_CERRADO, ORILLA,
                                          PRADERA,        NORMAL,        BOSQUE_LIGERO,
                                          NO_USADO,       NIEVE,         ARENA};

constexpr uint32_t kColoresTerreno[kUltimoTipoConColor + 1] = {
    0x7FC0C000, 0x7FFFFFFF, 0x7F0000FF, 0x7F00FFFF, 0x7F00C896, 0x7F96C800,
    0x7F007F00, 0x7FFF0080, 0x7FFF0000, 0x7FC896C8, 0x7FFF7FFF, 0x7FFF0000};

struct TColorFlag {
    uint32_t flag;
    uint32_t color;
};
constexpr TColorFlag kColoresFlags[] = {
    {FLAG_NOPASABLE, 0x7FFF0000},  {FLAG_PLANO, 0x7FC0C0C0},   {FLAG_PENDIENTE1, 0x7FFFFF00},
    {FLAG_PENDIENTE2, 0x7FFF7F00}, {FLAG_PENDIENTE3, 0x7F7F007F}, {FLAG_ESTRUCTURA, 0x7F00FF00},
    {FLAG_PUENTE, 0x9F0000FF},     {FLAG_MODIFICADA, 0x7FFF00FF}, {FLAG_PUERTA, 0x7FFFFF00},
    {FLAG_NO_ASALTABLE, 0x7F00FFFF}};

// Only the steepest slope mark of a block stays.
uint32_t QuedarsePendienteMayor(uint32_t flags) {
    if (flags & FLAG_PENDIENTE3) {
        return flags & ~kMarcasPendiente12;
    }
    if (flags & FLAG_PENDIENTE2) {
        return flags & ~kMarcasPendiente1;
    }
    if (flags & FLAG_PENDIENTE1) {
        return flags & ~static_cast<uint32_t>(FLAG_PLANO);
    }
    return flags;
}

bool AlgunaDeTipo(const uint32_t palabras[4], uint32_t tipo) {
    for (int i = 0; i < 4; i++) {
        if (DarTipoTerreno(palabras[i]) == tipo) {
            return true;
        }
    }
    return false;
}

uint32_t TerrenoDominante(const uint32_t palabras[4]) {
    for (uint32_t tipo : kPrioridadTerreno) {
        if (AlgunaDeTipo(palabras, tipo)) {
            return tipo;
        }
    }
    return NORMAL;
}

TVector3 Suelo(int x, int z) {
    return CrearVector3(static_cast<float>(x), 0.0f, static_cast<float>(z));
}

}  // namespace

int CMapaLogicoReducido::Init(const CMapaLogico* nuevoMapa) {
    mapa = nuevoMapa;
    const int filas = (mapa->DarAncho() + 1) / 2;
    const int columnas = (mapa->DarAlto() + 1) / 2;
    if (bloques.Init(filas, columnas) != 0) {
        return 1;
    }
    Construir();
    inicializado = true;
    return 0;
}

void CMapaLogicoReducido::End() {
    if (bloques.EsValida()) {
        bloques.Liberar();
    }
    inicializado = false;
}

void CMapaLogicoReducido::Construir() {
    for (int fila = 0; fila < bloques.DarFilas(); fila++) {
        for (int columna = 0; columna < bloques.DarColumnas(); columna++) {
            bloques[fila][columna] = CalcularBloque(2 * fila, 2 * columna);
        }
    }
}

uint32_t CMapaLogicoReducido::CalcularBloque(int x, int z) const {
    // Cells past the map's edge (odd sizes) count as plain ground with no flags.
    uint32_t palabras[4] = {0, 0, 0, 0};
    uint32_t flags = 0;
    for (int i = 0; i < 4; i++) {
        if (mapa->ContieneCasilla(x + kDx[i], z + kDz[i])) {
            palabras[i] = mapa->DarPalabra(x + kDx[i], z + kDz[i], false);
        }
        flags |= palabras[i] & kMascaraFlagsBloque;
    }
    flags = QuedarsePendienteMayor(flags);
    uint32_t tipo = TerrenoConPuentes(palabras, flags, TerrenoDominante(palabras), x, z);
    return (flags & ~static_cast<uint32_t>(FLAG_NOPASABLE)) | (tipo << kBitTerreno);
}

// Structure cells of a bridge are walkable ground whatever terrain lies under them.
uint32_t CMapaLogicoReducido::TerrenoConPuentes(const uint32_t palabras[4], uint32_t flags,
                                                uint32_t tipo, int x, int z) const {
    if (!(flags & FLAG_ESTRUCTURA)) {
        return tipo;
    }
    if (flags & FLAG_PUENTE) {
        return AlgunaDeTipo(palabras, NORMAL) ? NORMAL : tipo;
    }
    for (int i = 0; i < 4; i++) {
        if (palabras[i] & FLAG_ESTRUCTURA) {
            return HayPuenteCerca(x + kDx[i], z + kDz[i]) ? NORMAL : tipo;
        }
    }
    return tipo;
}

// The first structure listed around the cell within the distance decides.
bool CMapaLogicoReducido::HayPuenteCerca(int x, int z) const {
    CListaEntes cercanas;
    mapa->BuscarEstructurasEnRadioCasilla(TCasilla{x, z}, &cercanas, -1, kRadioPuente);
    for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TVector2D posicion = nodo->elemento->DarPosicion2D();
        int64_t ex = static_cast<int64_t>(posicion.x) - x;
        int64_t ez = static_cast<int64_t>(posicion.z) - z;
        if (ex * ex + ez * ez < kDistanciaPuente2) {
            const CEstructura* estructura = nodo->elemento->ComoEstructura();
            return estructura && estructura->DarCodigoClase() == kCodigoClasePuente;
        }
    }
    return false;
}

// --- saved block ---

int CMapaLogicoReducido::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    int32_t filas = bloques.DarFilas();
    int32_t columnas = bloques.DarColumnas();
    if (resultado != 0 || !SerializarTamano(archivo, &filas, &columnas)) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        if (bloques.Init(filas, columnas) != 0) {
            return 1;
        }
        // The world's embedded map: the context's untyped container may name another object by
        // the time this block loads.
        if (contexto->TieneMundo() && contexto->DarMundo()) {
            mapa = &contexto->DarMundo()->DarMapa();
        }
        inicializado = true;
    }
    for (int fila = 0; fila < filas && resultado == 0; fila++) {
        for (int columna = 0; columna < columnas && resultado == 0; columna++) {
            SerializarSiOk32(archivo, contexto, &resultado, &bloques[fila][columna]);
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// The sizes; a loaded pair must be non-negative and its words fit in what the archive still
// holds. Rows without columns (or columns without rows) are refused: no map gives them, their
// row table would cost what the archive does not pay for, and their save would not load again.
bool CMapaLogicoReducido::SerializarTamano(CArchivo* archivo, int32_t* filas,
                                           int32_t* columnas) {
    if (archivo->SerializarEntero32(filas) != 0 || archivo->SerializarEntero32(columnas) != 0) {
        return false;
    }
    if (archivo->Escribiendo()) {
        return true;
    }
    const bool vacio = *filas == 0 || *columnas == 0;
    const int64_t bytesFila = static_cast<int64_t>(*columnas) * sizeof(uint32_t);
    return *columnas >= 0 && (!vacio || *filas == *columnas) &&
           CuentaLegible(archivo, *filas, bytesFila);
}

// --- debug view ---

uint32_t CMapaLogicoReducido::ColorDepuracion(uint32_t palabra, bool porTerreno) {
    if (porTerreno) {
        uint32_t tipo = DarTipoTerreno(palabra);
        return tipo <= kUltimoTipoConColor ? kColoresTerreno[tipo] : 0;
    }
    uint32_t color = 0;
    for (const TColorFlag& flag : kColoresFlags) {
        if (palabra & flag.flag) {
            color |= flag.color;
        }
    }
    return color;
}

void CMapaLogicoReducido::Dibujar(IRenderContext* contexto) const {
    if (!contexto) {
        return;
    }
    for (int fila = 0; fila < bloques.DarFilas(); fila++) {
        for (int columna = 0; columna < bloques.DarColumnas(); columna++) {
            const int x = 2 * fila;
            const int z = 2 * columna;
            const uint32_t palabra = bloques[fila][columna];
            const TVector3 porFlags[3] = {Suelo(x, z), Suelo(x, z + 2), Suelo(x + 2, z + 2)};
            const TVector3 porTerreno[3] = {Suelo(x, z), Suelo(x + 2, z + 2), Suelo(x + 2, z)};
            if (uint32_t color = ColorDepuracion(palabra, false)) {
                contexto->DibujarPoligono3D(3, porFlags, color);
            }
            if (uint32_t color = ColorDepuracion(palabra, true)) {
                contexto->DibujarPoligono3D(3, porTerreno, color);
            }
        }
    }
}
