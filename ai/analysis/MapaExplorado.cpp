/*
 * Builds a table with one byte per square block of map cells and saves it. Init sets the step, the
 * map and the visibility map before sizing the table, and Refrescar then fills it by asking
 * BloqueExplorado about each block. Serializar restores the same state in that order, because the
 * table's expected size follows from the step and the map. Neither map is owned, so both must
 * outlive this object's use of them.
 */
#include "ai/analysis/MapaExplorado.h"

#include <algorithm>

#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// Blocks of paso cells over a side of the map; the last one may be narrower.
int32_t Bloques(int32_t lado, int32_t paso) {
    // Rounds up, in 64 bits so that the sum cannot overflow: a side of 25 with paso 10 gives 34 /
    // 10 = 3 blocks.
    return static_cast<int32_t>((int64_t{lado} + paso - 1) / paso);
}

}  // namespace

int CMapaExplorado::Init(int32_t nuevoPaso, CMapaVisibilidad* nuevaVisibilidad,
                         CMapaLogico* nuevoMapa) {
    End();
    if (!nuevoMapa) {
        return 1;
    }
    paso = nuevoPaso < 1 ? kPasoMapaExplorado : nuevoPaso;
    visibilidad = nuevaVisibilidad;
    mapa = nuevoMapa;
    if (bloques.Init(ColumnasMapa(), FilasMapa()) != 0) {
        return 1;
    }
    inicializado = true;
    Refrescar();
    return 0;
}

void CMapaExplorado::End() {
    bloques.Liberar();
    inicializado = false;
}

int32_t CMapaExplorado::ColumnasMapa() const { return Bloques(mapa->DarAncho(), paso); }

int32_t CMapaExplorado::FilasMapa() const { return Bloques(mapa->DarAlto(), paso); }

void CMapaExplorado::Refrescar() {
    for (int32_t columna = 0; columna < DarColumnas(); columna++) {
        for (int32_t fila = 0; fila < DarFilas(); fila++) {
            bloques[columna][fila] = BloqueExplorado(columna, fila) ? 1 : 0;
        }
    }
}

bool CMapaExplorado::BloqueExplorado(int32_t columna, int32_t fila) const {
    if (!visibilidad) {
        return false;
    }
    // The far corner is clamped into the map and excluded, so the map's last column and row
    // never count.
    TCasilla esquina{
        static_cast<int32_t>(std::min<int64_t>(int64_t{columna + 1} * paso, mapa->DarAncho())),
        static_cast<int32_t>(std::min<int64_t>(int64_t{fila + 1} * paso, mapa->DarAlto()))};
    mapa->AjustarCasilla(&esquina);
    // A third of the block's cells, and at least one.
    const int64_t necesarias = std::max<int64_t>(1, int64_t{paso} * paso / 3);
    int64_t vistas = 0;
    for (int32_t x = columna * paso; x < esquina.x; x++) {
        for (int32_t z = fila * paso; z < esquina.y; z++) {
            // The conditions run left to right, so vistas grows only for a cell that is on the
            // visibility map and has a kCuentaCelda bit set. With paso 10 the 33rd such cell (100
            // / 3) ends the search early.
            if (visibilidad->Contiene(x, z) && (visibilidad->DarCelda(x, z) & kCuentaCelda) != 0 &&
                ++vistas >= necesarias) {
                return true;
            }
        }
    }
    return false;
}

int CMapaExplorado::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    // A load drops the old table before anything is read; a save leaves the object as it is.
    if (!archivo->Escribiendo()) {
        End();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &paso);
    if (resultado != 0 || SerializarVisibilidad(archivo, contexto) != 0 ||
        SerializarBloques(archivo) != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}

int CMapaExplorado::SerializarVisibilidad(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = visibilidad != nullptr;
    int32_t indice = presente ? visibilidad->DarIndiceCivilizacion() : -1;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarEntero32(&indice) != 0)) {
        return 1;
    }
    // A save ends here. A load goes on to look both maps up again, since the archive holds only
    // the flag and the index, not pointers.
    if (archivo->Escribiendo()) {
        return 0;
    }
    CMundo* mundo = contexto ? contexto->DarMundo() : nullptr;
    if (!mundo) {
        return 1;
    }
    mapa = &mundo->DarMapa();
    visibilidad = presente ? mundo->DarMapaVisibilidad(indice) : nullptr;
    return presente && !visibilidad ? 1 : 0;
}

int CMapaExplorado::SerializarBloques(CArchivo* archivo) {
    int32_t columnas = DarColumnas();
    int32_t filas = DarFilas();
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &columnas);
    SerializarSiOk32(archivo, nullptr, &resultado, &filas);
    if (resultado != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // A map saved before its Init has no table and loads back as it was.
        const bool vacio = columnas == 0 && filas == 0;
        // The order of the tests matters: paso is known to be at least 1 before ColumnasMapa and
        // FilasMapa divide by it, and the table is allocated only once its sizes match and the
        // archive can hold the bytes.
        if (paso < 1 || (!vacio && (columnas != ColumnasMapa() || filas != FilasMapa())) ||
            !CuentaLegible(archivo, columnas * filas, 1) || bloques.Init(columnas, filas) != 0) {
            return 1;
        }
        inicializado = !vacio;
    }
    for (int32_t columna = 0; columna < columnas; columna++) {
        if (archivo->SerializarBytes(bloques[columna], 1, filas) != 0) {
            return 1;
        }
    }
    return 0;
}
