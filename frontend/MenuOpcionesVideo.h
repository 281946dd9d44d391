#pragma once
// "MenuOpcionesVideo": the resolution (0-3, its label beside the slider), full screen, the colour
// depth and the engine's quality boxes over FLAGS_ENGINE. "Default" only sets the boxes from the
// graphics word detected at start; the settings change with "Salir", which in a game also asks
// for the new display mode and rebuilds the scenery for a new alpha test or water quality.
#include <cstdint>

#include "frontend/MenuOpcionesEdicion.h"

class CMenuOpcionesVideo : public CMenuOpcionesEdicion {
public:
    // The game mode's request that applies the display mode from the settings.
    static constexpr int32_t kPeticionResolucion = 6;
    // The engine bits the running scenery must be rebuilt for: the alpha test and the water
    // quality.
    static constexpr uint32_t kMotorAlfaTest = 0x4;
    static constexpr uint32_t kMotorAguaAltaCalidad = 0x40;

    // The edited settings.
    struct TOpciones {
        bool gameFS = false;
        uint32_t flagsEngine = 0;
        int32_t gameBPP = 0;
        int32_t gameRes = 0;
    };

    // The label of a resolution position; empty for one outside 0-3.
    static const char* DarTextoResolucion(int32_t posicion);

    const TOpciones& DarInstantanea() const { return instantanea; }

protected:
    void CargarControles() override;
    void TomarInstantanea() override;
    void Salir() override;
    void Atras() override;
    void Defecto() override;
    void OtroEvento(const TEventoGUI& evento) override;

private:
    void ActualizarEtiqueta() const;
    // The boxes of FLAGS_ENGINE from a flag word, and back.
    void MarcarMotor(uint32_t flags) const;
    uint32_t DarFlagsMotor(uint32_t flags) const;

    TOpciones instantanea;
};
