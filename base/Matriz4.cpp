/*
 * Builds and combines 4x4 matrices that act on row vectors. The products and the rigid inverse
 * work in a local array and copy it out last, which is what lets the output be one of the inputs.
 * The builders write straight into the matrix, and those with a translation set it last, because
 * PonerBloque zeroes it.
 */
#include "base/Matriz4.h"

#include <cmath>

#include "base/Cuaternion.h"
#include "base/Transformacion.h"

namespace {

// Writes every element: the 3x3 block given row by row, no translation, last column (0, 0, 0, 1).
void PonerBloque(float* m, float m0, float m1, float m2, float m4, float m5, float m6, float m8,
                 float m9, float m10) {
    // The parameter numbers are indexes in m, so 3, 7 and 11 have none.
    const float bloque[16] = {m0,   m1,   m2,    0.0f, m4,   m5,   m6,   0.0f,
                              m8,   m9,   m10,   0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 16; i++) {
        m[i] = bloque[i];
    }
}

// The 3x4 product otra x este of two affine matrices (3x3 blocks and translations); the fourth
// column is left to the caller.
void ProductoAfin(const TMatriz4& otra, const TMatriz4& este, float* r) {
    const float* a = otra.m;
    const float* b = este.m;
    for (int fila = 0; fila < 4; fila++) {
        for (int col = 0; col < 3; col++) {
            // The fourth column of otra is taken as (0, 0, 0, 1), so only row 3 picks up the
            // translation of este. With otra moving by (1, 0, 0) and este a quarter turn about Z
            // plus a move by (5, 0, 0), row 3 is (0, 1, 0) + (5, 0, 0) = (5, 1, 0).
            float suma = a[4 * fila] * b[col] + a[4 * fila + 1] * b[4 + col] +
                         a[4 * fila + 2] * b[8 + col];
            r[4 * fila + col] = fila == 3 ? suma + b[12 + col] : suma;
        }
    }
}

}  // namespace

void TMatriz4::PonerIdentidad() {
    PonerBloque(m, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Here this is the left factor and acts first; in the two affine products otra does.
void TMatriz4::Multiplicar(const TMatriz4& otra, TMatriz4* out) const {
    float r[16];
    for (int fila = 0; fila < 4; fila++) {
        for (int col = 0; col < 4; col++) {
            r[4 * fila + col] = m[4 * fila] * otra.m[col] + m[4 * fila + 1] * otra.m[4 + col] +
                                m[4 * fila + 2] * otra.m[8 + col] +
                                m[4 * fila + 3] * otra.m[12 + col];
        }
    }
    for (int i = 0; i < 16; i++) {
        out->m[i] = r[i];
    }
}

void TMatriz4::MultiplicarAfin(const TMatriz4& otra, TMatriz4* out) const {
    float r[16];
    ProductoAfin(otra, *this, r);
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;
    for (int i = 0; i < 16; i++) {
        out->m[i] = r[i];
    }
}

void TMatriz4::MultiplicarAfinW(const TMatriz4& otra, TMatriz4* out) const {
    float r[16];
    ProductoAfin(otra, *this, r);
    // Elements 3, 7, 11 and 15. ProductoAfin has not used them, so they do not affect the other
    // twelve.
    for (int i = 3; i < 16; i += 4) {
        r[i] = otra.m[i];
    }
    for (int i = 0; i < 16; i++) {
        out->m[i] = r[i];
    }
}

// The inverse of a rotation is its transpose, so this holds only for a block without scale or
// shear. The new translation is -t times the transpose, that is, minus the dot product of t with
// each row of the old block.
void TMatriz4::InvertirRigida(TMatriz4* out) const {
    float tx = m[12], ty = m[13], tz = m[14];
    float r[16];
    PonerBloque(r, m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]);
    r[12] = -(tx * m[0] + ty * m[1] + tz * m[2]);
    r[13] = -(tx * m[4] + ty * m[5] + tz * m[6]);
    r[14] = -(tx * m[8] + ty * m[9] + tz * m[10]);
    for (int i = 0; i < 16; i++) {
        out->m[i] = r[i];
    }
}

void TMatriz4::PonerTraslacion(float x, float y, float z) {
    PonerIdentidad();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

// Angles are in radians. A positive quarter turn takes the y axis to z here, z to x in
// PonerRotacionY and x to y in PonerRotacionZ.
void TMatriz4::PonerRotacionX(float a) {
    float c = std::cos(a), s = std::sin(a);
    PonerBloque(m, 1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
}

void TMatriz4::PonerRotacionY(float a) {
    float c = std::cos(a), s = std::sin(a);
    PonerBloque(m, c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
}

void TMatriz4::PonerRotacionZ(float a) {
    float c = std::cos(a), s = std::sin(a);
    PonerBloque(m, c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

// The axis is not normalised here; another length would give a block that is no rotation. A
// quarter turn about (0, 0, 1) has c = 0, s = 1, k = 1 and first row (0, -1, 0), so x goes to -y.
void TMatriz4::PonerRotacionEje(float a, float ax, float ay, float az) {
    float c = std::cos(a), s = std::sin(a);
    float k = 1.0f - c;
    PonerBloque(m, c + k * ax * ax, k * ax * ay - s * az, k * ax * az + s * ay,
                k * ax * ay + s * az, c + k * ay * ay, k * ay * az - s * ax,
                k * ax * az - s * ay, k * ay * az + s * ax, c + k * az * az);
}

void TMatriz4::DesdeCuaternion(const TCuaternion& q, const TVector3& posicion) {
    q.AMatriz4(this);
    m[12] = posicion.x;
    m[13] = posicion.y;
    m[14] = posicion.z;
}

// The position is stored as given, neither negated nor turned, so this reverses only the rotation
// of DesdeCuaternion.
void TMatriz4::DesdeCuaternionInversa(const TCuaternion& q, const TVector3& posicion) {
    q.AMatriz4Inversa(this);
    m[12] = posicion.x;
    m[13] = posicion.y;
    m[14] = posicion.z;
}

void TMatriz4::DesdeTransformacion(const TTransformacion& t) {
    DesdeCuaternion(t.orientacion, t.posicion);
}
