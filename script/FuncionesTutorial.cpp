#include "script/FuncionesTutorial.h"

#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"

namespace tutorial_script {

namespace {

using E = CEntornoScriptJuego;
using V = CValorScript;

CHandleBool* HandleBool(V* argumentos, int cuenta, int indice) {
    return static_cast<CHandleBool*>(
        CArgumentosScript(argumentos, cuenta).Handle(indice, kHandleBool));
}

IInterfazJuego* DarInterfaz(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

}  // namespace

int ActivarHandleBool(E&, V*, V* argumentos, int cuenta) {
    if (CHandleBool* handle = HandleBool(argumentos, cuenta, 0)) {
        handle->PonerValor(true);
    }
    return 0;
}

int DesactivarHandleBool(E&, V*, V* argumentos, int cuenta) {
    if (CHandleBool* handle = HandleBool(argumentos, cuenta, 0)) {
        handle->PonerValor(false);
    }
    return 0;
}

int QuitarVigilanciaHandleBool(E& entorno, V*, V* argumentos, int cuenta) {
    CHandleBool* handle = HandleBool(argumentos, cuenta, 0);
    IInterfazJuego* interfaz = handle ? DarInterfaz(entorno) : nullptr;
    IVigilanciaOrdenes* vigilancias = interfaz ? interfaz->DarVigilanciaOrdenes() : nullptr;
    if (vigilancias) {
        vigilancias->QuitarVigilancias(handle->DarNumero());
    }
    return 0;
}

}  // namespace tutorial_script
