#pragma once
// Built-ins for the cut scenes' in-engine cinematics: the world's cinematic is played, dropped or
// asked whether its first block is ready. A world without a cinematic does nothing and is not
// ready.
class CEntornoScriptJuego;
class CValorScript;

namespace camara_script {

int TocarCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta);
int DestruirCinematica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int IsCinematicaReady(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);

}  // namespace camara_script
