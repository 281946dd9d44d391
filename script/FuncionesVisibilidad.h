#pragma once
// Built-ins for what the local player sees and hears: lit zones of the local civilization, troops
// shown on the minimap, sounds, and whether structures of a type burn. Unknown names do nothing
// without a diagnostic; only an unknown structure type is reported.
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

}  // namespace visibilidad_script
