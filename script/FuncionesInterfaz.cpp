/*
 * Turns script calls into switches on the interface scene or on the game mode. Most built-ins only
 * pick the object and the member function and leave the rest to Conmutar; ActivarPresentacion
 * reads its own arguments because it also takes two texts and a handle. The scene is reached
 * through the mode, so without a mode neither kind has an effect.
 */
#include "script/FuncionesInterfaz.h"

#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "world/IEscenaInterfaz.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace interfaz_script {

namespace {

using E = CEntornoScriptJuego;
using V = CValorScript;

IModoJuego* DarModo(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarModoJuego() : nullptr;
}

// The bool argument to the mode's or the interface's switch; nothing without either.
template <class Objeto, class Poner>
int Conmutar(Objeto* objeto, V* argumentos, int cuenta, Poner poner) {
    // The initial false is not passed on: a missing or unreadable bool leaves the switch as it
    // was.
    bool valor = false;
    if (objeto && CArgumentosScript(argumentos, cuenta).Bool(0, &valor)) {
        (objeto->*poner)(valor);
    }
    return 0;
}

IEscenaInterfaz* DarEscena(const E& entorno) {
    IModoJuego* modo = DarModo(entorno);
    return modo ? modo->DarEscenaInterfaz() : nullptr;
}

}  // namespace

int BloquearInterfaz(E& entorno, V*, V* argumentos, int cuenta) {
    return Conmutar(DarEscena(entorno), argumentos, cuenta, &IEscenaInterfaz::BloquearInterfaz);
}

int OcultarInterfaz(E& entorno, V*, V* argumentos, int cuenta) {
    return Conmutar(DarEscena(entorno), argumentos, cuenta, &IEscenaInterfaz::OcultarInterfaz);
}

int ActivarCinemascope(E& entorno, V*, V* argumentos, int cuenta) {
    return Conmutar(DarEscena(entorno), argumentos, cuenta,
                    &IEscenaInterfaz::ActivarCinemascope);
}

// A fourth argument that is a handle of another kind stops it; NULL or none means no handle.
int ActivarPresentacion(E& entorno, V*, V* argumentos, int cuenta) {
    // The raw fourth value is examined because args.Handle gives null both for no handle and for
    // the wrong kind. A handle that is there but is refused as a bool handle is the wrong kind.
    const CArgumentosScript args(argumentos, cuenta);
    bool mostrar = false;
    const V* cuarto = args.Dar(3);
    const bool otroHandle = cuarto && cuarto->DarTipo() == SCRIPT_HANDLE && cuarto->DarHandle() &&
                            !args.Handle(3, kHandleBool);
    IEscenaInterfaz* escena = DarEscena(entorno);
    if (!escena || otroHandle || !args.Bool(0, &mostrar)) {
        return 0;
    }
    // Absent texts become empty strings, so the scene does not receive null pointers.
    const char* texto1 = args.Texto(1);
    const char* texto2 = args.Texto(2);
    escena->ActivarPresentacion(mostrar, texto1 ? texto1 : "", texto2 ? texto2 : "",
                                static_cast<CHandleBool*>(args.Handle(3, kHandleBool)));
    return 0;
}

int BloquearComportamientos(E& entorno, V*, V* argumentos, int cuenta) {
    return Conmutar(DarModo(entorno), argumentos, cuenta, &IModoJuego::BloquearComportamientos);
}

int PararLogica(E& entorno, V*, V* argumentos, int cuenta) {
    return Conmutar(DarModo(entorno), argumentos, cuenta, &IModoJuego::PararLogica);
}

}  // namespace interfaz_script
