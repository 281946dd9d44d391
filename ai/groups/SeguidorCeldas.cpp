/*
 * Keeps a grid of byte counters laid over a cell area and adds a value to the disc of cells around
 * chosen troops. Init sizes and clears the grid, Anyadir works out the disc's row widths once and
 * stamps them around each matching entry, and DarValor reads the sum back. The area is borrowed
 * and must outlive its use here, since its lowest cell is read again at each call to turn map
 * cells into grid cells. The activo flag guards that pointer: adding, reading and drawing do
 * nothing without it.
 */
#include "ai/groups/SeguidorCeldas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/analysis/AreaCeldas.h"
#include "base/Archivo.h"
#include "base/IteradorCirculo.h"
#include "map/IRenderContext.h"
#include "world/ContextoSerializacion.h"

namespace {

constexpr uint32_t kColorValor = 0xFF000000;

// The half-width of every row of the midpoint disc of that radius, by row offset + radio. The
// walker may give a row more than once; the widest end counts.
std::vector<int32_t> AnchurasDisco(int32_t radio) {
    // Radius 2 gives five rows: offset -2 is at index 0 and offset 0 at index 2. A row the walker
    // never gives stays at -1 and is skipped later.
    std::vector<int32_t> anchuras(static_cast<size_t>(2 * radio + 1), -1);
    CIteradorMedioCirculo medio;
    if (medio.Init({0, 0}, radio) != 0) {
        // An empty result makes SumarDisco loop over nothing, so a failed walk adds nothing.
        return {};
    }
    TCelda punto;
    while (medio.Siguiente(&punto)) {
        if (punto.z >= -radio && punto.z <= radio) {
            int32_t& anchura = anchuras[static_cast<size_t>(punto.z + radio)];
            anchura = std::max(anchura, punto.x);
        }
    }
    return anchuras;
}

}  // namespace

int CSeguidorCeldas::Init(CAreaCeldas* nuevaArea) {
    End();
    area = nuevaArea;
    if (!area || !Dimensionar()) {
        End();
        return 1;
    }
    Limpiar();
    // Limpiar marks the map dirty, so the flag has to be reset after it.
    sucio = false;
    activo = true;
    return 0;
}

// The area pointer is left as it was; activo is what tells the other methods not to use it.
void CSeguidorCeldas::End() {
    celdas.Liberar();
    ancho = alto = 0;
    sucio = false;
    activo = false;
}

bool CSeguidorCeldas::Dimensionar() {
    if (area->DarAncho() < 1 || area->DarAlto() < 1 ||
        celdas.Init(area->DarAncho(), area->DarAlto()) != 0) {
        return false;
    }
    ancho = area->DarAncho();
    alto = area->DarAlto();
    return true;
}

void CSeguidorCeldas::Limpiar() {
    if (celdas.EsValida() && ancho > 0) {
        // A cell is one byte, so width times height is also the size in bytes.
        std::memset(celdas.DarElementos(), 0, static_cast<size_t>(ancho) * alto);
    }
    sucio = true;
}

void CSeguidorCeldas::Anyadir(int32_t radio, int32_t bando, int32_t valor,
                                    bool soloVistas) {
    if (radio < 1 || !activo) {
        return;
    }
    sucio = true;
    const std::vector<int32_t> anchuras = AnchurasDisco(radio);
    const TCasilla& minimo = area->DarCeldaMin();
    for (int32_t i = 0; i < area->DarNumEntradas(); ++i) {
        const TEntradaTropa& entrada = area->DarEntrada(i);
        const int32_t lado = (entrada.banderas & ENTRADA_ALIADA) ? 1 : 0;
        if (lado != bando || (soloVistas && !(entrada.banderas & ENTRADA_VISTA))) {
            continue;
        }
        // A negative value works through the wrap: -1 becomes 255, and 5 + 255 = 260 is stored as
        // 4. Adding 1 over a wide disc and -1 over a narrow one thus leaves a ring.
        SumarDisco(entrada.casilla.x - minimo.x, entrada.casilla.y - minimo.y, anchuras,
                   static_cast<uint8_t>(valor));
    }
}

void CSeguidorCeldas::SumarDisco(int32_t cx, int32_t cz,
                                       const std::vector<int32_t>& anchuras, uint8_t valor) {
    // The size is 2 * radius + 1, so halving it gives the radius back: 5 / 2 = 2.
    const int32_t radio = static_cast<int32_t>(anchuras.size() / 2);
    for (size_t fila = 0; fila < anchuras.size(); ++fila) {
        if (anchuras[fila] >= 0) {
            const int32_t z = cz + static_cast<int32_t>(fila) - radio;
            SumarTramo(z, cx - anchuras[fila], cx + anchuras[fila], valor);
        }
    }
}

void CSeguidorCeldas::SumarTramo(int32_t z, int32_t x0, int32_t x1, uint8_t valor) {
    if (z < 0 || z >= alto) {
        return;
    }
    // Clipped at both ends, so a disc around a troop near the border, or outside the area, touches
    // just the cells it shares with the grid.
    for (int32_t x = std::max(x0, 0); x <= std::min(x1, ancho - 1); ++x) {
        celdas[x][z] = static_cast<uint8_t>(celdas[x][z] + valor);
    }
}

uint8_t CSeguidorCeldas::DarValor(float x, float z) const {
    if (!activo) {
        return 0;
    }
    const TCasilla& minimo = area->DarCeldaMin();
    // Compared before truncating, so that a point just left of the area is not taken for its
    // first column.
    const float u = x - static_cast<float>(minimo.x);
    const float v = z - static_cast<float>(minimo.y);
    // Written as a negated test so that a NaN coordinate, for which each comparison is false, also
    // gives 0 and never reaches the index.
    if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(ancho) &&
          v < static_cast<float>(alto))) {
        return 0;
    }
    return celdas[static_cast<int32_t>(u)][static_cast<int32_t>(v)];
}

void CSeguidorCeldas::DibujarDebug(IRenderContext* contexto) const {
    if (!contexto || !activo) {
        return;
    }
    const TCasilla& minimo = area->DarCeldaMin();
    for (int32_t x = 0; x < ancho; ++x) {
        for (int32_t z = 0; z < alto; ++z) {
            TPuntoPantalla pantalla;
            const TVector3 centro = CrearVector3(static_cast<float>(minimo.x + x) + 0.5f, 0.0f,
                                                 static_cast<float>(minimo.y + z) + 0.5f);
            // Zero cells are dropped before the projection is tried.
            if (celdas[x][z] == 0 || !contexto->ProyectarPunto(centro, &pantalla)) {
                continue;
            }
            char texto[8];
            std::snprintf(texto, sizeof texto, "%d", celdas[x][z]);
            contexto->ImprimirTexto(static_cast<int32_t>(pantalla.x),
                                    static_cast<int32_t>(pantalla.y), kColorValor, texto);
        }
    }
}

int CSeguidorCeldas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        // The grid takes its size from the context's area before anything is read, so the stored
        // size can be checked against it and the bytes fit the block.
        End();
        area = contexto ? contexto->DarAreaCeldas() : nullptr;
        if (!area || !Dimensionar()) {
            End();
            return 1;
        }
    }
    int resultado = archivo->SerializarBool(&sucio);
    if (resultado == 0 && sucio) {
        int32_t tamanyo[2] = {ancho, alto};
        SerializarSiOk32(archivo, contexto, &resultado, &tamanyo[0]);
        SerializarSiOk32(archivo, contexto, &resultado, &tamanyo[1]);
        if (resultado == 0 && (tamanyo[0] != ancho || tamanyo[1] != alto)) {
            resultado = 1;
        }
        if (resultado == 0) {
            resultado = archivo->SerializarBytes(celdas.DarElementos(), 1, ancho * alto);
        }
    } else if (resultado == 0 && leyendo) {
        // A clean map is saved as the flag alone, so loading one means zeroing the cells and
        // undoing the dirty mark that Limpiar sets.
        Limpiar();
        sucio = false;
    }
    if (leyendo) {
        activo = resultado == 0;
        if (!activo) {
            End();
        }
    }
    return resultado == 0 ? 0 : 1;
}
