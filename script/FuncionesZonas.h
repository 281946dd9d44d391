#pragma once
// Built-ins for zones: scripts make zones and get handles to named ones, ask
// which sides crossed into or out of a zone in the tick just simulated, and
// count troops and soldiers inside one. Zones made by script stay in the
// world's list until the mission ends; a handle only refers to its zone. Each
// runs on the game's environment as the registration table calls it.
class CEntornoScriptJuego;
class CValorScript;

namespace zonas_script {

int CrearZonaRectangular(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int CrearZonaEliptica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta);
int CrearZonaPoligonal(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta);
int DarZonaPorNombre(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int HaEntradoCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta);
int HaEntradoCivilizacionPorNombre(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta);
int HanEntradoCivilizacionesEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                   CValorScript* argumentos, int cuenta);
int HaSalidoCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int DarPorcentajeTropasEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);
int DarNumUnidadesEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta);
int EstaUnidadEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                     CValorScript* argumentos, int cuenta);
int HayTipoUnidadEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta);

}  // namespace zonas_script
