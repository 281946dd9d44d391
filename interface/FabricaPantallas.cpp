#include "interface/FabricaPantallas.h"

#include "base/Texto.h"
#include "gui/VentanaGUI.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaJuego.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"

namespace {

template <class T>
CControlGUI* Nueva() {
    return new T;
}

struct TTipoPantalla {
    const char* tipo;
    CControlGUI* (*crear)();
};
// The game's screens. Until its own behaviour is built a word makes the class's base, a plain
// window, so layouts naming it load and lay out.
constexpr TTipoPantalla kTiposPantalla[] = {
    {CPantallaJuego::kTipo, Nueva<CPantallaJuego>},
    {CPantallaInterfaz::kTipo, Nueva<CPantallaInterfaz>},
    {CPantallaOrdenes::kTipo, Nueva<CPantallaOrdenes>},
    {CPantallaInfo::kTipo, Nueva<CPantallaInfo>},
    {CPantallaMapa::kTipo, Nueva<CPantallaMapa>},
    {"PanelTutorial", Nueva<CVentanaGUI>},
    {"PantallaReproduccionSecuencias", Nueva<CVentanaGUI>},
    {"InicioRed", Nueva<CVentanaGUI>},
    {"PanelXtraInfo", Nueva<CVentanaGUI>},
};

}  // namespace

CControlGUI* CFabricaPantallas::Crear(const char* tipo) {
    for (const TTipoPantalla& entrada : kTiposPantalla) {
        if (tipo != nullptr && CompararSinMayusculas(entrada.tipo, tipo) == 0) {
            return entrada.crear();
        }
    }
    return DarFabricaPantallasGUI()->Crear(tipo);
}

CFabricaGUI* DarFabricaPantallas() {
    static CFabricaPantallas fabrica;
    return &fabrica;
}
