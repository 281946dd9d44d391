#pragma once
// The roof on a fortress wall as the logic map sees it until the structures' own work lands: its
// fortress and the gate section it stands on.
#include "map/MapaLogico.h"
#include "structures/Estructura.h"

class CFortaleza;
class CMuralla;

// Save-game class code of a roof.
constexpr int kCodigoClaseTejado = 10;

class CTejado : public CEstructura {
public:
    ~CTejado() override { End(); }
    int DarCodigoClase() const override { return kCodigoClaseTejado; }
    int DarClaseEstructura() const override { return kCodigoClaseTejado; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(TEJADO, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarTejado(this);
        }
    }

    CFortaleza* DarFortaleza() const { return fortaleza; }
    void PonerFortaleza(CFortaleza* nueva) { fortaleza = nueva; }
    CMuralla* DarMurallaPuerta() const { return murallaPuerta; }
    void PonerMurallaPuerta(CMuralla* nueva) { murallaPuerta = nueva; }

private:
    CFortaleza* fortaleza = nullptr;
    CMuralla* murallaPuerta = nullptr;
};
