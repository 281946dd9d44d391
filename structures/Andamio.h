#pragma once
// The construction site as the logic map sees it until the structures' own work lands: how many
// soldiers build it, the civilization of its first builder troop and whether it builds a bridge.
#include <cstdint>

#include "map/MapaLogico.h"
#include "structures/EstructuraConDuenyo.h"

class CCivilizacion;

// Save-game class code of a construction site.
constexpr int kCodigoClaseAndamio = 1;

class CAndamio : public CEstructuraConDuenyo {
public:
    ~CAndamio() override { End(); }
    int DarCodigoClase() const override { return kCodigoClaseAndamio; }
    int DarClaseEstructura() const override { return kCodigoClaseAndamio; }
    bool EsAndamio() const override { return true; }
    using CEstructura::Init;
    // The structure's Init, then its kind word.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override {
        return IniciarComo(ANDAMIO, posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    }
    // Out of the map's list of its kind too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarAndamio(this);
        }
    }

    // Soldiers building it.
    int DarNumeroConstructores() const { return constructores; }
    // The builders and the civilization of the first builder troop.
    void PonerConstructores(int numero, const CCivilizacion* civilizacion) {
        constructores = numero;
        civilizacionConstructora = civilizacion;
    }
    bool ConstruyePuente() const { return construyePuente; }
    void PonerConstruyePuente(bool valor) { construyePuente = valor; }
    // It has builders and its first builder troop belongs to another civilization.
    bool TieneConstructorAjeno(const CCivilizacion* civilizacion) const {
        return constructores > 0 && civilizacionConstructora != civilizacion;
    }

private:
    int constructores = 0;
    const CCivilizacion* civilizacionConstructora = nullptr;
    bool construyePuente = false;
};
