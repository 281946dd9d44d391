/*
 * Gives the built-ins one common signature: the environment, the place for the result, the
 * argument array and its length. The int returned is 0 in every case, so callers learn the outcome
 * from the result value. A strategy must be created first, because the calls that configure,
 * assign or start it expect the handle that creation returned, and that handle can be NULL.
 */
#pragma once
// Built-ins for named entities, bridges and computer players' strategies: scripts set an
// entity's life, destroy it, animate a structure or change its model, give fortresses away, ask
// whether an entity lives and whether a bridge is built or being built, and create, configure
// and start strategies. Each runs on the game's environment as the registration table calls it.
class CEntornoScriptJuego;
class CValorScript;

namespace entes_script {

// Takes the civilization's handle and then the strategy's; the result is true only when both still
// hold their object.
int AsignarEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int CrearEstrategiaDefensiva(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);
int LanzarAtaqueDebil(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int StartEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);
int LanzarAtaque(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int CrearEstrategiaEscaramuza(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);
int PonerDuenyoFortaleza(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
// Leaves the result untouched, as do the other setters for named entities and fortresses.
int PonerVidaEnte(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta);
int CrearEstrategiaFendri(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int CrearEstrategiaBrovin(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int CrearEstrategiaDulmar(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int CrearEstrategiaScript(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
// The arguments choose the strategy as well as configure it; a failure is diagnosed and gives
// NULL.
int CrearEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);
// Needs at least the handle, a key and a value; with fewer it writes a diagnostic and changes
// nothing.
int SetValue(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
             int cuenta);
int ResetGruposTropasAEntrenar(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta);
// Acts on skirmish strategies alone, turning their rules on or off.
int EjecutarPlanificador(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int EstaEnteVivo(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int DestruirEnte(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int CrearEstrategiaPlayer(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int SetParamEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
// With no scaffold names after the civilization, any bridge scaffold on the map can match.
int EstaConstruyendoPuente(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
// A bridge still under its scaffold answers false; the civilization's name is optional.
int EstaPuenteConstruido(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int PonerSecuenciaEnte(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int PonerGeometriaEnte(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);

}  // namespace entes_script
