#pragma once
// What a smart combat pass remembers of one own troop and one kind of formation behaviour: the
// tick of the last formation change (so a troop does not switch back and forth faster than the
// cooldown allows) and a small owned block whose first byte tells whether that formation is in
// use. A ranged troop's block also carries the combat positioning's memory of recent cells.
#include <cstdint>

#include "ai/analysis/PosicionamientoCombate.h"  // TCeldasRecientes
#include "base/VectorDinamico.h"

class CArchivo;
class CContextoSerializacion;

// The kinds of record.
enum : int32_t {
    ESTADO_FORMACION_NINGUNO = 0,  // in lookups: any kind
    ESTADO_FORMACION_ARQUERO = 1,
    ESTADO_FORMACION_NO_BOSQUE = 2,
    ESTADO_FORMACION_TORTUGA = 3,
    ESTADO_FORMACION_LANZAS_LEVANTADAS = 4,
};

// The owned block of a record. Its first byte is the record's active flag; only a ranged troop's
// block holds cells (the combat positioning's recent choices).
using TDatosEstadoFormacion = TCeldasRecientes;

struct TEstadoFormacionTropa {
    int32_t tipo = ESTADO_FORMACION_NINGUNO;
    int32_t idTropa = -1;
    // The world tick of the last change or refresh.
    int32_t tick = 0;
    TDatosEstadoFormacion* datos = nullptr;  // owned

    // The kind's name; "UNDEFINED" for an unknown kind.
    const char* DarNombre() const;
    // The formation of that kind is in use.
    bool EstaActivo() const { return datos && datos->bloqueada != 0; }
    void PonerActivo(bool activo) {
        if (datos) datos->bloqueada = activo ? 1 : 0;
    }
    // Makes a cleared block; false when it cannot be had.
    [[nodiscard]] bool CrearDatos();
    void LiberarDatos();
    // Kind, troop and tick, then the block by kind behind a presence byte (a no-forest record's
    // byte is not stored). 0, or 1 for a failed or damaged value.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};

// The records of a mode, grown by 32 at a time.
class CEstadosFormacion {
public:
    CEstadosFormacion() = default;
    ~CEstadosFormacion() { Vaciar(); }
    CEstadosFormacion(const CEstadosFormacion&) = delete;
    CEstadosFormacion& operator=(const CEstadosFormacion&) = delete;

    // The first record of the troop of that kind, of any kind for ESTADO_FORMACION_NINGUNO; null
    // when none.
    TEstadoFormacionTropa* BuscarEstado(int32_t idTropa, int32_t tipo);
    // A new record stamped with the tick, its block made, unless the troop has one of that kind;
    // the record either way, null when memory runs out.
    TEstadoFormacionTropa* Anyadir(int32_t idTropa, int32_t tipo, int32_t tick);
    // Frees every record's block, first record first, the last taking the freed place each time.
    void Vaciar();
    // The count, then each record.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarNumEstados() const { return estados.DarNumElementos(); }
    const TEstadoFormacionTropa& DarEstado(int32_t indice) const { return estados[indice]; }

private:
    CVectorDinamico<TEstadoFormacionTropa> estados;
};
