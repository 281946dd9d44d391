/*
 * Turns a radius into cell offsets once, at Init, leaving the centre to be added on reading. Two
 * of the walkers mirror the octant from RecorrerOctante, one while storing and the other on each
 * call; the third runs the recurrence itself and splits its points into two runs. A failed Init
 * leaves a walker that yields nothing.
 */
#include "base/IteradorCirculo.h"

namespace {

// The midpoint recurrence over one octant, from (0, r): calls punto(x, y) for every pair, the
// first included; the last pair may have x >= y.
template <class FPunto>
void RecorrerOctante(int r, FPunto punto) {
    // x grows by one per step and y never exceeds r, so at most r + 1 pairs come out, which the
    // array sizes rely on. For r = 3: (0, 3), (1, 3), (2, 2).
    int x = 0, y = r, d = 1 - r;
    punto(x, y);
    while (y > x) {
        if (d < 0) {
            d = d + 2 * x + 3;
        } else {
            d = d + 2 * x + 5 - 2 * r;
            y = y - 1;
        }
        x = x + 1;
        punto(x, y);
    }
}

// Radii whose point arrays could not be counted in an int.
constexpr int kRadioMaximo = 1 << 26;

}  // namespace

int CIteradorCirculo::Init(const TCelda& nuevoCentro, int r) {
    End();
    if (r < 1 || r > kRadioMaximo || puntos.Crear(8 * (r + 1)) != 0) {
        return 1;
    }
    centro = nuevoCentro;
    radio = r;
    Construir();
    inicializado = true;
    return 0;
}

void CIteradorCirculo::End() {
    puntos.Destruir();
    inicializado = false;
}

void CIteradorCirculo::Construir() {
    RecorrerOctante(radio, [this](int x, int y) { AnadirOctantes(x, y); });
}

void CIteradorCirculo::AnadirOctantes(int32_t x, int32_t y) {
    const TCelda reflejos[8] = {{x, y},   {y, x},   {y, -x}, {x, -y},
                                {-x, -y}, {-y, -x}, {-y, x}, {-x, y}};
    for (const TCelda& p : reflejos) {
        puntos.Anadir(p.x, p.z);
    }
}

int CIteradorCirculoFilas::Init(const TCelda& nuevoCentro, int r) {
    End();
    if (r < 0 || r > kRadioMaximo || octante.Crear(r + 1) != 0) {
        return 1;
    }
    centro = nuevoCentro;
    radio = r;
    RecorrerOctante(r, [this](int x, int y) { octante.Anadir(x, y); });
    llamadas = 0;
    inicializado = true;
    return 0;
}

void CIteradorCirculoFilas::End() {
    octante.Destruir();
    llamadas = 0;
    inicializado = false;
}

bool CIteradorCirculoFilas::Siguiente(TCelda* izquierda, TCelda* derecha) {
    const int n = octante.DarNum();
    if (!inicializado || llamadas >= 4 * n) {
        return false;
    }
    // Each quarter of the calls runs through the whole octant with one reflection. With r = 3 and
    // n = 3, llamadas = 4 takes pair (1, 3) in quarter 1: row z + 1, from x - 3 to x + 3.
    int cuarto = llamadas / n;
    const TCelda& p = octante[llamadas % n];
    llamadas++;
    // The row's right end; the left end mirrors it in x.
    const TCelda extremos[4] = {{p.x, p.z}, {p.z, p.x}, {p.z, -p.x}, {p.x, -p.z}};
    const TCelda& e = extremos[cuarto];
    *izquierda = {centro.x - e.x, centro.z + e.z};
    *derecha = {centro.x + e.x, centro.z + e.z};
    return true;
}

int CIteradorMedioCirculo::Init(const TCelda& nuevoCentro, int r) {
    End();
    if (r < 0 || r > kRadioMaximo || primero.Crear(2 * (r + 1)) != 0 ||
        segundo.Crear(2 * (r + 1)) != 0) {
        // primero may already be allocated when segundo fails.
        End();
        return 1;
    }
    centro = nuevoCentro;
    radio = r;
    Construir();
    inicializado = true;
    return 0;
}

void CIteradorMedioCirculo::End() {
    primero.Destruir();
    segundo.Destruir();
    inicializado = false;
}

void CIteradorMedioCirculo::Construir() {
    primero.Anadir(radio, 0);
    int i = radio, j = 0, d = 1 - radio;
    while (j < i) {
        if (d < 0) {
            d = d + 2 * j + 3;
        } else {
            // Row i is about to be left, so j is the widest x reached on it. Radius 3 stores (1,
            // 3) and (1, -3) here, but not (0, 3).
            segundo.Anadir(j, i);
            segundo.Anadir(j, -i);
            i = i - 1;
            d = d + 2 * j - 2 * radio + 5;
        }
        j = j + 1;
        primero.Anadir(i, j);
        primero.Anadir(i, -j);
    }
}
