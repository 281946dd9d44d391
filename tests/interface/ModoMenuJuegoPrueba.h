#pragma once
// The game mode as the in-game menu's screens need it beside the interface: the objectives, the
// recorder, and the requests for the next step written down with the other calls.
#include <string>

#include "tests/interface/ModoJuegoInterfazPrueba.h"

class CListaObjetivos;

class CModoMenuJuegoPrueba : public CModoJuegoInterfazPrueba {
public:
    CListaObjetivos* DarListaObjetivos() override { return objetivos; }
    CGrabadorReproductor* DarGrabadorReproductor() const override { return grabador; }
    int32_t PonerPeticion(int32_t tipo, const char* nombre, int32_t valor) override {
        llamadas.push_back("peticion " + std::to_string(tipo) + " " + nombre + " " +
                           std::to_string(valor));
        return 0;
    }

    CListaObjetivos* objetivos = nullptr;
    CGrabadorReproductor* grabador = nullptr;
};
