#pragma once
// The busy cursor around long work, and waiting for one window message.
#include "platform/Window.h"

// Construction shows the system's wait cursor; Restaurar (or destruction) puts back the cursor
// it replaced.
class CCursorEspera {
public:
    CCursorEspera() = default;
    CCursorEspera(const CCursorEspera&) = delete;
    CCursorEspera& operator=(const CCursorEspera&) = delete;

    void Restaurar() { cursor_.Restore(); }

private:
    plat::WaitCursor cursor_;
};

// Waits for one message of the program's queue and hands it to the window; false when it was
// the quit message.
bool EsperarMensaje();
