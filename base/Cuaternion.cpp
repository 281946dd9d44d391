/*
 * Converts rotations between unit quaternions, axis and angle, matrices and Euler angles, and
 * combines or interpolates them. The matrix and Euler results all derive from the nine values of
 * AMatriz3, and DesdeMatriz reads back the layout that AMatriz4 writes. These conversions assume
 * length 1 and do not rescale, so a summed or scaled quaternion needs Normalizar first.
 */
#include "base/Cuaternion.h"

#include <cmath>

#include "base/Matriz4.h"

namespace {

// Rounding can push a cosine or sine computed from a unit quaternion just past 1, where acos and
// asin have no value.
float LimitarUnidad(float v) { return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v); }

// An identity matrix with the 3x3 rotation in its upper-left block; a rotation's inverse is its
// transpose.
void PonerBloqueRotacion(const float r[9], bool transpuesta, TMatriz4* out) {
    out->PonerIdentidad();
    for (int fila = 0; fila < 3; fila++) {
        for (int col = 0; col < 3; col++) {
            out->m[4 * fila + col] = transpuesta ? r[3 * col + fila] : r[3 * fila + col];
        }
    }
}

}  // namespace

void TCuaternion::Poner(float nw, float nx, float ny, float nz) {
    w = nw;
    x = nx;
    y = ny;
    z = nz;
}

void TCuaternion::Copiar(const TCuaternion& otro) { *this = otro; }

// A unit quaternion holds the cosine and sine of half its turn: pi about (0, 1, 0) gives (0, 0, 1,
// 0). eje must have length 1 for the result to have it.
void TCuaternion::DesdeEjeAngulo(float a, const TVector3& eje) {
    float medio = a * 0.5f;
    float s = std::sin(medio);
    Poner(std::cos(medio), s * eje.x, s * eje.y, s * eje.z);
}

void TCuaternion::RotacionX(float a) { DesdeEjeAngulo(a, {1.0f, 0.0f, 0.0f}); }

void TCuaternion::RotacionY(float a) { DesdeEjeAngulo(a, {0.0f, 1.0f, 0.0f}); }

void TCuaternion::RotacionZ(float a) { DesdeEjeAngulo(a, {0.0f, 0.0f, 1.0f}); }

void TCuaternion::DesdeVectores(const TVector3& a, const TVector3& b) {
    DesdeEjeAngulo(std::acos(LimitarUnidad(a.ProductoEscalar(b))), a.ProductoVectorial(b));
}

void TCuaternion::DesdeMatriz(const TMatriz4& matriz) {
    const float* m = matriz.m;
    float traza = m[0] + m[5] + m[10];
    // The trace of a rotation is 4 * w * w - 1, so a positive one means w is over 0.5 in size and
    // sound to divide by.
    if (traza > 0.0f) {
        float s = std::sqrt(traza + 1.0f);
        float dosS = 2.0f * s;
        Poner(s / 2.0f, (m[6] - m[9]) / dosS, (m[8] - m[2]) / dosS, (m[1] - m[4]) / dosS);
        return;
    }
    static const int siguiente[3] = {1, 2, 0};
    int i = m[5] > m[0] ? 1 : 0;
    if (m[10] > m[5 * i]) {
        i = 2;
    }
    int j = siguiente[i];
    int k = siguiente[j];
    auto e = [m](int fila, int col) { return m[4 * fila + col]; };
    // s is twice component i, the largest of the three, so it is not near 0. A half turn about x
    // has the diagonal 1, -1, -1: i is 0, s is 2 and the result is (0, 1, 0, 0).
    float s = std::sqrt(e(i, i) - e(j, j) - e(k, k) + 1.0f);
    float dosS = 2.0f * s;
    float v[3];
    v[i] = s / 2.0f;
    v[j] = (e(i, j) + e(j, i)) / dosS;
    v[k] = (e(i, k) + e(k, i)) / dosS;
    Poner((e(j, k) - e(k, j)) / dosS, v[0], v[1], v[2]);
}

void TCuaternion::DesdeEuler(float a, float b, float c) {
    TMatriz4 rx, ry, rz, yx, zyx;
    rx.PonerRotacionX(a);
    ry.PonerRotacionY(b);
    rz.PonerRotacionZ(c);
    rx.MultiplicarAfin(ry, &yx);
    yx.MultiplicarAfin(rz, &zyx);
    DesdeMatriz(zyx);
}

// The product is o times this, so as a rotation this acts first and o second. It is built in r
// before being stored, which lets out be either operand.
void TCuaternion::Multiplicar(const TCuaternion& o, TCuaternion* out) const {
    TCuaternion r = {o.w * w - o.x * x - o.y * y - o.z * z, o.w * x + o.x * w + o.y * z - o.z * y,
                     o.w * y - o.x * z + o.y * w + o.z * x, o.w * z + o.x * y - o.y * x + o.z * w};
    *out = r;
}

void TCuaternion::Sumar(const TCuaternion& o, TCuaternion* out) const {
    out->Poner(w + o.w, x + o.x, y + o.y, z + o.z);
}

void TCuaternion::Restar(const TCuaternion& o, TCuaternion* out) const {
    out->Poner(w - o.w, x - o.x, y - o.y, z - o.z);
}

void TCuaternion::Escalar(float s) { Poner(w * s, x * s, y * s, z * s); }

void TCuaternion::Negar() { Poner(-w, -x, -y, -z); }

TCuaternion TCuaternion::Conjugado() const { return {w, -x, -y, -z}; }

float TCuaternion::Punto(const TCuaternion& o) const {
    return w * o.w + x * o.x + y * o.y + z * o.z;
}

float TCuaternion::NormaCuadrado() const { return w * w + x * x + y * y + z * z; }

void TCuaternion::Inversa(TCuaternion* out) const {
    float norma = NormaCuadrado();
    if (!(norma > 0.0f)) {
        out->Poner(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    out->Poner(w / norma, -x / norma, -y / norma, -z / norma);
}

void TCuaternion::Normalizar() {
    float longitud = std::sqrt(NormaCuadrado());
    if (longitud < 0.001f) {
        Poner(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    Poner(w / longitud, x / longitud, y / longitud, z / longitud);
}

bool TCuaternion::EsIdentidad() const {
    return std::fabs(x) < 0.001f && std::fabs(y) < 0.001f && std::fabs(z) < 0.001f;
}

bool TCuaternion::Igual(const TCuaternion& otro) const {
    TCuaternion a = *this, b = otro, diferencia;
    a.Normalizar();
    b.Normalizar();
    a.Restar(b, &diferencia);
    return diferencia.EsIdentidad();
}

// Takes axis times half angle in x, y, z and ignores the incoming w. Near length 0 the vector
// stays as it is: sin(a) / a is almost 1 there, and 0 / 0 at zero itself.
void TCuaternion::Exp() {
    float a = std::sqrt(x * x + y * y + z * z);
    float s = std::sin(a);
    if (std::fabs(s) >= 0.001f) {
        float f = s / a;
        x *= f;
        y *= f;
        z *= f;
    }
    w = std::cos(a);
}

void TCuaternion::Log() {
    if (std::fabs(w) < 1.0f) {
        float a = std::acos(w);
        float s = std::sin(a);
        if (std::fabs(s) >= 0.001f) {
            float f = a / s;
            x *= f;
            y *= f;
            z *= f;
        }
    }
    w = 0.0f;
}

void TCuaternion::AEjeAngulo(float* angulo, TVector3* eje) const {
    float largo2 = x * x + y * y + z * z;
    if (!(largo2 > 0.0f)) {
        *angulo = 0.0f;
        *eje = {};
        return;
    }
    float largo = std::sqrt(largo2);
    *angulo = 2.0f * std::acos(LimitarUnidad(w));
    *eje = {x / largo, y / largo, z / largo};
}

// Row-major, for column vectors: a quarter turn about z gives r[1] = -1 and r[3] = 1, which
// carries the x axis to y.
void TCuaternion::AMatriz3(float r[9]) const {
    float xx = x * x, yy = y * y, zz = z * z;
    float xy = x * y, xz = x * z, yz = y * z;
    float wx = w * x, wy = w * y, wz = w * z;
    r[0] = 1.0f - 2.0f * yy - 2.0f * zz;
    r[1] = 2.0f * xy - 2.0f * wz;
    r[2] = 2.0f * xz + 2.0f * wy;
    r[3] = 2.0f * xy + 2.0f * wz;
    r[4] = 1.0f - 2.0f * xx - 2.0f * zz;
    r[5] = 2.0f * yz - 2.0f * wx;
    r[6] = 2.0f * xz - 2.0f * wy;
    r[7] = 2.0f * yz + 2.0f * wx;
    r[8] = 1.0f - 2.0f * xx - 2.0f * yy;
}

void TCuaternion::AMatriz4(TMatriz4* out) const {
    float r[9];
    AMatriz3(r);
    // The transpose makes the 4x4 form serve row vectors, with r[3] in m[1]. DesdeMatriz relies on
    // it and would otherwise read back the inverse.
    PonerBloqueRotacion(r, true, out);
}

void TCuaternion::AMatriz4Inversa(TMatriz4* out) const {
    float r[9];
    AMatriz3(r);
    PonerBloqueRotacion(r, false, out);
}

// Splits r as X(a) times Y(b) times Z(c): r[2] is the sine of b, and r[0], r[1], r[5] and r[8]
// carry its cosine as a factor.
void TCuaternion::AEuler(float* a, float* b, float* c) const {
    float r[9];
    AMatriz3(r);
    float s = LimitarUnidad(r[2]);
    float cb = std::sqrt(1.0f - s * s);
    // The sine leaves the sign of the cosine open. Taking it as negative here makes a half turn
    // about y come out as (0, pi, 0) instead of (pi, 0, pi).
    if (r[0] < 0.0f && r[8] < 0.0f) {
        cb = -cb;
    }
    // With the cosine near 0, a and c turn about the same line and cannot be told apart, so a
    // takes the whole turn and c is 0.
    if (std::fabs(cb) > 0.001f) {
        *a = -std::atan2(r[5] / cb, r[8] / cb);
        *b = std::atan2(s, cb);
        *c = -std::atan2(r[1] / cb, r[0] / cb);
    } else {
        *a = -std::atan2(-r[7], r[4]);
        *b = std::asin(s);
        *c = 0.0f;
    }
}

void TCuaternion::AEulerInvertido(float* c, float* b, float* a) const { AEuler(a, b, c); }

// Splits r as Z(c) times Y(b) times X(a), so r[6] is minus the sine of b. r[0] and r[3] are both
// near 0 only when the cosine of b is, and c is then set to 0.
void TCuaternion::AEulerYXZ(float* a, float* b, float* c) const {
    float r[9];
    AMatriz3(r);
    *b = -std::asin(LimitarUnidad(r[6]));
    if (std::fabs(r[0]) >= 0.001f || std::fabs(r[3]) >= 0.001f) {
        *a = std::atan2(r[7], r[8]);
        *c = std::atan2(r[3], r[0]);
    } else {
        *a = -std::atan2(r[5], r[4]);
        *c = 0.0f;
    }
}

TCuaternion CrearCuaternion(float w, float x, float y, float z) { return {w, x, y, z}; }

TCuaternion EscalarCuaternion(float s, const TCuaternion& q) {
    TCuaternion r = q;
    r.Escalar(s);
    return r;
}

bool CuaternionesCercanos(const TCuaternion& a, const TCuaternion& b, float tolerancia) {
    TCuaternion na = a, nb = b;
    na.Normalizar();
    nb.Normalizar();
    return std::fabs(na.w - nb.w) <= tolerancia && std::fabs(na.x - nb.x) <= tolerancia &&
           std::fabs(na.y - nb.y) <= tolerancia && std::fabs(na.z - nb.z) <= tolerancia;
}

namespace {

// The two weights of a spherical step by t across the angle whose cosine is c; straight-line
// weights when the angle is too small to divide by its sine.
void PesosEsfericos(float c, float t, float* s0, float* s1) {
    if (1.0f - c > 1e-6f) {
        float a = std::acos(c);
        float s = std::sin(a);
        *s0 = std::sin((1.0f - t) * a) / s;
        *s1 = std::sin(t * a) / s;
    } else {
        *s0 = 1.0f - t;
        *s1 = t;
    }
}

}  // namespace

void InterpolarCuaterniones(TCuaternion* out, float t, const TCuaternion& q0,
                            const TCuaternion& q1) {
    float c = q0.Punto(q1);
    float s0, s1;
    // q1 and -q1 are the same rotation, so for a negative cosine the step heads for -q1, the
    // shorter way. From (1, 0, 0, 0) to (-1, 0, 0, 0) at t = 0.5 the weights are 0.5 and -0.5, and
    // the result stays (1, 0, 0, 0).
    if (c > 0.001f) {
        PesosEsfericos(c, t, &s0, &s1);
    } else {
        PesosEsfericos(-c, t, &s0, &s1);
        s1 = -s1;
    }
    out->Poner(s0 * q0.w + s1 * q1.w, s0 * q0.x + s1 * q1.x, s0 * q0.y + s1 * q1.y,
               s0 * q0.z + s1 * q1.z);
}
