/*
 * Compares two snapshots of the process's threads: Init keeps the first in ids, and NombrarNuevos
 * takes a second and names, through PonerNombreThread, each id that ids lacks.
 */
#include "base/InstantaneaThreads.h"

#include "platform/Threads.h"

void PonerNombreThread(const char* nombre, uint32_t idThread) {
    plat::SetThreadName(idThread == 0 ? plat::CurrentThreadId() : idThread, nombre);
}

void CInstantaneaThreads::Init() {
    ids.Vaciar();
    for (uint32_t id : plat::ThreadSnapshot()) ids.Anyadir(id);
    tomada = true;
}

void CInstantaneaThreads::NombrarNuevos(const char* nombre) {
    if (!tomada) return;
    for (uint32_t id : plat::ThreadSnapshot()) {
        if (!ids.Buscar(id)) PonerNombreThread(nombre, id);
    }
}

void CInstantaneaThreads::Reset() {
    tomada = false;
    ids.Vaciar();
}
