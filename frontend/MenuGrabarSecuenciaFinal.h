#pragma once
// "MenuGrabarSecuenciaFinal": stacked over the results of a game, it saves the game's recorded
// orders as a ".sec" sequence and closes.
#include "frontend/MenuFicheros.h"

class CMenuGrabarSecuenciaFinal : public CMenuFicheros {
public:
    CMenuGrabarSecuenciaFinal()
        : CMenuFicheros(kModoSecuencias | kModoGrabar | kModoDescripcion) {}

protected:
    [[nodiscard]] int32_t LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) override;
    // The settings' recorded sequence into the file; the menu then closes. 1 when there is none
    // or it cannot be written whole.
    [[nodiscard]] int32_t GrabarSecuencia(const char* ruta) override;
};
