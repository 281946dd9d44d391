/*
 * Keeps one building service for the whole program, a static default until another is plugged in;
 * just the pointer is stored, so a plugged service must outlive its use.
 */
#include "structures/TrabajoConstruccion.h"

#include "troops/Tropa.h"

namespace {

ITrabajoConstruccion trabajoPorDefecto;
ITrabajoConstruccion* trabajoActual = &trabajoPorDefecto;

}  // namespace

float ITrabajoConstruccion::AjustarTrabajo(CTropa* tropa, float trabajo) {
    return tropa->AjustarPorConstruccion(trabajo);
}

void ITrabajoConstruccion::DejarConstruccion(CTropa* tropa) { tropa->PonerConstruccion(-1); }

ITrabajoConstruccion* DarTrabajoConstruccion() { return trabajoActual; }

void PonerTrabajoConstruccion(ITrabajoConstruccion* trabajo) {
    trabajoActual = trabajo ? trabajo : &trabajoPorDefecto;
}
