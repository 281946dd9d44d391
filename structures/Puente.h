#pragma once
// The bridge as the logic map sees it until the structures' own work lands: the rectangle of
// cells it covers and its footprint on them.
#include <cstdint>

#include "map/MapaLogico.h"
#include "structures/Estructura.h"

// Save-game class code of a bridge.
constexpr int kCodigoClasePuente = 7;

class CPuente : public CEstructura {
public:
    ~CPuente() override { End(); }
    int DarCodigoClase() const override { return kCodigoClasePuente; }
    int DarClaseEstructura() const override { return kCodigoClasePuente; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(PUENTE, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarPuente(this);
        }
    }

    // The cells it covers: first column, first row, columns, rows.
    void PonerRectangulo(int32_t columna, int32_t fila, int32_t columnas, int32_t filas) {
        rectangulo[0] = columna;
        rectangulo[1] = fila;
        rectangulo[2] = columnas;
        rectangulo[3] = filas;
    }
    bool RectanguloContieneCasilla(int x, int y) const {
        return x >= rectangulo[0] && x < rectangulo[0] + rectangulo[2] && y >= rectangulo[1] &&
               y < rectangulo[1] + rectangulo[3];
    }
    // Whether the point lies on the deck. Until the outline lands, the deck is the rectangle.
    virtual bool ContienePunto(const TVector2D& punto) const {
        return punto.x >= static_cast<float>(rectangulo[0]) &&
               punto.x < static_cast<float>(rectangulo[0] + rectangulo[2]) &&
               punto.z >= static_cast<float>(rectangulo[1]) &&
               punto.z < static_cast<float>(rectangulo[1] + rectangulo[3]);
    }

    // Height of the walkable deck at a point. Until the model lands, the deck is flat.
    virtual float DarAltura(const TVector2D&) const { return alturaTablero; }
    void PonerAlturaTablero(float altura) { alturaTablero = altura; }

private:
    int32_t rectangulo[4] = {0, 0, 0, 0};
    float alturaTablero = 0.0f;
};
