/*
 * Turns a type word from an in-game layout into a new widget. Crear walks a constant table of
 * words and creation functions, and passes a word it does not find to the toolkit's control
 * factory.
 */
#include "interface/FabricaControlesJuego.h"

#include "base/Texto.h"
#include "frontend/BotonColorGUI.h"
#include "frontend/BotonEquipoGUI.h"
#include "gui/BotonGUI.h"
#include "interface/BotonGrupoSeleccion.h"
#include "interface/BotonMiniMapa.h"
#include "interface/BotonOrden.h"
#include "interface/ListaMensajesChat.h"
#include "interface/MiniMapa.h"

namespace {

// Each instance has the same signature whatever T is, so its address fits the table; the
// conversion to CControlGUI* happens here and fails to compile for an unrelated class.
template <class T>
CControlGUI* Nuevo() {
    return new T;
}

// The game's widgets by their layout word; any other word goes to the toolkit's generic factory.
struct TTipoControl {
    const char* tipo;
    CControlGUI* (*crear)();
};
constexpr TTipoControl kTiposControl[] = {
    {"BotonMiniMapa", Nuevo<CBotonMiniMapa>},
    {"MiniMapa", Nuevo<CMiniMapa>},
    {"ListaMensajesChat", Nuevo<CListaMensajesChat>},
    {"GrupoSeleccion", Nuevo<CBotonGrupoSeleccion>},
    {"ORDEN", Nuevo<CBotonOrden>},
    {"BotonColor", Nuevo<CBotonColorGUI>},
    {"BotonEquipo", Nuevo<CBotonEquipoGUI>},
};

}  // namespace

CControlGUI* CFabricaControlesJuego::Crear(const char* tipo) {
    for (const TTipoControl& entrada : kTiposControl) {
        // A result of 0 means equal, so "orden" finds "ORDEN". A null word skips the comparison on
        // every entry and goes on to the generic factory.
        if (tipo != nullptr && CompararSinMayusculas(entrada.tipo, tipo) == 0) {
            return entrada.crear();
        }
    }
    return DarFabricaControles()->Crear(tipo);
}

CFabricaGUI* DarFabricaControlesJuego() {
    // Built on the first call and shared by later ones; callers get a pointer to it and must not
    // delete it.
    static CFabricaControlesJuego fabrica;
    return &fabrica;
}
