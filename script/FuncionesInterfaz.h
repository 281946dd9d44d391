#pragma once
// Built-ins for the interface and the game flow of scripted scenes: the interface locked or
// hidden, the cinemascope bands, the mission title, and the world's logic stopped while the
// script (and, with PararLogica, the scenery and the tick counter) goes on. None writes a result
// or a diagnostic; without a game mode they do nothing.
class CEntornoScriptJuego;
class CValorScript;

namespace interfaz_script {

int BloquearInterfaz(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int OcultarInterfaz(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta);
int ActivarCinemascope(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int ActivarPresentacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);
int BloquearComportamientos(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int PararLogica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                int cuenta);

}  // namespace interfaz_script
