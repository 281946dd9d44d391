/*
 * Lets scripts change bool handles and passes tutorial requests to the game's interface. Panel
 * calls go from the environment to the world, its mode, the interface and then the panel, and a
 * missing link turns the call into a no-op. Bool handles are how news comes back to the script:
 * the panel and the order watches are given handle numbers. CrearPanelTutorial clears its two
 * handles before giving them out, so a script waits for them to turn TRUE.
 */
#include "script/FuncionesTutorial.h"

#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "world/ICamara.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IPanelTutorial.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"

namespace tutorial_script {

namespace {

using E = CEntornoScriptJuego;
using V = CValorScript;

// The kind passed to Handle is what makes the cast valid. Callers must test the result for null.
CHandleBool* HandleBool(V* argumentos, int cuenta, int indice) {
    return static_cast<CHandleBool*>(
        CArgumentosScript(argumentos, cuenta).Handle(indice, kHandleBool));
}

// Walks the chain anew on each call and keeps nothing, so a world without a mode, or a mode
// without an interface, simply gives null.
IInterfazJuego* DarInterfaz(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

IPanelTutorial* DarPanel(const E& entorno) {
    IInterfazJuego* interfaz = DarInterfaz(entorno);
    return interfaz ? interfaz->DarPanelTutorial() : nullptr;
}

// The text and title keys to the panel's adder; nothing unless both are strings.
void AnyadirTextos(const E& entorno, V* argumentos, int cuenta,
                   void (IPanelTutorial::*anyadir)(const char*, const char*)) {
    const CArgumentosScript args(argumentos, cuenta);
    const char* texto = args.Texto(0);
    const char* titulo = args.Texto(1);
    // The panel is looked up only when both keys are present, so one null test covers a bad
    // argument and a missing panel.
    IPanelTutorial* panel = texto && titulo ? DarPanel(entorno) : nullptr;
    if (panel) {
        (panel->*anyadir)(texto, titulo);
    }
}

// The float argument truncated toward zero, to the panel's setter; nothing without either.
void ConIndice(const E& entorno, V* argumentos, int cuenta,
               void (IPanelTutorial::*poner)(int32_t)) {
    int32_t indice = 0;
    IPanelTutorial* panel = DarPanel(entorno);
    // 2.9 becomes 2 and -0.5 becomes 0. The range is not checked here; a negative number reaches
    // the panel as it is.
    if (panel && CArgumentosScript(argumentos, cuenta).Entero(0, &indice)) {
        (panel->*poner)(indice);
    }
}

}  // namespace

// Both handles and the panel must exist before anything changes, so a failed call leaves the
// handles' values alone.
int CrearPanelTutorial(E& entorno, V*, V* argumentos, int cuenta) {
    CHandleBool* saltar = HandleBool(argumentos, cuenta, 0);
    CHandleBool* siguiente = HandleBool(argumentos, cuenta, 1);
    IPanelTutorial* panel = saltar && siguiente ? DarPanel(entorno) : nullptr;
    if (panel) {
        // Cleared before the panel learns their numbers, so a TRUE left from earlier use is not
        // taken for a new press.
        saltar->PonerValor(false);
        siguiente->PonerValor(false);
        panel->CrearPanelTutorial(saltar->DarNumero(), siguiente->DarNumero());
    }
    return 0;
}

int DestruirPanelTutorial(E& entorno, V*, V*, int) {
    if (IPanelTutorial* panel = DarPanel(entorno)) {
        panel->DestruirPanelTutorial();
    }
    return 0;
}

int OcultarPanelTutorial(E& entorno, V*, V* argumentos, int cuenta) {
    bool ocultar = false;
    IPanelTutorial* panel = DarPanel(entorno);
    // TRUE hides and FALSE shows; an argument that is not a bool leaves the panel as it was.
    if (panel && CArgumentosScript(argumentos, cuenta).Bool(0, &ocultar)) {
        panel->OcultarPanelTutorial(ocultar);
    }
    return 0;
}

int IntroducirPasoTutorial(E& entorno, V*, V* argumentos, int cuenta) {
    AnyadirTextos(entorno, argumentos, cuenta, &IPanelTutorial::AnyadirPasoTutorial);
    return 0;
}

int IntroducirTip(E& entorno, V*, V* argumentos, int cuenta) {
    AnyadirTextos(entorno, argumentos, cuenta, &IPanelTutorial::AnyadirTip);
    return 0;
}

int SeleccionarTip(E& entorno, V*, V* argumentos, int cuenta) {
    ConIndice(entorno, argumentos, cuenta, &IPanelTutorial::MostrarTip);
    return 0;
}

int AvanzarPasoTutorial(E& entorno, V*, V* argumentos, int cuenta) {
    ConIndice(entorno, argumentos, cuenta, &IPanelTutorial::IrAPasoTutorial);
    return 0;
}

// Works on the handle alone, so it needs neither a world nor an interface.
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
    // Testing the handle first means the list is non-null only with a valid handle, which the call
    // below relies on.
    IInterfazJuego* interfaz = handle ? DarInterfaz(entorno) : nullptr;
    IVigilanciaOrdenes* vigilancias = interfaz ? interfaz->DarVigilanciaOrdenes() : nullptr;
    if (vigilancias) {
        vigilancias->QuitarVigilancias(handle->DarNumero());
    }
    return 0;
}

// The camera keeps the handle by number, so a handle the script disposes of is skipped.
int PonerHandleBoolACamara(E& entorno, V*, V* argumentos, int cuenta) {
    CHandleBool* handle = HandleBool(argumentos, cuenta, 0);
    // The camera belongs to the mode, not to the interface, so this chain stops one step earlier
    // than DarInterfaz.
    CMundo* mundo = handle ? entorno.DarMundo() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    if (ICamara* camara = modo ? modo->DarCamara() : nullptr) {
        camara->PonerHandleFin(handle);
    }
    return 0;
}

}  // namespace tutorial_script
