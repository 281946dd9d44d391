#pragma once
// What a thrown net asks of the 3D engine's net graphic entity: the mesh the world draws between
// the net in flight (or lying on its catch) and the soldiers of the caught troop. Made and
// released through the visual world; a headless world makes none.
#include <cstdint>

#include "base/Vector3.h"

class IEntidadGraficaRed {
public:
    virtual ~IEntidadGraficaRed() = default;

    // At the point, with the thrower's heading and its formation's width and depth. 0 on
    // success.
    [[nodiscard]] virtual int Init(const TVector3& punto, float orientacion, float ancho,
                                   float fondo) = 0;
    // Enters the visual world's drawn entities.
    virtual void Registrar() = 0;
    virtual void PonerMostrada(bool mostrada) = 0;
    virtual void PonerPosicionProyectil(const TVector3& posicion) = 0;
    // The caught troop: its position, its soldiers' positions in list order, its heading and
    // its formation's width and depth.
    virtual void PonerTropa(const TVector3& posicion, const TVector3* soldados, int numSoldados,
                            float orientacion, float ancho, float fondo) = 0;
    // The three values it was initialised with.
    virtual float DarOrientacion() const = 0;
    virtual float DarAncho() const = 0;
    virtual float DarFondo() const = 0;
};
