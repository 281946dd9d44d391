#pragma once
// Built-ins for computer players' tactics, direct troop orders and the mission's routes: scripts
// create tactics and give them troops, groups or a side's troops, hand tactics to strategies,
// move troops to points, along routes or by the best of several routes, make them attack, hold,
// enter structures and build garrisons, switch their AI, physical movement, attitude and the
// automatic use of an ability, pass a group to another side and end ability effects. Scripts
// never go through the order queue, so every machine does the same. Each runs on the game's
// environment as the registration table calls it.
class CEntornoScriptJuego;
class CValorScript;

namespace tacticas_script {

int AnyadirTropaATactica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int AnyadirTropasCivilizacionATactica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                      CValorScript* argumentos, int cuenta);
int AnyadirTactica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta);
int AnyadirGrupoTropasACivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                    CValorScript* argumentos, int cuenta);
int TropaIrAPunto(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta);
int TropaActivarIA(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta);
int TropaSigueRutaPredefinida(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);
int TropaAbortaRutaPredefinida(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta);
int TropaMueveAPuntoPorRutaPredefinida_Conjunto(
    CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos, int cuenta);
int TropaMueveAPuntoPorRutaPredefinida_Distancia(
    CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos, int cuenta);
int CrearTactica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int AnyadirGrupoATactica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int InteractuarTropaConEnte(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int SetMoverFisicoTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);
int SetMoverFisicoGrupoTropas(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);
int AtacarEnemigosEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int SetHabilidadAutomatica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta);
int SetActitudAgresiva(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int SetActitudAgresivaGrupo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int ConstruirGuarnicion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);
int TacticaGetParamBOOL(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);
int SetParamTactica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);
int GrupoTropasSeguirRutaPredefinida(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                     CValorScript* argumentos, int cuenta);
int AtacarEnte(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
               int cuenta);
int OrdenarTropaMantenerPosicion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                 CValorScript* argumentos, int cuenta);
int QuitarEfectosHabilidades(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);

}  // namespace tacticas_script
