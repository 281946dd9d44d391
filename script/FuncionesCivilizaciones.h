#pragma once
// Built-ins for civilizations and alliances: scripts create sides, make them neutral, ally them and
// break alliances, hand a side's troops, garrisons and fortresses or a group's troops over, hand
// structures and fortresses over, make a side hold its ground, recruit the troops that a side
// sees or that stand near one of its troops, weigh a side, tell whether it is beaten and send a
// computer side to the attack. Each runs on the game's environment as the registration table
// calls it.
class CEntornoScriptJuego;
class CValorScript;

namespace civilizaciones_script {

int CrearCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int NeutralizarCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int DarCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);
int AvisoCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int EstaPuebloConquistado(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int CrearAlianzaPorNombre(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int RomperAlianzaPorNombre(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int EstanAliadas(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int CivilizacionSetMantenerPosicion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                    CValorScript* argumentos, int cuenta);
int CambiarBandoEstructura(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int CambiarBandoFortaleza(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int VisibleTropaDeOtraCiv(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int ReclutarTropasVisibles(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int MaxTropasCiv(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int ReclutarTropasCerca(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);

int CambiarBando(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int CambiarBandoPorGrupo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int DarPotenciaCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int CivilizacionEstaKO(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int TodosAlAtaque(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta);

}  // namespace civilizaciones_script
