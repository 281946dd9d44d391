#include "interface/FabricaPantallas.h"

#include "base/Texto.h"
#include "gui/VentanaGUI.h"
#include "interface/PantallaJuego.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "interface/PantallaInfo.h"

namespace {

// The game's screens. Until their own behaviour is built each word makes the class's base, a
// plain window, so layouts naming them load and lay out.
constexpr const char* kTiposPantalla[] = {
    "PantallaMapa", "PantallaInterfaz", "PantallaInfo",
    "PantallaOrdenes", "PanelTutorial",
    "PantallaReproduccionSecuencias", "InicioRed", "PanelXtraInfo",
};

}  // namespace

CControlGUI* CFabricaPantallas::Crear(const char* tipo) {
    if (tipo != nullptr && CompararSinMayusculas(tipo, CPantallaJuego::kTipo) == 0) {
        return new CPantallaJuego;
    }
    // The interface screen and its orders panel.
    if (tipo != nullptr && CompararSinMayusculas(tipo, CPantallaInterfaz::kTipo) == 0) {
        return new CPantallaInterfaz;
    }
    if (tipo != nullptr && CompararSinMayusculas(tipo, CPantallaOrdenes::kTipo) == 0) {
        return new CPantallaOrdenes;
    }
    if (tipo != nullptr && CompararSinMayusculas(tipo, CPantallaInfo::kTipo) == 0) {
        return new CPantallaInfo;
    }
    for (const char* conocido : kTiposPantalla) {
        if (tipo != nullptr && CompararSinMayusculas(conocido, tipo) == 0) return new CVentanaGUI;
    }
    return DarFabricaPantallasGUI()->Crear(tipo);
}

CFabricaGUI* DarFabricaPantallas() {
    static CFabricaPantallas fabrica;
    return &fabrica;
}
