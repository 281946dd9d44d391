#pragma once
// The garrison of a village as the logic map sees it until the structures' own work lands: a
// structure with an owner.
#include "structures/EstructuraConDuenyo.h"

// Save-game class code of a garrison.
constexpr int kCodigoClaseGuarnicion = 6;

class CGuarnicion : public CEstructuraConDuenyo {
public:
    int DarCodigoClase() const override { return kCodigoClaseGuarnicion; }
    int DarClaseEstructura() const override { return kCodigoClaseGuarnicion; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(GUARNICION, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
};
