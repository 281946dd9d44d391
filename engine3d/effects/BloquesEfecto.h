#pragma once
// The world's parameter blocks read into the effects' own records: value i of a block is field i
// of the record in its order; fields the block leaves out keep the record's defaults. Flags count
// when non-zero, and counts and lives below 0 are none.
#include <cstdint>

#include "world/IGestorEfectos.h"
#include "world/ParametrosEfectos.h"

void LeerBloque(const TParametrosEfecto* bloque, TParamsEfectoFuego* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsEfectoHumo* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsHumoImpacto* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsPiezasRotas* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsHumoDestruccion* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsFuegoPradera* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsHumoPradera* p);
void LeerBloque(const TParametrosEfecto* bloque, TParamsOndaAgua* p);
// The magic's class travels apart: the block holds the record from its second field on.
void LeerBloque(const TParametrosEfecto* bloque, TParamsMagia* p);

// Milliseconds from a product that may come out negative: a negative life is none rather than a
// wrapped one.
uint32_t Milisegundos(float valor);
