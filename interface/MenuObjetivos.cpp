/*
 * Rebuilds the objective list from the game each time the menu comes up; a change made while it is
 * open shows at the next activation.
 */
#include "interface/MenuObjetivos.h"

#include <string>

#include "gui/ListBoxGUI.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/ServiciosMenuJuego.h"
#include "platform/KeyCodes.h"
#include "world/ListaObjetivos.h"

// A backspace character, then f, then one hex digit each for red, green and blue: 0f0 is green. A
// state other than the two named counts as pending.
const char16_t* CMenuObjetivos::DarPrefijo(int32_t estado) {
    switch (estado) {
    case OBJETIVO_FRACASADO: return u"\bff00";
    case OBJETIVO_CUMPLIDO: return u"\bf0f0";
    default: return u"\bffff";
    }
}

void CMenuObjetivos::Activar() {
    CMenuVentana::Activar();
    IModoJuegoInterfaz* modo = DarModoMenuJuego(this);
    Rellenar(modo != nullptr ? modo->DarListaObjetivos() : nullptr);
}

void CMenuObjetivos::Rellenar(const CListaObjetivos* objetivos) const {
    auto* lista = Hijo<CListBoxGUI>("ListaObjetivos");
    if (lista == nullptr) return;
    lista->Vaciar();
    // Without objectives the list stays empty.
    for (int i = 0; objetivos != nullptr && i < objetivos->DarNumObjetivos(); i++) {
        const TObjetivoMision& objetivo = objetivos->DarObjetivo(i);
        const std::u16string linea = std::u16string(DarPrefijo(objetivo.estado)) + objetivo.texto;
        lista->AnyadirLinea(CrearLineaListBox(linea.c_str(), nullptr, objetivo.id));
    }
}

bool CMenuObjetivos::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    return CMenuVentana::TeclaPulsada(tecla, datos) ||
           CerrarConTecla(this, tecla, datos, plat::VK_F9);
}
