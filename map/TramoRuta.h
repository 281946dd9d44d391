#pragma once
// One section of a troop's route, the geometry around a turn (the straight sections on either side
// and where their lines cross), and the saved forms of a section and of the movement object's
// path-search counters. The troop movement owns its route list and gives a section's fields
// their meaning; these operations only read, copy and save them.
#include <cstdint>
#include <vector>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CMuralla;
class CSegmentoMuralla;

enum TTipoTramoRuta : int32_t {
    TRAMO_PARADA = 0,  // a waypoint
    TRAMO_RECTO = 1,
    TRAMO_GIRO = 2,  // the arc that joins two straight sections
    TRAMO_PUNTO = 3,
    TRAMO_PASO = 4,  // onto or off a wall, through a gate or into a structure
};

struct TTramoRuta {
    int32_t nTipo = TRAMO_PARADA;
    TVector2D vInicio;  // for waypoints and points the point itself
    TVector2D vFin;
    // A straight's unit direction; a turn's direction from start to end.
    TVector2D vDireccion;
    TVector2D vCentro;  // of a turn's arc
    float fRadio = 0.0f;
    float fAngulo = 0.0f;  // a straight's heading
    float fAnguloInicio = 0.0f;  // a turn's start and end seen from its centre
    float fAnguloFin = 0.0f;
    // The leg leading to this waypoint or passage is built or failed; it is not planned again.
    uint8_t bTramoCerrado = 0;
    uint8_t bSaltar = 0;  // the body passes over it
    CMuralla* pMuralla = nullptr;  // not owned
    int32_t nAccion = -1;
    int32_t nIdEntrada = -1;
    int32_t nIdEstructura = -1;
    CSegmentoMuralla* pUnion = nullptr;  // the wall joint it crosses; not owned
    uint8_t bVelocidadPropia = 0;
    float fVelocidadTramo = 0.0f;  // the turn step on turn sections
};

using TNodoTramo = TNodoLista<TTramoRuta*>;

// What a follower is told of its leader's turns along with a copy of the leader's route: the
// turns' pivots in route order (may be null), and whether the leader is in the first of them now.
struct TGirosLider {
    const std::vector<TVector2D>* pivotes = nullptr;
    bool girando = false;
};

// The straight sections on either side of a turn. Every output may be null; each side's outputs
// are written only when that side has a straight section. The crossing point needs both
// directions and both end points, and stays as it was when the lines are parallel. False for a
// missing node, a section that is no turn, no output asked for, a crossing asked for without the
// four values it needs, or when neither asked side has a straight section.
bool DarTramosRectosVecinos(const TNodoTramo* nodo, TVector2D* direccionAntes, TVector2D* finAntes,
                            TVector2D* inicioAntes, const TNodoTramo** nodoAntes,
                            TVector2D* direccionDespues, TVector2D* finDespues,
                            TVector2D* inicioDespues, const TNodoTramo** nodoDespues,
                            TVector2D* cruce);

// The record becomes the arc about the pivot from inicio to fin (both on the circle of radius
// |inicio - centro|), turning the short way round.
void HacerGiroTramo(TTramoRuta* giro, const TVector2D& centro, const TVector2D& inicio,
                    const TVector2D& fin);

// The three path-search counters of a movement object: paths visited, most still to visit,
// total opened.
struct TContadoresCamino {
    int32_t visitados = 0;
    int32_t maximoPorVisitar = 0;
    int32_t abiertos = 0;
};

// Each works in the archive's direction as one field group, and stops at the first failing
// step. 0 on success; 1 without a section, an archive or a context, or on any failure (a wall
// reference that does not resolve on load included).
[[nodiscard]] int SerializarTramoRuta(TTramoRuta* tramo, CArchivo* archivo,
                                      CContextoSerializacion* contexto);
[[nodiscard]] int SerializarContadoresCamino(TContadoresCamino* contadores, CArchivo* archivo,
                                             CContextoSerializacion* contexto);
