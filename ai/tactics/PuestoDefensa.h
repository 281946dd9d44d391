#pragma once
// The defence posts a village's management spreads its group over: the classes its troops are
// sorted by, the choice of the most under-served post a troop may hold and the post's saved form.
// The tactic's own small operations around them (the sorting, the point on higher ground, the
// walk to a free cell, the troops near the village) are in TacticaGestionPueblo2Puestos.cpp.
#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/groups/TropaEnPosicion.h"
#include "base/Celda.h"
#include "base/Lista.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CContextoSerializacion;
class CTropa;

// The classes of the group-class table, in the order a troop is tried against them; a troop of
// none of them goes to the last list.
enum : int {
    CLASE_CABALLERIA_NOBOSQUE = 0,
    CLASE_EX_CAMPO_ABIERTO = 1,
    CLASE_BOSQUE_MELEE = 2,
    CLASE_BOSQUE_MELEE_BLINDADA = 3,
    CLASE_BOSQUE_DISTANCIA = 4,
    CLASE_MAQUINA_NOBOSORI = 5,
    CLASE_OTRAS = 6,
};
constexpr int kNumClasesTropas = 7;
extern const char* const kNombresClasesTropas[kNumClasesTropas - 1];

struct TTropasPorClase {
    CLista<CTropa*> listas[kNumClasesTropas];
};

// Both empty every list: before a sorting, and after it so no stale pointer stays behind.
void PrepararTropasPorClase(TTropasPorClase* clases);
void VaciarTropasPorClase(TTropasPorClase* clases);

// One defence post. The three marks say which troops may hold it (A: forest, B: shore, C: the
// post is discarded); the value is the post's influence.
struct TPuestoDefensa {
    int32_t clave = 0;
    bool marcaC = false;
    TTernaCasillas area;  // its third cell is where the post's troops gather
    bool marcaA = false;
    bool marcaB = false;
    float valor = 0.0f;
    int32_t porcentaje = 0;       // of the group's power
    int32_t potenciaEnviada = 0;
    int32_t potenciaDeseada = 0;  // 0 for a post with mark C
    CLista<int32_t> tropas;       // sent without a point of their own
    CVectorDinamico<float> valores;  // one per candidate troop: its distance, -1 when barred
    CLista<TTropaEnPosicion> tropasEnPunto;
};

// The acceptable post (each mark clear or allowed) with the least power sent minus power wanted;
// the first on ties; null when none is acceptable.
TPuestoDefensa* ElegirPuesto(const CLista<TPuestoDefensa*>& puestos, bool permitirA,
                             bool permitirB, bool permitirC);

// Both directions, in its own block, every field in order; a load empties the lists first. 1
// without an archive or a context, else the first failing step's error (a count that does not
// fit the bytes left is one). The troops at a point go through the tactic's own list saver.
[[nodiscard]] int SerializarPuestoDefensa(TPuestoDefensa* puesto, CArchivo* archivo,
                                          CContextoSerializacion* contexto);
