#pragma once
// The busy cursor around long work, and waiting for one window message, both through the
// installed desktop (base/Escritorio.h).
#include <memory>

#include "base/Escritorio.h"

// Construction shows the system's wait cursor; Restaurar (or destruction) puts back the cursor
// it replaced. Without a desktop that can show one, nothing changes.
class CCursorEspera {
public:
    CCursorEspera() : cursor(DarEscritorio().MostrarCursorEspera()) {}
    CCursorEspera(const CCursorEspera&) = delete;
    CCursorEspera& operator=(const CCursorEspera&) = delete;

    void Restaurar() { cursor.reset(); }

private:
    std::unique_ptr<CEscritorio::CCursor> cursor;
};

// Waits for one message of the program's queue and hands it to the window; false when it was
// the quit message, and at once without a desktop that has a queue.
bool EsperarMensaje();
