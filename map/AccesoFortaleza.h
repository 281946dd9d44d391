#pragma once
// Straight-line estimates through fortress accesses, for the computer players' troop toolkit and
// the attack behaviour: how far a troop really is from a target when fortress walls lie between
// them, whether it can get in at all, the gate nearest to a point, the stretch of wall within a
// weapon's reach of a target, and whether an object stands on fortress ground. None of them
// searches a path or changes anything; a miss is a false found flag or a null result.
#include <cstdint>

#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CEnte;
class CEstructura;
class CFortaleza;
class CPuerta;
class CTropa;
struct TAccesoMuralla;

// The troop as these queries read it. The troop entity gives its position, civilization, machine
// and formation width; the rest belongs to its movement object and unit type, which the caller
// reaches for it.
class ITropaAcceso {
public:
    virtual ~ITropaAcceso() = default;
    virtual const CTropa* DarTropa() const = 0;
    // The blocking cell-flag and terrain masks of its movement object.
    virtual uint32_t DarMascaraCasilla() const = 0;
    virtual uint32_t DarMascaraTerreno() const = 0;
    // Its type's load category is 1.
    virtual bool EsCategoriaCarga1() const = 0;
    // Its unit type has a formation for walls: it may climb wall hooks, towers and ladders.
    virtual bool TieneFormacionMuralla() const = 0;
};

// Carries a special machine or stands in a formation wider than 2 cells: its passability tests
// read cell word 1.
bool EsTropaGrande(const CTropa* tropa);
// The masks of the troop and its cell word (1 when it is large).
TClaseMovimiento DarClaseMovimiento(const ITropaAcceso& tropa);

// Squared distance from the start point (the troop's position when null) to the target through
// the best access of the fortress between them; 0 when neither lies in a fortress (found is then
// left alone) or when no access is usable (found false). Found may be null.
float DistanciaAccesoFortaleza(const ITropaAcceso& tropa, const CEnte* objetivo,
                               const CMapaLogico* mapa, bool* encontrado,
                               const TVector2D* inicio);
// From outside to a target in the fortress, and from inside it to a target outside: through the
// troop's best access, (|P - A| + |A - T|)^2.
float DistanciaHaciaFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                              const TVector2D& objetivo, const CFortaleza* fortaleza,
                              bool* encontrado);
float DistanciaDesdeFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                              const TVector2D& objetivo, const CFortaleza* fortaleza,
                              bool* encontrado);
// Both inside fortresses: straight when both stand on the same level, else through the way down
// nearest to the troop. idMuralla is the target's wall section (-1 none).
float DistanciaDentroFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                               const TVector2D& objetivo, int32_t idMuralla,
                               const CFortaleza* fortalezaPunto, const CMapaLogico* mapa,
                               bool* encontrado);

// The troop's best way into the fortress from the point: the nearest passable gate it may count
// (its side's gates, or enemy gates its player has seen), or, with a wall formation, the nearest
// assault access when that is not farther. Returns the squared distance to it (0 without one) and
// writes the point; found tells whether one exists. Both outputs may be null.
float BuscarAccesoFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                            const CFortaleza* fortaleza, bool* encontrado, TVector2D* acceso);
// The gate nearest to the point whose position the movement class may enter; with soloVistas,
// only gates the player has seen. Null when none.
const CPuerta* PuertaTransitableMasCercana(const CFortaleza* fortaleza, const TVector2D& punto,
                                           const TClaseMovimiento& clase, int32_t jugador,
                                           bool soloVistas, float* distancia2);
// The nearest passable assault access (known standing wall hooks, docked towers, ladders);
// false when none. The distance and the point are written when one exists.
bool AccesoAsaltoMasCercano(const CFortaleza* fortaleza, const TVector2D& punto,
                            const TClaseMovimiento& clase, int32_t jugador, float* distancia2,
                            TVector2D* acceso);
// The landing of the way down to the ground nearest to the point; false when there is none.
bool SalidaMasCercana(const CFortaleza* fortaleza, const TVector2D& punto, TVector2D* salida);

// The wall access the fortress's wall hook leads to; null when either is null or the hook leads
// nowhere.
const TAccesoMuralla* DarAccesoGancho(const CFortaleza* fortaleza, const CEstructura* gancho);

// A troop without machine and not of load category 1 gets in over a passable assault access;
// any troop through a gate its player knows to be down.
bool PuedeEntrarFortaleza(const CFortaleza* fortaleza, const ITropaAcceso& tropa);
// The member structure (wall hook, roof or gate, in that order) nearest to the troop, the first
// of equals; null for a fortress with none.
CEstructura* DarMiembroFortalezaCercano(const CFortaleza* fortaleza, const CTropa* tropa);
bool HayAccesoAsaltoTransitable(const CFortaleza* fortaleza, const TClaseMovimiento& clase,
                                int32_t jugador);
bool HayPuertaDerribada(const CFortaleza* fortaleza, int32_t jugador);
// The gate nearest to the entity; null when the fortress has none.
const CPuerta* PuertaMasCercana(const CFortaleza* fortaleza, const CEnte* ente);

// Whether a plain wall section of the fortress has walkway within the circle (centre, squared
// radius); the out point (may be null) gets the middle of the stretch whose middle is nearest to
// the reference point.
bool HayTramoMurallaEnRadio(const TVector2D& centro, float radio2, const CFortaleza* fortaleza,
                            const TVector2D& referencia, TVector2D* salida);
// Where the segment from the start along the direction crosses the circle: up to two parameters
// in [0, 1), the larger first. Returns how many.
int CortarSegmentoCirculo(const TVector2D& inicio, const TVector2D& direccion,
                          const TVector2D& centro, float radio2, float cortes[2]);

// The object stands on the map on a cell marked as fortress ground (word 0 bits 0x1C000).
bool EstaEnCeldaMarcada(const CEnte* ente);
