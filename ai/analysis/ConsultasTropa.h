#pragma once
// The read-only troop queries of the computer players' toolkit: a troop's order and combat
// state, its movement class and size, its power, weapon and reach, its type group and the
// structure it is tied to. They keep no state and change nothing: each reads the troop, its
// sub-objects and the world at the moment of the call. A null troop, a missing sub-object or a
// dead id gives false, 0, -1 or null.
//
// Entity ids ("handles") count as a live troop only while the world's entity table still holds
// that id for an entity of the troop type.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/AccesoFortaleza.h"  // EsTropaGrande, one of these queries
#include "map/MapaLogico.h"       // TClaseMovimiento

class CAccion;
class CCerebroIA;
class CDefTipoTropa;
class CEnte;
class CEstructura;
class CMundo;
class CTropa;
class CUnidad;

// Bits of DarEstructuraDeTropa's flags: how the troop is tied to the structure.
enum : uint32_t {
    RELACION_ESTRUCTURA_OTRA = 0x1,      // an occupant of the structure's carrier, not 1st or 2nd
    RELACION_ESTRUCTURA_SEGUNDA = 0x2,   // its carrier's second troop, or the troop walks in
    RELACION_ESTRUCTURA_PRIMERA = 0x4,   // its carrier's first troop
    RELACION_ESTRUCTURA_ASIGNADA = 0x8,  // the structure its soldiers are assigned to
    RELACION_ESTRUCTURA_CUALQUIERA = 0xF,
};

// The troop of the id while the world's entity table holds it; null for a dead or foreign id.
CTropa* BuscarTropaViva(CMundo* mundo, int32_t id);
// The structure of the id while the world's entity table holds it; null for any other id.
CEstructura* BuscarEstructuraViva(CMundo* mundo, int32_t id);
// The soldier of the id while the world's entity table holds it and it belongs to a troop; null
// otherwise.
CUnidad* BuscarUnidadViva(CMundo* mundo, int32_t idUnidad);
// That soldier's troop.
CTropa* TropaDeUnidadViva(CMundo* mundo, int32_t idUnidad);
// The first soldier of the entity's troop (the entity a troop or one of its soldiers), which
// follows the troop through splits; -1 for anything else or a troop without soldiers.
int32_t PrimeraUnidadDeEnte(CMundo* mundo, int32_t idEnte);

// --- order state and combat state ---

// The controller idles in state and sub-state 0 and the brain holds no pending waypoint.
bool EstaTropaQuieta(const CTropa* tropa);
// Quiet, no target and no current action.
bool EstaTropaLibre(const CTropa* tropa);
// The attack behaviour is engaged or holds a current target.
bool TieneObjetivoTropa(const CTropa* tropa);
// The controller's current action, null when none.
CAccion* DarAccionTropa(const CTropa* tropa);
// The brain's route-planned flag.
bool RutaPlanificadaTropa(const CTropa* tropa);
// The attack behaviour attacks anything now.
bool EstaTropaCombatiendo(const CTropa* tropa);
// Attack bit 0x4 of the behaviour's flag word.
bool EstaTropaEnAtaque(const CTropa* tropa);
// Bit 0x100 of the behaviour's flag word: locked in an attack.
bool EstaTropaComprometida(const CTropa* tropa);
// The behaviour's current target id, -1 none.
int32_t DarObjetivoAtaqueTropa(const CTropa* tropa);
// Fighting, with the entity of that id as current target.
bool AtacaATropa(const CTropa* tropa, int32_t id);
// Fighting, and the current or the ordered target is a live troop.
bool TieneObjetivoVivoTropa(const CTropa* tropa, CMundo* mundo);
// The number of entries of the behaviour's attacker list.
int32_t NumEnemigosContactoTropa(const CTropa* tropa);
// The i-th id of the attacker list, -1 past the end.
int32_t DarEnemigoContactoTropa(const CTropa* tropa, int32_t indice);
// Some id of the attacker list names a live troop.
bool TieneAtacanteVivoTropa(const CTropa* tropa, CMundo* mundo);
// Some troop that hurt this one lately is alive.
bool EsTropaAtacada(const CTropa* tropa, CMundo* mundo);
// Some attacker of the structure is a live troop that is fighting.
bool HayAtacanteEnCombateEstructura(const CEstructura* estructura, CMundo* mundo);
// Some live attacker (in the troop's world) is striking: attack bit 0x4; with soloDistancia a
// ranged attacker counts when one of its soldiers shoots (soldier behaviour flag 0x10).
bool HayAtacanteActivoTropa(const CTropa* tropa, bool soloDistancia);
// The live ranged troops of the attacker list; with soloAtacando only those with bit 0x4.
int32_t NumAtacantesDistanciaTropa(const CTropa* tropa, bool soloAtacando);
// Some live troop of the attacker list fights hand to hand (its current weapon is not a ranged
// one); with soloAtacando only one that is striking (bit 0x4).
bool ContactoCuerpoACuerpo(const CTropa* tropa, bool soloAtacando = false);

// --- movement class, size and position ---

// Fills the record with the movement's blocking masks and EsTropaGrande. False, nothing
// written, without a record; a null troop gets the empty class and false.
bool DarClaseMovimientoTropa(const CTropa* tropa, TClaseMovimiento* clase);
uint32_t DarMascaraCasillaTropa(const CTropa* tropa);
uint32_t DarMascaraTerrenoTropa(const CTropa* tropa);
// BOSQUE_CERRADO, ORILLA: not in the troop's terrain mask.
bool PuedeEntrarBosqueCerrado(const CTropa* tropa);
bool PuedeEntrarOrilla(const CTropa* tropa);
// The largest absolute coordinate, in the troop's own frame, of its formation slots and of the
// corners of its living machine's obstacle; 3.4028235e38 with neither.
float DarRadioTropa(const CTropa* tropa);
// The bounding boxes overlap strictly, and both troops have a route or their formation
// rectangles, widened by 0.3 cells, overlap.
bool SeSolapanTropas(const CTropa* a, const CTropa* b);
// The point lies in the troop's bounding box (lower edges in, upper edges out).
bool PuntoEnCajaTropa(const CTropa* tropa, const TVector2D& punto);
// The brain's last pending waypoint; else the movement's destination while it moves (its own
// position for a destination of exactly (0, 0)); else its position. (0, 0) for no troop.
TVector2D DarDestinoTropa(const CTropa* tropa);
// False when the brain holds no pending waypoint; else true and the last one (salida may be
// null).
bool DarUltimoPuntoCerebro(const CTropa* tropa, TVector2D* salida);
int32_t NumPuntosCerebroTropa(const CTropa* tropa);
// Appends the brain's pending waypoints, in order.
void CopiarPuntosCerebroTropa(const CTropa* tropa, CLista<TVector2D>* salida);
// A waypoint entry of the movement's route, from the current one on, lies on the point.
bool EsPuntoDeRutaPendiente(const CTropa* tropa, const TVector2D& punto);
// Quiet, or closer than the square root of distancia2 to DarDestinoTropa.
bool EstaTropaCercaDestino(const CTropa* tropa, float distancia2);
// The troop walks a route towards the entity: within a right angle of its way to its
// destination, which lies 0.25 cells away or more.
bool TropaSeAcercaA(const CEnte* ente, const CTropa* tropa);

// --- power, weapon and range ---

// A machine's type weighs its *POTENCIA_TROPA; any other troop weighs it for each soldier's
// worth (*VIDA) of hit points it still has. 0 for a *VIDA of 0.
int32_t PotenciaTropa(const CTropa* tropa);
// PotenciaTropa of the pointed troop: a sort key over lists of troop pointers.
int32_t PotenciaTropaRef(CTropa* const* tropa);
int32_t DarPotenciaTipoTropa(const CTropa* tropa);
bool TieneArmaTropa(const CTropa* tropa);
// The current weapon is a ranged one.
bool EsTropaDeDistancia(const CTropa* tropa);
bool TieneMaquinaTropa(const CTropa* tropa);
// A machine whose current weapon deals DANYO_MOVIMIENTO, DANYO_AREA.
bool EsMaquinaDeMovimiento(const CTropa* tropa);
bool EsMaquinaDeArea(const CTropa* tropa);
// *RANGO_MAX of the troop's effective weapon.
float DarRangoMaxTropa(const CTropa* tropa);
// How far (map cells) the troop can send the familiar of its type's release ability, the
// falcon's before the wolf's; 0 when its type has neither.
float DarAlcanceFamiliar(const CTropa* tropa);
// The squared ground distance to the entity; enRango (may be null): within *RANGO_MAX.
float EstaEnRangoTropa(const CTropa* tropa, const CEnte* ente, bool* enRango);
// The same with the reach lengthened by the troop's height over the entity (never below 0);
// enRangoPlantada measures with the ranged weapon of the type's planted formation, when it has
// one. Either out may be null.
float EstaEnRangoTropaConAltura(const CTropa* tropa, const CEnte* ente, bool* enRango,
                                bool* enRangoPlantada);
// The share of one of the target's soldiers that a hit of the current weapon takes.
float DanyoEstimadoTropa(const CTropa* tropa, const CTropa* objetivo);
// Some fortress of the map has wall sections.
bool HayMurallas(CMapaLogico* mapa);
// A wall on the map stands in the way of a shot from the troop at the entity.
bool MurallaBloqueaDisparo(const CTropa* tropa, const CEnte* objetivo, CMapaLogico* mapa);
// The *VELOCIDAD of the type's standard formation, as stored.
float DarVelocidadTropa(const CTropa* tropa);

// --- type tests, through the groups of the brain's troop type ---

// Carries a centurion, or its unit type is in the group "CENTURION".
bool EsTropaCenturion(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaMedico(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaArqueros(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaCaballeria(const CTropa* tropa, const CCerebroIA* cerebro);
// The unit type's *TIPO is exactly "INFANTERIA_PESADA"; the brain is not asked.
bool EsTropaInfanteriaPesada(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaLigera(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaMeleeNoBosque(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaPiquero(const CTropa* tropa, const CCerebroIA* cerebro);
bool EsTropaExplorador(const CTropa* tropa, const CCerebroIA* cerebro);
// Some troop of the list is EsTropaCenturion.
bool HayCenturionEnLista(const CLista<CTropa*>* tropas, const CCerebroIA* cerebro);
// Some troop of the list is in the named group of the troop type record.
bool HayTropaDeGrupoEnLista(const CLista<CTropa*>* tropas, const CDefTipoTropa* tipos,
                            const char* grupo);

// --- structures and carriers ---

// The structure the troop is tied to in one of the ways the RELACION_ESTRUCTURA_* flags name;
// null when none is.
CEstructura* DarEstructuraDeTropa(const CTropa* tropa, CMundo* mundo, uint32_t flags);
// The troop's target has a carrier (the occupancy behind its target troop or structure).
bool TieneContenedorObjetivo(const CTropa* tropa);
bool TieneEstructuraContenedor(const CTropa* tropa);
// The structure of that carrier, null without one.
CEstructura* DarEstructuraContenedor(const CTropa* tropa);
// The state query of that carrier: an assault tower answers whether its state is 1.
bool ConsultarOcupacionTropa(const CTropa* tropa);
// The current action goes to a wall position (15) or leaves a carrier at a zone exit (12).
bool EstaEnAccionDeEntrada(const CTropa* tropa);
// The carrier behind its target is an assault tower; without one, its crew boards a machine.
bool VaEnTorreAsaltoTropa(const CTropa* tropa);
