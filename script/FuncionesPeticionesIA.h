#pragma once
// Built-ins for computer players' troop requests and village training: scripts make numbered
// troop requests in a strategy's troop manager and fill them with unit types, make them renew
// themselves, switch a village's training, automatic troop generation and delay, send the troops
// a village makes to an objective, and make a troop appear inside a village at once. Each runs on
// the game's environment as the registration table calls it.
class CEntornoScriptJuego;
class CValorScript;

namespace peticiones_script {

int AparicionMagicaDeTropaEnPueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta);
int CrearPeticionTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int IntroducirTropaAPeticion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);
int IntroducirTipoAPeticion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int SetDelayEntrenamientoTropasPueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                      CValorScript* argumentos, int cuenta);
int SetGeneracionAutomatica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int SetObjetivoTropasGeneradas(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta);
int SetEntrenamientoPueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int SetPeticionRecursiva(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);

}  // namespace peticiones_script
