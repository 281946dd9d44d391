/*
 * Builds an ellipse outline as offsets from the centre: Construir walks one quadrant, choosing
 * each step by the sign of the ellipse equation at a midpoint, and Reflejar extends the same array
 * into a closed loop.
 */
#include "base/IteradorElipse.h"

namespace {

// Semi-axes whose point arrays could not be counted in an int.
constexpr int kSemiejeMaximo = 1 << 26;

}  // namespace

int CIteradorElipse::Init(const TCelda& nuevoCentro, int a, int b) {
    End();
    if (a < 1 || b < 1 || a > kSemiejeMaximo || b > kSemiejeMaximo ||
        puntos.Crear(4 * (a + b)) != 0) {
        return 1;
    }
    centro = nuevoCentro;
    semiejeA = a;
    semiejeB = b;
    Construir();
    inicializado = true;
    return 0;
}

void CIteradorElipse::End() {
    puntos.Destruir();
    inicializado = false;
}

void CIteradorElipse::Construir() {
    // One quadrant, from (0, b) to (a, 0), by the midpoint method; Reflejar adds the other three.
    const float a2 = static_cast<float>(semiejeA) * static_cast<float>(semiejeA);
    const float b2 = static_cast<float>(semiejeB) * static_cast<float>(semiejeB);
    int x = 0, y = semiejeB;
    puntos.Anadir(x, y);
    // The ellipse equation at (1, b - 0.5), multiplied out; while it is negative the midpoint lies
    // inside and y stays.
    float d1 = b2 - a2 * (static_cast<float>(semiejeB) - 0.25f);
    while (a2 * (static_cast<float>(y) - 0.5f) > b2 * static_cast<float>(x + 1)) {
        bool baja = d1 >= 0.0f;
        d1 += b2 * static_cast<float>(2 * x + 3);
        if (baja) {
            d1 += static_cast<float>(2 - 2 * y) * a2;
            y--;
        }
        x++;
        puntos.Anadir(x, y);
    }
    // The curve is steep from here: y drops on every step, and the midpoint (x + 0.5, y - 1)
    // decides whether x advances.
    float fx = static_cast<float>(x) + 0.5f;
    float fy = static_cast<float>(y - 1);
    float d2 = fy * fy * a2 + fx * fx * b2 - a2 * b2;
    while (y > 0) {
        bool avanza = d2 < 0.0f;
        d2 += static_cast<float>(3 - 2 * y) * a2;
        if (avanza) {
            d2 += static_cast<float>(2 * (x + 1)) * b2;
            x++;
        }
        y--;
        puntos.Anadir(x, y);
    }
    Reflejar();
}

// n is taken before appending, and the loop bounds skip axis points that neighbouring quadrants
// share. With a = 3, b = 2 the quadrant has 4 points, and 4 + 3 + 3 + 2 gives 12.
void CIteradorElipse::Reflejar() {
    const int n = puntos.DarNum();
    for (int j = n - 2; j >= 0; j--) {
        puntos.Anadir(puntos[j].x, -puntos[j].z);
    }
    for (int j = 1; j < n; j++) {
        puntos.Anadir(-puntos[j].x, -puntos[j].z);
    }
    for (int j = n - 2; j >= 1; j--) {
        puntos.Anadir(-puntos[j].x, puntos[j].z);
    }
}
