#pragma once
// The factories of the front end's layout: the menus by their type words and the front end's own
// controls; every other word goes to the toolkit's generic factories (a plain window or the popup
// dialog for screens). Words match without regard to letter case.
#include "gui/FabricaGUI.h"

class CFabricaMenus : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};

// The setup widgets ("BotonEquipo", "BotonColor", "MapaEstructuras"); every other word goes to the
// generic factory.
class CFabricaControlesMenu : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};
