/*
 * Multiplies 3D and homogeneous vectors by matrices, rotations and transforms, beside the usual
 * vector arithmetic. Vectors are rows placed to the left of a TMatriz4, so its translation sits in
 * elements 12 to 14. The products are built in a local and only then stored through out, which
 * must not be null.
 */
#include "base/Vector3.h"

#include <cmath>

#include "base/Cuaternion.h"
#include "base/Matriz4.h"
#include "base/Transformacion.h"

void TVector3::TransformarPunto(const TMatriz4& m, TVector3* out) const {
    const float* e = m.m;
    TVector3 r = {x * e[0] + y * e[4] + z * e[8] + e[12], x * e[1] + y * e[5] + z * e[9] + e[13],
                  x * e[2] + y * e[6] + z * e[10] + e[14]};
    *out = r;
}

// Leaves out elements 12 to 14: a direction has no place that a translation could move.
void TVector3::TransformarDireccion(const TMatriz4& m, TVector3* out) const {
    const float* e = m.m;
    TVector3 r = {x * e[0] + y * e[4] + z * e[8], x * e[1] + y * e[5] + z * e[9],
                  x * e[2] + y * e[6] + z * e[10]};
    *out = r;
}

void TVector3::TransformarHomogeneo(const TMatriz4& m, TVector4* out) const {
    CrearVector4(x, y, z, 1.0f).Transformar(m, out);
}

void TVector4::Transformar(const TMatriz4& m, TVector4* out) const {
    const float* e = m.m;
    TVector4 r = {x * e[0] + y * e[4] + z * e[8] + w * e[12],
                  x * e[1] + y * e[5] + z * e[9] + w * e[13],
                  x * e[2] + y * e[6] + z * e[10] + w * e[14],
                  x * e[3] + y * e[7] + z * e[11] + w * e[15]};
    *out = r;
}

// Here the rows of the 3x3 matrix meet a column vector, the opposite of the TMatriz4 products
// above.
void TVector3::Rotar(const TCuaternion& q, TVector3* out) const {
    float r[9];
    q.AMatriz3(r);
    TVector3 v = {r[0] * x + r[1] * y + r[2] * z, r[3] * x + r[4] * y + r[5] * z,
                  r[6] * x + r[7] * y + r[8] * z};
    *out = v;
}

// The turn has to come first; added earlier, the position would be turned as well.
void TVector3::Transformar(const TTransformacion& t, TVector3* out) const {
    TVector3 girado;
    Rotar(t.orientacion, &girado);
    *out = girado.Sumar(t.posicion);
}

float TVector3::Modulo() const { return std::sqrt(ModuloCuadrado()); }

float TVector3::ModuloCuadrado() const { return x * x + y * y + z * z; }

float TVector3::ProductoEscalar(const TVector3& o) const { return x * o.x + y * o.y + z * o.z; }

TVector3 TVector3::ProductoVectorial(const TVector3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
}

TVector3 TVector3::Sumar(const TVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }

TVector3 TVector3::Restar(const TVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }

TVector3 TVector3::Escalar(float f) const { return {x * f, y * f, z * f}; }

TVector3 TVector3::Opuesto() const { return {-x, -y, -z}; }

// (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). minimo must be above 0 for a zero vector to be
// caught before the division.
TVector3 TVector3::Normalizado(float minimo) const {
    float longitud = Modulo();
    if (longitud < minimo) {
        return {};
    }
    return {x / longitud, y / longitud, z / longitud};
}

TVector3 CrearVector3(float x, float y, float z) { return {x, y, z}; }

TVector4 CrearVector4(float x, float y, float z, float w) { return {x, y, z, w}; }
