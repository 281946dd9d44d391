#pragma once
// The 4x4 matrix of row vectors: p' = p x M, so m[12], m[13], m[14] hold the translation and row i
// of the upper-left 3x3 block is the image of axis i. Every builder writes all 16 elements; the
// matrices they make keep m[3] = m[7] = m[11] = 0 and m[15] = 1.

struct TCuaternion;
struct TTransformacion;
struct TVector3;

struct TMatriz4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    void PonerIdentidad();
    // out = this x otra, the full product; out may be this or otra.
    void Multiplicar(const TMatriz4& otra, TMatriz4* out) const;
    // out = otra x this for affine matrices: 3x3 block otra3 x this3, translation
    // otra.t x this3 + this.t, last column (0, 0, 0, 1). out may be this or otra.
    void MultiplicarAfin(const TMatriz4& otra, TMatriz4* out) const;
    // The same 3x4 product, keeping otra's fourth column.
    void MultiplicarAfinW(const TMatriz4& otra, TMatriz4* out) const;
    // Inverse of a rotation-plus-translation matrix; out may be this.
    void InvertirRigida(TMatriz4* out) const;

    void PonerTraslacion(float x, float y, float z);
    void PonerRotacionX(float a);
    void PonerRotacionY(float a);
    void PonerRotacionZ(float a);
    // Rotation about the unit axis (ax, ay, az), in the opposite sense to the three axis builders:
    // about (0, 1, 0) it equals PonerRotacionY(-a).
    void PonerRotacionEje(float a, float ax, float ay, float az);
    // Rotation block of q (p x M turns p by q), translation = posicion.
    void DesdeCuaternion(const TCuaternion& q, const TVector3& posicion);
    // Rotation block of q's inverse rotation, translation = posicion.
    void DesdeCuaternionInversa(const TCuaternion& q, const TVector3& posicion);
    void DesdeTransformacion(const TTransformacion& t);
};
