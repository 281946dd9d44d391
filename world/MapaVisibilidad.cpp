#include "world/MapaVisibilidad.h"

#include <algorithm>
#include <cstring>

#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/ITerrenoVisual.h"
#include "world/Mundo.h"

namespace {

constexpr uint8_t kCeldaUnVisor = kCeldaVistaAhora | 1;
// Sides of a map loaded without a world to measure it against: a larger one is a bad file.
constexpr int32_t kLadoMaximoSinMundo = 4096;
constexpr int32_t kFinCeldas = -1;

bool TieneDepuracion(uint32_t depuracion, uint32_t bit) {
    return (depuracion & kDepuracionActiva) != 0 && (depuracion & bit) != 0;
}

// Whether any of the eight cells packed in the word fades. Adding 0x7F to a byte's count (below
// 0x80, so nothing carries into the next byte) sets the byte's top bit exactly when the count is
// not 0; the seen bit must be clear as well.
bool HayCeldaDesvaneciendo(uint64_t ocho) {
    constexpr uint64_t kBitsVisto = 0x8080808080808080ull;
    constexpr uint64_t kCuentas = 0x7F7F7F7F7F7F7F7Full;
    return (((ocho & kCuentas) + kCuentas) & ~ocho & kBitsVisto) != 0;
}

bool EnTerreno(const ITerrenoVisual& terreno, int x, int z) {
    return x < terreno.DarColumnas() && z < terreno.DarFilas();
}

// Calls visitar(x) for each fading cell of a row of ancho cells, from left to right. Most of a
// map is unseen or seen now: a word of such cells is passed over whole.
template <class FVisitar>
void RecorrerDesvaneciendo(const uint8_t* fila, int ancho, FVisitar visitar) {
    for (int bloque = 0; bloque < ancho; bloque += 8) {
        const int fin = std::min(bloque + 8, ancho);
        if (fin - bloque == 8) {
            uint64_t ocho = 0;
            std::memcpy(&ocho, fila + bloque, sizeof(ocho));
            if (!HayCeldaDesvaneciendo(ocho)) {
                continue;
            }
        }
        for (int x = bloque; x < fin; x++) {
            if (EsCeldaDesvaneciendo(fila[x])) {
                visitar(x);
            }
        }
    }
}

// Ages the fading cells of row z (ancho cells); a cell that runs out sets *agotada and is hidden
// on the terrain, if one is given, which sets *cambiado. Whether any cell still fades after it.
bool EnvejecerFila(uint8_t* fila, int ancho, int z, ITerrenoVisual* tocado, bool* agotada,
                   bool* cambiado) {
    bool quedan = false;
    RecorrerDesvaneciendo(fila, ancho, [&](int x) {
        fila[x]--;
        quedan = quedan || fila[x] != 0;
        *agotada = *agotada || fila[x] == 0;
        if (fila[x] == 0 && tocado && EnTerreno(*tocado, x, z)) {
            tocado->PonerCeldaVisible(x, z, false);
            *cambiado = true;
        }
    });
    return quedan;
}

// The size a loaded map must have: the world's logic map when there is one, else anything up to
// the limit.
bool TamanoAdmitido(CContextoSerializacion* contexto, int32_t filas, int32_t columnas) {
    CMundo* mundo = contexto ? contexto->DarMundo() : nullptr;
    if (mundo && mundo->DarMapa().DarAncho() > 0) {
        return filas == mundo->DarMapa().DarAlto() && columnas == mundo->DarMapa().DarAncho();
    }
    return filas >= 0 && columnas >= 0 && filas <= kLadoMaximoSinMundo &&
           columnas <= kLadoMaximoSinMundo;
}

}  // namespace

bool CMapaVisibilidad::Init(ITerrenoVisual* nuevo, int ancho, int alto, int32_t indice,
                            uint32_t depuracion) {
    End();
    if (celdas.Init(alto, ancho) != 0) {
        return true;
    }
    Llenar(TieneDepuracion(depuracion, kDepuracionVerTodo) ? 1 : 0);
    indiceCivilizacion = indice;
    fase = 0;
    controlaTerreno = 0;
    terreno = nuevo;
    inicializada = 1;
    filasPorFase = alto / kFasesVisibilidad;
    return false;
}

void CMapaVisibilidad::End() {
    if (inicializada && celdas.EsValida()) {
        celdas.Liberar();
    }
    filasDesvaneciendo.clear();
    inicializada = 0;
    // A new map may take this one's address.
    AnotarCambio();
}

void CMapaVisibilidad::DarFilasFase(int* primera, int* ultima) const {
    *primera = std::min(filasPorFase * fase, DarAlto());
    // The rows the division by seven leaves over belong to the last phase.
    *ultima =
        fase == kFasesVisibilidad - 1 ? DarAlto() : std::min(*primera + filasPorFase, DarAlto());
}

void CMapaVisibilidad::Actualizar(uint32_t depuracion) {
    if (TieneDepuracion(depuracion, kDepuracionVerTodo) || !celdas.EsValida()) {
        return;
    }
    ITerrenoVisual* tocado =
        controlaTerreno && !TieneDepuracion(depuracion, kDepuracionTerrenoDescubierto) ? terreno
                                                                                       : nullptr;
    bool agotada = false;
    bool cambiado = false;
    int primera = 0;
    int ultima = 0;
    DarFilasFase(&primera, &ultima);
    for (int z = primera; z < ultima; z++) {
        uint8_t& fila = filasDesvaneciendo[static_cast<size_t>(z)];
        if (fila != 0) {
            fila = EnvejecerFila(celdas[z], DarAncho(), z, tocado, &agotada, &cambiado) ? 1 : 0;
        }
    }
    if (agotada) {
        AnotarCambio();
    }
    if (cambiado) {
        tocado->MarcarCambiado();
    }
    fase = (fase + 1) % kFasesVisibilidad;
}

void CMapaVisibilidad::Llenar(uint8_t valor) {
    AnotarCambio();
    const bool lleno = celdas.EsValida() && celdas.DarCapacidad() > 0;
    if (lleno) {
        std::memset(celdas.DarElementos(), valor,
                    static_cast<size_t>(DarAlto()) * static_cast<size_t>(DarAncho()));
    }
    filasDesvaneciendo.assign(celdas.EsValida() ? static_cast<size_t>(DarAlto()) : 0,
                              lleno && EsCeldaDesvaneciendo(valor) ? 1 : 0);
}

void CMapaVisibilidad::Reiniciar(bool borrar) {
    if (borrar) {
        Llenar(0);
    } else if (terreno) {
        Llenar(kCeldaUnVisor);
    }
}

void CMapaVisibilidad::RefrescarTerreno(ITerrenoVisual* nuevo, uint32_t depuracion) {
    if (TieneDepuracion(depuracion, kDepuracionVerTodo)) {
        Llenar(1);
    }
    if (!nuevo) {
        return;
    }
    bool todo = TieneDepuracion(depuracion, kDepuracionTerrenoDescubierto);
    int columnas = todo ? nuevo->DarColumnas() : std::min(DarAncho(), nuevo->DarColumnas());
    int filas = todo ? nuevo->DarFilas() : std::min(DarAlto(), nuevo->DarFilas());
    bool cambiado = false;
    for (int z = 0; z < filas; z++) {
        for (int x = 0; x < columnas; x++) {
            if (todo || EsCeldaDesvaneciendo(celdas[z][x])) {
                nuevo->PonerCeldaVisible(x, z, true);
                cambiado = true;
            }
        }
    }
    if (cambiado) {
        nuevo->MarcarCambiado();
    }
}

int CMapaVisibilidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        inicializada = 1;
        IEscenarioVisual* escenario = contexto ? contexto->DarEscenarioVisual() : nullptr;
        terreno = escenario ? escenario->DarTerreno() : nullptr;
    }
    int resultado = SerializarCabecera(archivo);
    int32_t filas = DarAlto();
    int32_t columnas = DarAncho();
    SerializarSiOk32(archivo, contexto, &resultado, &filas);
    SerializarSiOk32(archivo, contexto, &resultado, &columnas);
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        return SerializarCeldas(archivo);
    }
    if (!TamanoAdmitido(contexto, filas, columnas) || filasPorFase != filas / kFasesVisibilidad ||
        fase < 0 || fase >= kFasesVisibilidad || celdas.Init(filas, columnas) != 0) {
        return 1;
    }
    Llenar(0);
    resultado = LeerCeldas(archivo);
    if (resultado == 0 && controlaTerreno) {
        CMundo* mundo = contexto ? contexto->DarMundo() : nullptr;
        RefrescarTerreno(terreno, mundo ? mundo->DarPalabraDepuracion() : 0);
    }
    return resultado;
}

int CMapaVisibilidad::SerializarCabecera(CArchivo* archivo) {
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &fase);
    SerializarSiOk32(archivo, nullptr, &resultado, &filasPorFase);
    SerializarSiOk32(archivo, nullptr, &resultado, &indiceCivilizacion);
    if (resultado == 0) {
        resultado = archivo->SerializarMarca();
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(&controlaTerreno, 1, 1);
    }
    return resultado == 0 ? archivo->SerializarMarca() : resultado;
}

int CMapaVisibilidad::SerializarCeldas(CArchivo* archivo) {
    int resultado = 0;
    const int ancho = DarAncho();
    for (int32_t z = 0; z < DarAlto() && resultado == 0; z++) {
        const uint8_t* valores = celdas[z];
        RecorrerDesvaneciendo(valores, ancho, [&](int32_t x) {
            if (resultado != 0) {
                return;
            }
            uint8_t celda = valores[x];
            int32_t fila = z;
            int32_t columna = x;
            SerializarSiOk32(archivo, nullptr, &resultado, &fila);
            SerializarSiOk32(archivo, nullptr, &resultado, &columna);
            if (resultado == 0) {
                resultado = archivo->SerializarBytes(&celda, 1, 1);
            }
        });
    }
    int32_t fin = kFinCeldas;
    SerializarSiOk32(archivo, nullptr, &resultado, &fin);
    SerializarSiOk32(archivo, nullptr, &resultado, &fin);
    return resultado;
}

int CMapaVisibilidad::LeerCeldas(CArchivo* archivo) {
    for (;;) {
        int32_t fila = 0;
        int32_t columna = 0;
        int resultado = 0;
        SerializarSiOk32(archivo, nullptr, &resultado, &fila);
        SerializarSiOk32(archivo, nullptr, &resultado, &columna);
        if (resultado != 0) {
            return resultado;
        }
        if (fila == kFinCeldas && columna == kFinCeldas) {
            return 0;
        }
        uint8_t celda = 0;
        // Only fading cells are ever written: anything else, or a cell off the map, is a bad file.
        if (fila < 0 || fila >= DarAlto() || columna < 0 || columna >= DarAncho() ||
            archivo->SerializarBytes(&celda, 1, 1) != 0 || !EsCeldaDesvaneciendo(celda)) {
            return 1;
        }
        PonerCelda(columna, fila, celda);
    }
}
