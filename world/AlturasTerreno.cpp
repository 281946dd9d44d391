/*
 * Holds ground heights in two arrays, samples half a cell apart and one top per cell, and answers
 * queries from them. Both ways of creating a grid go through ReservarMalla, which drops the old
 * grid, checks the size and allocates, and then they fill the arrays. DarAltura interpolates the
 * samples alone, while DarAlturaCasilla reads only the tops, so a change to the ground has to keep
 * both in step. Height queries give 0 where there is no grid.
 */
#include "world/AlturasTerreno.h"

#include <cmath>
#include <cstdint>

#include "base/GestorMemoria.h"

namespace {

// The logic map's own bound on cells: a grid never needs more than the map it lies under.
constexpr int64_t kMaxCasillas = 0x7FFFFFF;
// Beyond this a float has no fraction left, so clamping there keeps which sample is nearest and
// makes the conversion to int defined.
constexpr float kCoordenadaMaxima = 16777216.0f;

float Acotar(float valor) {
    // NaN is caught first because fmin and fmax ignore it and would return the upper limit,
    // sending the point to the far edge.
    if (std::isnan(valor)) {
        return 0.0f;
    }
    return std::fmax(-kCoordenadaMaxima, std::fmin(kCoordenadaMaxima, valor));
}

}  // namespace

int CAlturasTerreno::ReservarMalla(int nuevoAncho, int nuevoAlto) {
    End();
    // The product is taken in 64 bits, since two valid int sizes such as 70000 x 70000 would
    // overflow an int.
    if (nuevoAncho <= 0 || nuevoAlto <= 0 ||
        static_cast<int64_t>(nuevoAncho) * nuevoAlto > kMaxCasillas) {
        return 1;
    }
    // Neighbouring cells share their border samples, hence 2n + 1 per side: a 2 x 1 grid has 5 x 3
    // = 15 samples and 2 tops.
    const size_t numMuestras = (2 * static_cast<size_t>(nuevoAncho) + 1) *
                               (2 * static_cast<size_t>(nuevoAlto) + 1);
    const size_t numCasillas = static_cast<size_t>(nuevoAncho) * nuevoAlto;
    muestras = static_cast<float*>(::Reservar(numMuestras * sizeof(float)));
    topes = static_cast<float*>(::Reservar(numCasillas * sizeof(float)));
    if (!muestras || !topes) {
        End();
        return 1;
    }
    // The size is set only once both blocks exist, so a nonzero ancho means both arrays can be
    // indexed. Their contents are still unset; the caller must fill them.
    ancho = nuevoAncho;
    alto = nuevoAlto;
    return 0;
}

int CAlturasTerreno::Init(int nuevoAncho, int nuevoAlto) {
    if (ReservarMalla(nuevoAncho, nuevoAlto) != 0) {
        return 1;
    }
    // Only the arrays need filling: End, run by ReservarMalla, has already set both bounds to 0
    // and the scale to 1.
    for (size_t i = 0; i < NumMuestras(); i++) {
        muestras[i] = 0.0f;
    }
    for (size_t i = 0; i < static_cast<size_t>(ancho) * alto; i++) {
        topes[i] = 0.0f;
    }
    return 0;
}

int CAlturasTerreno::InitMuestras(int nuevoAncho, int nuevoAlto, float nuevoMaxH, float nuevoMinH,
                                  const uint8_t* bytesMuestras, const uint8_t* bytesTopes) {
    if (ReservarMalla(nuevoAncho, nuevoAlto) != 0) {
        return 1;
    }
    maxH = nuevoMaxH;
    minH = nuevoMinH;
    // Example: bounds 61 and 10 give a scale of 0.2, so byte 100 stands at about 30. Testing the
    // absolute difference also lets maxH lie below minH, with a negative scale. Nearly equal
    // bounds give 1, so byte 3 stands 3 above minH.
    escala = std::fabs(maxH - minH) > 0.0001f ? (maxH - minH) * (1.0f / 255.0f) : 1.0f;
    for (size_t i = 0; i < NumMuestras(); i++) {
        muestras[i] = minH + static_cast<float>(bytesMuestras[i]) * escala;
    }
    for (size_t i = 0; i < static_cast<size_t>(ancho) * alto; i++) {
        topes[i] = static_cast<float>(bytesTopes[i]) * escala + minH;
    }
    return 0;
}

void CAlturasTerreno::End() {
    Liberar(muestras);
    Liberar(topes);
    muestras = nullptr;
    topes = nullptr;
    ancho = 0;
    alto = 0;
    minH = 0.0f;
    maxH = 0.0f;
    escala = 1.0f;
}

void CAlturasTerreno::PonerAlturaCasilla(int x, int z, float altura) {
    if (!Contiene(x, z)) {
        return;
    }
    // Cell (1, 0) writes sample columns 2 to 4 and rows 0 to 2. Column 2 also belongs to cell (0,
    // 0), whose slope changes while its top does not.
    for (int j = 0; j < 3; j++) {
        for (int i = 0; i < 3; i++) {
            muestras[IndiceMuestra(2 * x + i, 2 * z + j)] = altura;
        }
    }
    topes[Indice(x, z)] = altura;
}

float CAlturasTerreno::DarAlturaCasilla(int x, int z) const {
    return Contiene(x, z) ? topes[Indice(x, z)] : 0.0f;
}

float CAlturasTerreno::DarAlturaMuestra(int sx, int sz) const {
    // Without a grid the sample counts are still 1 x 1, so sample (0, 0) would pass the range
    // tests; the pointer test stops it.
    if (sx < 0 || sz < 0 || sx >= DarAnchoMuestras() || sz >= DarAltoMuestras() || !muestras) {
        return 0.0f;
    }
    return muestras[IndiceMuestra(sx, sz)];
}

float CAlturasTerreno::DarAlturaIndice(int indice) const {
    if (indice < 0 || !muestras || static_cast<size_t>(indice) >= NumMuestras()) {
        return 0.0f;
    }
    return muestras[indice];
}

float CAlturasTerreno::DarAltura(float x, float z) const {
    // Truncation toward zero sends (-1, 0) into column 0; NaN and far points have no cell.
    if (!muestras || !(x > -1.0f && z > -1.0f && x < static_cast<float>(ancho) &&
          z < static_cast<float>(alto))) {
        return 0.0f;
    }
    const int c = static_cast<int>(x);
    const int r = static_cast<int>(z);
    // The half cell the point lies in; exactly half way stays in the first half.
    const bool mitadX = x - static_cast<float>(c) > 0.5f;
    const bool mitadZ = z - static_cast<float>(r) > 0.5f;
    const float x0 = static_cast<float>(c) + (mitadX ? 0.5f : 0.0f);
    const float z0 = static_cast<float>(r) + (mitadZ ? 0.5f : 0.0f);
    // Example: the point (2.75, 1.125) lies in cell (2, 1), second half along x and first along z,
    // so sx = 5, sz = 2, dx = 0.25 and dz = 0.125.
    const int sx = 2 * c + (mitadX ? 1 : 0);
    const int sz = 2 * r + (mitadZ ? 1 : 0);
    // A is the corner low in x and z, B is one sample on in x, C in both and D in z. As c is at
    // most ancho - 1, sx + 1 is at most 2 * ancho, the last column.
    const float hA = muestras[IndiceMuestra(sx, sz)];
    const float hB = muestras[IndiceMuestra(sx + 1, sz)];
    const float hC = muestras[IndiceMuestra(sx + 1, sz + 1)];
    const float hD = muestras[IndiceMuestra(sx, sz + 1)];
    const float dx = x - x0;
    const float dz = z - z0;
    // Samples lie half a cell apart, so a difference times 2 is the slope per cell. For dx = 0.25
    // and dz = 0.125 the result is hA / 2 + hB / 4 + hC / 4. On the diagonal both formulas agree,
    // so the surface has no step there.
    if (dx >= dz) {
        return hA + (hB - hA) * 2.0f * dx + (hC - hB) * 2.0f * dz;
    }
    return hA + (hD - hA) * 2.0f * dz + (hC - hD) * 2.0f * dx;
}

int CAlturasTerreno::DarIndiceMuestra(float x, float z) const {
    if (!muestras) {
        return -1;
    }
    const float px = Acotar(x);
    const float pz = Acotar(z);
    const int c = static_cast<int>(px);
    const int r = static_cast<int>(pz);
    const float cf = static_cast<float>(c);
    const float rf = static_cast<float>(r);
    // Candidates k = 3i + j at (c + i/2, r + j/2); a later one wins only when strictly nearer.
    int mejorI = 0;
    int mejorJ = 0;
    float mejorDistancia = 0.0f;
    for (int k = 0; k < 9; k++) {
        const int i = k / 3;
        const int j = k % 3;
        const float dx = cf + 0.5f * static_cast<float>(i) - px;
        const float dz = rf + 0.5f * static_cast<float>(j) - pz;
        const float distancia = dx * dx + dz * dz;
        if (k == 0 || distancia < mejorDistancia) {
            mejorI = i;
            mejorJ = j;
            mejorDistancia = distancia;
        }
    }
    const int paso = DarAnchoMuestras();
    // 2 * alto - 2 is the first sample row of the last cell, so adding mejorJ, at most 2, stays
    // within the last row. Columns work the same way.
    const int fila = r < 0 ? 0 : (r >= alto ? 2 * alto - 2 : 2 * r);
    const int columna = c < 0 ? 0 : (c >= ancho ? 2 * ancho - 2 : 2 * c);
    // Example: in a grid 4 cells wide the point (1.4, 0.2) is nearest the sample at (1.5, 0), so
    // the column is 2, mejorI is 1 and the index is 3.
    return fila * paso + columna + mejorI + mejorJ * paso;
}
