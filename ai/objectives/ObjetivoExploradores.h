#pragma once
// What the objectives that keep explorers in the field share: the exploring weights a script
// sets on their tactic's grid, their priority by how many explorers they have, the explorers
// they ask for when short and the strongest troops they offer beyond the wanted number.
#include <cstdint>
#include <vector>

#include "ai/objectives/Objetivo.h"

class CRejillaExploracion;

// The grid parameter a "EXPLORAR_..." keyword names: the maximum freshness, or a weight.
constexpr int32_t kParametroFrescura = -1;
// Whether the keyword is one of the exploring ones, and which (kParametroFrescura or a weight
// index).
bool BuscarParametroExploracion(const char* clave, int32_t* parametro);
// The value into the grid: the freshness truncated, a weight as it is.
void AplicarParametroExploracion(CRejillaExploracion* rejilla, int32_t parametro, float valor);

// The troop count over the wanted explorers, at most 1; 1 when none is wanted.
float PrioridadExploradores(const CObjetivo& objetivo, int32_t deseados);
// Nothing while the objective has no more troops than wanted explorers; otherwise the troops
// that live, weakest first by the AI's sort, less the first `deseados`, each with value 0: the
// weakest keep exploring.
void ListarExploradoresLibres(const CObjetivo& objetivo, int32_t deseados,
                              std::vector<TTropaLibreListada>* lista);
// Short of wanted explorers, and with nothing of the explorer kind on its way (its reinforcing
// objectives, its open requests, a new request for one troop of the "EXPLORADOR" group): a
// reinforcement of the explorer kind from anywhere. Without that group only an objective that
// asks regardless (`sinGrupoPide`) asks.
void PedirExploradores(CObjetivo* objetivo, int32_t deseados, bool sinGrupoPide);
