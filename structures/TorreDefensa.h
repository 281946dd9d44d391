#pragma once
// The defence tower as the logic map sees it until the structures' own work lands.
#include "map/MapaLogico.h"
#include "structures/EstructuraConDuenyo.h"

// Save-game class code of a defence tower.
constexpr int kCodigoClaseTorreDefensa = 9;

class CTorreDefensa : public CEstructuraConDuenyo {
public:
    ~CTorreDefensa() override { End(); }
    int DarCodigoClase() const override { return kCodigoClaseTorreDefensa; }
    int DarClaseEstructura() const override { return kCodigoClaseTorreDefensa; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(TORRE_DEFENSA, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarTorreDefensa(this);
        }
    }
};
