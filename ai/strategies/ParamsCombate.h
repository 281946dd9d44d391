#pragma once
// The named distance parameter sets of the computer players, read from the combat parameter
// file ("Def\ParamsCombate.dat") in file order:
//
//     *DISTANCIA "Arqueros"
//     {
//         *DIST_MAX 40
//         *DIST_MIN_PLANT 12      // cells: kept squared
//     }
//
// A set starts from the defaults of TParamsDistancia; a keyword given without a value sets its
// field to 0. Strategies and group tactics pick a set by name.
#include "ai/analysis/ParamsDistancia.h"
#include "base/Lista.h"

constexpr int kLongitudNombreParamsCombate = 256;

struct TEntradaParamsCombate {
    char nombre[kLongitudNombreParamsCombate] = {};
    TParamsDistancia valores;
};

// The list owns its entries.
struct CListaParamsCombate {
    bool cargada = false;
    CLista<TEntradaParamsCombate*> entradas;
};

// Empties the list and loads the sets of the file. 0 on success (the list is then loaded); the
// reader's error when the file cannot be opened, 1 for a top-level keyword other than
// "*DISTANCIA" or when out of memory; on failure the list is left empty and not loaded.
[[nodiscard]] int CargarParamsCombate(CListaParamsCombate* lista, const char* fichero);
// When loaded, frees every entry and leaves the list empty and not loaded.
void LiberarParamsCombate(CListaParamsCombate* lista);
// The values of the first set, from the head, whose name equals the given one (case matters);
// null for none, or for a list that is missing or not loaded.
const TParamsDistancia* BuscarParamsCombate(const CListaParamsCombate* lista, const char* nombre);
