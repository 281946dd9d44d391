#include "ai/strategies/RegistroGrupos.h"

#include <cstring>
#include <new>

#include "base/Texto.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

void CRegistroGrupos::End() {
    activo = 0;
    while (CLista<TGrupoTropas*>::TNodo* nodo = grupos.DarCabeza()) {
        delete nodo->elemento;
        grupos.QuitarNodo(nodo);
    }
}

int CRegistroGrupos::Construir(CMundo* mundo) {
    End();
    activo = 1;
    if (!mundo) {
        return 0;
    }
    CVectorDinamico<CCivilizacion*>& civs = mundo->DarCivilizaciones();
    for (int i = 0; i < civs.DarNumElementos(); ++i) {
        for (auto* nodo = civs[i]->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            AnyadirPorPropiedades(*nodo->elemento);
        }
    }
    return 0;
}

void CRegistroGrupos::AnyadirPorPropiedades(const CTropa& tropa) {
    for (const auto* nodo = tropa.DarPropiedadesIA().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // A troop left out of a group for want of memory is only missed by group orders.
        if (nodo->elemento->DarTipo() == PROPIEDAD_GRUPO) {
            (void)AnyadirTropa(tropa.DarHandle(), nodo->elemento->DarNombre());
        }
    }
}

bool CRegistroGrupos::AnyadirTropa(int32_t id, const char* nombre) {
    if (!nombre) {
        return false;
    }
    TGrupoTropas* grupo = BuscarGrupo(nombre);
    if (!grupo) {
        grupo = CrearGrupo(nombre);
    }
    return grupo && grupo->tropas.Anyadir(id) != nullptr;
}

void CRegistroGrupos::PonerTropaEnGrupo(CTropa* tropa, const char* nombre) {
    if (!tropa || !nombre) {
        return;
    }
    // The property and the group carry the same name, so a later Construir finds the troop again.
    char cortado[kLongitudNombreGrupoDado + 1];
    CopiarTextoCortado(cortado, sizeof cortado, nombre);
    if (tropa->PerteneceAGrupo(cortado)) {
        return;
    }
    // Out of memory the troop still joins, without its property; an id left out of the group
    // is only missed by group orders.
    (void)tropa->PonerGrupo(cortado);
    (void)AnyadirTropa(tropa->DarHandle(), cortado);
}

TGrupoTropas* CRegistroGrupos::BuscarGrupo(const char* nombre) const {
    char buscado[kTamNombreGrupoTropas];
    CopiarTextoCortado(buscado, sizeof buscado, nombre ? nombre : "");
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->nombre, buscado) == 0) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

TGrupoTropas* CRegistroGrupos::CrearGrupo(const char* nombre) {
    auto* grupo = new (std::nothrow) TGrupoTropas;
    if (!grupo) {
        return nullptr;
    }
    CopiarTextoCortado(grupo->nombre, sizeof grupo->nombre, nombre);
    if (!grupos.Anyadir(grupo)) {
        delete grupo;
        return nullptr;
    }
    return grupo;
}
