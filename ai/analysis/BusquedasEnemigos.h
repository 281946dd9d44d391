#pragma once
// Who is an enemy or an ally of whom, and the searches for enemy and allied troops and
// structures around a point, in a troop's sight, in a zone or in a fortress, and for the
// threats around one troop. The searches ask the logic map for everything in the sectors that
// cover the radius and apply the exact tests themselves, in the sector list's order, the
// distance test last: that order is the same on every peer, so the outputs are lock-step state.
//
// Familiar troops (summoned animals) are left out of every search. "Without duplicates" means
// an id already listed is taken out and appended again at the end. Null civilizations, worlds
// and dead ids give false or leave the output as it was.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CCerebroIA;
class CCivilizacion;
class CEnte;
class CEstructura;
class CFortaleza;
class CMundo;
class CParejaBandosGrupo;
class CTropa;
class CZona;

// --- relations ---

// A summoned animal troop.
bool EsTropaFamiliar(const CTropa* tropa);
// Neither allied nor either of them the neutral civilization.
bool SonCivilizacionesEnemigas(const CCivilizacion* a, const CCivilizacion* b);
// The troop belongs to another civilization that is neither allied with nor neutral to the
// given one, is visible to its player and is not busy. False for no troop.
bool EsTropaEnemigaVisible(const CCivilizacion* civilizacion, const CTropa* tropa);
// The same without asking whether the civilization's player sees the troop.
bool EsTropaEnemigaLibre(const CCivilizacion* civilizacion, const CTropa* tropa);
// The civilization may not attack the target: no target, none of its soldiers left, not an
// enemy of the civilization, or a summoned animal.
bool ObjetivoExcluido(const CTropa* objetivo, const CCivilizacion* civilizacion);
// Standing as the civilization's player knows it, of another civilization neither allied nor
// neutral, and visible to that player.
bool EsEstructuraEnemigaVista(const CCivilizacion* civilizacion, const CEstructura* estructura);
// Any structure but a village, except construction sites that build neither a bridge nor a
// garrison.
bool EsEstructuraDeInteres(const CEstructura* estructura);
// The troop's attack target is a live troop of a civilization allied with the given one.
bool EsObjetivoAtaqueAliado(const CTropa* tropa, const CCivilizacion* civilizacion);
// The same entity, owners of one player, or b's owner allied with a's. False for a null one.
bool SonEntesAliados(const CEnte* a, const CEnte* b);
// The fortress's owner (an index into its world's civilizations; none, or one past the array,
// answers false) is the civilization or allied with it.
bool EsDeCivilizacionAmiga(const CCivilizacion* civilizacion, const CFortaleza* fortaleza);
// The entity's owner is the civilization or allied with it. False for an entity without one.
bool EsCivilizacionAmiga(const CCivilizacion* civilizacion, const CEnte* ente);
// The structure's owner unless neutral; a neutral one answers for the owner of its garrison
// while that garrison is still a construction site. Null when that is neutral too or missing.
CCivilizacion* DarCivilizacionDuenya(const CEstructura* estructura);
// A structure, or a troop that carries a machine.
bool EsEstructuraOMaquina(const CEnte* ente);
// A structure whose fire, as the player knows it, has reached its top, or a machine troop whose
// machine soldier burns at the top.
bool EstaEnLlamasAlMaximo(const CEnte* ente, int jugador);

// --- searches around a point or a troop ---

// Appends, without duplicates and without emptying the list, the visible enemies of the
// civilization strictly inside the radius.
void BuscarEnemigosEnRadio(const TVector2D& punto, float radio, CMundo* mundo,
                           const CCivilizacion* civilizacion, std::vector<CTropa*>* salida);
// The same around the troop of that id with its vision radius; nothing for a dead id.
void BuscarEnemigosEnVisionTropa(int32_t idTropa, CMundo* mundo,
                                 const CCivilizacion* civilizacion, std::vector<CTropa*>* salida);
// The same around the troop of that id for its own civilization, within its weapon's maximum
// range (DarRangoMaxTropa).
void BuscarEnemigosAlAlcance(int32_t idTropa, CMundo* mundo, std::vector<CTropa*>* salida);
// Empties the list, then lists the troops of other civilizations allied with the given one
// within the radius (the edge included).
void BuscarAliadosEnRadio(const CCivilizacion* civilizacion, const TVector2D& punto, float radio,
                          std::vector<CTropa*>* salida);
// Empties the list, then lists the troops of the civilization's player within the radius of the
// entity (the edge included).
void BuscarTropasPropiasEnRadio(const CCivilizacion* civilizacion, const CEnte* ente,
                                float radio, std::vector<CTropa*>* salida);
// Empties the list, then lists the free enemies of the civilization the zone contains. The
// list is left as it was without a zone, world or civilization.
void BuscarEnemigosLibresEnZona(const CZona* zona, const CCivilizacion* civilizacion,
                                CMundo* mundo, std::vector<CTropa*>* salida);
// Appends, without duplicates, the structures in the troop's sight that pass the type filter
// (interned type names; null or empty takes every type), are of interest and are seen enemies.
void BuscarEstructurasEnemigasEnVision(CMundo* mundo, int32_t idTropa,
                                       const CCivilizacion* civilizacion,
                                       std::vector<CEstructura*>* salida,
                                       const std::vector<const char*>* tipos);
// The extra search of a group whose pair lets structures be targeted: appends, without
// duplicates and in the map's order, the ids of the structures within the troop's vision that
// the civilization sees standing, that an enemy owns, that are worth attacking and whose type
// the pair allows. Nothing without a pair, a civilization or a live troop.
void BuscarEnemigosExtra(int32_t idTropa, CMundo* mundo, const CCivilizacion* civilizacion,
                         std::vector<int32_t>* salida, const CParejaBandosGrupo* pareja);
// Empties the list, then lists the enemy troops in the troop's sight whose player sees it and
// that its owner has a line of sight to.
void BuscarObservadoresEnemigos(const CTropa* tropa, CMundo* mundo,
                                std::vector<CTropa*>* salida);
// Appends, without duplicates, the free visible enemy troops inside the fortress, then its
// standing structures (the gates only when the civilization's player sees them; the barracks
// only when not listed yet).
void BuscarObjetivosFortaleza(const CCivilizacion* civilizacion, const CFortaleza* fortaleza,
                              CMundo* mundo, std::vector<int32_t>* salida);

// --- threats around one troop ---

// Appends, when absent, the live non-familiar troops that hit the troop lately.
void AnyadirAtacantesTropa(int32_t idTropa, CMundo* mundo, std::vector<int32_t>* salida);
// For each such troop: appended to todos when absent, and to fuera when absent and either out
// of the troop's reach or unseen by its owner's player. Either list may be null.
void AnyadirAtacantesFueraDeAlcance(int32_t idTropa, CMundo* mundo, std::vector<int32_t>* todos,
                                    std::vector<int32_t>* fuera);
// The first live troop of the contact array that shoots or stands within 8 cells; else the
// first of the attacker list that shoots at the troop, or stands within 8 cells without
// shooting. Null when none.
CTropa* DarAmenazaTropa(const CTropa* tropa, CMundo* mundo);
// A centurion with an allied troop (itself included) fighting within its action radius.
bool HayAliadoCombatiendoCercaCenturion(const CTropa* tropa, const CCerebroIA* cerebro);
// A medic with a troop allied with the brain's civilization fighting within the regeneration
// range; false while that ability is not defined.
bool HayAliadoCombatiendoCercaMedico(const CTropa* tropa, const CCerebroIA* cerebro);
// The type's centurion action radius; 0 for no troop.
float DarRadioAccionCenturion(const CTropa* tropa);
// The range of the ability "RANGO_REGENERACION"; -1.0 when it is not defined.
float DarRangoRegeneracion();
// An enemy troop near enough overlaps the troop. False without a logic map.
bool HayEnemigoSolapado(const CTropa* tropa);
// The straight cell walk from the troop to the entity meets a cell that hides the entity from
// the troop's side (closed forest, a rise, a wall or a closed gate, by its sight's rules). True
// for a troop without a civilization or without an entity.
bool LineaBloqueadaEntreTropas(const CTropa* desde, const CEnte* hasta);
