#pragma once
// The script creators of the tactic kinds whose own classes stand: each reads the kind's
// arguments (the script values after the kind name), looks up the world objects they name and
// returns the initialised tactic, or null with a Spanish message in the caller's text and no
// tactic left behind.
#include <cstddef>

class CCerebroIA;
class CTactica;
class CValorScript;

using TCreadorTactica = CTactica* (*)(CCerebroIA* cerebro, const CValorScript* argumentos,
                                      int cuenta, char* error, size_t tamError);

// Two numbers: the point, kept inside the map. Four or more: a mission troop group, the power
// wanted and the point; the group's free troops join until their power reaches the wanted.
CTactica* CrearTacticaAtacarPunto(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                                  char* error, size_t tamError);
// Each text names a troop or a soldier to hunt, in order; other values are skipped.
CTactica* CrearTacticaAtacarTropas(CCerebroIA* cerebro, const CValorScript* argumentos,
                                   int cuenta, char* error, size_t tamError);
// The same list of troops or soldiers, for the group that runs straight at them.
CTactica* CrearTacticaAtaqueDirectoTramposo(CCerebroIA* cerebro, const CValorScript* argumentos,
                                            int cuenta, char* error, size_t tamError);
// The bridge point (two numbers) and the name of a structure, which must exist.
CTactica* CrearTacticaAtacarPorPuente(CCerebroIA* cerebro, const CValorScript* argumentos,
                                      int cuenta, char* error, size_t tamError);
// The arguments are not read: the frontal assault on the map's first fortress, its own choice of
// target. "No se pudo crear TacticaAtaqueFrontalFort" when that fortress cannot be assaulted.
CTactica* CrearTacticaAtaqueFrontalFort(CCerebroIA* cerebro, const CValorScript* argumentos,
                                        int cuenta, char* error, size_t tamError);
// None: the group holds where it stands; two numbers: the point it holds.
CTactica* CrearTacticaMantenerPosicion(CCerebroIA* cerebro, const CValorScript* argumentos,
                                       int cuenta, char* error, size_t tamError);
// The name of the recruiter (any named entity) and of the side whose troops it brings over.
CTactica* CrearTacticaReclutarTropas(CCerebroIA* cerebro, const CValorScript* argumentos,
                                     int cuenta, char* error, size_t tamError);
// A route of the mission's bank by name: the patrol with its default alert time. No argument:
// null without a message.
CTactica* CrearTacticaPatrullarGrupo(CCerebroIA* cerebro, const CValorScript* argumentos,
                                     int cuenta, char* error, size_t tamError);
// The same route argument: the ambush patrol on the brain's world and civilization.
CTactica* CrearTacticaEmboscadaYPatrulla(CCerebroIA* cerebro, const CValorScript* argumentos,
                                         int cuenta, char* error, size_t tamError);
// No argument read: the hunt for the brain's world and civilization.
CTactica* CrearTacticaCazaYCaptura(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                                   char* error, size_t tamError);
// No argument read: the ambush on the spot for the brain's world and civilization.
CTactica* CrearTacticaEmboscar(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                               char* error, size_t tamError);
// The arguments are ignored: a shelter tactic on the brain.
CTactica* CrearTacticaProtegerse(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                                 char* error, size_t tamError);
// The map's first fortress, whatever the arguments say; none on the map: null with a message
// naming the first argument.
CTactica* CrearTacticaDefensaFortaleza(CCerebroIA* cerebro, const CValorScript* argumentos,
                                       int cuenta, char* error, size_t tamError);
// One text naming the troop to shadow; the shadow is given later.
CTactica* CrearTacticaSeguirTropa(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                                  char* error, size_t tamError);
// The script zone, by name, the group runs to with the brain's civilization.
CTactica* CrearTacticaHuir(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                           char* error, size_t tamError);
// A route of the mission's bank and the civilization whose troops the group guides along it;
// both names are checked, the civilization's message left last. No argument: null without a
// message.
CTactica* CrearTacticaMostrarRuta(CCerebroIA* cerebro, const CValorScript* argumentos,
                                  int cuenta, char* error, size_t tamError);
// The name of one of the strategy's own troops and an escort composition ("NINGUNO" ...
// "CABALLERIA", compared with case): the escort tactic around that troop.
CTactica* CrearTacticaEscoltar(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                               char* error, size_t tamError);
