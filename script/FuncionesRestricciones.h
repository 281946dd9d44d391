#pragma once
// Built-ins for order restrictions: a mission forbids an order (for one unit type, structure type
// or ability, or for all) to one civilization or to every civilization of the world, and lifts
// it again. Each runs on the game's environment as the registration table calls it; none writes
// a result or a diagnostic.
class CEntornoScriptJuego;
class CValorScript;

namespace restricciones_script {

int IntroducirRestriccionUnidad(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                CValorScript* argumentos, int cuenta);
int IntroducirRestriccionEstructura(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                    CValorScript* argumentos, int cuenta);
int IntroducirRestriccionHabilidad(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta);
int QuitarRestriccionUnidad(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int QuitarRestriccionEstructura(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                CValorScript* argumentos, int cuenta);
int QuitarRestriccionHabilidad(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta);

}  // namespace restricciones_script
