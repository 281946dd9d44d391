#pragma once
// Built-ins for computer players' objectives: scripts create objectives by kind in a strategy,
// add and start them, give them troops, groups or a whole civilization, replace one by another
// with its troops, forbid kinds of objectives to a strategy, set and read objective parameters,
// hand them to the CPU and make an objective's troops flee to the nearest allied village. Each
// runs on the game's environment as the registration table calls it.
class CEntornoScriptJuego;
class CValorScript;

namespace objetivos_ia_script {

int CrearObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta);
int AnyadirObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta);
int AnyadirTropaAObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int AnyadirGrupoAObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int ProhibirObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int SetParamObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int ObjetivoGetParamBOOL(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int AnyadirTropasCivilizacionAObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                       CValorScript* argumentos, int cuenta);
int DarObjetivo2CPU(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta);
int ObjetivoGetParamFLOAT(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int CambiarObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta);
int HuirAPuebloAliadoMasCercano(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                CValorScript* argumentos, int cuenta);
int ObjetivoGetParamHANDLE(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);

}  // namespace objetivos_ia_script
