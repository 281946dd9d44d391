#pragma once
// "MenuPartidaSingle": the campaign. It lists the catalogue's missions the player has reached
// (every one up to the first whose levels are all still to win), shows the chosen mission's
// description, small map and difficulty levels, and starts it at the chosen level.
#include <cstdint>

#include "frontend/MenuVentana.h"

struct TMision;

class CMenuPartidaSingle : public CMenuVentana {
public:
    static constexpr int32_t kMaxNiveles = 6;
    static constexpr const char* kEstiloMapa = "EstiloMapaPeqSingle";

    // Shown: the game setup freed, the missions listed, the last played one chosen.
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // The text key of a difficulty index; every index outside 0 to 5 shows the hardest.
    static const char* DarClaveDificultad(int32_t indice);

private:
    void RellenarMisiones();
    // The selected mission's description and map, its levels listed again when asked.
    void MostrarInformacion(bool rellenarNiveles);
    TMision* DarMisionSeleccionada() const;
    void Empezar();
};
