/*
 * Lets the script system call the cut-scene functions through one common signature: the
 * environment, a slot for the result, the argument array and its count. A script usually fills the
 * camera's queue with several calls and then runs it with a separate one. Cinematics likewise go
 * in steps: load, ask until ready, play, drop. Bad or missing required arguments make a call do
 * nothing, and the int returned is 0 then too, so it cannot be used to detect failure.
 */
#pragma once
// Built-ins for cut scenes: the free camera placed, the camera's order queue filled and run,
// voice-overs with subtitles and the points at which they wait for the camera, the interrupt
// handle, and the in-engine cinematics loaded, played, dropped and asked whether their first
// block is ready. Without a camera, an interface or a cinematic they do nothing.
class CEntornoScriptJuego;
// Only references and pointers to these two classes appear below, so forward declarations are
// enough and includers avoid their headers.
class CValorScript;

namespace camara_script {

// The free camera and the game camera.
int MirarLibrePosDireccion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int MirarLibrePosPunto(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int MirarLibrePosOrientacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);
// Takes two floats, x and z.
int MirarAPunto(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                int cuenta);
int PonerCamaraModoJuego(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
// The script must pass two references to float variables, which receive x and z.
int DarPosicionCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);

// The order queue.
int IntroducirTrayectoriaCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                CValorScript* argumentos, int cuenta);
// Takes one bool: true queues a change into game mode, false one out of it.
int IntroducirPonerModoJuegoCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta);
int IntroducirPuntoMiraCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);
// Like the look-at version above, takes four floats: x, y, z and the time.
int IntroducirPuntoPosCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);
int EncolaTrayectoriaCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int EncolarMirarEnteCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
// Takes the name of a placement known to the camera, which supplies both the position and the
// point looked at.
int EncolarColocarYMirarPunto(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);
int EncolarTrayectoriaMirarEnteCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                      CValorScript* argumentos, int cuenta);
int EncolarPausaCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int CrearSplinesCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
// Needed after the queueing calls above, except IntroducirTrayectoriaCamara, which runs the queue
// itself.
int EjecutarOrdenesCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int VaciarOrdenesCamara(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);

// Voice-overs, synchronisation and the interrupt handle.
int IntroducirLocucion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int IntroducirPuntoSincronia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);
// The first argument must be a handle to a bool; with anything else the interface keeps the handle
// it had.
int PonerHandleEsperaSincronizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                    CValorScript* argumentos, int cuenta);
int VaciarLocuciones(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int PonerHandleInterrupcion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);

// Cinematics.
int IniciarCargaCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
// Does not test whether the first block is ready, so a script should ask IsCinematicaReady first.
int TocarCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);
int DestruirCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
// Answers false when no cinematic is loaded.
int IsCinematicaReady(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);

}  // namespace camara_script
