/*
 * Keeps one current services pointer, not owned, that falls back to a static neutral object.
 */
#include "frontend/ServiciosShell.h"

namespace {

IServiciosShell g_neutros;
IServiciosShell* g_servicios = &g_neutros;

}  // namespace

void PonerServiciosShell(IServiciosShell* servicios) {
    g_servicios = servicios != nullptr ? servicios : &g_neutros;
}

IServiciosShell* DarServiciosShell() {
    return g_servicios;
}
