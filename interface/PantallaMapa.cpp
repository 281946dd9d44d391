/*
 * Keeps one pointer to the minimap, found once the children are built and dropped in End, and
 * sends redraw requests and point conversions through it. Points come in the parent's coordinates
 * and lose the panel's origin, and for the map conversion the minimap's origin too. Buttons are
 * looked up by name at each use, so a layout may lack some.
 */
#include "interface/PantallaMapa.h"

#include "interface/MiniMapa.h"
#include "world/Mundo.h"

namespace {

// The buttons by kind, as the layouts name them.
constexpr const char* kNombresBotones[CPantallaMapa::kNumBotones] = {"Avisos", "Exploradores",
                                                                      "Especiales", "Pueblos"};

}  // namespace

int32_t CPantallaMapa::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                            uint32_t nuevosFlags, const char* parametros) {
    if (CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros) != 0) return 1;
    miniMapa = nullptr;
    ticks = 0;
    ultimoRefresco = 0;
    return 0;
}

void CPantallaMapa::End() {
    // Runs before the base End because ActivarBoton looks the buttons up among the children.
    for (int32_t tipo = 0; tipo < kNumBotones; tipo++) ActivarBoton(tipo, false);
    miniMapa = nullptr;
    CVentanaGUI::End();
}

void CPantallaMapa::HijosCreados() {
    CVentanaGUI::HijosCreados();
    miniMapa = dynamic_cast<CMiniMapa*>(BuscarHijo(CMiniMapa::kTipo));
    if (miniMapa != nullptr && miniMapa->DarMundo() != nullptr) {
        CMundo* mundo = miniMapa->DarMundo();
        miniMapa->PonerImagenes(mundo->DarFicheroEscenario(ESCENARIO_MINIMAPA),
                                mundo->DarFicheroEscenario(ESCENARIO_MINIMAPA_2));
    }
    ActivarBoton(BOTON_MAPA_AVISOS, true);
}

void CPantallaMapa::Tick(uint32_t tiempo) {
    CVentanaGUI::Tick(tiempo);
    ++ticks;
    // The unsigned difference stays right when the counter wraps; counting from zero, the requests
    // fall on ticks 5, 10 and 15.
    if (ticks - ultimoRefresco >= kTicksRefresco) {
        ultimoRefresco = ticks;
        if (miniMapa != nullptr) miniMapa->PedirRedibujo();
    }
}

CControlGUI* CPantallaMapa::Boton(int32_t tipo) const {
    return tipo >= 0 && tipo < kNumBotones ? BuscarHijo(kNombresBotones[tipo]) : nullptr;
}

void CPantallaMapa::ActivarBoton(int32_t tipo, bool activo) {
    CControlGUI* boton = Boton(tipo);
    if (boton == nullptr) return;
    if (activo) {
        boton->QuitarFlags(F_DISABLED);
    } else {
        boton->AnyadirFlags(F_DISABLED);
    }
}

TVector2D CPantallaMapa::MinimapaAMapa(float px, float py) const {
    if (miniMapa == nullptr) return CrearVector2D(-1.0f, -1.0f);
    return miniMapa->WidgetAMapa(px - float(x + miniMapa->DarX()),
                                 py - float(y + miniMapa->DarY()));
}

// ContienePunto takes the panel's coordinates, so the minimap's own origin is not subtracted here
// as it is in MinimapaAMapa.
bool CPantallaMapa::MinimapaContienePunto(int32_t px, int32_t py) const {
    return miniMapa != nullptr && miniMapa->ContienePunto(px - x, py - y);
}
