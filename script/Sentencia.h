#pragma once
// Compiled statements, kept in flat lists: an "if" or "else" header is followed by the entries of
// its block, and every entry says how far to step after it, so that a block's last entry steps
// past the rest of its chain of "else" blocks and a false header steps past its block.
#include <cstdint>
#include <memory>
#include <vector>

#include "script/Expresion.h"

struct TEstadoTrigger;

enum TClaseSentencia : int32_t {
    SENTENCIA_ELSE = 0,  // "else", or "else if" with a condition
    SENTENCIA_ASIGNACION = 1,
    SENTENCIA_LLAMADA = 2,
    SENTENCIA_IF = 3,
    SENTENCIA_SALTO = 4,  // the only entry of an empty block
    SENTENCIA_VACIA = 5,  // never kept in a list
};

struct TSentenciaScript {
    int32_t clase = SENTENCIA_VACIA;
    // Entries to advance after the statement.
    int32_t paso = 1;
    // Entries a false header passes over after itself.
    int32_t salto = 0;
    // The condition of a header, the call, or the assigned value.
    std::unique_ptr<CNodoExpresion> expresion;
    // The variable an assignment writes.
    std::unique_ptr<CNodoExpresion> destino;

    // Runs the statement; returns how many entries to step (0 keeps a call that asked to wait on
    // itself).
    int32_t Ejecutar(TEstadoTrigger* estado) const;
};

using CListaSentencias = std::vector<TSentenciaScript>;

// Runs the list from the state's resume index (the start when -1) until its end or a
// suspension; a state that is resuming keeps the index reached.
void EjecutarBloque(const CListaSentencias& lista, TEstadoTrigger* estado);
// Runs every entry once in order and leaves the state's status as it was: initialisers never
// wait.
void EjecutarInicializadores(const CListaSentencias& lista, TEstadoTrigger* estado);
// Temporary values the deepest expression of the list needs.
int DarTemporales(const CListaSentencias& lista);
