// The hero groups: each hero of the shown civilization has a group slot of its own after the
// player's ten, with the layout's "GrupoHeroe" button and "FondoGHeroe" background.
#include <cstdio>

#include "frontend/Configuracion.h"
#include "gui/ControlGUI.h"
#include "interface/InterfazJuego.h"
#include "structures/Estructura.h"
#include "world/Mundo.h"
#include "troops/Civilizacion.h"

namespace {

const char* NombreIndice(char* nombre, size_t tamano, const char* base, int32_t indice) {
    std::snprintf(nombre, tamano, "%s%d", base, int(indice));
    return nombre;
}

}  // namespace

void CInterfazJuego::PonerCivilizacion(CCivilizacion* nueva) {
    QuitarGruposHeroe();
    if (nueva != civilizacionMostrada) RefrescarVistasEstructuras();
    civilizacionMostrada = nueva;
    // The hero buttons belong to the group bar: shown where the profile shows it. Not tied to
    // the panels the game mode started with: a loaded game starts without them.
    ActualizarGruposHeroe(DarConfiguracion()->GROUP_BAR, true);
    if (pantallaInterfaz != nullptr) flags |= IJ_REHACER_INFO;
}

// The structures draw for the local player, which the shown civilization's player is.
void CInterfazJuego::RefrescarVistasEstructuras() {
    CMundo* mundo = DarMundo();
    if (mundo == nullptr) return;
    CVectorDinamico<CEstructura*>& estructuras = mundo->DarMapa().DarEstructuras();
    for (int32_t i = 0; i < estructuras.DarNumElementos(); i++) estructuras[i]->RefrescarVistaLocal();
}

void CInterfazJuego::MostrarFondosHeroe(bool mostrar) {
    const int32_t heroes =
        civilizacionMostrada != nullptr
            ? civilizacionMostrada->DarEspecialesConNombre().DarNumElementos()
            : 0;
    for (int32_t i = 0; i < kNumGruposHeroe; i++) {
        char nombre[24];
        MostrarControl(NombreIndice(nombre, sizeof nombre, "FondoGHeroe", i),
                       mostrar && i < heroes);
    }
}

// A civilization shows at most as many heroes as the layout has buttons.
void CInterfazJuego::ActualizarGruposHeroe(bool mostrar, bool conVectores) {
    MostrarFondosHeroe(mostrar);
    int32_t k = 0;
    const CLista<int32_t>* heroes =
        civilizacionMostrada != nullptr ? &civilizacionMostrada->DarEspecialesConNombre() : nullptr;
    for (auto* nodo = heroes != nullptr ? heroes->DarCabeza() : nullptr;
         nodo != nullptr && k < kNumGruposHeroe; nodo = nodo->siguiente, k++) {
        const int32_t ranura = kNumGrupos + k;
        char nombre[24];
        CControlGUI* boton = BuscarEnJuego(NombreIndice(nombre, sizeof nombre, "GrupoHeroe", k));
        // Before the groups are made (no interface yet) there is no slot to follow.
        if (ranura == int32_t(grupos.size()) && conVectores) {
            static_cast<void>(AnyadirRanuraGrupo(boton, true));
        }
        if (boton != nullptr && mostrar) boton->QuitarFlags(F_HIDDEN);
        AsignarNumeroGrupo(ranura, nodo->elemento);
    }
    for (; k < kNumGruposHeroe; k++) {
        char nombre[24];
        MostrarControl(NombreIndice(nombre, sizeof nombre, "GrupoHeroe", k), false);
    }
}

// Every hero slot there is goes, whatever the number of heroes now: heroes may have come or
// gone since the slots were made.
void CInterfazJuego::QuitarGruposHeroe() {
    if (int32_t(grupos.size()) <= kNumGrupos) return;
    grupos.resize(size_t(kNumGrupos));
    gruposResaltados.resize(size_t(kNumGrupos));
}
