#pragma once
// The computer players' orders to troops. They go straight to the troop's own operations, never
// through the player order queue: every peer runs the same AI, so every peer gives them at the
// same tick. Stop a troop, wipe its orders, move it (out of a structure first), bring it to a
// point and heading only when it is not there yet, send it into a structure, and move a group
// through the world's group placement planner. Nothing is kept between calls; every queued
// order and every created action becomes the order controller's.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "troops/OrdenTropa.h"

class CEstructura;
class CMundo;
class CPlanificadorGrupos;
class CTropa;

// The queued records, zero-filled: no heading (-1.0), the controller picks the action unless
// the kind names one, no options. The notify byte stays 0, so script order watchers never fire
// for them. Kinds: a move to a point ending on the final heading (OT_MOVER_ORIENTADO, with the
// move action), entering the structure of the id (OT_ENTRAR_ESTRUCTURA), facing a point
// (OT_ORIENTAR).
TOrdenTropa CrearOrdenMoverIA(const TVector2D& punto, float rumboFinal);
TOrdenTropa CrearOrdenEntrarIA(int32_t idEstructura);
TOrdenTropa CrearOrdenEncararIA(const TVector2D& punto);

// Cancels the order in progress and stops the troop.
void DetenerTropa(CTropa* tropa);
// Lifts a forced speed, cancels the order in progress, stops the troop, lets its linked troops
// go and empties its queue; its brain ends the route it walks when abandonarRuta is set, and
// forgets its pending waypoints, its targets and its order flag.
void ResetearOrdenesTropa(CTropa* tropa, bool abandonarRuta);
// The troop's attack behaviour stops attacking.
void DetenerAtaqueTropa(CTropa* tropa);
// Wipes the troop's orders, then moves it to the point to end facing the heading. A troop in a
// structure is released by it and the move is queued: false, although the troop will go. False
// too for no troop or a move action that does not start (its orders stay wiped).
bool OrdenarMoverTropa(CTropa* tropa, const TVector2D& punto, float rumbo, bool abandonarRuta);

// Where LlevarTropaA takes a troop; with resetear its attack and orders are dropped first.
struct TLlevarTropa {
    CTropa* tropa = nullptr;
    TVector2D punto{};
    float rumbo = 0.0f;
    bool resetear = false;
};
// True without an order when the troop already stands there facing that way, or is on its way
// there; else OrdenarMoverTropa's answer.
bool LlevarTropaA(const TLlevarTropa& peticion);
// The troop goes into the structure: nothing when it is in it already, its own enter order when
// it is in none, else the structure it is in releases it and an enter order is queued.
void OrdenarEntrarTropa(CTropa* tropa, const CEstructura* estructura);
// Moves the troop to the point (on the wall section, -1 none) with the move options unless it
// stands there or heads there already. True when it was moved.
bool MoverTropaSiHaceFalta(CTropa* tropa, const TVector2D& punto, uint32_t opciones,
                           int32_t idMuralla);
// The planner gives each troop of the list its slot around the destination (on the wall
// section, -1 none); troops not at their slot move there with the options, and with a heading
// the group faces the planner's angle. Null heading: nobody is turned.
void MoverGrupoConPlanificador(const TVector2D& destino, int32_t idMuralla, uint32_t opciones,
                               const CLista<CTropa*>* tropas, CPlanificadorGrupos* planificador,
                               const float* rumbo);
// Appends to salida the slot the world's planner gives each live troop of the handle list
// around the destination, in list order. No troop is moved.
void PlanificarPosicionesHandles(const CLista<int32_t>* handles, const TVector2D& destino,
                                 CLista<TVector2D>* salida, CMundo* mundo);
