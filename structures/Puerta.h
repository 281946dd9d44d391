#pragma once
// The gate as the fortress sees it until the structures' own work lands: its fortress, its open
// mark (set when the gate is opened or destroyed) and what each player knows of that mark.
#include <cstdint>

#include "base/Geometria.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"

class CFortaleza;

// Save-game class code of a gate.
constexpr int kCodigoClasePuerta = 8;

class CPuerta : public CEstructura {
public:
    ~CPuerta() override { End(); }
    int DarCodigoClase() const override { return kCodigoClasePuerta; }
    int DarClaseEstructura() const override { return kCodigoClasePuerta; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(PUERTA, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarPuerta(this);
        }
    }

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
    // The open mark as the player last saw it (the kind byte of the player's view record); the
    // gate's own mark for a negative player.
    bool EstaAbiertaPara(int jugador) const {
        if (jugador < 0) {
            return EstaAbierta();
        }
        const TVistaEstructura* vista = DarVista(jugador);
        return vista && vista->byteTipo != 0;
    }
    void PonerAbierta(bool valor) { abierta = valor ? 1 : 0; }
    void PonerAbiertaVista(int jugador, bool valor) {
        if (TVistaEstructura* vista = DarVistaPropia(jugador)) {
            vista->byteTipo = valor ? 1 : 0;
        }
    }

private:
    CFortaleza* fortaleza = nullptr;
    uint8_t abierta = 0;
};
