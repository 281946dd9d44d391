#pragma once
// Points and directions in 3D. y is up; positions on the map use x and z. Plain records passed by
// reference; an output may be one of the inputs, since every result is computed before it is
// stored.

struct TMatriz4;
struct TCuaternion;
struct TTransformacion;
struct TVector4;

struct TVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // The point times m, translation included.
    void TransformarPunto(const TMatriz4& m, TVector3* out) const;
    // The direction times the 3x3 block of m.
    void TransformarDireccion(const TMatriz4& m, TVector3* out) const;
    // The point with w = 1 times the whole matrix.
    void TransformarHomogeneo(const TMatriz4& m, TVector4* out) const;
    // The vector turned by the rotation q.
    void Rotar(const TCuaternion& q, TVector3* out) const;
    // Turned by the transform's orientation, then moved by its position.
    void Transformar(const TTransformacion& t, TVector3* out) const;

    float Modulo() const;
    float ModuloCuadrado() const;
    float ProductoEscalar(const TVector3& o) const;
    TVector3 ProductoVectorial(const TVector3& o) const;
    TVector3 Sumar(const TVector3& o) const;
    TVector3 Restar(const TVector3& o) const;
    TVector3 Escalar(float f) const;
    TVector3 Opuesto() const;
    // The vector divided by its length; (0, 0, 0) when the length is below minimo.
    TVector3 Normalizado(float minimo) const;
};

struct TVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // The four-component row vector times the whole matrix.
    void Transformar(const TMatriz4& m, TVector4* out) const;
};

TVector3 CrearVector3(float x, float y, float z);
TVector4 CrearVector4(float x, float y, float z, float w);
