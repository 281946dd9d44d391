#pragma once
// "MenuOpcionesAvanzadasVideo": the display's start flags FLAGS_INIT_D3D, each box checked while
// its bit is clear. "Default" takes the flags detected at start into the boxes and the settings.
#include <cstdint>

#include "frontend/MenuOpcionesEdicion.h"

class CMenuOpcionesAvanzadasVideo : public CMenuOpcionesEdicion {
public:
    uint32_t DarInstantanea() const { return instantanea; }

protected:
    void CargarControles() override;
    void TomarInstantanea() override;
    void Salir() override;
    void Atras() override;
    void Defecto() override;

private:
    void MarcarFlags(uint32_t flags) const;

    uint32_t instantanea = 0;
};
