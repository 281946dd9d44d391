/*
 * Builds the in-game screens and panels named by a layout. The words come from each class's own
 * kTipo, so a class and its word change together and the table needs no edit. Crear compares the
 * requested word with them in order and otherwise falls back on the toolkit's screen factory.
 */
#include "interface/FabricaPantallas.h"

#include "base/Texto.h"
#include "interface/PanelInicioRed.h"
#include "interface/PanelTutorial.h"
#include "interface/PanelXtraInfo.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaJuego.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"
#include "interface/PantallaReproduccionSecuencias.h"

namespace {

// Plain new: running out of memory throws here and does not return null.
template <class T>
CControlGUI* Nueva() {
    return new T;
}

struct TTipoPantalla {
    const char* tipo;
    CControlGUI* (*crear)();
};
// The game's screens and panels by their type words.
constexpr TTipoPantalla kTiposPantalla[] = {
    {CPantallaJuego::kTipo, Nueva<CPantallaJuego>},
    {CPantallaInterfaz::kTipo, Nueva<CPantallaInterfaz>},
    {CPantallaOrdenes::kTipo, Nueva<CPantallaOrdenes>},
    {CPantallaInfo::kTipo, Nueva<CPantallaInfo>},
    {CPantallaMapa::kTipo, Nueva<CPantallaMapa>},
    {CPanelTutorial::kTipo, Nueva<CPanelTutorial>},
    {CPantallaReproduccionSecuencias::kTipo, Nueva<CPantallaReproduccionSecuencias>},
    {CPanelInicioRed::kTipo, Nueva<CPanelInicioRed>},
    {CPanelXtraInfo::kTipo, Nueva<CPanelXtraInfo>},
};

}  // namespace

// Each successful call makes a new object, and the factory keeps no pointer to it. A null word
// matches no row and is handed on as it is.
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
