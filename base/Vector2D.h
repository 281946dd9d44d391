#pragma once
// A point or direction on the map plane: (x, z) in cell units.

struct TVector2D {
    float x = 0.0f;
    float z = 0.0f;

    float Modulo() const;
    float ModuloCuadrado() const;
    float ProductoEscalar(const TVector2D& o) const;
    // The z component of the 3D cross product (this x o): positive when o turns towards +z.
    float ProductoCruzado(const TVector2D& o) const;
    TVector2D Sumar(const TVector2D& o) const;
    // this - o.
    TVector2D Diferencia(const TVector2D& o) const;
    TVector2D Escalar(float f) const;
    // (x cos a - z sin a, z cos a + x sin a).
    TVector2D Rotar(float a) const;
};

TVector2D CrearVector2D(float x, float z);
