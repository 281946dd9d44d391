#pragma once
// What the escort's and the convoy's followers share: the idle test of a guard, the turn tests
// of a troop's route, the small speed steps that keep a guard on its place while the lead
// marches, and the copy of the lead's route that the guards are re-planned from.
#include <cstdint>

#include "base/Vector2D.h"
#include "movement/MovimientoTropa.h"

class CTropa;

// A guard this close (squared) to its place stands on it.
constexpr float kLlegadaGuardia2 = 0.0001f;
// The speed change a tick, and how far the speed may stray from the base.
constexpr float kPasoVelocidadGuardia = 0.004f;
constexpr float kDesvioVelocidadGuardia = 0.024f;

// Ticks an idle guard off its place waits before it is sent there again.
constexpr int32_t kEsperaReintentoGuardia = 30;

// Where a guard marches relative to its lead.
enum class TLadoGuardia { DELANTE, DETRAS, FLANCO };

// The order controller is in state and sub-state 0 with no current action.
bool EstaTropaOciosa(const CTropa& tropa);
// Whether a guard off its place is sent there again now: a busy guard restarts its countdown
// of 30, an idle one counts it down and goes at 0.
bool TocaReintentar(const CTropa& tropa, int32_t* cuenta);
// The section the troop is on, else the route's first.
TNodoTramo* DarPrimerTramo(const CMovimientoTropa& movimiento);
// The first section of the route or the section of a formation row is a turn.
bool EstaEnGiro(const CMovimientoTropa& movimiento);
// What a re-plan tells the followers of the lead: in a turn now when its first section is a turn
// or it has a path and has just finished a turn.
bool GiraAlReplanificar(const CMovimientoTropa& movimiento);
// Whether a guard off its place speeds up: ahead of the lead when the lead came nearer than
// the guard's distance, behind it when the lead drew away, on a flank when the place lies ahead
// of the guard along the lead's heading.
bool DebeAcelerar(TLadoGuardia lado, const TVector2D& lider, float rumbo, const TVector2D& guardia,
                  const TVector2D& objetivo, float distancia);
// One step of the speed: up to base + 0.024 when speeding up, down to 0 when slowing down.
float CambiarVelocidad(float actual, float base, bool acelerar);
// The guard's speed for the tick: a step when it keeps its place but stands off it (fuera), else
// back to the base at once. The speed is forced unless the guard is in a turn, where the
// movement's own turn rate rules.
void RegularVelocidadGuardia(CTropa* tropa, bool fuera, bool acelerar, float base, float* actual);
// Whether the guard keeps its place this tick: it has a route whose first section is no turn,
// none of its rows turns, and the lead does not turn either.
bool MantienePuesto(const CTropa& tropa, bool liderGira);

// The march starts once the guard stands in place: the lead keeps its path as planned and
// stops pruning it; the speed it marches at is the answer.
float ArrancarLider(CMovimientoTropa* movimiento);
// The guard marches at the lead's speed and stops pruning its path.
void ArrancarGuardia(CTropa* tropa, float velocidad);
// From the point towards the place, the last point the guard may walk to in a straight line,
// forests counted as blocking.
TVector2D PuntoAlcanzableGuardia(const CTropa& guardia, const TVector2D& desde,
                                 const TVector2D& hasta);

// The escort's flank on the inside of a turn (2 for a left turn, cross >= 0, else 3) and the
// one on its outside.
int32_t LadoInteriorGiro(float cruce);
int32_t LadoExteriorGiro(float cruce);
// The pivot of a turn between two straights (unit directions, the end of the one before and the
// start of the one after) that a guard marching carril cells inside the lane sweeps with the
// radius: the corner of the shifted lanes moved along the bisector by radio / sin(v / 2). False
// for parallel lanes or a U-turn (sin(v / 2) below 1e-6).
bool PivoteCarrilInterior(const TVector2D& antes, const TVector2D& finAntes,
                          const TVector2D& despues, const TVector2D& inicioDespues, float carril,
                          float radio, TVector2D* pivote);

// The lead's route to re-plan from: its formation row's (or its own) current section and those
// after it while a section or the next one is more than a waypoint. Owned copies; empty when the
// troop has no route. The troop's own node the copy starts from, null when none.
TNodoTramo* CopiarCaminoTropa(const CTropa& tropa, CListaTramos* copia);
void LiberarCopiaCamino(CListaTramos* copia);
// After a change of the route: the first straight section and the rows' sections again.
void RecalcularCaminoTropa(CTropa* tropa);
// The movement's flag bits are cleared.
void QuitarFlagsMovimiento(CMovimientoTropa* movimiento, uint32_t flags);
