#include "base/IteradorCirculo.h"

#include "base/GestorMemoria.h"

namespace {

// The midpoint recurrence over one octant, from (0, r): calls punto(x, y) for every pair, the
// first included; the last pair may have x >= y.
template <class FPunto>
void RecorrerOctante(int r, FPunto punto) {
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

TCelda* ReservarCeldas(int cuantas) {
    return static_cast<TCelda*>(Reservar(sizeof(TCelda) * static_cast<size_t>(cuantas)));
}

TCelda Desplazar(const TCelda& centro, const TCelda& p) { return {centro.x + p.x, centro.z + p.z}; }

// Radii whose point arrays could not be counted in an int.
constexpr int kRadioMaximo = 1 << 26;

}  // namespace

int CIteradorCirculo::Init(const TCelda& nuevoCentro, int r) {
    End();
    if (r < 1 || r > kRadioMaximo) {
        return 1;
    }
    puntos = ReservarCeldas(8 * (r + 1));
    if (!puntos) {
        return 1;
    }
    centro = nuevoCentro;
    radio = r;
    Construir();
    indice = 0;
    inicializado = true;
    return 0;
}

void CIteradorCirculo::End() {
    Liberar(puntos);
    puntos = nullptr;
    numPuntos = indice = 0;
    inicializado = false;
}

bool CIteradorCirculo::Siguiente(TCelda* out) {
    if (!inicializado || indice >= numPuntos) {
        return false;
    }
    *out = Desplazar(centro, puntos[indice++]);
    return true;
}

void CIteradorCirculo::Construir() {
    numPuntos = 0;
    RecorrerOctante(radio, [this](int x, int y) { AnadirOctantes(x, y); });
}

void CIteradorCirculo::AnadirOctantes(int32_t x, int32_t y) {
    const TCelda reflejos[8] = {{x, y},   {y, x},   {y, -x}, {x, -y},
                                {-x, -y}, {-y, -x}, {-y, x}, {-x, y}};
    for (const TCelda& p : reflejos) {
        puntos[numPuntos++] = p;
    }
}

int CIteradorCirculoFilas::Init(const TCelda& nuevoCentro, int r) {
    End();
    if (r < 0 || r > kRadioMaximo) {
        return 1;
    }
    octante = ReservarCeldas(r + 1);
    if (!octante) {
        return 1;
    }
    centro = nuevoCentro;
    radio = r;
    numOctante = 0;
    RecorrerOctante(r, [this](int x, int y) { octante[numOctante++] = {x, y}; });
    llamadas = 0;
    inicializado = true;
    return 0;
}

void CIteradorCirculoFilas::End() {
    Liberar(octante);
    octante = nullptr;
    numOctante = llamadas = 0;
    inicializado = false;
}

bool CIteradorCirculoFilas::Siguiente(TCelda* izquierda, TCelda* derecha) {
    if (!inicializado || llamadas >= 4 * numOctante) {
        return false;
    }
    int cuarto = llamadas / numOctante;
    const TCelda& p = octante[llamadas % numOctante];
    llamadas++;
    // The row's right end; the left end mirrors it in x.
    const TCelda extremos[4] = {{p.x, p.z}, {p.z, p.x}, {p.z, -p.x}, {p.x, -p.z}};
    const TCelda& e = extremos[cuarto];
    *izquierda = Desplazar(centro, {-e.x, e.z});
    *derecha = Desplazar(centro, e);
    return true;
}

int CIteradorMedioCirculo::Init(const TCelda& nuevoCentro, int r) {
    End();
    if (r < 0 || r > kRadioMaximo) {
        return 1;
    }
    primero = ReservarCeldas(2 * (r + 1));
    segundo = ReservarCeldas(2 * (r + 1));
    if (!primero || !segundo) {
        End();
        return 1;
    }
    centro = nuevoCentro;
    radio = r;
    Construir();
    indice = 0;
    inicializado = true;
    return 0;
}

void CIteradorMedioCirculo::End() {
    Liberar(primero);
    Liberar(segundo);
    primero = segundo = nullptr;
    numPrimero = numSegundo = indice = 0;
    inicializado = false;
}

bool CIteradorMedioCirculo::Siguiente(TCelda* out) {
    if (!inicializado || indice >= numPrimero + numSegundo) {
        return false;
    }
    const TCelda& p = indice < numPrimero ? primero[indice] : segundo[indice - numPrimero];
    indice++;
    *out = Desplazar(centro, p);
    return true;
}

void CIteradorMedioCirculo::Construir() {
    numPrimero = numSegundo = 0;
    primero[numPrimero++] = {radio, 0};
    int i = radio, j = 0, d = 1 - radio;
    while (j < i) {
        if (d < 0) {
            d = d + 2 * j + 3;
        } else {
            segundo[numSegundo++] = {j, i};
            segundo[numSegundo++] = {j, -i};
            i = i - 1;
            d = d + 2 * j - 2 * radio + 5;
        }
        j = j + 1;
        primero[numPrimero++] = {i, j};
        primero[numPrimero++] = {i, -j};
    }
}
