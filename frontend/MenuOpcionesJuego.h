#pragma once
// "MenuOpcionesJuego": the scroll speed, the mouse, the group bar, the tooltips, the special-keys
// lock, the civilization colours, the extra information and the camera distance. The scroll
// slider shows the speed less one; leaving sets the special-keys lock from the settings.
#include <cstdint>

#include "frontend/MenuOpcionesEdicion.h"

class CMenuOpcionesJuego : public CMenuOpcionesEdicion {
public:
    // The edited settings.
    struct TOpciones {
        int32_t velScroll = 0;
        bool invertMouse = false;
        bool mouseExplorer = false;
        bool groupBar = false;
        bool disableSpecialKeys = false;
        bool disableTooltips = false;
        bool showCivilizationColors = false;
        bool showXtraInfo = false;
        int32_t distanciaCamara = 0;
    };

    const TOpciones& DarInstantanea() const { return instantanea; }

protected:
    void CargarControles() override;
    void TomarInstantanea() override;
    void Salir() override;
    void Atras() override;
    void Defecto() override;

private:
    static void AplicarTeclasEspeciales();

    TOpciones instantanea;
};
