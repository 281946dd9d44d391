#pragma once
// The owner of a screen stack listens here for the events its screens pass up (all but the
// closing of the top screen, which the stack does itself).
#include "gui/EventoGUI.h"

class CReceptorEventosGUI {
public:
    virtual ~CReceptorEventosGUI() = default;
    virtual void NotificarEvento(const TEventoGUI& evento) = 0;
};
