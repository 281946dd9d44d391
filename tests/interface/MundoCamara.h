#pragma once
// A camera over a small loaded world of 20 x 20 cells with a flat height grid, whose world ticks
// the orders' clock counts; and the script environment the end handle lives in.
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "interface/Camara.h"
#include "map/MapaLogico.h"
#include "script/EntornoScript.h"
#include "world/Mundo.h"
#include "tests/orders/SemillaPartida.h"

class MundoCamaraTest : public ::testing::Test {
protected:
    static constexpr int kLado = 20;

    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
        mundo.PonerCargado(true);
        ASSERT_EQ(camara.Init(), 0);
        camara.PonerMapa(&mundo.DarMapa());
        ASSERT_EQ(entorno.Init(), 0);
        camara.PonerEntornoScript(&entorno);
    }
    void TearDown() override {
        camara.End();
        entorno.End();
        mundo.Descargar();
    }

    void PonerSuelo(float altura) {
        for (int x = 0; x < kLado; x++) {
            for (int z = 0; z < kLado; z++) {
                mundo.DarAlturasTerreno().PonerAlturaCasilla(x, z, altura);
            }
        }
    }
    // One world step and the camera's orders after it.
    void PasoMundo() {
        mundo.ActualizarEscenarioYScript();
        camara.ProcesarOrdenes();
    }
    // Key-point orders of one kind at those times.
    void EncolarPuntos(int32_t tipo, std::initializer_list<TVector3> puntos,
                       std::initializer_list<float> tiempos) {
        auto tiempo = tiempos.begin();
        for (const TVector3& punto : puntos) {
            TOrdenCamara orden;
            orden.tipo = tipo;
            (tipo == ORDEN_CAMARA_MIRA ? orden.punto2 : orden.punto1) = punto;
            orden.tiempo = *tiempo++;
            camara.EncolarOrden(orden);
        }
    }

    CMundo mundo;
    CCamara camara;
    CEntornoScript entorno;
};
