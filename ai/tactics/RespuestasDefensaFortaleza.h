#pragma once
// What the fortress defence does while it fights: the records its combat answers build for one
// call, and the wall geometry they ask. The answers themselves are members of
// CTacticaDefensaFortaleza (RespuestasDefensaFortaleza.cpp).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CCivilizacion;
class CFortaleza;
class CMuralla;
class CMundo;
class CTropa;

// Archers' fire: the archers and their men already on one target.
struct TFuegoObjetivo {
    int32_t idObjetivo = -1;
    const CTropa* tropa = nullptr;  // null once it is gone
    int32_t hombres = 0;
    int32_t tropas = 0;
};

enum TTipoPuntoDisparo : int32_t {
    DISPARO_MURALLA_CERCANA = 0,  // the wall point nearest a machine
    DISPARO_PUNTO_MAQUINA = 1,    // the point the machine itself works at
    DISPARO_GRUPO = 3,            // the wall point nearest a cluster of attackers
};

// A wall point archers are sent to, and how many it may take per unit of the archer ratio.
struct TPuntoDisparo {
    TVector2D punto{};
    int32_t idMuralla = -1;
    int32_t tipo = DISPARO_MURALLA_CERCANA;
    int32_t idMaquina = -1;
    int32_t asignados = 0;
    int32_t peso = 1;
};

enum TTipoObjetivoPiquero : int32_t {
    PIQUERO_CONSTRUCCION = 1,  // a raised ladder structure: attacked
    PIQUERO_ESCALA = 2,        // a ladder troop at the wall: met on the wall
};

struct TObjetivoPiquero {
    int32_t tipo = PIQUERO_CONSTRUCCION;
    TVector2D punto{};
    int32_t idMuralla = -1;
    int32_t idObjetivo = -1;
    int32_t enviados = 0;
};

// Pikemen that may go against one target.
constexpr int32_t kMaxPiquerosPorObjetivo = 3;

// A pikeman and the index of the target it goes against.
struct TEnvioPiquero {
    CTropa* piquero = nullptr;
    size_t objetivo = 0;
};

// In passes over the targets, each takes the nearest pikeman left that may engage it (see
// IndiceDefensorCercano) until kMaxPiquerosPorObjetivo go against it; the passes end when no
// pikeman is left or a pass sent none. The pikemen sent leave the list.
void RepartirObjetivosPiqueros(std::vector<TObjetivoPiquero>* objetivos,
                               std::vector<CTropa*>* piqueros, CMundo* mundo,
                               std::vector<TEnvioPiquero>* envios);

// The wall section holds the point or the point 1 from it along z either way.
bool MurallaJuntoAPunto(const CMuralla* muralla, const TVector2D& punto);
// Of the fortress's ordinary wall sections without exactly three joints whose first joint is
// unflagged and longer than 1, the joint's point nearest the given one; the nearest of these
// with its section's id. False when no section qualifies.
bool PuntoMurallaCercano(const CFortaleza* fortaleza, const TVector2D& punto, TVector2D* salida,
                         int32_t* idMuralla);
// The wall point a siege machine works at: a docked tower's bridge, the wall next to the gate
// a ram batters, a ladder's assault point. False when it works at none.
bool PuntoMaquinaAsedio(const CTropa* maquina, const CFortaleza* fortaleza, CMundo* mundo,
                        TVector2D* salida, int32_t* idMuralla);
// The archer's maximum range, less the target's height above it unless it shoots from a
// carrier, exceeds the ground distance.
bool ObjetivoEnRangoArquero(const CTropa* arquero, const CTropa* objetivo);
// A live troop the archer's side sees, not more than twice covered by the men on it, not
// excluded, and either worth the archer's arrows (an expected effect of 0.05 or more) or not
// yet shot at by two troops.
bool MereceDisparo(const CTropa* arquero, const CTropa* objetivo, const TFuegoObjetivo& fuego,
                   const CCivilizacion* civilizacion);
// The troop's soldiers.
int32_t HombresTropa(const CTropa* tropa);
