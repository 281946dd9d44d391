#pragma once
// A village (*PUEBLO) or barracks (*BARRACON): its buildings and where they stand, the groups of
// inhabitants that walk fixed routes, how many inhabitants it holds and regains, and the points
// where its chimneys smoke. Found by its *TIPO text.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/Lista.h"
#include "defs/LecturaDefiniciones.h"

// Village kinds by their *TIPO; any other text is kind -1.
enum : int32_t { PUEBLO_GALO1 = 0 };

// Building flags.
enum : uint32_t { FLAG_DESTRUIBLE = 0x1 };

// Kinds of the route orders of inhabitants.
enum : int32_t {
    ORDEN_PUEBLO_MOVER = 2,
    ORDEN_PUEBLO_TELETRANSPORTAR = 15,
    ORDEN_PUEBLO_ACCION = 18,
};

struct TEdificioPueblo {
    uint32_t flags = 0;
    char motor[kLongitudTextoDefinicion] = {};
    float posicion[2] = {};
    float orientacion = 0.0f;
};

// One step of an inhabitants' route, with the fields of the troop order the village gives for
// it: kind, point (x, z), the value after the point, target id (-1 none), the unit-move byte and
// a text.
struct TOrdenPueblo {
    int32_t tipo = 0;
    float x = 0.0f;
    float z = 0.0f;
    float valor = 0.0f;
    int32_t idObjetivo = 0;
    uint8_t moverUnidad = 0;
    char texto[kLongitudTextoDefinicion] = {};
};

using CRutaIndividuos = CLista<TOrdenPueblo*>;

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
