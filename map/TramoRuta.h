#pragma once
// One section of a movement object's route, the geometry around a turn (the straight sections on
// either side and where their lines cross), and the saved forms of a section and of the movement
// object's path-search counters. The movement object owns its route list and gives most of a
// section's fields their meaning; these operations only read, copy and save them.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CMuralla;
class CSegmentoMuralla;

enum TTipoTramoRuta : int32_t {
    TRAMO_PUNTO = 0,  // a waypoint
    TRAMO_RECTO = 1,
    TRAMO_GIRO = 2,  // the turn that joins two straight sections
};

struct TTramoRuta {
    int32_t tipo = TRAMO_PUNTO;
    TVector2D inicio;
    TVector2D fin;
    TVector2D direccion;  // fin - inicio
    float valoresMovimiento[2] = {0.0f, 0.0f};
    int32_t enteroMovimiento = 0;
    float rumbo = 0.0f;  // atan2 of the direction
    int32_t contadoresMovimiento[2] = {0, 0};
    uint8_t primerFlag = 0;
    uint8_t segundoFlag = 0;
    CMuralla* muralla = nullptr;  // not owned
    int32_t indicesMovimiento[3] = {-1, -1, -1};
    CSegmentoMuralla* unionMuralla = nullptr;  // not owned
    uint8_t tercerFlag = 0;
    int32_t ultimoMovimiento = 0;
};

using TNodoTramo = TNodoLista<TTramoRuta*>;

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
