#pragma once
// The named distance parameter sets of the computer players, read from the combat parameter
// file, in file order. Until the AI parameter files are read, the list loads empty: every troop
// then fights with the default set.
#include "ai/analysis/ParamsDistancia.h"
#include "base/Lista.h"

constexpr int kLongitudNombreParamsCombate = 256;

struct TEntradaParamsCombate {
    char nombre[kLongitudNombreParamsCombate];
    TParamsDistancia valores;
};

// The list owns its entries.
struct CListaParamsCombate {
    bool cargada = false;
    CLista<TEntradaParamsCombate*> entradas;
};

// Empties the list and loads the sets of the file. 0 on success (the list is then loaded), else
// non-zero with the list empty.
[[nodiscard]] int CargarParamsCombate(CListaParamsCombate* lista, const char* fichero);
// When loaded, frees every entry and leaves the list empty and not loaded.
void LiberarParamsCombate(CListaParamsCombate* lista);
