#pragma once
// The gate as the fortress sees it until the structures' own work lands: its fortress, its open
// mark (set when the gate is opened or destroyed) and what each player knows of that mark.
#include <cstdint>

#include "base/Geometria.h"
#include "structures/Estructura.h"

class CFortaleza;

// Save-game class code of a gate.
constexpr int kCodigoClasePuerta = 8;

class CPuerta : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClasePuerta; }

    // Whether the point lies in the gate's shape. Until the model's outline lands, the shape is the
    // box of its steering half sizes around its centre, turned by its angle.
    virtual bool ContienePunto(const TVector2D& punto) const {
        float x = DarAnchoRodeoX();
        float z = DarAnchoRodeoY();
        TVector2D esquinas[4] = {CrearVector2D(-x, -z), CrearVector2D(x, -z), CrearVector2D(x, z),
                                 CrearVector2D(-x, z)};
        for (TVector2D& esquina : esquinas) {
            esquina = esquina.Rotar(DarAngulo()).Sumar(DarCentro());
        }
        return PuntoEnPoligono2D(esquinas, 4, punto.x, punto.z);
    }

    CFortaleza* DarFortaleza() const { return fortaleza; }
    void PonerFortaleza(CFortaleza* nueva) { fortaleza = nueva; }
    bool EstaAbierta() const { return abierta != 0; }
    // The open mark as the player last saw it; the gate's own mark for a negative player.
    bool EstaAbiertaPara(int jugador) const {
        if (jugador < 0) {
            return EstaAbierta();
        }
        return jugador < kMaxJugadores && abiertaVista[jugador] != 0;
    }
    void PonerAbierta(bool valor) { abierta = valor ? 1 : 0; }
    void PonerAbiertaVista(int jugador, bool valor) {
        if (jugador >= 0 && jugador < kMaxJugadores) {
            abiertaVista[jugador] = valor ? 1 : 0;
        }
    }

private:
    CFortaleza* fortaleza = nullptr;
    uint8_t abierta = 0;
    uint8_t abiertaVista[kMaxJugadores] = {};
};
