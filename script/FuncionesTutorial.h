#pragma once
// Built-ins that set, clear and hand out script bool handles and drive the interface's tutorial
// panel. A handle argument that is not a bool handle (or NULL) makes them do nothing; none gives a
// result, a diagnostic or suspends.
class CEntornoScriptJuego;
class CValorScript;

namespace tutorial_script {

int ActivarHandleBool(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int DesactivarHandleBool(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
// Every order watch that would set the handle leaves the interface's list.
int QuitarVigilanciaHandleBool(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta);
int PonerHandleBoolACamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);

// The tutorial panel: made with the skip and next-step bool handles (both set FALSE), removed,
// hidden or shown; steps and tips added from their text and title keys; a tip selected; a step
// made current.
int CrearPanelTutorial(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int DestruirPanelTutorial(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int OcultarPanelTutorial(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int IntroducirPasoTutorial(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int IntroducirTip(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta);
int SeleccionarTip(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta);
int AvanzarPasoTutorial(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);

}  // namespace tutorial_script
