#pragma once
// The lane an escort's guard marches on beside the escorted troop: the lead's route moved sideways
// by the guard's place, so that every guard walks a route of its own alongside the lead's and the
// follower only has to nudge its speed.
#include "base/Vector2D.h"
#include "movement/MovimientoTropa.h"

// A guard farther than this from its lane walks straight to its place first; a nearer one walks
// from where it stands to the end of the lane's straight.
constexpr float kDesvioCarril = 1.0f;

// The guard's place beside the lead: cells ahead of it (negative behind) and to its left (negative
// to its right), along the way the lead walks.
struct TDesvioCarril {
    float adelante = 0.0f;
    float izquierda = 0.0f;
};

// Fills the empty carril with the guard's lane from the lead's route (its first straight or turn
// on): every section moved by the guard's place as if carried along with the lead, turns about
// their own pivots so that all lanes sweep a turn together; its start where the guard stands: a waypoint there, then the lane's nearest straight from there on, or, from farther
// than kDesvioCarril off the lane, a straight to its place abreast of the lead first. False, carril
// left empty, when it was not, the route has nothing to walk or a record cannot be made.
bool CopiarCarrilGuardia(const TNodoTramo* ruta, const TVector2D& lider,
                         const TDesvioCarril& desvio, const TVector2D& guardia,
                         CListaTramos* carril);
