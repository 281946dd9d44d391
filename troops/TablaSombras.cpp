#include "troops/TablaSombras.h"

#include <algorithm>

namespace {

// Points are worked in doubled coordinates, so that the cells' corners, at half cells, are
// integers too.
struct TPunto2 {
    int64_t x = 0;
    int64_t z = 0;
};

int64_t Cruz(const TPunto2& a, const TPunto2& b) { return a.x * b.z - a.z * b.x; }

// The two corners of cell (c, r) that bound the angle it spans from the viewer's centre: every
// other corner lies counter-clockwise of the first and clockwise of the second. A cell of the
// quadrant spans less than a half turn, so the comparisons agree.
void Extremos(int c, int r, TPunto2* primero, TPunto2* ultimo) {
    const TPunto2 esquinas[4] = {{2 * c - 1, 2 * r - 1}, {2 * c + 1, 2 * r - 1},
                                 {2 * c - 1, 2 * r + 1}, {2 * c + 1, 2 * r + 1}};
    *primero = esquinas[0];
    *ultimo = esquinas[0];
    for (const TPunto2& esquina : esquinas) {
        if (Cruz(esquina, *primero) > 0) {
            *primero = esquina;
        }
        if (Cruz(*ultimo, esquina) > 0) {
            *ultimo = esquina;
        }
    }
}

// floor(sqrt(n)) for n >= 0.
int RaizEntera(int n) {
    int raiz = 0;
    while ((raiz + 1) * (raiz + 1) <= n) {
        raiz++;
    }
    return raiz;
}

// The reference cell's coordinate: v (d - 2) / d truncated toward zero, d = sqrt(d2) > 2, that is
// v - ceil(2 v / d); ceil(2 v / d) is the least k >= 0 with k^2 d2 >= 4 v^2.
int Referencia(int v, int d2) {
    int k = 0;
    while (static_cast<int64_t>(k) * k * d2 < 4 * static_cast<int64_t>(v) * v) {
        k++;
    }
    return v - k;
}

}  // namespace

const CTablaSombras& CTablaSombras::Dar() {
    static const CTablaSombras tabla;
    return tabla;
}

int CTablaSombras::PrimerRegistroDeFila(int fila) {
    return fila <= 0 ? 0 : kRadioTablaSombras + (fila - 1) * (kRadioTablaSombras + 1);
}

CTablaSombras::CTablaSombras() {
    registros.reserve(kNumRegistrosSombra);
    for (int fila = 0; fila <= kRadioTablaSombras; fila++) {
        for (int columna = fila == 0 ? 1 : 0; columna <= kRadioTablaSombras; columna++) {
            AnyadirRegistro(columna, fila);
        }
    }
    // The runs point into the bytes, which no longer move.
    size_t desplazamiento = 0;
    for (TRegistroSombra& registro : registros) {
        desplazamiento += 5;
        registro.tramos = bytes.data() + desplazamiento;
        desplazamiento += 2 * static_cast<size_t>(registro.numFilas);
    }
}

// The shadow holds every window cell whose centre lies strictly inside the angle the cell spans
// and that is at least as far from the viewer as the cell, one run per row, rows top down.
void CTablaSombras::AnyadirRegistro(int c, int r) {
    const int d2 = c * c + r * r;
    TPunto2 primero;
    TPunto2 ultimo;
    Extremos(c, r, &primero, &ultimo);
    std::vector<uint8_t> tramos;
    int primeraFila = 0;
    int numFilas = 0;
    for (int z = kMedioLadoVentanaVision; z >= -kMedioLadoVentanaVision; z--) {
        int desde = kMedioLadoVentanaVision + 1;
        int hasta = -kMedioLadoVentanaVision - 1;
        for (int x = -kMedioLadoVentanaVision; x <= kMedioLadoVentanaVision; x++) {
            const TPunto2 centro{2 * x, 2 * z};
            if (Cruz(primero, centro) > 0 && Cruz(centro, ultimo) > 0 && x * x + z * z >= d2) {
                desde = std::min(desde, x);
                hasta = std::max(hasta, x);
            }
        }
        if (desde > hasta) {
            continue;
        }
        if (numFilas == 0) {
            primeraFila = z;
        }
        numFilas++;
        tramos.push_back(static_cast<uint8_t>(static_cast<int8_t>(desde)));
        tramos.push_back(static_cast<uint8_t>(hasta - desde));
    }
    const int distancia = d2 <= kMedioLadoVentanaVision * kMedioLadoVentanaVision
                              ? RaizEntera(d2)
                              : kDistanciaFueraDeAlcance;
    const bool cerca = d2 <= 4;
    TRegistroSombra registro;
    registro.columna = c;
    registro.fila = r;
    registro.referenciaColumna = cerca ? 0 : Referencia(c, d2);
    registro.referenciaFila = cerca ? 0 : Referencia(r, d2);
    registro.distancia = distancia;
    registro.primeraFila = primeraFila;
    registro.numFilas = numFilas;
    registros.push_back(registro);
    for (int valor : {registro.referenciaColumna, registro.referenciaFila, distancia}) {
        bytes.push_back(static_cast<uint8_t>(valor));
    }
    bytes.push_back(static_cast<uint8_t>(static_cast<int8_t>(primeraFila)));
    bytes.push_back(static_cast<uint8_t>(numFilas));
    bytes.insert(bytes.end(), tramos.begin(), tramos.end());
}
