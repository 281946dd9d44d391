#pragma once
// A village (*PUEBLO) or barracks (*BARRACON): its buildings and where they stand, the groups of
// inhabitants that walk fixed routes, how many inhabitants it holds and regains, and the points
// where its chimneys smoke. Found by its *TIPO text.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/Lista.h"
#include "defs/LecturaDefiniciones.h"
#include "troops/OrdenTropa.h"

// Village kinds by their *TIPO; any other text is kind -1.
enum : int32_t { PUEBLO_GALO1 = 0 };

// Building flags.
enum : uint32_t { FLAG_DESTRUIBLE = 0x1 };

// The route order that acts at the point reached: it carries the act's value and text.
constexpr int32_t ORDEN_PUEBLO_ACCION = 18;

struct TEdificioPueblo {
    uint32_t flags = 0;
    char motor[kLongitudTextoDefinicion] = {};
    float posicion[2] = {};
    float orientacion = 0.0f;
};

// An inhabitants' route: the troop orders the village gives its walkers, one a step (a teleport
// OT_COLOCAR, a walk OT_MOVER with the unit-move flag, an act ORDEN_PUEBLO_ACCION).
using CRutaIndividuos = CLista<TOrdenTropa*>;

struct TGrupoIndividuos {
    CLista<char*> individuos;         // owned names
    CLista<CRutaIndividuos*> rutas;   // owned, with their orders
};

struct TPosicionHumo {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct TDefPueblo {
    TDefPueblo() = default;
    TDefPueblo(const TDefPueblo&) = delete;
    TDefPueblo& operator=(const TDefPueblo&) = delete;

    // The first building whose model equals the name (without regard to case), else null.
    TEdificioPueblo* BuscarEdificio(const char* motor);
    // Frees the buildings, inhabitant groups and smoke points.
    void Liberar();

    char tipo[kLongitudTextoDefinicion] = {};
    int32_t clase = -1;
    CLista<TEdificioPueblo*> edificios;      // owned
    CLista<TGrupoIndividuos*> grupos;        // owned
    int32_t velRegeneracion = 2;
    int32_t habitantes = 100;
    int32_t maxHabitantes = 500;
    CLista<TPosicionHumo*> humos;            // owned
};

// Reads a *PUEBLO or *BARRACON record and lists it. Returns 0; on a failure inside the record
// warns "Error en la carga de pueblo %s", frees the record and returns 1.
[[nodiscard]] int LeerDefPueblo(CLectorDatos* lector);
[[nodiscard]] int LeerEdificioPueblo(CLectorDatos* lector, TEdificioPueblo* edificio);
[[nodiscard]] int LeerGrupoIndividuos(CLectorDatos* lector, TGrupoIndividuos* grupo);
// Appends the orders of the route block in file order. Returns the block's open status, or 1
// when out of memory.
[[nodiscard]] int LeerRutaIndividuos(CLectorDatos* lector, CRutaIndividuos* ruta);
[[nodiscard]] int LeerHumosPueblo(CLectorDatos* lector, TDefPueblo* pueblo);
// Frees a village with what it holds; null is ignored.
void LiberarDefPueblo(TDefPueblo* pueblo);
