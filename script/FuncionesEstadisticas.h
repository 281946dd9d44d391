#pragma once
// Built-ins for statistics, messages and mission state: units lost, killed and alive, named
// groups' troops and hit points, destroyed or attacked structures, healed civilizations, villages
// held, experience and honour, the minority rule, chat lines, game messages and subtitles, the
// mission's clock, difficulty and random numbers, and the mission's end. Each takes the game's
// environment, the result, the arguments and their count, as the registration table binds them.
class CEntornoScriptJuego;
class CValorScript;

// Diagnostics of DarNumPueblosConqDestr.
inline constexpr char kErrorParametros[] = "Error en los parametros";
inline constexpr char kErrorMasDeDosBool[] =
    "Error en los parametros. Más de dos BOOL en los parámetros";

namespace estadisticas {

using E = CEntornoScriptJuego;
using V = CValorScript;

int DarUnidadesMuertas(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarUnidadesMatadas(E& entorno, V* resultado, V* argumentos, int cuenta);
int MensajeChat(E& entorno, V* resultado, V* argumentos, int cuenta);
int MensajeChatJuego(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarTiempoTranscurrido(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarUnidadesVivas(E& entorno, V* resultado, V* argumentos, int cuenta);
int EstructuraDestruida(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarNumeroAleatorio(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarTropasVivasDeGrupo(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarTropasMuertasDeGrupo(E& entorno, V* resultado, V* argumentos, int cuenta);
int EstaCivilizacionCurada(E& entorno, V* resultado, V* argumentos, int cuenta);
int EsEstructuraAtacada(E& entorno, V* resultado, V* argumentos, int cuenta);
int FinalizarMision(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarNumPueblosConqDestr(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarDificultadMision(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarExpCiv(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarExpCenturion(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarPHCiv(E& entorno, V* resultado, V* argumentos, int cuenta);
int DarVidaGrupo(E& entorno, V* resultado, V* argumentos, int cuenta);
int ActivarInferioridad(E& entorno, V* resultado, V* argumentos, int cuenta);
int PonerSubtitulo(E& entorno, V* resultado, V* argumentos, int cuenta);
int QuitarSubtitulo(E& entorno, V* resultado, V* argumentos, int cuenta);

}  // namespace estadisticas
