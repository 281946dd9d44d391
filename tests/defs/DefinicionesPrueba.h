#pragma once
// Definitions made on the fly for the tests of what uses them: a unit type, and a weapon group
// for the tests that look weapons up by unit type and state.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "defs/DefArma.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/GrupoArmas.h"
#include "defs/LecturaDefiniciones.h"
#include "world/NombresInternos.h"

namespace prueba {

// A registered unit type of the base class and hit points.
inline TDefUnidad* DefinicionUnidad(const char* tipo, const char* base, int32_t vida) {
    auto* definicion = CrearDefinicion<TDefUnidad>();
    std::strcpy(definicion->tipo, tipo);
    definicion->base = InternarNombre(base);
    definicion->vida = vida;
    DarListaDefUnidades()->Anyadir(definicion);
    return definicion;
}

// The group of the unit type, holding one weapon of the unit for the state, registered after the
// groups already there; the weapon is the registry's.
inline void AnyadirGrupoArmas(const char* tipoUnidad, const char* unidad, const char* estado,
                              TDefArma** nueva = nullptr) {
    auto* grupo = CrearDefinicion<CGrupoArmas>();
    auto* arma = CrearDefinicion<TDefArma>();
    if (nueva) {
        *nueva = arma;
    }
    ASSERT_NE(grupo, nullptr);
    ASSERT_NE(arma, nullptr);
    CopiarTexto(grupo->tipoUnidad, tipoUnidad);
    CopiarTexto(arma->unidad, unidad);
    CopiarTexto(arma->estado, estado);
    ASSERT_EQ(grupo->armas.Insertar(arma, -1), 0);
    ASSERT_TRUE(DarListaGruposArmas()->Anyadir(grupo));
}

}  // namespace prueba
