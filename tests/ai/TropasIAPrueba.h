#pragma once
// Troops for the computer players' toolkit: the behaviour world (a 30 x 30 map, the hostile
// sides Roma and Galia, four-soldier troops of 10 hit points a soldier), troops built where and
// as large as a case needs, dead handles, and an AI brain whose race's troop types hold the
// groups a case names.
#include <cstdio>

#include <gtest/gtest.h>

#include "ai/strategies/CerebroIA.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "troops/ControlTropa.h"
#include "tests/combat/MundoComportamientos.h"

// The troop types list the unit type in the named group (made on first use).
inline void PonerEnGrupoTipoTropa(CDefTipoTropa* tipos, const char* grupo, const char* tipo) {
    CGrupoTipoTropa* destino = tipos->BuscarGrupo(grupo);
    if (!destino) {
        destino = CrearDefinicion<CGrupoTipoTropa>();
        ASSERT_NE(destino, nullptr);
        std::snprintf(destino->nombre, sizeof(destino->nombre), "%s", grupo);
        ASSERT_EQ(tipos->AnyadirGrupo(destino), 0);
    }
    auto* entrada = CrearDefinicion<TUnidadTipoTropa>();
    ASSERT_NE(entrada, nullptr);
    entrada->unidad = BuscarDefUnidad(tipo);
    entrada->cantidad = 1;
    entrada->grupo = destino;
    ASSERT_NE(entrada->unidad, nullptr);
    ASSERT_NE(destino->unidades.Anyadir(entrada), nullptr);
}

class TropasIAPrueba : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        ASSERT_EQ(tiposTropa.Init(), 0);
        cerebro.PonerDefTipoTropa(&tiposTropa);
    }

    // n soldiers of the type at (x, z) for the side, in the square formation armed with the
    // sword, standing formed and idle; its power is 100 for each soldier.
    CTropa* NuevaTropa(CCivilizacion* civilizacion, float x, float z, int32_t n = 4,
                       const char* tipo = "SOLDADO") {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), n, tipo,
                                         "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            tropa->PonerDefFormacion(&armada);
            // The soldiers take their places at once.
            tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
        }
        return tropa;
    }

    // The id of a troop that stood in the world and is gone.
    int32_t HandleMuerto() {
        CTropa* tropa = NuevaTropa(galia, 25.0f, 25.0f, 1);
        const int32_t id = tropa ? tropa->DarHandle() : -1;
        mundo.DestruirTropa(tropa);
        return id;
    }

    // The brain's troop types list the unit type in the named group (made on first use).
    void PonerEnGrupo(const char* grupo, const char* tipo) {
        PonerEnGrupoTipoTropa(&tiposTropa, grupo, tipo);
    }

    CDefTipoTropa tiposTropa;
    CCerebroIA cerebro;
};
