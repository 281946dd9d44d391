/*
 * Works out where the soldiers of a formation or the crew of a machine stand on the ground. The
 * row layout and the single-slot version share the axes from DarEjes and the random shift of
 * AplicarRuidoFormacion, while the disordered layout scatters points in a disc and keeps them
 * apart. The caller supplies the grid or rows with their sizes already set; the functions only
 * fill in positions. Random draws come from the shared generator, so the number and order of calls
 * affect what later draws give.
 */
#include "defs/DisposicionFormacion.h"

#include <algorithm>
#include <cmath>

#include "defs/DefFormacion.h"
#include "orders/Aleatorio.h"

namespace {

// Redraws a disordered point may take to keep clear of the earlier ones.
constexpr int kMaxReintentosDesordenada = 200;

struct TEjes {
    TVector2D frente;
    TVector2D lado;
};

// Both axes have length one, so scaling them by a spacing gives that distance. The side is the
// front turned a quarter: angle 0 gives front (1, 0) and side (0, 1).
TEjes DarEjes(float angulo) {
    const float c = std::cos(angulo);
    const float s = std::sin(angulo);
    return TEjes{CrearVector2D(c, s), CrearVector2D(-s, c)};
}

TVector2D& Slot(TRejillaSlots* rejilla, int32_t k) {
    // Numbers the slots row by row: with 3 columns, k = 7 is row 2, column 1. The grid must have
    // at least one column.
    return rejilla->filas[k / rejilla->numColumnas][k % rejilla->numColumnas];
}

// An offset in the disc of that radius: x pushed towards the rim, y anywhere across the chord.
TVector2D DibujarDesplazamiento(float radio) {
    const float a = AleatorioReal(2.0f * radio) - radio;
    float x = 0.0f;
    if (a != 0.0f) {
        // With radio 2 and a = 1, borde is 2 - sqrt(3), about 0.27. It is never larger than the
        // size of a, so x stays inside the disc and the root for h is not taken of a negative
        // number.
        const float borde = radio - std::sqrt(radio * radio - a * a);
        x = a > 0.0f ? borde : -borde;
    }
    const float h = std::sqrt(radio * radio - x * x);
    const float y = AleatorioReal(2.0f * h) - h;
    return CrearVector2D(x, y);
}

// Draws point k and redraws it while it lies too close to an earlier one, starting the check
// over after every clash, until the redraws run out.
void DibujarPuntoSeparado(TRejillaSlots* rejilla, int32_t k, float radio, float distancia2) {
    Slot(rejilla, k) = DibujarDesplazamiento(radio);
    int reintentos = kMaxReintentosDesordenada;
    int32_t otro = 0;
    while (otro < k) {
        const bool cerca =
            Slot(rejilla, otro).Diferencia(Slot(rejilla, k)).ModuloCuadrado() < distancia2;
        // With no redraws left, a clash counts as passed. That ends the loop, and the point keeps
        // its last position even if it is too close.
        if (!cerca || reintentos == 0) {
            otro++;
            continue;
        }
        while (reintentos > 0 &&
               Slot(rejilla, otro).Diferencia(Slot(rejilla, k)).ModuloCuadrado() < distancia2) {
            Slot(rejilla, k) = DibujarDesplazamiento(radio);
            reintentos--;
        }
        // The new position may clash with points already checked, so the check starts again from
        // the first. The redraws are not refilled, so one point has 200 in all.
        otro = 0;
    }
}

}  // namespace

void DimensionesTortuga(int32_t numUnidades, int32_t* filas, int32_t* porFila) {
    struct TTortuga {
        int32_t hasta;  // soldiers below this take this grid
        int32_t filas;
        int32_t porFila;
    };
    static const TTortuga kTortugas[] = {
        {10, 1, 2}, {16, 2, 2}, {20, 4, 2}, {27, 4, 3}, {32, 6, 3}, {46, 6, 4},
    };
    // The first limit above the count decides, so the table must stay in rising order. 18 soldiers
    // fail 10 and 16 and take the 20 entry, 4 rows of 2; 46 or more fall through to 8 rows of 5.
    for (const TTortuga& t : kTortugas) {
        if (numUnidades < t.hasta) {
            *filas = t.filas;
            *porFila = t.porFila;
            return;
        }
    }
    *filas = 8;
    *porFila = 5;
}

void AplicarRuidoFormacion(TVector2D* punto, const TVector2D& frente, const TVector2D& lado,
                           float ruidoX, float ruidoY) {
    // Separate statements fix the order of the two draws. Taking ruidoX off centres the shift:
    // with ruidoX 0.5, a draw of 0.8 moves the point 0.3 along lado. Both coordinates use the same
    // draws, so the shift follows the axes.
    const float r1 = AleatorioReal(2.0f * ruidoX);
    const float r2 = AleatorioReal(2.0f * ruidoY);
    punto->x += (r1 - ruidoX) * lado.x + (r2 - ruidoY) * frente.x;
    punto->z += (r1 - ruidoX) * lado.z + (r2 - ruidoY) * frente.z;
}

void ColocarFilasFormacion(TRejillaSlots* rejilla, float angulo, const TVector2D& centro,
                           const CDefFormacion* f) {
    const TEjes ejes = DarEjes(angulo);
    const int32_t numFilas = rejilla->numFilas;
    const int32_t numColumnas = rejilla->numColumnas;
    if (numColumnas < 1) {
        return;
    }
    // Since e is subtracted along the front, row 0 stands foremost. Four rows with spacing 2 give
    // e = -4, -2, 0 and 2. A single row lies on the centre.
    float e = numFilas < 2 ? 0.0f : -(numFilas * 0.5f) * f->amplitudF;
    for (int32_t i = 0; i < numFilas; i++) {
        TVector2D inicio = centro.Diferencia(ejes.frente.Escalar(e));
        if (numColumnas > 1) {
            // Four columns with spacing 2 move the start 4 to one side, and the loop below then
            // steps back across the centre. Centred rows and single columns start at the middle.
            const float mitad = numColumnas * f->amplitudC * 0.5f;
            if (f->insercion == INSERCION_IZQUIERDA) {
                inicio = inicio.Diferencia(ejes.lado.Escalar(mitad));
            } else if (f->insercion == INSERCION_DERECHA) {
                inicio = inicio.Sumar(ejes.lado.Escalar(mitad));
            }
        }
        AplicarRuidoFormacion(&inicio, ejes.frente, ejes.lado, f->noiseX, f->noiseY);
        rejilla->filas[i][0] = inicio;
        float t = 0.0f;
        for (int32_t j = 1; j < numColumnas; j++) {
            if (f->insercion == INSERCION_IZQUIERDA) {
                t += f->amplitudC;
            } else if (f->insercion == INSERCION_CENTRO) {
                // -1, +1, -2, +2, ... spacings from the row's middle.
                t = -t;
                if (j % 2 == 1) {
                    t -= f->amplitudC;
                }
            } else {
                t -= f->amplitudC;
            }
            rejilla->filas[i][j] = inicio.Sumar(ejes.lado.Escalar(t));
            // The noise moves the row's start after the slot is placed, so it reaches the next
            // columns and adds up along the row.
            AplicarRuidoFormacion(&inicio, ejes.frente, ejes.lado, f->noiseX, f->noiseY);
        }
        e += f->amplitudF;
    }
}

void ColocarFormacionDesordenada(TRejillaSlots* rejilla, float /*angulo*/,
                                 const TVector2D& centro, const CDefFormacion* f) {
    const int32_t n = rejilla->numFilas * rejilla->numColumnas;
    if (n <= 0) {
        return;
    }
    if (n == 1) {
        rejilla->filas[0][0] = centro;
        return;
    }
    // The disc grows with the number of points within fixed limits: 20 points with amplitudC 2
    // give 1.8 + 1 = 2.8, and 40 points give 4.6, cut to 4.
    const float radio = std::clamp(n * 0.09f + f->amplitudC * 0.5f, 1.0f, 4.0f);
    const float distancia2 = f->amplitudF * f->amplitudF;
    for (int32_t k = 0; k < n; k++) {
        DibujarPuntoSeparado(rejilla, k, radio, distancia2);
    }
    // The centre is added only once all points are drawn, because DibujarPuntoSeparado compares
    // offsets with offsets.
    for (int32_t k = 0; k < n; k++) {
        Slot(rejilla, k) = centro.Sumar(Slot(rejilla, k));
    }
}

TVector2D PosicionSlotFormacion(int32_t fila, int32_t columna, int32_t numFilas,
                                int32_t numColumnas, float angulo, const TVector2D& centro,
                                const CDefFormacion* f) {
    const TEjes ejes = DarEjes(angulo);
    // The same row offset as in ColocarFilasFormacion when there are several rows: row 1 of 4 with
    // spacing 2 gives 2 - 4 = -2, two units ahead of the centre.
    const float e = fila * f->amplitudF - numFilas * 0.5f * f->amplitudF;
    TVector2D base = centro.Diferencia(ejes.frente.Escalar(e));
    // w already carries the column spacing, so columna multiplies it directly, and the sideways
    // noise below is scaled by it too.
    const TVector2D w = ejes.lado.Escalar(f->amplitudC);
    const TVector2D mitad = w.Escalar(numColumnas * 0.5f);
    if (f->insercion == INSERCION_IZQUIERDA) {
        base = base.Diferencia(mitad);
        AplicarRuidoFormacion(&base, ejes.frente, w, f->noiseX, f->noiseY);
        return base.Sumar(w.Escalar(static_cast<float>(columna)));
    }
    if (f->insercion == INSERCION_DERECHA) {
        base = base.Sumar(mitad);
        AplicarRuidoFormacion(&base, ejes.frente, w, f->noiseX, f->noiseY);
        return base.Diferencia(w.Escalar(static_cast<float>(columna)));
    }
    return base;
}

void ColocarPosicionesMaquina(TFilaSlots* filas, int32_t numFilas, const CDefFormacion* f,
                              float angulo, const TVector2D& centro) {
    const float c = std::cos(angulo);
    const float s = std::sin(angulo);
    // Only rows and points present on both sides are written; the caller's further slots keep what
    // they held.
    const int32_t filasComunes = std::min(numFilas, f->numFilasMaquina);
    for (int32_t k = 0; k < filasComunes; k++) {
        const CFilaPosicionesMaquina& fila = f->filasMaquina[k];
        const int32_t puntos = std::min(filas[k].numPuntos, fila.DarNumElementos());
        for (int32_t l = 0; l < puntos; l++) {
            const float x = fila[l]->x;
            const float y = fila[l]->y;
            // Turns the point by the angle and then moves it to the centre, so x runs along the
            // facing and y to its side. A quarter turn takes (1, 0) to (0, 1) before the move.
            filas[k].puntos[l] = CrearVector2D(c * x - s * y + centro.x, c * y + s * x + centro.z);
        }
    }
}
