#pragma once
// "MenuCargarSecuenciaSIN": the ".sec" sequences, previewed by their mission's description
// picture; playing one starts the game mode on it.
#include "frontend/MenuFicheros.h"

class CMenuCargarSecuenciaSIN : public CMenuFicheros {
public:
    CMenuCargarSecuenciaSIN() : CMenuFicheros(kModoSecuencias | kModoDescripcion) {}

protected:
    [[nodiscard]] int32_t LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) override;
    [[nodiscard]] int32_t CargarSecuencia(const char* ruta) override;
};
