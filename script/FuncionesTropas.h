#pragma once
// Built-ins for troop queries and watch buffers: whether a troop exists, belongs to a side, stands
// in a zone, is being hit, sees enemies or was alerted, and records kept in a data buffer handle
// (a troop's hit points, its first soldier's id) to notice changes between two passes. Each runs
// on the game's environment as the registration table calls it.
#include <cstdint>

class CEntornoScriptJuego;
class CMundo;
class CTropa;
class CValorScript;

// Marks of the two records a watch buffer holds, in its first four bytes.
constexpr uint32_t kMarcaBufferVidaTropa = 0x88AAFFEEu;
constexpr uint32_t kMarcaBufferIdUnidad = 0x88AAFFEFu;

// The named troop, or the troop of the named soldier; null, silently, for anything else.
CTropa* TropaCallada(CMundo* mundo, const char* nombre);

namespace tropas_script {

int EstaTropaViva(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta);
int TropaEstaEnCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta);
int HaEntradoTropaEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int TropaRecibeDanyo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int HayEnemigosEnRadioVision(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta);
int HayEnemigosEnRadioVisionALaredonda(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                       CValorScript* argumentos, int cuenta);
int HaRecibidoAvisoAtaque(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int InitBufferVidaTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);
int TropaHaRecibidoDanyo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int InitBufferIdUnidad(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int EstaUnidadViva(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta);

}  // namespace tropas_script
