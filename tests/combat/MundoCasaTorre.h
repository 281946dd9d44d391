#pragma once
// The behaviour tests' world with a house "CASA" at (20, 20) that carries nobody and an assault
// tower type "TORRE" that carries up to 10: what troops go into, board or batter.
#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/NombresInternos.h"

class MundoCasaTorre : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        TDefUnidad* torre =
            CDefinicionesTropaPrueba::Unidad("TORRE", "TORRE_ASALTO", -1, "CUADRO");
        torre->flags |= FLAG_CONTENEDOR;
        torre->capacidadCarga = 10;
        torre->maxTropas = 2;
        soldado->categoriaCarga = 1;
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "CASA");
        definicion->tipo = InternarNombre("ATACABLE");
        DarListaDefEstructuras()->Anyadir(definicion);
        casa = new CEstructura;
        ASSERT_EQ(casa->Init(CrearVector3(20.0f, 0.0f, 20.0f), 0.0f, "CASA", "Casa", &mundo, true),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(casa), 0);
    }

    CEstructura* casa = nullptr;  // owned by the map
};
