/*
 * Runs the strip of panels along the bottom of the game screen: it loads a table of styles, finds
 * the child panels, tests the mouse against them and spreads them over the screen's width. Init
 * fills the style list in table order, so a place in the list equals an index in the table.
 * HijosCreados then caches the panels that hit testing and layout read. End and the destructor
 * both give the styles back through SoltarEstilos, which leaves the list empty, so a second pass
 * does nothing.
 */
#include "interface/PantallaInterfaz.h"

#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "gui/GestorRecursosGUI.h"
#include "interface/PantallaOrdenes.h"

namespace {

constexpr const char* kEstilos[CPantallaInterfaz::kNumEstilos] = {
    "OrdenesBasicas",        "OrdenesEntrenarRomanos",        "OrdenesEntrenarGalos",
    "OrdenesEntrenarEgipcios", "OrdenesHabilidades",          "OrdenesControlSecuencias",
    "EstiloTropasSeleccion", "EstiloTropasSeleccionGrandes1", "EstiloTropasSeleccionGrandes2",
    "EstiloTropasSeleccionGrandes3", "EstiloTropasSeleccionGrandes4", "EstiloInfoEstructuras",
};

// An absent panel contains no point, so callers can pass a failed lookup straight in.
bool PanelContiene(const CControlGUI* panel, int32_t px, int32_t py) {
    return panel != nullptr && panel->ContienePunto(px, py);
}

}  // namespace

CPantallaInterfaz::~CPantallaInterfaz() {
    SoltarEstilos();
}

const char* CPantallaInterfaz::DarNombreEstilo(int32_t indice) {
    return indice >= 0 && indice < kNumEstilos ? kEstilos[indice] : nullptr;
}

bool CPantallaInterfaz::EsHabilidadAutomatica(const char* nombre) {
    if (nombre == nullptr) return false;
    const TDefHabilidad* habilidad = BuscarDefHabilidad(DarNombreHabilidad(nombre));
    return habilidad != nullptr && (habilidad->flagsTipo & FLAG_EJECUCION_AUTOMATICA) != 0;
}

int32_t CPantallaInterfaz::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                                uint32_t nuevosFlags, const char* parametros) {
    if (CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros) != 0) return 1;
    CGestorRecursosGUI* recursos = DarGestor();
    // A style that cannot be had is still added, as null. Skipping it would shift the later
    // entries, and DarEstilo(6) would no longer match kEstilos[6].
    for (const char* nombre : kEstilos) {
        static_cast<void>(estilos.Anyadir(recursos != nullptr ? recursos->BuscarEstilo(nombre)
                                                              : nullptr));
    }
    return 0;
}

void CPantallaInterfaz::SoltarEstilos() {
    CGestorRecursosGUI* recursos = DarGestor();
    for (auto* nodo = estilos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (recursos != nullptr && nodo->elemento != nullptr) recursos->LiberarEstilo(nodo->elemento);
    }
    estilos.Vaciar();
}

void CPantallaInterfaz::End() {
    SoltarEstilos();
    panelMapa = panelInfo = nullptr;
    panelOrdenes = nullptr;
    CVentanaGUI::End();
}

// Counts nodes from 0, so a negative index matches none and gives null, as one past the end does.
CEstiloGUI* CPantallaInterfaz::DarEstilo(int32_t indice) const {
    int32_t i = 0;
    for (auto* nodo = estilos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente, i++) {
        if (i == indice) return nodo->elemento;
    }
    return nullptr;
}

void CPantallaInterfaz::HijosCreados() {
    CVentanaGUI::HijosCreados();
    // The cast gives null both for a missing child and for one of another class, so users of these
    // pointers check them first.
    panelMapa = dynamic_cast<CVentanaGUI*>(BuscarHijo(kPanelMapa));
    panelInfo = dynamic_cast<CVentanaGUI*>(BuscarHijo(kPanelInfo));
    panelOrdenes = dynamic_cast<CPantallaOrdenes*>(BuscarHijo(kPanelOrdenes));
}

bool CPantallaInterfaz::ContienePunto(int32_t px, int32_t py) const {
    if (TieneFlags(F_KILL | F_HIDDEN)) return false;
    // The panels are tested in this window's coordinates: with the strip at y 600, a point at 650
    // becomes 50.
    const int32_t rx = px - x, ry = py - y;
    return PanelContiene(panelMapa, rx, ry) || PanelContiene(panelInfo, rx, ry) ||
           PanelContiene(panelOrdenes, rx, ry) ||
           PanelContiene(BuscarHijo(kPanelReproduccion), rx, ry);
}

void CPantallaInterfaz::Redimensionar(int32_t ancho, int32_t alto) {
    // The height stays as it is and only the width follows the screen. For 1024x768 with h 150, a
    // map 200 wide and orders 250 wide, the strip goes to y 618, the orders to x 774 and the info
    // panel to x 200 with width 574.
    PonerTamano(ancho, h);
    PonerPosicion(x, alto - h);
    const int32_t anchoMapa = panelMapa != nullptr ? panelMapa->DarAncho() : 0;
    const int32_t anchoOrdenes = panelOrdenes != nullptr ? panelOrdenes->DarAncho() : 0;
    if (panelOrdenes != nullptr) {
        panelOrdenes->PonerPosicion(ancho - anchoOrdenes, panelOrdenes->DarY());
    }
    if (panelInfo != nullptr) {
        panelInfo->PonerPosicion(anchoMapa, panelInfo->DarY());
        panelInfo->PonerTamano(ancho - anchoOrdenes - anchoMapa, panelInfo->DarAlto());
    }
    // The info panel lays its selection icons out again in its own resize.
    CVentanaGUI::Redimensionar(ancho, alto);
}
