#pragma once
// The computer players' data of a mission as the world sees it until the map analysis lands:
// released with the world and drawn in the AI zone-map debug view. It holds the mission's named
// troop groups.
#include "ai/analysis/RegistroGrupos.h"

class IRenderContext;

class CDatosIAMision {
public:
    void End() { registroGrupos.End(); }
    void DibujarDepuracion(IRenderContext*) const {}
    CRegistroGrupos& DarRegistroGrupos() { return registroGrupos; }

private:
    CRegistroGrupos registroGrupos;
};
