#pragma once
// The troop manager's production records: the structures (villages and barracks) an objective
// registered for training, and the training orders on their way from a request or the automatic
// training to the objective that receives the new troop. The manager's production operations
// are defined in ProduccionTropas.cpp.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CObjetivo;
struct TDefUnidad;

// An objective as a presence byte, then its id; loading finds the id in the brain's table, and
// an id the table lacks (or no brain) fails. 0, or 1.
[[nodiscard]] int SerializarRefEnteCerebro(CArchivo* archivo, CCerebroIA* cerebro,
                                          CObjetivo** objetivo);

// One structure registered for training.
struct TEstructuraEntrenamientoIA {
    int32_t estructura = -1;
    // The objective that registered it: it receives the troops nothing else claims.
    CObjetivo* duenyo = nullptr;
    // The manager's tick at the last hand-over of a troop trained there / at the last queueing;
    // -1 never.
    int32_t ultimaEntrega = -1;
    int32_t ultimoInicio = -1;
    // Kept in the record, read nowhere.
    int32_t reservado = 0;

    // Both directions, framed as one block; the owner goes as its objective id, resolved in the
    // context's brain on load (an id the brain lacks fails). 0, or 1.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};

// Where a training order stands. In the new orders the state means nothing (kept at
// ORDEN_NUEVA); at a structure it runs 0 to 3; at an objective 0 then 5.
enum : int32_t {
    ORDEN_POR_ENCOLAR = 0,
    ORDEN_ENCOLADA = 1,
    ORDEN_NUEVA = 1,
    ORDEN_ENTRENADA = 2,
    ORDEN_CONSTRUYENDO = 3,
    ORDEN_OBJETIVO_CONSTRUYENDO = 5,
    ORDEN_OBJETIVO_TERMINADA = 6,
};

// One troop to be trained at a structure (a structure order) or a machine to be built by the
// objective that claims it (an objective order).
struct TOrdenEntrenamiento {
    // The unit the order is for; for a machine the machine.
    TDefUnidad* unidad = nullptr;
    // The unit type name queued at the structure (a definition's own *TIPO text): the unit's,
    // or the race's builder for a machine; null for an objective order.
    const char* nombreEntrenar = nullptr;
    // The number the structure's queue gave the entry; -1 before.
    int32_t numeroCola = -1;
    int32_t numero = -1;
    // The trained troop's handle; -1 before.
    int32_t tropa = -1;
    int32_t estado = ORDEN_NUEVA;
    // Where the trained troop is sent.
    TVector2D punto{};
    // The structure's handle (structure order) or the objective's id (objective order).
    int32_t destino = -1;
    bool enEstructura = false;
    bool paraMaquina = false;
    // The number of the request it serves; -1 for an automatic order.
    int32_t peticion = -1;

    // Both directions, framed as one block; the unit and the name to train go as type names and
    // must name unit definitions on load. 0, or 1.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};
