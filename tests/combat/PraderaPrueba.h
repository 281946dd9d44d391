#pragma once
// A meadow for the attack tests: one area of 2 x 2 cells at (20, 20) whose grass has 60 hit
// points and, when given one, the defence record of a plain grass state.
#include <cstring>

#include <gtest/gtest.h>

#include "defs/Danyo.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/EnteCasilla.h"
#include "map/ZonaPradera.h"
#include "tests/world/DefinicionesTropaPrueba.h"

namespace prueba {

class CPraderaPrueba {
public:
    // The area over the world; with defensa its grass definition keeps that record as its
    // "NORMAL" state.
    void Init(CMundo* mundo, const TDanyo* defensa) {
        TDefUnidad* hierba = CDefinicionesTropaPrueba::Unidad("HIERBA", "PRADERA", -1, "CUADRO");
        hierba->vida = 60;
        if (defensa) {
            auto* normal = CrearDefinicion<TDanyoNombrado>();
            std::strcpy(normal->nombre, "NORMAL");
            normal->danyo = *defensa;
            ASSERT_NE(hierba->danyosEstado.Anyadir(normal), nullptr);
        }
        ASSERT_EQ(zona.Init(mundo, 2, 2, 20, 20, hierba), 0);
        zona.MarcarCasilla(0, 0);
    }
    // The grass entity of the area's first cell, as civilization number 1 sees it.
    CEnteCasilla* Casilla() { return zona.DarEnteCasilla(20, 20, 1); }

    CZonaPradera zona;
};

}  // namespace prueba
