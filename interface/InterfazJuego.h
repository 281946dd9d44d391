#pragma once
// The in-game interface until its own work lands: it holds no selection and no minimap, so a new
// troop or soldier needs no place in it, an entity that goes leaves nothing to forget and there
// are no panels to refresh.
#include "world/IInterfazJuego.h"

class CInterfazJuego : public IInterfazJuego {
public:
    void OlvidarUnidad(int32_t, bool) override {}
    void RegistrarEnte(int32_t, int32_t, int32_t) override {}
    void* RegistrarUnidad(int32_t) override { return nullptr; }
    void OlvidarEnte(int32_t, void*) override {}
    void RefrescarSeleccion() override {}
};
