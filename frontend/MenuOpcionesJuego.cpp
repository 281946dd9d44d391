/*
 * Copies the game options between the settings and the controls, using a table of check boxes
 * bound to boolean settings and two sliders handled by hand. Nothing is written while the player
 * edits: Salir reads all the controls at once, whereas Atras restores the snapshot field by field
 * and stores the profile. Both end by applying the special-keys lock, which takes its state from
 * the settings and so must come after they are written.
 */
#include "frontend/MenuOpcionesJuego.h"

#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"

namespace {

constexpr const char* kScroll = "SlVelocidadScroll";
constexpr const char* kCamara = "SlCameraDistance";

// Each check box and the flag of the settings it shows.
struct TCasilla {
    const char* nombre;
    // A pointer to member, so one loop can load or store all the flags; a new box needs only a
    // table entry here, but the snapshot must be extended separately.
    bool CConfiguracion::*campo;
};

constexpr TCasilla kCasillas[] = {
    {"CHKMouseInvert", &CConfiguracion::INVERT_MOUSE},
    {"CHKMouseExplorer", &CConfiguracion::MOUSE_EXPLORER},
    {"CHKGroupbar", &CConfiguracion::GROUP_BAR},
    {"CHKTooltips", &CConfiguracion::DISABLE_TOOLTIPS},
    {"CHKSpecialKeys", &CConfiguracion::DISABLE_SPECIAL_KEYS},
    {"CHKCivilizationColors", &CConfiguracion::SHOW_CIVILIZATION_COLORS},
    {"CHKShowXtraInfo", &CConfiguracion::SHOW_XTRA_INFO},
};

}  // namespace

void CMenuOpcionesJuego::CargarControles() {
    const CConfiguracion& config = *DarConfiguracion();
    // The slider starts at 0 and the speed at 1: speed 5 shows as position 4, and Salir adds the
    // one back.
    PonerPosicionSlider(kScroll, config.VEL_SCROLL - 1);
    for (const TCasilla& casilla : kCasillas) {
        Marcar(casilla.nombre, config.*casilla.campo);
    }
    PonerPosicionSlider(kCamara, config.DISTANCIA_CAMARA);
}

void CMenuOpcionesJuego::TomarInstantanea() {
    const CConfiguracion& config = *DarConfiguracion();
    // Filled by position, so the order must match TOpciones. Two swapped booleans would still
    // compile and Atras would then restore them into each other's settings.
    instantanea = {config.VEL_SCROLL,
                   config.INVERT_MOUSE,
                   config.MOUSE_EXPLORER,
                   config.GROUP_BAR,
                   config.DISABLE_SPECIAL_KEYS,
                   config.DISABLE_TOOLTIPS,
                   config.SHOW_CIVILIZATION_COLORS,
                   config.SHOW_XTRA_INFO,
                   config.DISTANCIA_CAMARA};
}

void CMenuOpcionesJuego::Salir() {
    CConfiguracion& config = *DarConfiguracion();
    config.VEL_SCROLL = DarPosicionSlider(kScroll) + 1;
    for (const TCasilla& casilla : kCasillas) {
        config.*casilla.campo = Marcado(casilla.nombre);
    }
    config.DISTANCIA_CAMARA = DarPosicionSlider(kCamara);
    AplicarTeclasEspeciales();
}

void CMenuOpcionesJuego::Atras() {
    CConfiguracion& config = *DarConfiguracion();
    config.VEL_SCROLL = instantanea.velScroll;
    config.INVERT_MOUSE = instantanea.invertMouse;
    config.MOUSE_EXPLORER = instantanea.mouseExplorer;
    config.GROUP_BAR = instantanea.groupBar;
    config.DISABLE_SPECIAL_KEYS = instantanea.disableSpecialKeys;
    config.DISABLE_TOOLTIPS = instantanea.disableTooltips;
    config.SHOW_CIVILIZATION_COLORS = instantanea.showCivilizationColors;
    config.SHOW_XTRA_INFO = instantanea.showXtraInfo;
    config.DISTANCIA_CAMARA = instantanea.distanciaCamara;
    static_cast<void>(DarServiciosShell()->GuardarPerfil());
    AplicarTeclasEspeciales();
}

// The defaults go to the settings, then to the controls, and Salir reads them back and applies the
// key lock. A slider default outside the slider's range therefore ends up clamped in the settings.
void CMenuOpcionesJuego::Defecto() {
    DarConfiguracion()->PonerOpcionesJuegoDefecto();
    CargarControles();
    Salir();
}

void CMenuOpcionesJuego::AplicarTeclasEspeciales() {
    DarServiciosShell()->ProtegerTeclasEspeciales(DarConfiguracion()->DISABLE_SPECIAL_KEYS);
}
