#pragma once
// "MenuCargarPartida": the saved games ".gam"; loading one starts the game mode on it.
#include "frontend/MenuFicheros.h"

class CMenuCargarPartida : public CMenuFicheros {
public:
    CMenuCargarPartida() : CMenuFicheros(kModoPartidas) {}

protected:
    [[nodiscard]] int32_t LeerCabecera(const char* fichero, TCabeceraPartida* cabecera) override;
    [[nodiscard]] int32_t CargarPartida(const char* ruta) override;
};
