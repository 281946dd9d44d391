// Slots left empty by soldiers who fell or left: refilled from the reserves in a table formation,
// closed towards the front in the others.
#include <algorithm>
#include <iterator>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/FilaFormacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Counts at which a table formation's layout changes size and is laid out again.
constexpr int32_t kCuentasCambioTabla[] = {15, 19, 26, 31, 45};
// Below this many soldiers a table formation gives way to the type's formation for small troops.
constexpr int32_t kMinimoTabla = 10;

// Moves the soldier id of one slot into another, which must exist in its row; the source becomes
// empty. Moves whose slots do not exist are skipped.
void MoverId(CFilaFormacion* destino, int32_t columnaDestino, CFilaFormacion* origen,
             int32_t columnaOrigen) {
    if (columnaDestino < 0 || columnaDestino >= destino->DarNumPosiciones() || columnaOrigen < 0 ||
        columnaOrigen >= origen->DarNumPosiciones()) {
        return;
    }
    destino->DarIdsUnidades()[columnaDestino] = origen->DarIdsUnidades()[columnaOrigen];
    origen->DarIdsUnidades()[columnaOrigen] = -1;
}

bool Vacio(const CFilaFormacion& fila, int32_t columna) {
    return columna >= 0 && columna < fila.DarNumPosiciones() &&
           fila.DarIdsUnidades()[columna] == -1;
}

}  // namespace

void CTropa::LiberarPuesto(int32_t idUnidad) {
    for (int32_t i = reservas.DarNumElementos() - 1; i >= 0; i--) {
        if (reservas[i] == idUnidad) {
            (void)reservas.QuitarEn(i);
        }
    }
    CUnidad* unidad = BuscarUnidad(idUnidad);
    const int32_t fila = unidad ? unidad->DarFila() : -1;
    const int32_t columna = unidad ? unidad->DarColumna() : -1;
    if (unidad) {
        unidad->PonerPuesto(-1, -1);
    }
    CFilaFormacion* laFila = DarFila(fila);
    if (!laFila || columna < 0 || columna >= laFila->DarNumPosiciones()) {
        return;
    }
    laFila->DarIdsUnidades()[columna] = -1;
    if (!EsFormacionTabla()) {
        return;
    }
    // The last reserve still alive steps into the hole at once.
    while (reservas.DarNumElementos() > 0) {
        const int32_t ultimo = reservas.DarNumElementos() - 1;
        CUnidad* reserva = BuscarUnidad(reservas[ultimo]);
        (void)reservas.QuitarEn(ultimo);
        if (reserva) {
            OcuparPuesto(reserva, fila, columna);
            const TVector2D punto = laFila->DarPosiciones()[columna];
            reserva->Colocar(punto.x, punto.z);
            reserva->PonerAngulo(DarAngulo());
            break;
        }
    }
    const CDefFormacion* nueva = nullptr;
    if (std::find(std::begin(kCuentasCambioTabla), std::end(kCuentasCambioTabla),
                  numUnidadesFormacion) != std::end(kCuentasCambioTabla)) {
        nueva = formacion;
    } else if (numUnidadesFormacion < kMinimoTabla && tipo) {
        nueva = tipo->formacionTropaPequenya;
    }
    if (nueva) {
        control.PonerFormacion(nueva, false);
        control.Formar(false);
    }
}

void CTropa::CerrarHuecosDiagonal() {
    if (EsFormacionTabla() || idMaquina != -1 || numFilas < 2) {
        return;
    }
    int32_t huecos = 0;
    bool izquierda = false;
    for (int32_t f = 0; f + 1 < numFilas; f++) {
        const int32_t ultima = filas[f].DarNumPosiciones() - 1;
        if (Vacio(filas[f], 0)) {
            huecos++;
            izquierda = true;
        } else if (Vacio(filas[f], ultima)) {
            huecos++;
            izquierda = false;
        }
    }
    if (huecos == 0) {
        return;
    }
    int32_t restantes = huecos;
    for (int32_t f = 0; f + 1 < numFilas; f++) {
        const int32_t c = filas[f].DarNumPosiciones();
        if (!Vacio(filas[f], izquierda ? 0 : c - 1)) {
            continue;
        }
        // The hole travels back diagonally, away from its side.
        for (int32_t k = 0; k < restantes && f + k + 1 < numFilas; k++) {
            CFilaFormacion& destino = filas[f + k];
            CFilaFormacion& origen = filas[f + k + 1];
            if (izquierda && k < c - 1) {
                MoverId(&destino, k, &origen, k + 1);
            } else if (!izquierda) {
                MoverId(&destino, c - 1 - k, &origen, c - 2 - k);
            }
        }
        restantes--;
    }
    AsignarFilasUnidades();
}

void CTropa::CerrarHuecosColumnas() {
    if (EsFormacionTabla() || (tipo && tipo->tipoEspecial == UNIDAD_MAQUINA)) {
        return;
    }
    for (int32_t f = 0; f + 1 < numFilas; f++) {
        for (int32_t c = 0; c < filas[f].DarNumPosiciones(); c++) {
            if (!Vacio(filas[f], c)) {
                continue;
            }
            // The column closes up forwards, keeping its order.
            int32_t objetivo = f;
            for (int32_t g = f + 1; g < numFilas; g++) {
                if (c < filas[g].DarNumPosiciones() && filas[g].DarIdsUnidades()[c] != -1) {
                    MoverId(&filas[objetivo], c, &filas[g], c);
                    objetivo++;
                }
            }
        }
    }
    AsignarFilasUnidades();
}

void CTropa::CompactarUltimaFila() {
    if (EsFormacionTabla() || idMaquina != -1 || numFilas == 0) {
        return;
    }
    CFilaFormacion& ultima = filas[numFilas - 1];
    const int32_t n = ultima.DarNumPosiciones();
    for (int32_t i = 0; i < n; i++) {
        if (!Vacio(ultima, i)) {
            continue;
        }
        int32_t j = i + 1;
        while (j < n && ultima.DarIdsUnidades()[j] == -1) {
            j++;
        }
        if (j < n) {
            MoverId(&ultima, i, &ultima, j);
        }
        if (j == numUnidadesFormacion) {
            break;
        }
    }
    AsignarFilasUnidades();
}

void CTropa::GuardarPuestos(CVectorDinamico<int32_t>* puestos) const {
    for (const auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        (void)puestos->Insertar(unidad->DarColumna() + unidad->DarFila() * 256, -1);
    }
}

void CTropa::RestaurarPuestos(const CVectorDinamico<int32_t>& puestos) {
    int32_t i = 0;
    for (auto* nodo = unidades.DarCabeza(); nodo && i < puestos.DarNumElementos();
         nodo = nodo->siguiente, i++) {
        // A soldier without a slot was saved as -1 - 256: row -1 and column -1 again.
        const int32_t fila = (puestos[i] + 257) / 256 - 1;
        const int32_t columna = puestos[i] - fila * 256;
        CFilaFormacion* laFila = DarFila(fila);
        if (laFila && columna >= 0 && columna < laFila->DarNumPosiciones()) {
            OcuparPuesto(nodo->elemento, fila, columna);
        } else {
            nodo->elemento->PonerPuesto(-1, -1);
        }
    }
}
