#pragma once
// The village as the logic map sees it until the structures' own work lands: its owner and the
// garrison linked to it. Its name is the entity's name.
#include "map/MapaLogico.h"
#include "structures/EstructuraConDuenyo.h"
#include "structures/EstructuraEntrenamiento.h"

// Save-game class code of a village.
constexpr int kCodigoClasePueblo = 5;

class CPueblo : public TEstructuraConDuenyo<CEstructuraEntrenamiento> {
public:
    ~CPueblo() override { End(); }
    int DarCodigoClase() const override { return kCodigoClasePueblo; }
    int DarClaseEstructura() const override { return kCodigoClasePueblo; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(PUEBLO, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarPueblo(this);
        }
    }

    // The linked garrison as the player knows it (any player for -1). Until the structures'
    // own work lands every player knows it as it is.
    CEstructura* DarGuarnicionVisible(int) const { return guarnicion; }
    void PonerGuarnicion(CEstructura* nueva) { guarnicion = nueva; }

private:
    CEstructura* guarnicion = nullptr;
};
