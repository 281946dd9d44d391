// The line from a troop to one of its slots goes through a gate that lets troops through: one
// standing open or lying broken; a closed gate, a gate-marked cell without a gate, and a steep
// slope stop it.
#include <gtest/gtest.h>

#include "map/Fortaleza.h"
#include "structures/Puerta.h"
#include "tests/map/PuntoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"

namespace {

class LineaPuestoPuertaTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        EstructurasPrueba::SetUp();
        TDefEstructura* porton = Definicion("PORTON", 100, 0, "porton", "PUERTA");
        porton->anchoRodeo = 2.0f;
        porton->anchoRodeoX = 1.5f;
        porton->anchoRodeoY = 1.0f;
        prueba::AnyadirModelo("porton", {{"ABRIR", 6 * kPasoAnimacionEstructura}});
        CDefinicionesTropaPrueba::Unidad("VIGIA", "INFANTERIA", -1, "CUADRO");
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(0, 0), P(16, 32));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        puerta = new CPuerta;
        ASSERT_EQ(puerta->Init(CrearVector3(16.5f, 0.0f, 16.5f), 0.0f, "PORTON", "Puerta", &mundo,
                               fortaleza),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPuerta(0, puerta), 0);
        // The map file marks the gate's cell, and one cell with no gate on it.
        Marcar(16, 16, FLAG_PUERTA);
        Marcar(24, 16, FLAG_PUERTA);
        Marcar(20, 20, FLAG_PENDIENTE3);
        tropa = new CTropa;
        ASSERT_EQ(tropa->Init(0.0f, "VIGIA", CrearVector3(20.5f, 0.0f, 16.5f), &mundo.DarMapa(),
                              &mundo),
                  0);
        // The world ends it with its side.
        ASSERT_TRUE(mundo.DarCivilizaciones()[0]->AnyadirTropa(tropa));
    }
    void Marcar(int x, int z, uint32_t bits) {
        const uint32_t palabra = prueba::kPalabraSuelo | bits;
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
    }

    CPuerta* puerta = nullptr;  // owned by the map
    CTropa* tropa = nullptr;  // owned by its side
};

TEST_F(LineaPuestoPuertaTest, OnlyAGateStandingOpenOrBrokenLetsTheLineThrough) {
    enum Puerta { kCerrada, kAbierta, kRota };
    const struct {
        const char* caso;
        int x, z;
        Puerta puerta;
        bool cruza;
    } casos[] = {
        {"open ground", 18, 16, kCerrada, true},
        {"a closed gate", 16, 16, kCerrada, false},
        {"an open gate", 16, 16, kAbierta, true},
        {"a broken gate", 16, 16, kRota, true},
        {"a gate cell with no gate on it", 24, 16, kAbierta, false},
        {"a steep slope", 20, 20, kAbierta, false},
        {"off the map", -1, 16, kAbierta, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        puerta->PonerAbierta(caso.puerta == kAbierta);
        puerta->PonerVida(caso.puerta == kRota ? 0 : 100);
        EXPECT_EQ(tropa->LineaPuestoCruza(TCasilla{caso.x, caso.z}), caso.cruza);
    }
}

}  // namespace
