#pragma once
// The in-game "MenuGrabarPartida": the game being played saved as a ".gam"; play resumes once it
// is written, and a failed save leaves the browser open with the recorder's message.
#include "frontend/MenuFicheros.h"

class CMenuGrabarPartidaJuego : public CMenuFicheros {
public:
    static constexpr const char* kTipo = "MenuGrabarPartida";

    CMenuGrabarPartidaJuego() : CMenuFicheros(kModoPartidas | kModoGrabar) {}

protected:
    [[nodiscard]] int32_t LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) override;
    [[nodiscard]] int32_t GrabarPartida(const char* ruta) override;
};
