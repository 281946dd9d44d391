#pragma once
// Built-ins for what the local player sees and hears: lit zones of the local civilization, enemy
// troops revealed, troops shown and coloured on the minimap, sounds, fire set on entities and
// whether structures of a type burn, and the rain and lightning. Unknown names do nothing without
// a diagnostic; only an unknown structure type is reported.
class CEntornoScriptJuego;
class CValorScript;

namespace visibilidad_script {

int IluminarZona(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int IluminarZonaOnOff(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int VisualizarTropaMiniMapa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int VisualizarGrupoMiniMapa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int LanzarSonido(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta);
int HayAlgunaEstructuraIncendiandose(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                     CValorScript* argumentos, int cuenta);

int PonerColorMinimapaTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int PonerColorMinimapaGrupo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int HacerVisibleTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int HacerVisibleGrupoTropas(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int HacerVisibleTropasObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta);
int PonerFuegoEnte(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta);
int DarCantidadLluvia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int ModificarLluvia(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);
int LanzarRelampago(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta);

}  // namespace visibilidad_script
