#include "structures/TrabajoConstruccion.h"

namespace {

ITrabajoConstruccion trabajoPorDefecto;
ITrabajoConstruccion* trabajoActual = &trabajoPorDefecto;

}  // namespace

ITrabajoConstruccion* DarTrabajoConstruccion() { return trabajoActual; }

void PonerTrabajoConstruccion(ITrabajoConstruccion* trabajo) {
    trabajoActual = trabajo ? trabajo : &trabajoPorDefecto;
}
