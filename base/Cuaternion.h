#pragma once
// Rotation quaternions, w first. A unit quaternion (w, v) turns by 2 acos(w) about v.
#include "base/Vector3.h"

struct TMatriz4;

struct TCuaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void Poner(float w, float x, float y, float z);
    void Copiar(const TCuaternion& otro);

    // w = cos(a/2), (x, y, z) = sin(a/2) eje; the axis is taken as given, not normalised.
    void DesdeEjeAngulo(float a, const TVector3& eje);
    void RotacionX(float a);
    void RotacionY(float a);
    void RotacionZ(float a);
    // The rotation taking a onto b for unit vectors: angle acos(a . b), axis a x b as computed.
    void DesdeVectores(const TVector3& a, const TVector3& b);
    // The rotation of the 3x3 block of a row-vector matrix (inverse of AMatriz4).
    void DesdeMatriz(const TMatriz4& m);
    // The rotation turning a row vector by Z(c), then Y(b), then X(a) of the matrix builders.
    void DesdeEuler(float a, float b, float c);

    // Hamilton product out = otro x this: this rotation first, then otro. out may be either.
    void Multiplicar(const TCuaternion& otro, TCuaternion* out) const;
    void Sumar(const TCuaternion& otro, TCuaternion* out) const;
    void Restar(const TCuaternion& otro, TCuaternion* out) const;
    void Escalar(float s);
    void Negar();
    TCuaternion Conjugado() const;
    float Punto(const TCuaternion& otro) const;
    float NormaCuadrado() const;
    // Conjugate over the squared norm; the identity when the norm is not positive.
    void Inversa(TCuaternion* out) const;
    // Unit length; the identity when the length is below 0.001.
    void Normalizar();
    // True when |x|, |y| and |z| are all below 0.001.
    bool EsIdentidad() const;
    // Both normalised; true when their difference passes EsIdentidad (w is not compared).
    bool Igual(const TCuaternion& otro) const;

    // Of a pure quaternion (0, v): (cos |v|, v sin|v| / |v|).
    void Exp();
    // Of a unit quaternion: (0, v a / sin a) with a = acos(w).
    void Log();

    // Angle 2 acos(w) and the unit axis; angle 0 and axis 0 for a quaternion without axis.
    void AEjeAngulo(float* angulo, TVector3* eje) const;
    // R, row by row: the rotation for column vectors.
    void AMatriz3(float r[9]) const;
    // R transposed, so that p x M turns p by this rotation; no translation.
    void AMatriz4(TMatriz4* out) const;
    // R itself: the inverse rotation for row vectors; no translation.
    void AMatriz4Inversa(TMatriz4* out) const;
    // Three angles (a, b, c) taken from R.
    void AEuler(float* a, float* b, float* c) const;
    // The same three angles in the order (c, b, a).
    void AEulerInvertido(float* c, float* b, float* a) const;
    void AEulerYXZ(float* a, float* b, float* c) const;
};

TCuaternion CrearCuaternion(float w, float x, float y, float z);
TCuaternion EscalarCuaternion(float s, const TCuaternion& q);
// Normalised copies of both; true when all four components differ by at most the tolerance.
bool CuaternionesCercanos(const TCuaternion& a, const TCuaternion& b, float tolerancia);
// Spherical interpolation from q0 (t = 0) to q1 (t = 1), or to -q1 when the two lie more than a
// right angle apart in 4D. out may be q0 or q1.
void InterpolarCuaterniones(TCuaternion* out, float t, const TCuaternion& q0,
                            const TCuaternion& q1);
