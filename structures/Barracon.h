#pragma once
// The barracks as the fortress sees it until the structures' own work lands: a structure told
// when the fortress around it changes hands.
#include "map/MapaLogico.h"
#include "structures/EstructuraConDuenyo.h"
#include "structures/EstructuraEntrenamiento.h"

// Save-game class code of barracks.
constexpr int kCodigoClaseBarracon = 4;

class CBarracon : public TEstructuraConDuenyo<CEstructuraEntrenamiento> {
public:
    ~CBarracon() override { End(); }
    int DarCodigoClase() const override { return kCodigoClaseBarracon; }
    int DarClaseEstructura() const override { return kCodigoClaseBarracon; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(BARRACON, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarBarracon(this);
        }
    }
};
