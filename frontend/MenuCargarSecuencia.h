#pragma once
// "MenuCargarSecuencia": the ".zzs" sequences, each previewed from the saved game of the same
// name; playing one starts the game mode on it.
#include "frontend/MenuFicheros.h"

class CMenuCargarSecuencia : public CMenuFicheros {
public:
    CMenuCargarSecuencia() : CMenuFicheros(kModoZZS) {}

protected:
    [[nodiscard]] int32_t LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) override;
    [[nodiscard]] int32_t CargarSecuencia(const char* ruta) override;
};
