/*
 * Forwards the wait for one window message to the installed desktop.
 */
#include "base/CursorEspera.h"

bool EsperarMensaje() { return DarEscritorio().EsperarMensaje(); }
